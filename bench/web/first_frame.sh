#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The web page's figures: the page built by scripts/web/build.sh, the one-label Qt page of
# bench/empty_window.cpp and the same with a field (built with EMPTY_WINDOW_FIELD) built with the
# same Qt and build type in the same Debian 13 chroot, all measured in headless Chromium by
# bench/web/first_frame.mjs.
#   bench/web/first_frame.sh [RUNS]     (as root, as scripts/web/build.sh; RUNS default 7)
set -euo pipefail
cd "$(dirname "$0")/../.."
runs=${1:-7}
source bench/web/page-chroot.sh
baseline=build/bench/web-baseline
caret=build/bench/web-caret
qt_cmake=$qt/bin/qt-cmake
work=/stokes-bench-web
rm -rf "$root$work"
mkdir -p "$root$work/src/web"
cp bench/empty_window.cpp "$root$work/src/"
cp bench/web/CMakeLists.txt "$root$work/src/web/"
in_chroot "$root" /usr/bin/env NODE_PATH=/usr/share/nodejs /bin/sh -ec "
    $qt_cmake -S $work/src/web -B $work/build -G Ninja \
        -DCMAKE_BUILD_TYPE=Release >/dev/null
    cmake --build $work/build >/dev/null
"
rm -rf "$baseline" "$caret"
mkdir -p "$baseline" "$caret"
cp "$root$work"/build/{empty_window.js,empty_window.wasm,qtloader.js} "$baseline/"
cp "$root$work/build/empty_window.html" "$baseline/index.html"
cp "$root$work"/build/{caret_window.js,caret_window.wasm,qtloader.js} "$caret/"
cp "$root$work/build/caret_window.html" "$caret/index.html"
exec {chroot_lock}>&-
# Packed as the page's own files are.
for file in "$baseline"/*.{js,wasm,html} "$caret"/*.{js,wasm,html}; do
    brotli -q 11 -f -k -o "$file.br" "$file"
done

[[ -d tests/web/node_modules/puppeteer-core ]] || scripts/web/test-driver.sh
node bench/web/first_frame.mjs "$site" "$baseline" "$caret" "$runs"
