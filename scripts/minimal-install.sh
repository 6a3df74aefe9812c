#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs a release's .deb (build/releases/RELEASE/, from scripts/debian-releases.sh) into a
# minimal chroot of that release with --no-install-recommends, as a user with nothing extra
# would, and takes a picture of the program's window under Xvfb there: RELEASE-installed.png in
# OUT_DIR; with --without-fonts also RELEASE-without-fonts.png, with fonts-liberation removed by
# force, to see what the window shows when the font is missing all the same.
#   scripts/minimal-install.sh RELEASE OUT_DIR [--without-fonts]
# The chroot is made anew each time, from the base kept in STOKES_CHROOT_CACHE. Needs root.
set -euo pipefail
cd "$(dirname "$0")/.."
release=${1:?usage: scripts/minimal-install.sh RELEASE OUT_DIR [--without-fonts]}
out=${2:?usage: scripts/minimal-install.sh RELEASE OUT_DIR [--without-fonts]}
without_fonts=${3:-}
source scripts/chroots.sh
cache=$chroot_cache

package=$(ls -t build/releases/"$release"/stokes-demo_*.deb | head -n 1)
scripts/ensure-packages.sh scripts/chroot-packages.txt
mkdir -p "$cache" "$out"
base=$cache/$release-minimal
# The base and the copy made from it are this script's alone; another run of it waits.
lock_chroot "$release-minimal"
minimal_system "$release" "$base"
root=$cache/$release-install
rm -rf "$root"
cp -a "$base" "$root"
cp "$package" "$root/tmp/"
in_chroot "$root" apt-get update -q >/dev/null
# Besides the package, what takes the picture (scripts/install-picture-packages.txt).
packages=$(scripts/ensure-packages.sh --print scripts/install-picture-packages.txt)
mapfile -t wanted <<<"$packages"
in_chroot "$root" apt-get install -y -q --no-install-recommends "/tmp/${package##*/}" \
    "${wanted[@]}" >/dev/null
mkdir -p "$root/tmp/x/scripts" "$root/tmp/x/tests/desktop"
cp scripts/x-session "$root/tmp/x/scripts/"
cp tests/desktop/desktop.py "$root/tmp/x/tests/desktop/"

# The program on a private X display without a window manager: once its window is shown, a
# second to draw, then the screen.
picture() {
    in_chroot "$root" /tmp/x/scripts/x-session --size 800x600 -- /bin/sh -c '
        stokes-demo &
        program=$!
        xdotool search --sync --onlyvisible --name Демонстрация >/dev/null
        sleep 1
        xwd -root -silent >/tmp/screen.xwd
        kill $program
        wait'
    convert "xwd:$root/tmp/screen.xwd" "$1"
    echo "$1"
}
picture "$out/$release-installed.png"
if [[ $without_fonts == --without-fonts ]]; then
    in_chroot "$root" dpkg -r --force-depends fonts-liberation >/dev/null 2>&1
    picture "$out/$release-without-fonts.png"
fi
rm -rf "$root"
