#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the web page (scripts/web/build.sh) and runs its tests in Debian's headless Chromium and
# Firefox ESR (tests/web/, ctest's label browser), with the test driver installed as its lock file
# pins it.
set -euo pipefail
cd "$(dirname "$0")/../.."
started=$SECONDS
if [[ $(id -u) != 0 ]]; then
    echo "The web page skipped: it is compiled in a Debian 13 chroot, which needs root"
    exit 0
fi
scripts/web/build.sh
scripts/web/test-driver.sh
cmake --preset web-host >/dev/null
# The tests run side by side: each has its own server, browser and profile, and most of a test's
# time is the page's real timers and the browser's start-up, not the processor.
ctest --preset browser --parallel "${STOKES_JOBS:-$(nproc)}"
echo "== the web page's tests passed in $((SECONDS - started)) s"
