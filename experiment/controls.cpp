// SPDX-License-Identifier: GPL-3.0-or-later
#include "controls.h"

#include <algorithm>

namespace experiment {

void ChangeHub::addListener(ChangeListener& listener) {
    listeners_.push_back(&listener);
}

void ChangeHub::removeListener(ChangeListener& listener) {
    listeners_.erase(std::remove(listeners_.begin(), listeners_.end(), &listener),
                     listeners_.end());
}

void ChangeHub::notify(const Control& control, PropertyName property) const {
    // A listener may add or remove listeners while it is told; index, do not iterate.
    for (std::size_t i = 0; i < listeners_.size(); ++i) {
        listeners_[i]->propertyChanged(control, property);
    }
}

}  // namespace experiment
