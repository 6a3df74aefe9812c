#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the static Qt 6.8 for WebAssembly that the web page links, as qt6.8-wasm.tar.xz with its
# .sha256, from Debian 13's own qtbase source (6.8.2+dfsg) cross-compiled with Debian 13's
# emscripten 3.1.69, without threads, using Debian 13's Qt 6.8.2 host tools (moc, rcc, uic).
#   scripts/web/build-qt.sh OUTDIR       (as root; scripts/web/build.sh calls it when no archive
#                                         with a matching checksum is found)
# Debian 12 has neither, so the build runs in the Debian 13 (trixie) chroot of
# scripts/chroots.sh, under its lock, with the packages of scripts/web/chroot-packages.txt. About
# 5 minutes on 8 cores once the chroot has its packages, 2.5 of them the configure step, whose
# compiler checks each run emcc. The project's own changes to Qt are the patches in
# scripts/web/qt-patches/, applied in the order of their names.
# Qt 6.8's wasm platform shows a window full-screen, without its frame, when it is shown with
# QWidget::show() (the platform's ShowIsFullScreen hint); one made visible with setVisible(true)
# keeps its frame and HTML title bar (ui/placement.cpp).
#   scripts/web/build-qt.sh --patches   names the patch set (none, or its checksum), as the
#                                         archive's .patches file beside it does
set -euo pipefail
cd "$(dirname "$0")/../.."
patch_set() {
    if compgen -G 'scripts/web/qt-patches/*.patch' >/dev/null; then
        cat scripts/web/qt-patches/*.patch | sha256sum | cut -d' ' -f1
    else
        echo none
    fi
}
if [[ ${1-} == --patches ]]; then
    patch_set
    exit 0
fi
out=$(mkdir -p "$1" && cd "$1" && pwd)
chroots=${STOKES_CHROOT_CACHE:-/var/cache/stokes-demo/chroots}
jobs=${STOKES_JOBS:-$(nproc)}
source scripts/chroots.sh

root=$chroots/trixie
mkdir -p "$chroots"
exec {lock}>"$chroots/trixie.lock"
flock "$lock"
minimal_system trixie "$root"
wanted=$(grep -hv '^#' scripts/web/chroot-packages.txt | sort -u)
if [[ $(cat "$root/.stokes-web-packages" 2>/dev/null) != "$wanted" ]]; then
    mapfile -t list <<<"$wanted"
    in_chroot "$root" apt-get update -q >/dev/null
    in_chroot "$root" apt-get install -y -q --no-install-recommends "${list[@]}" >/dev/null
    in_chroot "$root" apt-get clean
    echo "$wanted" >"$root/.stokes-web-packages"
fi
work=/build-qt-wasm
rm -rf "$root$work/patches"
mkdir -p "$root$work/patches"
cp scripts/web/qt-patches/*.patch "$root$work/patches/" 2>/dev/null || true
cat >"$root$work/build.sh" <<'INNER'
#!/usr/bin/env bash
set -euo pipefail
work=$1 mirror=$2 jobs=$3 patches=$4
export DEBIAN_FRONTEND=noninteractive
# emcc's JavaScript passes need acorn, which Debian installs (node-acorn) where Debian's own
# nodejs looks; a nodejs from elsewhere does not look there.
export NODE_PATH=/usr/share/nodejs
# the source package, through a private apt list so the chroot's lists stay as they are; any
# Debian revision of 6.8.2+dfsg (they share the upstream tarball), as trixie's point releases
# replace them
apt_dir=$work/apt; mkdir -p "$apt_dir/lists/partial" "$apt_dir/archives/partial"
printf 'deb-src %s trixie main\n' "$mirror" > "$apt_dir/sources.list"
aptopt=(-o Dir::Etc::SourceList="$apt_dir/sources.list" -o Dir::Etc::SourceParts=/dev/null -o Dir::State::Lists="$apt_dir/lists")
apt-get "${aptopt[@]}" update -qq
(cd "$work" && apt-get "${aptopt[@]}" source --download-only qt6-base >/dev/null)
src=$work/qtbase-everywhere-src-6.8.2
rm -rf "$src" "$work/build"
tar xf "$work"/qt6-base_6.8.2+dfsg.orig.tar.xz -C "$work"
# Qt looks for emscripten only in an emsdk checkout ($EMSDK), both when it is built and in every
# project's configure (which asks that emsdk's emcc for its version). Debian has no emsdk: emcc is
# on PATH, and the toolchain file is named here and kept by the installed Qt for qt-cmake. The
# same three places as in Qt 6.4, the first of them moved to QtAutoDetectHelpers.cmake.
patch -s -d "$src" -p1 <<'PATCH'
--- a/cmake/QtAutoDetectHelpers.cmake
+++ b/cmake/QtAutoDetectHelpers.cmake
@@ -21,7 +21,7 @@
 function(qt_auto_detect_wasm)
     if("${QT_QMAKE_TARGET_MKSPEC}" STREQUAL "wasm-emscripten"
             OR "${QT_QMAKE_TARGET_MKSPEC}" STREQUAL "wasm-emscripten-64")
-        if (NOT DEFINED ENV{EMSDK})
+        if (NOT DEFINED ENV{EMSDK} AND NOT DEFINED CMAKE_TOOLCHAIN_FILE)
             message(FATAL_ERROR
                 "Can't find an Emscripten SDK! Make sure the EMSDK environment variable is "
                 "available by activating and sourcing the emscripten sdk. Also ensure emcc is in "
--- a/cmake/QtPublicWasmToolchainHelpers.cmake
+++ b/cmake/QtPublicWasmToolchainHelpers.cmake
@@ -8,6 +8,11 @@
 #
 # then we set out_var to '/upstream/emscripten', so it's not a full path
 function(__qt_internal_get_emroot_path_suffix_from_emsdk_env out_var)
+    # Debian: no emsdk, emcc on PATH.
+    if(NOT DEFINED ENV{EMSDK} OR "$ENV{EMSDK}" STREQUAL "")
+        set(${out_var} "" PARENT_SCOPE)
+        return()
+    endif()
     # Query EMSCRIPTEN_ROOT path.
     file(READ "$ENV{EMSDK}/.emscripten" ver)
     string(REGEX MATCH "EMSCRIPTEN_ROOT.*$" EMROOT "${ver}")
@@ -24,7 +29,9 @@
 
 function(__qt_internal_query_emsdk_version emroot_path is_fatal out_var)
     # get emscripten version
-    if(CMAKE_HOST_SYSTEM_NAME STREQUAL "Windows")
+    if(NOT DEFINED ENV{EMSDK} OR "$ENV{EMSDK}" STREQUAL "")
+        set(EXECUTE_COMMANDPATH "emcc")
+    elseif(CMAKE_HOST_SYSTEM_NAME STREQUAL "Windows")
         set(EXECUTE_COMMANDPATH "$ENV{EMSDK}/${emroot_path}/emcc.bat")
     else()
         set(EXECUTE_COMMANDPATH "$ENV{EMSDK}/${emroot_path}/emcc")
PATCH
# The project's own changes to Qt, in the order of their names, each with its reason at its head.
for change in "$patches"/*.patch; do
    [ -e "$change" ] || continue
    echo "applying $(basename "$change")"
    patch -s -d "$src" -p1 <"$change"
done
unset EMSDK
# Qt 6.8's wasm platform paints each window into a 2D canvas of its own, in an HTML frame with a
# title bar; OpenGL (ES 2/3, WebGL) stays on for QOpenGLWidget and the like. Without threads no
# SharedArrayBuffer is needed, so the page needs no cross-origin isolation headers. No image
# format plugins: Qt's own images are PNGs, which QtGui reads itself. Accessibility is on (the
# default): the platform mirrors the widgets in hidden HTML elements once the page's visually
# hidden "Enable Screen Reader" button is pressed.
cmake -S "$src" -B "$work/build" -G Ninja -DQT_QMAKE_TARGET_MKSPEC=wasm-emscripten \
  -DCMAKE_TOOLCHAIN_FILE=/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake \
  -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
  -DCMAKE_INSTALL_PREFIX="$work/qt6.8-wasm" -DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=OFF \
  -DQT_BUILD_TESTS=OFF -DQT_BUILD_EXAMPLES=OFF -DINPUT_opengl=es2 -DFEATURE_thread=OFF \
  -DFEATURE_network=OFF -DFEATURE_sql=OFF -DFEATURE_dbus=OFF -DFEATURE_printsupport=OFF \
  -DFEATURE_concurrent=OFF -DFEATURE_xml=OFF -DFEATURE_testlib=OFF -DFEATURE_icu=OFF \
  -DFEATURE_sessionmanager=OFF -DFEATURE_jpeg=OFF -DFEATURE_gif=OFF -DFEATURE_ico=OFF \
  -DFEATURE_system_zlib=OFF -DFEATURE_system_png=OFF -DFEATURE_system_pcre2=OFF \
  -DFEATURE_system_harfbuzz=OFF -DFEATURE_system_freetype=OFF \
  -DFEATURE_system_doubleconversion=OFF >"$work/configure.log"
cmake --build "$work/build" --parallel "$jobs"
rm -rf "$work/qt6.8-wasm"
cmake --install "$work/build" >/dev/null
INNER
chmod +x "$root$work/build.sh"
in_chroot "$root" "$work/build.sh" "$work" "$(archive)" "$jobs" "$work/patches"
tar cf - -C "$root$work" qt6.8-wasm | xz -T"$jobs" -6 >"$out/qt6.8-wasm.tar.xz"
(cd "$out" && sha256sum qt6.8-wasm.tar.xz >qt6.8-wasm.tar.xz.sha256)
patch_set >"$out/qt6.8-wasm.tar.xz.patches"
echo "packed $out/qt6.8-wasm.tar.xz"

