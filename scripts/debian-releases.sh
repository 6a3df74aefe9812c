#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds and tests the program on other Debian releases, each in a minimal chroot made with
# debootstrap from the archive this machine's apt is configured with: configure, build, the core
# suites, the offscreen Qt suites and the packaging checks, among them the .deb built there with
# its own computed dependencies and a revision that names the release (2.0-1~deb11), and lintian.
#   scripts/debian-releases.sh [RELEASE...]       bullseye (the default with trixie), bookworm, trixie
# With them the checks of the real program under Xvfb with openbox, among them what a screen
# reader reads, with that release's X server, window manager and accessibility bus.
# The chroots stay in STOKES_CHROOT_CACHE (default /var/cache/stokes-demo/chroots) between runs,
# with the packages the build needs; each run copies the source in anew and builds from nothing.
# The packages land in build/releases/RELEASE/. Needs root (debootstrap, chroot, mount).
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=${STOKES_JOBS:-$(nproc)}
releases=("$@")
((${#releases[@]})) || releases=(bullseye trixie)

source scripts/chroots.sh
cache=$chroot_cache

# A package list's names, read as every script reads the lists.
list() {
    scripts/ensure-packages.sh --print "$@"
}

# What the build and the checks need there: the build's own list, with Qt 5.15's names
# (packaging/debian/qt-packages.txt) where the release has no Qt 6 (Debian 11), the Debian
# packaging checks' tools and the desktop checks' X session.
packages_for() {
    local release=$1
    if [[ $release == bullseye ]]; then
        list scripts/build-packages.txt | awk '
            NR == FNR { if ($1 !~ /^#/ && NF == 3) qt5[$2] = $3; next }
            { print ($1 in qt5) ? qt5[$1] : $1 }' packaging/debian/qt-packages.txt -
    else
        list scripts/build-packages.txt
    fi
    # rpmbuild and rpmlint stay out: the RPM package is built and checked on this machine.
    list scripts/packaging-packages.txt | grep -vx 'rpm\|rpmlint'
    if [[ $release == bullseye ]]; then
        # Debian 11's D-Bus is one package; later releases split the daemon off.
        list scripts/desktop-packages.txt | sed 's/^dbus-daemon$/dbus/'
    else
        list scripts/desktop-packages.txt
    fi
}

scripts/ensure-packages.sh scripts/chroot-packages.txt
mkdir -p "$cache"
for release in "${releases[@]}"; do
    case $release in
        bullseye) revision=1~deb11 ;;
        bookworm) revision=1~deb12 ;;
        trixie) revision=1~deb13 ;;
        *)
            echo "unknown release $release (bullseye, bookworm or trixie)" >&2
            exit 2
            ;;
    esac
    started=$SECONDS
    packages=$(packages_for "$release")
    mapfile -t wanted <<<"$packages"
    take_chroot "$release" packages "the build's packages" "${wanted[@]}"
    root=$chroot_root

    echo "== $release: building and testing"
    rm -rf "$root/work"
    copy_checkout "$root/work/src"
    # The test preset's options written out, and ctest run in its folder: Debian 11's CMake 3.18
    # reads no CMakePresets.json and has no --test-dir.
    # One ctest for the offscreen suites and the desktop checks, which start the real program on
    # a display of their own without QT_QPA_PLATFORM: the short suites run beside the long
    # checks, which mostly wait on the window manager.
    in_chroot "$root" /bin/sh -ec "
        cmake -S /work/src -B /work/build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
            -DSTOKES_DEBIAN_REVISION=$revision >/work/configure.log
        grep -E '^-- (Qt|Numbers)' /work/configure.log || true
        cmake --build /work/build --parallel $jobs
    "
    tests_started=$SECONDS
    in_chroot "$root" /bin/sh -ec "
        cd /work/build
        QT_QPA_PLATFORM=offscreen ctest --output-on-failure --parallel $jobs --label-exclude browser
    "
    tests_seconds=$((SECONDS - tests_started))
    mkdir -p "build/releases/$release"
    cp "$root"/work/build/packaging/tests/debian/stokes-demo_*.deb "build/releases/$release/"
    echo "== $release: passed in $((SECONDS - started)) s (the tests $tests_seconds s);" \
        "build/releases/$release/$(
        cd "build/releases/$release" && ls -t ./*.deb | head -n 1 | cut -c3-)"
    exec {chroot_lock}>&-
done
