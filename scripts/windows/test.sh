#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Windows products and the test programs (scripts/windows/build.sh --tests) and runs
# ctest in build/windows: every test program under Wine, in the build tree's own prefix, all on
# one X server of their own. Arguments go to ctest.
set -euo pipefail
cd "$(dirname "$0")/../.."
scripts/windows/build.sh --tests

source scripts/x-session.sh
source scripts/windows/wine-session.sh
x_session_start
prefix=$(cmake -L -N build/windows | sed -n 's/^STOKES_WINE_PREFIX:PATH=//p')
trap 'wine_session_stop kill "$prefix" "$prefix"-regional-*' EXIT
ctest --preset windows --parallel "${STOKES_JOBS:-$(nproc)}" "$@"
