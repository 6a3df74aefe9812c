// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace ui {

// Russian alphabetical order, the order of a sorted list: letters by their place in the
// alphabet, a capital with its small letter, Ё and ё right after Е and е; names that differ in
// case alone put the capitals first.
bool precedesAlphabetically(const QString& first, const QString& second);

}  // namespace ui
