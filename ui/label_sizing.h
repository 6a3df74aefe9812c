// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace ui {

// How a label takes its box: FixedBox keeps the box and wraps the text in it, ToText takes the
// size of its one line of text from the box's top left corner.
enum class LabelSizing { FixedBox, ToText };

}  // namespace ui
