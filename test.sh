#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what is missing, builds everything in its own folder and runs every test headless.
#   ./test.sh           everything, as CI runs it (.ci/run)
#   ./test.sh --quick   the day-to-day loop: the format and lint checks, build/test and its ctest
#                       without the checks labelled desktop, packaging and browser, and the core
#                       with the conversions' fallback (no chroots, no Windows)
# Each tree's options are its presets' (CMakePresets.json).
# Each step says how long it took. STOKES_JOBS limits the parallel jobs (default: every core).
set -euo pipefail
cd "$(dirname "$0")"
quick=false
case ${1-} in
    "") ;;
    --quick) quick=true ;;
    *)
        echo "usage: ./test.sh [--quick]" >&2
        exit 2
        ;;
esac
export STOKES_JOBS=${STOKES_JOBS:-$(nproc)}
jobs=$STOKES_JOBS

step() { # title command [argument...]
    local title=$1 started=$SECONDS
    shift
    echo "== $title"
    "$@"
    echo "== $title: done in $((SECONDS - started)) s"
}

# One tree of the suite, as CMakePresets.json names it: configure, build, and ctest with its test
# preset (of the same name unless given) and any further arguments; with --beside, a command
# started beside the ctest (below).
suite() { # [--beside command] preset [test preset [ctest argument...]]
    local started_beside=""
    if [[ $1 == --beside ]]; then
        started_beside=$2
        shift 2
    fi
    local preset=$1 tests=${2:-$1}
    shift $(($# > 1 ? 2 : 1))
    cmake --preset "$preset" >/dev/null
    cmake --build --preset "$preset" --parallel "$jobs"
    [[ -z $started_beside ]] || beside "$started_beside"
    ctest --preset "$tests" --parallel "$jobs" "$@"
}

# A step that mostly computes, run beside the next step, whose tests mostly wait (on the X server,
# the window manager, Wine): at the lowest priority, so that it takes only the processor time the
# other step leaves and the tests find the processor as on an idle machine. Its output is held
# until joined, which waits for it and fails where it failed. One at a time.
#   beside COMMAND [ARGUMENT...]    ...    joined
beside() {
    beside_output=$(mktemp)
    (
        renice -n 19 -p "$BASHPID" >/dev/null
        "$@"
    ) >"$beside_output" 2>&1 &
    beside_job=$!
}
joined() {
    local status=0
    wait "$beside_job" || status=$?
    cat "$beside_output"
    rm -f "$beside_output"
    return "$status"
}

lists=(scripts/build-packages.txt scripts/check-packages.txt)
$quick || lists+=(scripts/packaging-packages.txt scripts/desktop-packages.txt)
scripts/ensure-packages.sh "${lists[@]}"
export QT_QPA_PLATFORM=offscreen

# Every C++ source formatted as .clang-format says, every source with its licence line, the shell
# and Python scripts through their linters.
step "format" scripts/check-format.sh

if $quick; then
    step "build/test without desktop, packaging and browser checks" suite test quick
    # The conversions as Debian 11's C++ library makes them, on this machine.
    step "build/fallback" suite fallback
    exit 0
fi

# The core's suites once more unoptimised, so that no result depends on what the compiler folds,
# and with the conversions as Debian 11's C++ library makes them: beside build/test's ctest, whose
# desktop checks wait on the window manager.
core_trees() {
    step "build/debug" suite debug
    step "build/fallback" suite fallback
}
# The browser checks run once the page is built, in the last step.
step "build/test" suite --beside core_trees test
joined
# The suite under AddressSanitizer, LeakSanitizer and UndefinedBehaviorSanitizer, without the
# packaging checks: its binary is never shipped.
step "sanitizers" scripts/sanitize.sh
# A short run of each fuzz target when clang is installed.
step "fuzz" scripts/fuzz.sh --smoke
# The build, the core and offscreen suites and the Debian package on Debian 11 (Qt 5.15, g++ 10,
# CMake 3.18) and Debian 13 (Qt 6.8, g++ 14), each in a minimal chroot kept between runs
# (docs/packaging.md); chroots need root.
if [[ $(id -u) == 0 ]]; then
    step "Debian 11 and 13" scripts/debian-releases.sh bullseye trixie
else
    echo "Debian 11 and 13 builds skipped: making their chroots needs root"
fi
# The core's suites compiled to WebAssembly and run under node, beside the Windows step, whose
# tests wait on Wine.
beside step "Core under node" scripts/web/core-tests.sh
# The Windows build: the program, its installer and archive, and their tests under Wine.
step "Windows" scripts/windows/test.sh
joined
# The web page, built in the Debian 13 chroot, and its tests in headless Chromium (docs/web.md).
step "Web page" scripts/web/test.sh
