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
scripts/ensure-packages.sh debootstrap
mkdir -p "$build"
started=$SECONDS
# What this script adds to the chroot, remembered apart from what the release build installs.
packages=$(scripts/ensure-packages.sh --print scripts/web/core-packages.txt)
mapfile -t wanted <<<"$packages"
take_chroot trixie web-core-packages "emscripten, node and GoogleTest's source" "${wanted[@]}"
root=$chroot_root

mkdir -p "$root/stokes-checkout"
# The megabyte inputs of hostile_tests need a heap that grows past emscripten's 16 MB start.
# The checkout is mounted in the command's own mount namespace, gone when it ends.
unshare --mount --fork /bin/sh -ec '
    mount --bind "$1" "$2/stokes-checkout"
    chroot "$2" /usr/bin/env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root LANG=C.UTF-8 \
        NODE_PATH=/usr/share/nodejs /bin/sh -ec "
        mount -t proc proc /proc
        cd /stokes-checkout
        cmake --preset web-core -B $3 >/dev/null
        cmake --build $3 --parallel $4
        ctest --preset web-core --test-dir $3 --parallel $4
    "' sh "$checkout" "$root" "$build" "$jobs"
echo "== the core's suites under node: $((SECONDS - started)) s"
