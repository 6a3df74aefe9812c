// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QFont>
#include <QRect>
#include <optional>
#include <variant>

#include "experiment/form1.h"
#include "label_sizing.h"

// What both windows are made of: one row for each control, in a table per window
// (`form1_design.h` for the main window, the About window's own in `about_window.cpp`). A window
// is built from its table alone, in the table's order, which is the order from back to front.
namespace ui::design {

enum class Look {
    Text,           // labels: the window's font in button text (main) or window text (About)
    Heading,        // labels: bold and underlined
    Distance,       // labels: blue
    Stopwatch,      // labels: green, large and bold
    HighlightText,  // labels: the scheme's highlight text
    LightGrey,      // labels
    LightCyan,      // labels
    Mark,           // lines: red, dash-dot-dot
    Dimension,      // lines: window text, dash-dot-dot
    Divider,        // lines: window text, two pixels wide
    Rule,           // lines: window text
    RedRule,        // lines: red, one pixel, without its end point
    Hatch,          // the hatched rectangle: blue
    Ok,             // the OK button: red on black, the serif face
};

// The store's control a row shows, as a member of the store: a rename is a compile error.
using StoreMember = std::variant<
    std::monostate, experiment::Label experiment::Form1::*,
    experiment::TextBox experiment::Form1::*, experiment::ComboBox experiment::Form1::*,
    experiment::CommandButton experiment::Form1::*, experiment::Shape experiment::Form1::*>;

// A box in twips; for a line, the four numbers are X1, Y1, X2, Y2.
struct Box {
    int left;
    int top;
    int width;
    int height;

    QRect rect() const { return {left, top, width, height}; }
};

// One control of a window, of one of the kinds that window has: each window has its own `Kind`,
// so its builder handles each of them and no other.
template <typename Kind>
struct Control {
    Kind kind;
    // Its name; a control of the store has the store's name and none here.
    const char* name = nullptr;
    Box box = {};
    Look look = Look::Text;
    // Labels: FixedBox wraps the text in the box, ToText takes the size of its one line.
    LabelSizing sizing = LabelSizing::FixedBox;
    // Labels: whether its text may be a number, and in which separator.
    LabelNumbers numbers = LabelNumbers::None;
    Qt::AlignmentFlag alignment = Qt::AlignLeft;
    const char* text = "";
    // What a screen reader says of it: inputs and buttons by name; labels show their text as
    // their name, so what they show goes into the description.
    const char* accessibleName = "";
    const char* description = "";
    // Its place in the focus order, from 1; 0 for a control the focus never reaches.
    int focusPlace = 0;
    StoreMember shows = {};
    // Labels: the input a screen reader names after the label.
    StoreMember buddy = {};
};

// The rows of the tables, one function for each shape of row, so that a table reads as a list
// of controls. The rows both windows have are here; each window's table adds its own.

// A part with a box and a look alone: a picture, a line, the hatched rectangle.
template <typename Kind>
constexpr Control<Kind> part(Kind kind, const char* name, Box box, Look look = Look::Text) {
    return {.kind = kind, .name = name, .box = box, .look = look};
}

// A label with a text of its own. It stands in the table of either window, as that window's
// `Kind::Label`.
struct LabelRow {
    const char* name;
    Box box;
    const char* text;
    Look look;
    LabelSizing sizing;
    Qt::AlignmentFlag alignment;
    StoreMember buddy = {};

    // The same label, naming `input` for a screen reader.
    constexpr LabelRow naming(StoreMember input) const {
        LabelRow row = *this;
        row.buddy = input;
        return row;
    }

    template <typename Kind>
    constexpr operator Control<Kind>() const {  // NOLINT(google-explicit-constructor)
        return {.kind = Kind::Label,
                .name = name,
                .box = box,
                .look = look,
                .sizing = sizing,
                .alignment = alignment,
                .text = text,
                .buddy = buddy};
    }
};

constexpr LabelRow label(const char* name, Box box, const char* text, Look look = Look::Text,
                         LabelSizing sizing = LabelSizing::FixedBox,
                         Qt::AlignmentFlag alignment = Qt::AlignLeft) {
    return {name, box, text, look, sizing, alignment};
}

// A look's own colour; without one, a control takes a colour of the scheme.
std::optional<QColor> colourOf(Look look);
QFont fontOf(Look look);

}  // namespace ui::design
