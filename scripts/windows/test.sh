#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Windows products and the test programs (scripts/windows/build.sh --tests) and runs
# ctest in build/windows: every test program under Wine, in the build tree's own prefix, all on
# one X server of their own. Arguments go to ctest.
set -euo pipefail
cd "$(dirname "$0")/../.."
# Configured first, for the prefix's place; a configured tree only checks its Qt again.
scripts/windows/build.sh --tests --configure

source scripts/x-session.sh
source scripts/windows/wine-session.sh
x_session_start
prefix=$(cmake -L -N build/windows | sed -n 's/^STOKES_WINE_PREFIX:PATH=//p')
trap 'wine_session_stop kill "$prefix" "$prefix"-regional-*' EXIT
# Making a prefix mostly waits on Wine's own start-up (10 s and more, a few of them computing):
# it is made while the programs compile, instead of holding up the first tests.
scripts/windows/wine-run.sh --prefix "$prefix" &
making_prefix=$!
scripts/windows/build.sh --tests
wait "$making_prefix"
ctest --preset windows --parallel "${STOKES_JOBS:-$(nproc)}" "$@"
