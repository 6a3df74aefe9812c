#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the static Qt 6.8 for WebAssembly that the web page links: Debian 13's own qtbase source
# (6.8.2+dfsg), the patches of scripts/web/qt-patches/ applied in the order of their names,
# cross-compiled with Debian 13's emscripten 3.1.69 with no threads, using Debian 13's Qt 6.8.2
# host tools (moc, rcc, uic). Runs in the Debian 13 chroot that scripts/debian-releases.sh keeps
# (STOKES_CHROOT_CACHE), holding its lock; the chroot's own /opt/qt6.8-wasm is left as it is.
#   scripts/web/build-qt.sh OUTDIR     (as root; writes OUTDIR/qt6.8-wasm-DIGEST.tar.xz, its .sha256
#                                       and its .recipe, DIGEST naming the recipe:
#                                       scripts/web/qt-archive.sh)
# The archive holds qt6.8-wasm/, to be unpacked as /opt/qt6.8-wasm (the folder its CMake files
# name); qt6.8-wasm/stokes-patches lists the checksums of the patches it was built with.
# How long it takes is in docs/web.md; configuring is long, since each of its compiler checks
# starts emcc, one at a time.
set -euo pipefail
cd "$(dirname "$0")/../.."
out=$(mkdir -p "$1" && cd "$1" && pwd)
jobs=${STOKES_JOBS:-$(nproc)}
source scripts/chroots.sh
source scripts/web/qt-archive.sh
scripts/ensure-packages.sh scripts/web-packages.txt
# The web build's own packages (scripts/web/build.sh) hold all that building Qt needs.
packages=$(scripts/ensure-packages.sh --print scripts/web/chroot-packages.txt)
mapfile -t wanted <<<"$packages"
take_chroot trixie web-packages "the web build's packages" "${wanted[@]}"
root=$chroot_root

work=/stokes-build-qt
rm -rf "$root$work"
mkdir -p "$root$work/patches"
cp scripts/web/qt-patches/*.patch "$root$work/patches/"
echo "$qt_patches" >"$root$work/patches/stokes-patches"
cat >"$root$work/build.sh" <<'INNER'
#!/bin/sh
set -eu
work=$1 mirror=$2 jobs=$3
# emcc's JavaScript passes need acorn from Debian's node modules.
export NODE_PATH=/usr/share/nodejs
# The source package through a private apt list, so the chroot's lists stay as they are; any
# Debian revision of 6.8.2+dfsg (they share the upstream tarball).
apt_dir=$work/apt
mkdir -p "$apt_dir/lists/partial"
printf 'deb-src %s trixie main\n' "$mirror" >"$apt_dir/sources.list"
set -- -o Dir::Etc::SourceList="$apt_dir/sources.list" -o Dir::Etc::SourceParts=/dev/null \
    -o Dir::State::Lists="$apt_dir/lists"
apt-get "$@" update -qq
(cd "$work" && apt-get "$@" source --download-only qt6-base >/dev/null 2>&1)
src=$work/qtbase-everywhere-src-6.8.2
tar xf "$work"/qt6-base_6.8.2+dfsg.orig.tar.xz -C "$work"
# Qt looks for emscripten only in an emsdk checkout ($EMSDK), both when it is built and in every
# project's configure. Debian has no emsdk: emcc is on PATH and the toolchain file is named.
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
# Our own changes, each with its reason at its head.
for p in "$work"/patches/*.patch; do
    echo "applying $(basename "$p")"
    patch -s -d "$src" -p1 <"$p"
done
unset EMSDK
# Each window painted into a 2D canvas of its own, in an HTML frame with a title bar; OpenGL
# stays on for QOpenGLWidget and the like. No threads, so the page needs no cross-origin
# isolation headers. No image format plugins: Qt's own images are PNGs, which QtGui reads itself.
start=$(date +%s)
cmake -S "$src" -B "$work/build" -G Ninja -DQT_QMAKE_TARGET_MKSPEC=wasm-emscripten \
  -DCMAKE_TOOLCHAIN_FILE=/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake \
  -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
  -DCMAKE_INSTALL_PREFIX=/opt/qt6.8-wasm -DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=OFF \
  -DQT_BUILD_TESTS=OFF -DQT_BUILD_EXAMPLES=OFF -DINPUT_opengl=es2 -DFEATURE_thread=OFF \
  -DFEATURE_network=OFF -DFEATURE_sql=OFF -DFEATURE_dbus=OFF -DFEATURE_printsupport=OFF \
  -DFEATURE_concurrent=OFF -DFEATURE_xml=OFF -DFEATURE_testlib=OFF -DFEATURE_icu=OFF \
  -DFEATURE_sessionmanager=OFF -DFEATURE_jpeg=OFF -DFEATURE_gif=OFF -DFEATURE_ico=OFF \
  -DFEATURE_system_zlib=OFF -DFEATURE_system_png=OFF -DFEATURE_system_pcre2=OFF \
  -DFEATURE_system_harfbuzz=OFF -DFEATURE_system_freetype=OFF \
  -DFEATURE_system_doubleconversion=OFF >"$work/configure.log"
configured=$(date +%s)
cmake --build "$work/build" --parallel "$jobs" >"$work/build.log"
built=$(date +%s)
# Installed into a stage, so that the chroot's own /opt/qt6.8-wasm stays as it is.
DESTDIR=$work/stage cmake --install "$work/build" >/dev/null
cp "$work/patches/stokes-patches" "$work/stage/opt/qt6.8-wasm/stokes-patches"
echo "== Qt: configured in $((configured - start)) s, built in $((built - configured)) s on $jobs jobs"
INNER
chmod +x "$root$work/build.sh"
in_chroot "$root" "$work/build.sh" "$work" "$(archive)" "$jobs"
tar cf - -C "$root$work/stage/opt" qt6.8-wasm | xz -T"$jobs" -6 >"$out/$qt_archive_name.new"
mv "$out/$qt_archive_name.new" "$out/$qt_archive_name"
(cd "$out" && sha256sum "$qt_archive_name" >"$qt_archive_name.sha256")
echo "$recipe" >"$out/$qt_archive_name.recipe"
echo "== $out/$qt_archive_name ($(du -sh "$root$work/stage/opt/qt6.8-wasm" | cut -f1) installed," \
    "$(du -h "$out/$qt_archive_name" | cut -f1) packed)"
rm -rf "$root$work"
