// SPDX-License-Identifier: GPL-3.0-or-later
#include "controls.h"

#include <algorithm>

namespace experiment {

void ChangeHub::addListener(ChangeListener& listener) {
    listeners_.push_back(&listener);
}

void ChangeHub::removeListener(ChangeListener& listener) {
    if (notifying_ > 0) {
        std::replace(listeners_.begin(), listeners_.end(), &listener,
                     static_cast<ChangeListener*>(nullptr));
        return;
    }
    listeners_.erase(std::remove(listeners_.begin(), listeners_.end(), &listener),
                     listeners_.end());
}

void ChangeHub::notify(const Control& control, PropertyName property) const {
    ++notifying_;
    // Indexed, because a listener told here may add listeners and so move the vector.
    for (std::size_t i = 0; i < listeners_.size(); ++i) {
        if (ChangeListener* listener = listeners_[i]) {
            listener->propertyChanged(control, property);
        }
    }
    if (--notifying_ == 0) {
        listeners_.erase(std::remove(listeners_.begin(), listeners_.end(), nullptr),
                         listeners_.end());
    }
}

}  // namespace experiment
