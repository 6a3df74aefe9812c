#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the web page: the program compiled to WebAssembly with its page, in build/web/site/, and
# the folder packed as the folder stokes-demo of build/web/stokes-demo-<version>-web.zip, for any
# static web server.
#   scripts/web/build.sh          (as root: the program is built in a Debian 13 chroot)
#
# Debian 12's emscripten is too old for the Qt 6.8 for WebAssembly the program links, so the
# program is compiled in the Debian 13 (trixie) chroot that scripts/debian-releases.sh keeps in
# STOKES_CHROOT_CACHE (default /var/cache/stokes-demo/chroots), holding its lock while it is used.
# The static Qt comes from the first of these archives whose checksum matches the .sha256 beside
# it and which was built by this checkout's recipe (build-qt.sh and scripts/web/qt-patches/ as they
# are; scripts/web/qt-archive.sh): $STOKES_QT_WASM_ARCHIVE, ../shared/wasm/qt6.8-wasm.tar.xz beside
# the clone, and in the cache $STOKES_CACHE (default ~/.cache/stokes-demo) the archive named by the
# recipe or one under the plain name qt6.8-wasm.tar.xz; without one scripts/web/build-qt.sh builds
# it into the cache (docs/web.md gives the time). The icons are
# rendered on this machine by the project's own icon tool. A second run rebuilds only what changed.
set -euo pipefail
cd "$(dirname "$0")/../.."
source_dir=$PWD
jobs=${STOKES_JOBS:-$(nproc)}
version=$(sed -n 's/^project(stokes-demo VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
out=$source_dir/build/web
site=$out/site

source scripts/archives.sh
source scripts/chroots.sh
source scripts/web/qt-archive.sh

scripts/ensure-packages.sh scripts/web-packages.txt

# The static Qt for WebAssembly, built by the tree's recipe (build-qt.sh and the patches to Qt in
# scripts/web/qt-patches/). The cache names its archive by the recipe; one under the plain name
# serves as well when the recipe beside it is this one.
first_archive built_by_recipe ${STOKES_QT_WASM_ARCHIVE:+"$STOKES_QT_WASM_ARCHIVE"} \
    "$source_dir/../shared/wasm/qt6.8-wasm.tar.xz" "$cache/$qt_archive_name" \
    "$cache/qt6.8-wasm.tar.xz"
if [[ -z $archive ]]; then
    echo "No archive of the Qt for WebAssembly found: building it into $cache (long)" >&2
    scripts/web/build-qt.sh "$cache"
    archive=$cache/$qt_archive_name
    expected=$(cut -d' ' -f1 "$archive.sha256")
fi

packages=$(scripts/ensure-packages.sh --print scripts/web/chroot-packages.txt)
mapfile -t wanted <<<"$packages"
take_chroot trixie web-packages "the web build's packages" "${wanted[@]}"
root=$chroot_root
# Qt unpacked in a folder of the page's own, one for each archive, and a build tree for each Qt.
qt=/web/qt6.8-wasm-${expected:0:16}
if [[ ! -f $root$qt/.unpacked ]]; then
    echo "== trixie: unpacking $archive"
    rm -rf "$root/web"/qt6.8-wasm-* "$root/web/build" "$root/web"/build-*
    unpack_once "$archive" "$root$qt"
fi

# The source anew each time, with its files' times, so that the build tree, which is kept, builds
# only what changed. A tree for each checkout: one that another checkout built last holds objects
# newer than this checkout's sources, which ninja would keep.
copy_checkout "$root/web/src"
tree=/web/build-$(sha256sum <<<"$source_dir" | cut -c1-16)
# Debian's emscripten runs its JavaScript passes with acorn from Debian's node modules.
# The web preset takes Qt's toolchain file from STOKES_QT_WASM, as Qt's qt-cmake would.
in_chroot "$root" /usr/bin/env NODE_PATH=/usr/share/nodejs STOKES_QT_WASM=$qt /bin/sh -ec "
    cmake -S /web/src --preset web -B $tree >/web/configure.log
    cmake --build $tree --parallel $jobs --target stokes-demo
"
rm -rf "$site.new"
mkdir -p "$site.new"
cp "$root$tree"/app/{stokes-demo.js,stokes-demo.wasm,qtloader.js} "$site.new/"
# The licences of what the program carries built in besides Qt: the Liberation faces (SIL Open
# Font License 1.1, which asks for its text beside the fonts) and Qt's Russian texts.
cp "$root/usr/share/doc/fonts-liberation/copyright" "$site.new/LICENSE-fonts-liberation.txt"
cp "$root/usr/share/doc/qt6-translations-l10n/copyright" "$site.new/LICENSE-qt-translations.txt"
exec {chroot_lock}>&-

# A copy packed with brotli and one with gzip beside each file that gains from it, for servers
# that hand them out (serve.sh, docs/web.md). A file as the last build left it keeps the copies
# made then.
pack() { # file
    local file=$1 before
    (($(stat -c %s "$file") >= 1024)) || return 0
    before=$site/$(basename "$file")
    if cmp -s "$file" "$before" && [[ -f $before.br && -f $before.gz ]]; then
        cp -p "$before.br" "$before.gz" "$site.new/"
        return 0
    fi
    brotli -q 11 -f -k -o "$file.br" "$file"
    gzip -9 -n -k -f "$file"
}
# brotli's best takes half a minute for the program, on one core: it packs the program, which
# nothing after changes, while the rest of the page is made.
pack "$site.new/stokes-demo.wasm" &
packing_program=$!

# The icons of the page, the favicon and the installed app's, from the application icon's drawing.
cmake --preset web-host >/dev/null
cmake --build --preset web-host --parallel "$jobs" --target icon_render >/dev/null
# The page's own files, with the version, the program's size and the site's digest written in.
icon_render=$out/host/packaging/tools/icon_render
# It runs on the offscreen platform, which wants a runtime folder of its own.
XDG_RUNTIME_DIR=$(mktemp -d)
export XDG_RUNTIME_DIR
trap 'rm -rf "$XDG_RUNTIME_DIR"' EXIT
"$icon_render" packaging/icons/application-16.svg 16 "$site.new/icon-16.png"
"$icon_render" packaging/icons/application.svg 32 "$site.new/icon-32.png" \
    192 "$site.new/icon-192.png" 512 "$site.new/icon-512.png"
cp web/index.html web/page.css web/page.js web/manifest.webmanifest web/service-worker.js \
    "$site.new/"
cp LICENSE "$site.new/LICENSE.txt"
# Every address of the page named by the digest of this version's files, and the service worker's
# list of them with their SHA-256.
digest=$(python3 scripts/web/stamp.py "$site.new" "$version")
# What a school's server needs beside the page, which the page itself never loads (so neither its
# digest nor the service worker's list has them): the notes for whoever puts it up (UTF-8 with a
# byte order mark and CRLF, as Windows' Notepad reads it) and the settings for nginx and Apache
# that docs/web.md shows.
printf '\xef\xbb\xbf' >"$site.new/README.txt"
sed "s/@VERSION@/$version/g; s/\$/\r/" web/hosting/README.txt >>"$site.new/README.txt"
cp web/hosting/nginx.conf web/hosting/.htaccess "$site.new/"
for file in "$site.new"/*.{js,html,css,webmanifest,txt}; do
    pack "$file"
done
wait "$packing_program"
rm -rf "$site"
mv "$site.new" "$site"
rm -f "$out/stokes-demo-$version-web.zip"
# One folder, stokes-demo, named as the page's address is in docs/web.md and README.txt: unpacked
# into a server's folder it is the page at .../stokes-demo/.
(cd "$out" && rm -rf stokes-demo && mv site stokes-demo &&
    zip -q -r -X "stokes-demo-$version-web.zip" stokes-demo && mv stokes-demo site)
echo "== the page, version $version-$digest: $site; the archive: $out/stokes-demo-$version-web.zip"
