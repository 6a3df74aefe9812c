# SPDX-License-Identifier: GPL-3.0-or-later
# shellcheck shell=bash
# Sourced by scripts/web/build.sh and build-qt.sh: the recipe of the static Qt for WebAssembly and
# the name of its archive. The recipe is build-qt.sh (its own patch to Qt's CMake files and its
# configure flags among it) and the patches of scripts/web/qt-patches/ as they are; the name
# carries its digest (recipe_digest, scripts/archives.sh), so that checkouts with different
# recipes share a cache folder without overwriting each other's Qt, and a changed recipe never
# takes the Qt of the old one. The archive lists the patches' checksums in
# qt6.8-wasm/stokes-patches.

source "$(dirname "${BASH_SOURCE[0]}")/../archives.sh"

# The checksums of the patches, one line each, as the archive records them.
# shellcheck disable=SC2034 # for the scripts that source this file
qt_patches=$(cd "$(dirname "${BASH_SOURCE[0]}")/qt-patches" && sha256sum -- *.patch)
# shellcheck disable=SC2034 # for the scripts that source this file
recipe=$(cd "$(dirname "${BASH_SOURCE[0]}")" && recipe_digest build-qt.sh qt-patches/*.patch)
# shellcheck disable=SC2034
qt_archive_name=qt6.8-wasm-$recipe.tar.xz
