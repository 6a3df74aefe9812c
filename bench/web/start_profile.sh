#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Where the web page's start goes inside the program: the page built by scripts/web/build.sh, its
# program linked once more with the names of its functions (--profiling-funcs: the same code with
# a names section, which the shipped program leaves out), and bench/web/start_profile.mjs, which
# samples headless Chromium's processor profile from navigation to the first frame and prints the
# time of each step of the start.
#   bench/web/start_profile.sh [VISITS]     (as root, as scripts/web/build.sh; VISITS default 5)
set -euo pipefail
cd "$(dirname "$0")/../.."
visits=${1:-5}
source bench/web/page-chroot.sh
named=build/bench/web-named
tree=/web/build-named-$(sha256sum <<<"$PWD" | cut -c1-16)
in_chroot "$root" /usr/bin/env NODE_PATH=/usr/share/nodejs STOKES_QT_WASM="$qt" /bin/sh -ec "
    cmake -S /web/src --preset web -B $tree -DCMAKE_EXE_LINKER_FLAGS=--profiling-funcs \
        >/dev/null
    cmake --build $tree --parallel ${STOKES_JOBS:-$(nproc)} --target stokes-demo >/dev/null
"
# The page as built, with the named program and its JavaScript half (whose names of the
# program's imports differ from the shipped one's), packed with brotli more quickly than the page
# packs them: the profile is of the start inside the program, not of the transfer.
rm -rf "$named"
mkdir -p "$(dirname "$named")"
cp -a "$site" "$named"
for file in stokes-demo.wasm stokes-demo.js; do
    cp "$root$tree/app/$file" "$named/"
    rm -f "$named/$file.gz"
    brotli -q 5 -f -k -o "$named/$file.br" "$named/$file"
done
exec {chroot_lock}>&-

[[ -d tests/web/node_modules/puppeteer-core ]] || scripts/web/test-driver.sh
node bench/web/start_profile.mjs "$named" "$visits"
