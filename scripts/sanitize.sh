#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the whole suite with AddressSanitizer, LeakSanitizer and UndefinedBehaviorSanitizer in
# build/sanitize and runs it with ctest; the first report of any of them fails the run, and leaks
# inside third-party libraries are suppressed as scripts/lsan-suppressions.txt says. The
# packaging checks stay out (the packages of a sanitized binary are never shipped); the desktop
# checks stay in, since the code that only a real X server reaches runs under the sanitizers
# nowhere else.
#   scripts/sanitize.sh [ctest arguments...]
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=${STOKES_JOBS:-$(nproc)}

# The flags, the labels left out and the sanitizers' options are the presets' (CMakePresets.json).
cmake --preset sanitize >/dev/null
cmake --build --preset sanitize --parallel "$jobs"
ctest --preset sanitize --parallel "$jobs" "$@"
