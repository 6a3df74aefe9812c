# SPDX-License-Identifier: GPL-3.0-or-later
# shellcheck shell=bash
# Sourced by scripts/web/build.sh and build-qt.sh: the name of the archive of the static Qt for
# WebAssembly built with the patches of scripts/web/qt-patches/ as they are. The name carries a
# digest of the patches, so that checkouts with different patches share a cache folder without
# overwriting each other's Qt; the archive lists the same checksums in qt6.8-wasm/stokes-patches.

# The checksums of the patches, one line each, as the archive records them.
qt_patches=$(cd "$(dirname "${BASH_SOURCE[0]}")/qt-patches" && sha256sum -- *.patch)
# shellcheck disable=SC2034 # for the scripts that source this file
qt_archive_name=qt6.8-wasm-$(sha256sum <<<"$qt_patches" | cut -c1-16).tar.xz
