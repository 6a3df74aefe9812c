#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what is missing, builds everything in its own folder and runs every test headless.
set -euo pipefail
cd "$(dirname "$0")"
mapfile -t packages < <(grep -hv '^#' scripts/build-packages.txt scripts/packaging-packages.txt \
    scripts/desktop-packages.txt scripts/check-packages.txt)
scripts/ensure-packages.sh "${packages[@]}"
jobs=$(nproc)

# Every C++ source formatted as .clang-format says, with its licence line.
scripts/check-format.sh

export QT_QPA_PLATFORM=offscreen
cmake -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build/test --parallel "$jobs"
ctest --test-dir build/test --output-on-failure --parallel "$jobs"

# The core's suites once more unoptimised, so that no result depends on what the compiler folds.
cmake -S . -B build/debug -G Ninja -DCMAKE_BUILD_TYPE=Debug -DSTOKES_BUILD_UI=OFF >/dev/null
cmake --build build/debug --parallel "$jobs"
ctest --test-dir build/debug --output-on-failure --parallel "$jobs"

# The same suite under AddressSanitizer, LeakSanitizer and UndefinedBehaviorSanitizer.
scripts/sanitize.sh
# A short run of each fuzz target when clang is installed.
scripts/fuzz.sh --smoke
# The build, the core and offscreen suites and the Debian package on Debian 11 (Qt 5.15, g++ 10,
# CMake 3.18) and Debian 13 (Qt 6.8, g++ 14), each in a minimal chroot kept between runs
# (docs/packaging.md); chroots need root.
if [[ $(id -u) == 0 ]]; then
    scripts/debian-releases.sh bullseye trixie
else
    echo "Debian 11 and 13 builds skipped: making their chroots needs root"
fi
# The Windows build: the program, its installer and archive, and their tests under Wine.
scripts/windows/test.sh
# The web page, built in the Debian 13 chroot, and its tests in headless Chromium (docs/web.md).
scripts/web/test.sh
