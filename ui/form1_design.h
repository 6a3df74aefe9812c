// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "experiment/form1.h"
#include "form1_canvas.h"
#include "pictures.h"
#include "twips.h"

// The design of the main window `form1`: what the window draws itself, back to front, with the
// boxes in twips. The text boxes, combo boxes and buttons lie above all of it.
namespace ui::form1_design {

enum class Kind {
    GlassTop,       // `Изображение3`, stretched into its box
    Tube,           // `Изображение1`, stretched into its box
    ViscosityUnit,  // `Изображение2`, at its own size
    Label,          // a label with a fixed text
    StoreLabel,     // a label whose caption the store holds and changes
    Line,           // from (X1, Y1) to (X2, Y2)
    Ball,           // `bal`; the store moves its top
};

enum class Look {
    Text,       // labels: the window's font in button text
    Heading,    // labels: bold and underlined
    Distance,   // labels: blue
    Stopwatch,  // labels: green, large and bold
    Mark,       // lines: red, dash-dot-dot
    Dimension,  // lines: window text, dash-dot-dot
    Divider,    // lines: window text, two pixels wide
    Rule,       // lines: window text
};

using Sizing = DrawnLabel::Sizing;

// One control of the window. For a line, the four numbers are X1, Y1, X2, Y2.
struct Control {
    Kind kind;
    const char* name;
    int left;
    int top;
    int width;
    int height;
    Look look = Look::Text;
    Sizing sizing = Sizing::FixedBox;
    const char* text = "";
};

// The controls from back to front: each is drawn over the ones before it.
constexpr Control kControls[] = {
    {Kind::GlassTop, "Изображение3", 840, 480, 1515, 1035},
    {Kind::StoreLabel, "l1", 2640, 3840, 495, 375, Look::Distance},
    {Kind::Tube, "Изображение1", 840, 960, 1515, 6075},
    {Kind::Line, "Строка1", 840, 1560, 2640, 1560, Look::Mark},
    {Kind::Line, "Строка3", 2640, 1560, 2640, 3720, Look::Dimension},
    {Kind::Line, "Строка4", 2640, 4200, 2640, 6720, Look::Dimension},
    // The divider runs on past the bottom of the window.
    {Kind::Line, "Строка5", 3480, 0, 3480, 7560, Look::Divider},
    {Kind::Label, "Метка2", 3720, 120, 1215, 255, Look::Heading, Sizing::FixedBox, "Параметры:"},
    {Kind::Label, "Метка3", 3840, 720, 1755, 195, Look::Text, Sizing::ToText,
     "Диаметр дробинки (м):"},
    {Kind::Label, "Метка7", 3960, 1440, 1035, 195, Look::Text, Sizing::ToText, "Дробинка из:"},
    {Kind::Label, "Метка8", 3960, 2160, 1710, 195, Look::Text, Sizing::ToText,
     "Изучаемая жидкость :"},
    {Kind::Label, "Метка9", 3960, 2880, 2460, 195, Look::Text, Sizing::ToText,
     "Расстояние между метками (м):"},
    // A Latin t for the temperature, and a Cyrillic С for Celsius.
    {Kind::Label, "Метка10", 3960, 3600, 2865, 195, Look::Text, Sizing::ToText,
     "Эксперимент проводится при t = 18 С"},
    {Kind::Line, "Строка6", 3840, 4680, 9120, 4680, Look::Rule},
    {Kind::Label, "Метка11", 3960, 5400, 735, 255, Look::Text, Sizing::FixedBox, "Время :"},
    {Kind::Label, "Метка12", 3960, 5880, 975, 255, Look::Text, Sizing::FixedBox, "Вязкость : "},
    {Kind::StoreLabel, "t", 4680, 5400, 495, 255},
    {Kind::StoreLabel, "v", 4800, 5880, 495, 255},
    {Kind::Label, "Метка1", 5280, 5400, 375, 255, Look::Text, Sizing::FixedBox, "сек."},
    {Kind::ViscosityUnit, "Изображение2", 5400, 5880, twips(kViscosityUnitSize.width()),
     twips(kViscosityUnitSize.height())},
    {Kind::Line, "Строка2", 840, 6770, 2640, 6770, Look::Mark},
    {Kind::Ball, "bal", 1440, 720, 255, 135},
    {Kind::Label, "Метка6", 3840, 4800, 1215, 255, Look::Heading, Sizing::FixedBox, "Результат:"},
    {Kind::StoreLabel, "minut", 1320, 0, 180, 360, Look::Stopwatch, Sizing::ToText},
    {Kind::StoreLabel, "secund", 1920, 0, 180, 360, Look::Stopwatch, Sizing::ToText},
    {Kind::Label, "Метка15", 1560, 0, 105, 360, Look::Stopwatch, Sizing::ToText, ":"},
    {Kind::StoreLabel, "dessecund", 1680, 0, 180, 360, Look::Stopwatch, Sizing::ToText},
    {Kind::StoreLabel, "desminut", 1080, 0, 180, 360, Look::Stopwatch, Sizing::ToText},
};

// The labels whose captions the store holds, with what each of them shows, for screen readers.
struct StoreLabel {
    experiment::Label experiment::Form1::*label;
    const char* description;
};

constexpr StoreLabel kStoreLabels[] = {
    {&experiment::Form1::l1, "Расстояние между метками, м"},
    {&experiment::Form1::t, "Время падения, с"},
    {&experiment::Form1::v, "Вязкость, Па·с"},
    {&experiment::Form1::minut, "Секундомер: минуты"},
    {&experiment::Form1::secund, "Секундомер: секунды"},
    {&experiment::Form1::dessecund, "Секундомер: десятки секунд"},
    {&experiment::Form1::desminut, "Секундомер: десятки минут"},
};

}  // namespace ui::form1_design
