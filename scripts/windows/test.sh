#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Windows products and the test programs (scripts/windows/build.sh --tests) and runs
# ctest in build/windows: every test program under Wine, in the build tree's own prefix, all on
# one X server of their own. Arguments go to ctest.
set -euo pipefail
cd "$(dirname "$0")/../.."
scripts/windows/build.sh --tests

source scripts/x-session.sh
x_session_start
prefix=$(cmake -L -N build/windows | sed -n 's/^STOKES_WINE_PREFIX:PATH=//p')
finish() {
    # Wine's processes hold the display: they end before it does.
    for folder in "$prefix" "$prefix"-regional-*; do
        [[ -d $folder ]] && WINEPREFIX=$folder wineserver --kill 2>/dev/null || true
    done
    x_session_stop
}
trap finish EXIT
ctest --preset windows --parallel "${STOKES_JOBS:-$(nproc)}" "$@"
