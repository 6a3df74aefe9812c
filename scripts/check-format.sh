#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Fails, naming the files, when a C++ source of the project is not formatted as .clang-format says
# or lacks its licence line. clang-format 14 is the version the project is formatted with: another
# version formats some constructs differently.
set -euo pipefail
cd "$(dirname "$0")/.."
mapfile -t sources < <(git ls-files '*.cpp' '*.h')
clang-format-14 --dry-run --Werror "${sources[@]}"
mapfile -t unlicensed < <(git ls-files '*.cpp' '*.h' '*.cmake' '*.sh' '*.py' 'CMakeLists.txt' \
    '*/CMakeLists.txt' | xargs grep -L 'SPDX-License-Identifier: GPL-3.0-or-later' || true)
if ((${#unlicensed[@]})); then
    printf 'no SPDX licence line: %s\n' "${unlicensed[@]}" >&2
    exit 1
fi
