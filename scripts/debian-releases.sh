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

revision_of() {
    case $1 in
        bullseye) echo 1~deb11 ;;
        bookworm) echo 1~deb12 ;;
        trixie) echo 1~deb13 ;;
        *)
            echo "unknown release $1 (bullseye, bookworm or trixie)" >&2
            return 2
            ;;
    esac
}
for release in "${releases[@]}"; do
    revision_of "$release" >/dev/null
done

# Takes the release's chroot (its lock stays held on the fd in lock_of[RELEASE]), copies the
# source in and builds it from nothing. Any further arguments go before the build's commands in
# the chroot (nice).
#   build_release RELEASE [COMMAND...]
declare -A lock_of started_at
build_release() {
    local release=$1 packages wanted root
    shift
    started_at[$release]=$SECONDS
    packages=$(packages_for "$release")
    mapfile -t wanted <<<"$packages"
    take_chroot "$release" packages "the build's packages" "${wanted[@]}"
    lock_of[$release]=$chroot_lock
    root=$chroot_root
    echo "== $release: building"
    rm -rf "$root/work"
    copy_checkout "$root/work/src"
    # The test preset's options written out, and ctest run in its folder: Debian 11's CMake 3.18
    # reads no CMakePresets.json and has no --test-dir.
    in_chroot "$root" "$@" /bin/sh -ec "
        cmake -S /work/src -B /work/build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
            -DSTOKES_DEBIAN_REVISION=$(revision_of "$release") >/work/configure.log
        grep -E '^-- (Qt|Numbers)' /work/configure.log || true
        cmake --build /work/build --parallel $jobs
    "
}

# Runs the release's suites and checks in its chroot and keeps its package. One ctest for the
# offscreen suites and the desktop checks, which start the real program on a display of their own
# without QT_QPA_PLATFORM: the short suites run beside the long checks.
#   test_release RELEASE
test_release() {
    local release=$1 root=$chroot_cache/$1 tests_started=$SECONDS
    in_chroot "$root" /bin/sh -ec "
        cd /work/build
        QT_QPA_PLATFORM=offscreen ctest --output-on-failure --parallel $jobs --label-exclude browser
    "
    mkdir -p "build/releases/$release"
    cp "$root"/work/build/packaging/tests/debian/stokes-demo_*.deb "build/releases/$release/"
    echo "== $release: passed in $((SECONDS - started_at[$release])) s (the tests" \
        "$((SECONDS - tests_started)) s); build/releases/$release/$(
        cd "build/releases/$release" && ls -t ./*.deb | head -n 1 | cut -c3-)"
}

# Each release's tests run while the next release builds: the tests mostly wait on the X server,
# the window manager and the accessibility bus, while the build computes. The build then runs at
# the lowest priority, so that the tests find the processor as on an idle machine; their output
# follows the build's.
testing="" tested="" output=$(mktemp)
# A failed build still lets the tests beside it end, and shows what they said.
trap 'if [[ -n $testing ]]; then wait "$testing" || true; cat "$output"; fi; rm -f "$output"' EXIT
# Waits for the tests that run, shows what they said and gives their chroot back.
finish_testing() {
    [[ -n $testing ]] || return 0
    local status=0 lock=${lock_of[$tested]}
    wait "$testing" || status=$?
    cat "$output"
    exec {lock}>&-
    testing=""
    ((status == 0)) || {
        echo "== $tested: failed" >&2
        exit "$status"
    }
}
for release in "${releases[@]}"; do
    if [[ -n $testing ]]; then
        build_release "$release" nice -n 19
    else
        build_release "$release"
    fi
    finish_testing
    test_release "$release" >"$output" 2>&1 &
    testing=$! tested=$release
done
finish_testing
