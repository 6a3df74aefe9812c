// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <vector>

#include "experiment/controls.h"
#include "experiment/form1.h"

namespace experiment {

// Records each reported write as "control.Property", in order.
class Recorder final : public ChangeListener {
  public:
    // Registers last, so writes made before construction are absent from the list.
    explicit Recorder(Form1& form) : form_(form) { form_.addListener(*this); }
    // Unregisters through the stored reference, so the form must outlive the recorder.
    ~Recorder() { form_.removeListener(*this); }
    // A copy would never have registered itself, yet its destructor would still unregister.
    Recorder(const Recorder&) = delete;
    Recorder& operator=(const Recorder&) = delete;

    void propertyChanged(const Control& control, PropertyName property) override {
        // Indexed by the enum's numeric value, so the names must stay in the order of
        // PropertyName.
        static constexpr const char* kNames[] = {"Caption", "Text", "Enabled", "Top", "Interval"};
        writes.push_back(control.name() + "." + kNames[static_cast<int>(property)]);
    }

    std::vector<std::string> writes;

  private:
    Form1& form_;
};

}  // namespace experiment
