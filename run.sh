#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what is missing, builds the program alone (no tests, no tools of the packaging) and
# opens it.
set -euo pipefail
cd "$(dirname "$0")"
scripts/ensure-packages.sh scripts/build-packages.txt
cmake --preset run >/dev/null
cmake --build --preset run --parallel "${STOKES_JOBS:-$(nproc)}"
exec build/run/app/stokes-demo
