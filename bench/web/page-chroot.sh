# SPDX-License-Identifier: GPL-3.0-or-later
# shellcheck shell=bash
# Sourced by the web page's benchmarks, from the checkout's root: leaves the script (status 0,
# saying why) where the page cannot be built here, else builds the page (scripts/web/build.sh)
# and takes the Debian 13 chroot it was built in, as it left it. Sets site (the page's folder),
# root (the chroot) and qt (the Qt for WebAssembly the page was linked with, inside the chroot).
if [[ ! -x scripts/web/build.sh ]]; then
    echo "left out: scripts/web/build.sh is missing"
    exit 0
fi
if [[ $(id -u) != 0 ]]; then
    echo "left out: the page is built in a Debian 13 chroot, which needs root"
    exit 0
fi
scripts/web/build.sh >/dev/null
# shellcheck disable=SC2034 # for the scripts that source this file
site=build/web/site

source scripts/chroots.sh
# The chroot as scripts/web/build.sh left it: nothing to install.
take_chroot trixie web-packages "nothing"
root=$chroot_root
# The Qt that scripts/web/build.sh has just linked the page with, the one unpacked in the chroot.
qts=("$root"/web/qt6.8-wasm-*/bin/qt-cmake)
[[ -x ${qts[0]} ]] || { echo "no Qt for WebAssembly in $root/web" >&2; exit 1; }
qt=${qts[0]%/bin/qt-cmake}
qt=${qt#"$root"}
