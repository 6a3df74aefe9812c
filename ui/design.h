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

enum class Kind {
    // The main window draws these itself, on its canvas.
    GlassTop,       // the glass top of the tube, stretched into its box
    Tube,           // the tube, stretched into its box
    ViscosityUnit,  // the unit beside the viscosity, at its own size
    Ball,           // `bal`; the store moves its top
    // Both windows.
    Label,  // a label: a fixed text, or the caption of the store's label it shows
    Line,   // from (X1, Y1) to (X2, Y2)
    // Widgets of the main window, above all it draws.
    TextBox,
    ComboBox,
    Button,  // a button that shows no store's button does nothing and stays greyed
    // Widgets of the About window.
    HatchedRectangle,  // a blue border around a blue hatch
    TitlePicture,      // the title, stretched into its box
    OkButton,          // "OK", sized to its text
};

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
using Shows = std::variant<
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

// One control of a window.
struct Control {
    Kind kind;
    // Its name; a control of the store has the store's name and none here.
    const char* name = nullptr;
    Box box = {};
    Look look = Look::Text;
    // Labels: FixedBox wraps the text in the box, ToText takes the size of its one line.
    LabelSizing sizing = LabelSizing::FixedBox;
    Qt::AlignmentFlag alignment = Qt::AlignLeft;
    const char* text = "";
    // What a screen reader says of it: inputs and buttons by name; labels show their text as
    // their name, so what they show goes into the description.
    const char* accessibleName = "";
    const char* description = "";
    // Its place in the focus order, from 1; 0 for a control the focus never reaches.
    int focusPlace = 0;
    Shows shows = {};
    // Labels: the input a screen reader names after the label.
    Shows buddy = {};

    // The same label, naming `input` for a screen reader.
    constexpr Control naming(Shows input) const {
        Control row = *this;
        row.buddy = input;
        return row;
    }
};

// The rows of the tables, one function for each shape of row, so that a table reads as a list
// of controls.

// A part with a box and a look alone: a picture, a line, the hatched rectangle.
constexpr Control part(Kind kind, const char* name, Box box, Look look = Look::Text) {
    return {.kind = kind, .name = name, .box = box, .look = look};
}

// A label with a text of its own.
constexpr Control label(const char* name, Box box, const char* text, Look look = Look::Text,
                        LabelSizing sizing = LabelSizing::FixedBox,
                        Qt::AlignmentFlag alignment = Qt::AlignLeft) {
    return {.kind = Kind::Label,
            .name = name,
            .box = box,
            .look = look,
            .sizing = sizing,
            .alignment = alignment,
            .text = text};
}

// A label that shows the caption of the store's label; `description` says what that is.
constexpr Control storeLabel(experiment::Label experiment::Form1::*shown, Box box,
                             const char* description, Look look = Look::Text,
                             LabelSizing sizing = LabelSizing::FixedBox) {
    return {.kind = Kind::Label,
            .box = box,
            .look = look,
            .sizing = sizing,
            .description = description,
            .shows = shown};
}

// The ball at its box; the store moves its top.
constexpr Control ball(experiment::Shape experiment::Form1::*shown, Box box) {
    return {.kind = Kind::Ball, .box = box, .shows = shown};
}

// A text box, combo box or button of the store, with its place in the focus order and its name
// for a screen reader.
constexpr Control input(Kind kind, Shows shown, Box box, int focusPlace,
                        const char* accessibleName) {
    return {.kind = kind,
            .box = box,
            .accessibleName = accessibleName,
            .focusPlace = focusPlace,
            .shows = shown};
}

// A button that shows none of the store's.
constexpr Control idleButton(const char* name, Box box, const char* caption, int focusPlace,
                             const char* accessibleName) {
    return {.kind = Kind::Button,
            .name = name,
            .box = box,
            .text = caption,
            .accessibleName = accessibleName,
            .focusPlace = focusPlace};
}

// Whether each row that must show a control of the store shows one of its kind, and each other
// row has a name of its own; and whether the focus places are 1, 2, 3... without a gap.
template <std::size_t N>
constexpr bool isWellFormed(const Control (&table)[N]) {
    int places = 0;
    for (const Control& row : table) {
        const bool bound = !std::holds_alternative<std::monostate>(row.shows);
        bool fits = true;
        switch (row.kind) {
            case Kind::Ball:
                fits = std::holds_alternative<experiment::Shape experiment::Form1::*>(row.shows);
                break;
            case Kind::Label:
                fits = !bound ||
                       std::holds_alternative<experiment::Label experiment::Form1::*>(row.shows);
                break;
            case Kind::TextBox:
                fits = std::holds_alternative<experiment::TextBox experiment::Form1::*>(row.shows);
                break;
            case Kind::ComboBox:
                fits = std::holds_alternative<experiment::ComboBox experiment::Form1::*>(row.shows);
                break;
            case Kind::Button:
                fits = !bound ||
                       std::holds_alternative<experiment::CommandButton experiment::Form1::*>(
                           row.shows);
                break;
            default:
                fits = !bound;
                break;
        }
        if (!fits || bound == (row.name != nullptr)) {
            return false;
        }
        places += row.focusPlace > 0 ? 1 : 0;
    }
    for (int place = 1; place <= places; ++place) {
        int found = 0;
        for (const Control& row : table) {
            found += row.focusPlace == place ? 1 : 0;
        }
        if (found != 1) {
            return false;
        }
    }
    return true;
}

// A look's own colour; without one, a control takes a colour of the scheme.
std::optional<QColor> colourOf(Look look);
QFont fontOf(Look look);

}  // namespace ui::design
