#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The core's GoogleTest suites (experiment_tests, hostile_tests) compiled to WebAssembly and run
# under node: the compiler (Debian 13's emscripten), its C and C++ libraries and the flags of the
# browser program, so that every digit the page shows is the one the same tables expect on Linux
# and Windows. GoogleTest is built from Debian 13's source in /usr/src/googletest. The work is
# done in the Debian 13 chroot that scripts/debian-releases.sh keeps (STOKES_CHROOT_CACHE), with
# the checkout mounted into it; the build tree stays in build/web/core-tests between runs.
#   scripts/web/core-tests.sh          (as root: chroot and mount)
set -euo pipefail
cd "$(dirname "$0")/../.."
checkout=$PWD
jobs=${STOKES_JOBS:-$(nproc)}
build=build/web/core-tests

if [[ $(id -u) != 0 ]]; then
    echo "the core's suites under node skipped: the Debian 13 chroot needs root"
    exit 0
fi
source scripts/chroots.sh
scripts/ensure-packages.sh scripts/chroot-packages.txt
mkdir -p "$build"
started=$SECONDS
# The web build's compiler and tools, and what this script adds to them; remembered apart from what
# the release build and the web build install.
packages=$(scripts/ensure-packages.sh --print scripts/web/chroot-packages.txt \
    scripts/web/core-packages.txt)
mapfile -t wanted <<<"$packages"
take_chroot trixie web-core-packages "emscripten, node and GoogleTest's source" "${wanted[@]}"
root=$chroot_root

# The checkout is mounted for the command alone, gone when it ends. The megabyte inputs of
# hostile_tests need a heap that grows past emscripten's 16 MB start (the web-core preset).
in_chroot --bind "$checkout:/stokes-checkout" "$root" /usr/bin/env NODE_PATH=/usr/share/nodejs \
    /bin/sh -ec "
        cd /stokes-checkout
        cmake --preset web-core -B $build >/dev/null
        cmake --build $build --parallel $jobs
        ctest --preset web-core --test-dir $build --parallel $jobs
    "
echo "== the core's suites under node: $((SECONDS - started)) s"
