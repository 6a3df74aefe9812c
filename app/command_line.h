// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>

namespace app {

// Answers the command line before anything needs a display: --help and --version print and
// give status 0 (1 when what they print cannot be written), an argument that is neither the
// program's nor one of Qt's own is refused in one line with status 2. Returns nothing when the
// window is to open; Qt then takes its own options (-platform, -display, -style...) from the
// same arguments.
std::optional<int> answerCommandLine(int argc, const char* const argv[]);

}  // namespace app
