// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "experiment/controls.h"
#include "experiment/form1.h"

namespace support {

// Counts the store's reports while it lives: all of them, or those of one control's property.
// It allocates nothing when told, so that counted allocations stay the store's own.
class ChangeCount final : private experiment::ChangeListener {
  public:
    explicit ChangeCount(experiment::Form1& form) : form_(form) { form_.addListener(*this); }
    ChangeCount(experiment::Form1& form, std::string control, experiment::PropertyName property)
        : form_(form), control_(std::move(control)), property_(property) {
        form_.addListener(*this);
    }
    ~ChangeCount() { form_.removeListener(*this); }
    ChangeCount(const ChangeCount&) = delete;
    ChangeCount& operator=(const ChangeCount&) = delete;

    std::int64_t count() const { return count_; }

  private:
    void propertyChanged(const experiment::Control& control,
                         experiment::PropertyName property) override {
        if (!property_ || (control.name() == control_ && property == *property_)) {
            ++count_;
        }
    }

    experiment::Form1& form_;
    std::string control_;
    std::optional<experiment::PropertyName> property_;
    std::int64_t count_ = 0;
};

}  // namespace support
