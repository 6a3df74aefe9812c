// SPDX-License-Identifier: GPL-3.0-or-later
#include "alphabet_order.h"

#include <algorithm>

namespace ui {
namespace {

// A character's place in the alphabet, shared by a capital and its small letter. Code-point
// order is the alphabet's for а..я but for ё, which belongs right after е. Other characters
// keep the order of their code points, below the Cyrillic letters.
int alphabetPlace(QChar character) {
    const char16_t small = character.toLower().unicode();
    return small == u'ё' ? 2 * u'е' + 1 : 2 * small;
}

}  // namespace

bool precedesAlphabetically(const QString& first, const QString& second) {
    const auto placeBefore = [](QChar a, QChar b) { return alphabetPlace(a) < alphabetPlace(b); };
    if (std::lexicographical_compare(first.begin(), first.end(), second.begin(), second.end(),
                                     placeBefore)) {
        return true;
    }
    if (std::lexicographical_compare(second.begin(), second.end(), first.begin(), first.end(),
                                     placeBefore)) {
        return false;
    }
    return first < second;
}

}  // namespace ui
