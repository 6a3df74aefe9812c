// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "design.h"
#include "experiment/form1.h"
#include "pictures.h"
#include "twips.h"

// The design of the main window `form1`, in twips.
namespace ui::form1_design {

using design::Box;
using design::label;
using design::Look;
using design::part;
using design::StoreMember;
using experiment::Form1;

enum class Kind {
    // Drawn by the window itself, on its canvas.
    GlassTop,        // the glass top of the tube, stretched into its box
    Tube,            // the tube, stretched into its box
    ViscosityUnit,   // the unit beside the viscosity, at its own size
    Ball,            // `bal`; the store moves its top
    Label,           // a fixed text, or the caption of the store's label it shows
    StopwatchLabel,  // a label of the stopwatch's one reading: a digit, or the colon
    Line,            // from (X1, Y1) to (X2, Y2)
    // Widgets, above all the window draws.
    TextBox,
    ComboBox,
    Button,  // a button that shows no store's button does nothing and stays greyed
};

using Control = design::Control<Kind>;

// The rows only this window has.

// A label that shows the caption of the store's label, a number shown or typed; `description`
// says what that is.
constexpr Control storeLabel(experiment::Label Form1::*shown, Box box, LabelNumbers numbers,
                             const char* description, Look look = Look::Text) {
    return {.kind = Kind::Label,
            .box = box,
            .look = look,
            .numbers = numbers,
            .description = description,
            .shows = shown};
}

// A digit of the stopwatch, the caption of the store's label, at the size of its text.
constexpr Control stopwatchDigit(experiment::Label Form1::*shown, Box box,
                                 const char* description) {
    return {.kind = Kind::StopwatchLabel,
            .box = box,
            .look = Look::Stopwatch,
            .sizing = LabelSizing::ToText,
            .description = description,
            .shows = shown};
}

// A fixed text of the stopwatch, at the size of its text.
constexpr Control stopwatchText(const char* name, Box box, const char* text) {
    return {.kind = Kind::StopwatchLabel,
            .name = name,
            .box = box,
            .look = Look::Stopwatch,
            .sizing = LabelSizing::ToText,
            .text = text};
}

// The ball at its box; the store moves its top.
constexpr Control ball(experiment::Shape Form1::*shown, Box box) {
    return {.kind = Kind::Ball, .box = box, .shows = shown};
}

// A text box, combo box or button of the store, with its place in the focus order and its name
// for a screen reader.
constexpr Control input(Kind kind, StoreMember shown, Box box, int focusPlace,
                        const char* accessibleName) {
    return {.kind = kind,
            .box = box,
            .accessibleName = accessibleName,
            .focusPlace = focusPlace,
            .shows = shown};
}

// A button of no action: it shows none of the store's buttons and stays disabled.
constexpr Control disabledButton(const char* name, Box box, const char* caption, int focusPlace,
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
            case Kind::GlassTop:
            case Kind::Tube:
            case Kind::ViscosityUnit:
            case Kind::Line:
                fits = !bound;
                break;
            case Kind::Ball:
                fits = std::holds_alternative<experiment::Shape Form1::*>(row.shows);
                break;
            case Kind::Label:
            case Kind::StopwatchLabel:
                fits = !bound || std::holds_alternative<experiment::Label Form1::*>(row.shows);
                break;
            case Kind::TextBox:
                fits = std::holds_alternative<experiment::TextBox Form1::*>(row.shows);
                break;
            case Kind::ComboBox:
                fits = std::holds_alternative<experiment::ComboBox Form1::*>(row.shows);
                break;
            case Kind::Button:
                fits =
                    !bound || std::holds_alternative<experiment::CommandButton Form1::*>(row.shows);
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

// The client area.
inline constexpr int kClientWidth = 9420;
inline constexpr int kClientHeight = 7320;

// Every control of the window from back to front: what the window draws itself, each over the
// ones before it, then the widgets.
inline constexpr Control kControls[] = {
    part(Kind::GlassTop, "Изображение3", {840, 480, 1515, 1035}),
    // The distance as typed into `L`.
    storeLabel(&Form1::l1, {2640, 3840, 495, 375}, LabelNumbers::Typed,
               "Расстояние между метками, м", Look::Distance),
    part(Kind::Tube, "Изображение1", {840, 960, 1515, 6075}),
    part(Kind::Line, "Строка1", {840, 1560, 2640, 1560}, Look::Mark),
    part(Kind::Line, "Строка3", {2640, 1560, 2640, 3720}, Look::Dimension),
    part(Kind::Line, "Строка4", {2640, 4200, 2640, 6720}, Look::Dimension),
    // The divider runs on past the bottom of the window.
    part(Kind::Line, "Строка5", {3480, 0, 3480, 7560}, Look::Divider),
    label("Метка2", {3720, 120, 1215, 255}, "Параметры:", Look::Heading),
    label("Метка3", {3840, 720, 1755, 195}, "Диаметр дробинки (м):", Look::Text,
          LabelSizing::ToText)
        .naming(&Form1::r1),
    label("Метка7", {3960, 1440, 1035, 195}, "Дробинка из:", Look::Text, LabelSizing::ToText)
        .naming(&Form1::ro1),
    label("Метка8", {3960, 2160, 1710, 195}, "Изучаемая жидкость :", Look::Text,
          LabelSizing::ToText)
        .naming(&Form1::ro2),
    label("Метка9", {3960, 2880, 2460, 195}, "Расстояние между метками (м):", Look::Text,
          LabelSizing::ToText)
        .naming(&Form1::L),
    // A Latin t for the temperature, and a Cyrillic С for Celsius.
    label("Метка10", {3960, 3600, 2865, 195}, "Эксперимент проводится при t = 18 С", Look::Text,
          LabelSizing::ToText),
    part(Kind::Line, "Строка6", {3840, 4680, 9120, 4680}, Look::Rule),
    label("Метка11", {3960, 5400, 735, 255}, "Время :"),
    label("Метка12", {3960, 5880, 975, 255}, "Вязкость : "),
    storeLabel(&Form1::t, {4680, 5400, 495, 255}, LabelNumbers::Shown, "Время падения, с"),
    storeLabel(&Form1::v, {4800, 5880, 495, 255}, LabelNumbers::Shown, "Вязкость, Па·с"),
    label("Метка1", {5280, 5400, 375, 255}, "сек."),
    part(Kind::ViscosityUnit, "Изображение2",
         {5400, 5880, twips(kViscosityUnitSize.width()), twips(kViscosityUnitSize.height())}),
    part(Kind::Line, "Строка2", {840, 6770, 2640, 6770}, Look::Mark),
    ball(&Form1::bal, {1440, 720, 255, 135}),
    label("Метка6", {3840, 4800, 1215, 255}, "Результат:", Look::Heading),
    // The stopwatch: its four digits and the colon make its one reading.
    stopwatchDigit(&Form1::minut, {1320, 0, 180, 360}, "Секундомер: минуты"),
    stopwatchDigit(&Form1::secund, {1920, 0, 180, 360}, "Секундомер: секунды"),
    stopwatchText("Метка15", {1560, 0, 105, 360}, ":"),
    stopwatchDigit(&Form1::dessecund, {1680, 0, 180, 360}, "Секундомер: десятки секунд"),
    stopwatchDigit(&Form1::desminut, {1080, 0, 180, 360}, "Секундомер: десятки минут"),
    // The inputs, buttons and lists, above all that is drawn. The mean diameter `d` is never
    // shown: it has no row, so neither the keyboard nor a screen reader can reach it.
    input(Kind::TextBox, &Form1::r1, {5760, 720, 1095, 285}, 2, "Диаметр дробинки, измерение 1, м"),
    // r3 comes before r2 in the focus order, although r2 stands left of it.
    input(Kind::TextBox, &Form1::r2, {6960, 720, 1095, 285}, 4, "Диаметр дробинки, измерение 2, м"),
    input(Kind::TextBox, &Form1::r3, {8160, 720, 1095, 285}, 3, "Диаметр дробинки, измерение 3, м"),
    input(Kind::ComboBox, &Form1::ro1, {6000, 1440, 2055, 315}, 5, "Дробинка из"),
    input(Kind::ComboBox, &Form1::ro2, {6000, 2160, 2055, 315}, 6, "Изучаемая жидкость"),
    input(Kind::TextBox, &Form1::L, {6600, 2880, 1455, 285}, 7, "Расстояние между метками, м"),
    // The two ">>>" buttons do nothing and stay greyed.
    disabledButton("Комманда1", {8160, 1440, 495, 315}, ">>>", 9, "Другие материалы"),
    disabledButton("Комманда2", {8160, 2160, 495, 315}, ">>>", 10, "Другие жидкости"),
    input(Kind::Button, &Form1::k1, {5880, 4080, 1500, 330}, 1, "Старт"),
    input(Kind::Button, &Form1::k2, {5880, 6600, 1500, 330}, 8, "Сброс"),
};
static_assert(isWellFormed(kControls));

}  // namespace ui::form1_design
