// SPDX-License-Identifier: GPL-3.0-or-later
#include "design.h"

#include "fonts.h"

namespace ui::design {

// A look missing from the cases falls to the default without a compile error and so takes a scheme
// colour.
std::optional<QColor> colourOf(Look look) {
    switch (look) {
        case Look::Distance:
        case Look::Hatch:
            return QColor(0, 0, 255);
        case Look::Stopwatch:
            return QColor(0, 255, 0);
        case Look::Mark:
        case Look::RedRule:
        case Look::Ok:
            return QColor(255, 0, 0);
        case Look::LightGrey:
            return QColor(224, 224, 224);
        case Look::LightCyan:
            return QColor(128, 255, 255);
        default:
            return std::nullopt;
    }
}

// The sizes are in points and become whole pixels at 96 to the inch: 8.25 gives 11, 9.75 gives 13
// and 13.5 gives 18.
QFont fontOf(Look look) {
    switch (look) {
        case Look::Heading:
            return sansFont(8.25, true, true);
        case Look::Stopwatch:
            return sansFont(13.5, true);
        case Look::Ok:
            return serifFont(9.75, true);
        default:
            return defaultFont();
    }
}

}  // namespace ui::design
