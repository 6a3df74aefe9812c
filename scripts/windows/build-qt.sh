#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the static Qt 6 for 64-bit Windows that the Windows build links: Debian 12's own qtbase
# source (6.4.2+dfsg), cross-compiled with Debian's mingw-w64 (posix threads) and Debian's Qt host
# tools (moc, rcc, uic), with the C and C++ runtimes linked statically.
# usage: build-qt.sh OUTDIR   (writes OUTDIR/qt6-win.tar.xz and its .sha256; works in OUTDIR/work)
# About 23 minutes on two cores (docs/packaging.md).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
out=$(mkdir -p "$1" && cd "$1" && pwd)
work=$out/work
mkdir -p "$work"
"$here/../ensure-packages.sh" "$here/../build-packages.txt" "$here/../windows-packages.txt"

# The source package through a list of our own, so that the machine's package lists stay as
# they are.
apt_dir=$work/apt
mkdir -p "$apt_dir/lists/partial" "$apt_dir/archives/partial"
source "$here/../chroots.sh"
printf 'deb-src %s bookworm main\n' "$(archive)" >"$apt_dir/sources.list"
apt_options=(-o Dir::Etc::SourceList="$apt_dir/sources.list" -o Dir::Etc::SourceParts=/dev/null
    -o Dir::State::Lists="$apt_dir/lists" -o Dir::Cache="$apt_dir")
if [[ ! -f $work/qt6-base_6.4.2+dfsg.orig.tar.xz ]]; then
    apt-get "${apt_options[@]}" update -qq
    (cd "$work" && apt-get "${apt_options[@]}" source --download-only qt6-base=6.4.2+dfsg-10 >/dev/null)
fi
rm -rf "$work/qtbase-everywhere-src-6.4.2" "$work/build" "$work/qt6-win"
tar xf "$work/qt6-base_6.4.2+dfsg.orig.tar.xz" -C "$work"

# Debian's source leaves out src/3rdparty/wintab (so no tablet events) and iaccessible2 (unused
# by Qt 6, which speaks UI Automation); 6.4.2 does not build its Windows plugin without OpenGL.
# Everything Qt could take from the system is its bundled copy, so that nothing but Windows'
# own DLLs is needed.
cmake -S "$work/qtbase-everywhere-src-6.4.2" -B "$work/build" -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE="$here/toolchain.cmake" -DQT_HOST_PATH=/usr \
    -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
    -DCMAKE_INSTALL_PREFIX="$work/qt6-win" -DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=OFF \
    -DQT_BUILD_TESTS=OFF -DQT_BUILD_EXAMPLES=OFF -DFEATURE_opengl=ON -DFEATURE_opengl_desktop=ON \
    -DFEATURE_tabletevent=OFF -DFEATURE_dbus=OFF -DFEATURE_sql=OFF -DFEATURE_network=OFF \
    -DFEATURE_system_zlib=OFF -DFEATURE_system_png=OFF -DFEATURE_system_jpeg=OFF \
    -DFEATURE_system_pcre2=OFF -DFEATURE_system_harfbuzz=OFF -DFEATURE_system_freetype=OFF \
    -DFEATURE_system_doubleconversion=OFF -DFEATURE_icu=OFF -DFEATURE_static_runtime=ON >/dev/null
cmake --build "$work/build" --parallel "${STOKES_JOBS:-$(nproc)}"
cmake --install "$work/build" >/dev/null
tar cf - -C "$work" qt6-win | xz -T0 -6 >"$out/qt6-win.tar.xz"
(cd "$out" && sha256sum qt6-win.tar.xz >qt6-win.tar.xz.sha256)
rm -rf "$work/qtbase-everywhere-src-6.4.2" "$work/build" "$work/qt6-win"
echo "built $out/qt6-win.tar.xz"
