#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Windows products in build/windows: stokes-demo.exe, the installer
# stokes-demo-<version>-setup.exe and the archive stokes-demo-<version>-win64.zip, cross-compiled
# with mingw-w64 against a static Qt 6 for Windows; with --tests the test programs too, which
# scripts/windows/test.sh runs under Wine. A second run rebuilds only what changed. With
# --configure after either it only configures the tree, with its Qt.
#
# The static Qt comes from the first of these archives that exists, whose checksum matches the
# .sha256 beside it and which was built by this checkout's recipe (scripts/windows/build-qt.sh and
# toolchain.cmake as they are; scripts/archives.sh): $STOKES_QT_WINDOWS_ARCHIVE,
# ../shared/windows/qt6-win.tar.xz beside the clone (where CI lays it), and in the cache
# qt6-win-RECIPE.tar.xz or qt6-win.tar.xz. Without one, scripts/windows/build-qt.sh builds it from
# Debian's qt6-base source into the cache as qt6-win-RECIPE.tar.xz (about 23 minutes on two cores,
# as docs/packaging.md says). The cache is $STOKES_CACHE, by default ~/.cache/stokes-demo (or
# $XDG_CACHE_HOME/stokes-demo); Qt is unpacked there once for each archive.
set -euo pipefail
cd "$(dirname "$0")/../.."
root=$(pwd)
# The test programs once asked for stay in the tree, so that building the products alone (as
# bench/windows_startup.sh does) leaves no stale test program behind for ctest.
testing=()
if [[ ${1-} == --tests ]]; then
    testing=(-DBUILD_TESTING=ON)
    shift
elif [[ ! -f build/windows/CMakeCache.txt ]]; then
    testing=(-DBUILD_TESTING=OFF)
fi
configure_only=false
[[ ${1-} != --configure ]] || configure_only=true

scripts/ensure-packages.sh scripts/build-packages.txt scripts/desktop-packages.txt \
    scripts/windows-packages.txt

source scripts/archives.sh
# The recipe of the Qt: the script that builds it and the toolchain it is compiled with.
recipe=$(recipe_digest scripts/windows/build-qt.sh scripts/windows/toolchain.cmake)
first_archive built_by_recipe ${STOKES_QT_WINDOWS_ARCHIVE:+"$STOKES_QT_WINDOWS_ARCHIVE"} \
    "$root/../shared/windows/qt6-win.tar.xz" "$cache/qt6-win-$recipe.tar.xz" "$cache/qt6-win.tar.xz"
if [[ -z $archive ]]; then
    echo "No archive of the static Qt for Windows of recipe $recipe found: building it into" \
        "$cache (long)" >&2
    made=$cache/qt6-win-build-$recipe
    scripts/windows/build-qt.sh "$made"
    archive=$cache/qt6-win-$recipe.tar.xz
    mv "$made/qt6-win.tar.xz" "$archive"
    (cd "$cache" && sha256sum "${archive##*/}" >"$archive.sha256")
    echo "$recipe" >"$archive.recipe"
    rm -rf "$made"
    expected=$(cut -d' ' -f1 "$archive.sha256")
fi
qt=$cache/qt6-win-${expected:0:16}
unpack_once "$archive" "$qt"

# The windows preset (CMakePresets.json) takes the Qt's folder from the environment.
export STOKES_QT_WINDOWS=$qt
cmake --preset windows "${testing[@]}" >/dev/null
! $configure_only || exit 0
cmake --build --preset windows --parallel "${STOKES_JOBS:-$(nproc)}"
cmake --build build/windows --target windows_packages
