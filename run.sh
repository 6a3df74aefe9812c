#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what is missing, builds the program and opens it.
set -euo pipefail
cd "$(dirname "$0")"
scripts/ensure-packages.sh scripts/build-packages.txt
cmake -S . -B build/run -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF >/dev/null
cmake --build build/run --parallel "${STOKES_JOBS:-$(nproc)}"
exec build/run/app/stokes-demo
