// SPDX-License-Identifier: GPL-3.0-or-later
#include "form1_texts.h"

#include <stdexcept>

namespace support {

// Finds one of the form's inputs by its control name and returns a reference to its live text,
// through which a whole set of texts is written in one pass; the stopwatch's labels are read
// straight from the form.
experiment::Property<std::string>& inputText(experiment::Form1& form, std::string_view name) {
    for (experiment::TextBox* box : {&form.r1, &form.r2, &form.r3, &form.L}) {
        if (box->name() == name) {
            return box->Text;
        }
    }
    // A second loop, because the list of the first holds pointers to text boxes only.
    for (experiment::ComboBox* box : {&form.ro1, &form.ro2}) {
        if (box->name() == name) {
            return box->Text;
        }
    }
    throw std::out_of_range("no input named " + std::string(name));
}

void typeInputs(experiment::Form1& form, const Texts& texts) {
    for (std::size_t i = 0; i < kInputs.size(); ++i) {
        inputText(form, kInputs[i]) = texts[i];
    }
}

std::string stopwatchDigits(const experiment::Form1& form) {
    return form.desminut.Caption.get() + " " + form.minut.Caption.get() + " : " +
           form.dessecund.Caption.get() + " " + form.secund.Caption.get();
}

}  // namespace support
