// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "experiment/controls.h"
#include "experiment/form1.h"

namespace support {

// The inputs of the main window that the user types into or chooses from, in the order r1, r2,
// r3, ro1, ro2, L.
inline constexpr std::array<const char*, 6> kInputs{"r1", "r2", "r3", "ro1", "ro2", "L"};

// The store's text of the input named `name`, one of kInputs; std::out_of_range for any other.
experiment::Property<std::string>& inputText(experiment::Form1& form, std::string_view name);

// One text for each input, in the order of kInputs.
using Texts = std::array<const char*, kInputs.size()>;

// Writes each text into its input's store text, as typing it would.
void typeInputs(experiment::Form1& form, const Texts& texts);

// The stopwatch as its four digit labels read: "desminut minut : dessecund secund".
std::string stopwatchDigits(const experiment::Form1& form);

}  // namespace support
