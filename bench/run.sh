#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the benchmarks in Release (in build/bench) and prints the figures, one line each: the
# ratio to its baseline, the goal, met or MISSED, and the raw values.
#
# usage: bench/run.sh [--long | --instructions]
#   The stopwatch's drift is measured over 30 s; --long measures it over 10 minutes.
#   --instructions counts instead, under callgrind, the instructions up to the first frame of the
#   main window, of its controls as stock widgets and of the one-label window, and those of a run
#   of the main window: figures that the other load on the machine does not move.
#   The window figures are taken offscreen and, where Xvfb and openbox are installed, on an X
#   display of their own; last, the Windows build's start-up under Wine and its sizes
#   (bench/windows_startup.sh).
set -euo pipefail
cd "$(dirname "$0")/.."

usage() {
    echo "usage: bench/run.sh [--long | --instructions]" >&2
    exit 2
}
mode=figures
figures=window_figures
stopwatch_seconds=30
case ${1:-} in
    "") ;;
    --long) stopwatch_seconds=600 ;;
    --instructions) mode=instructions figures=instruction_figures ;;
    *) usage ;;
esac
(($# <= 1)) || usage
startup_runs=10
# The start-ups are taken again this many times on one core (STOKES_BENCH_CORE, the last one
# unless set), each probe in turn: on a machine shared with other work those figures move less.
pinned_runs=30
pinned_core=${STOKES_BENCH_CORE:-$(($(nproc) - 1))}
idle_seconds=10

scripts/ensure-packages.sh scripts/build-packages.txt scripts/desktop-packages.txt \
    scripts/bench-packages.txt

cmake --preset bench >/dev/null
cmake --build --preset bench --parallel "${STOKES_JOBS:-$(nproc)}" --target conversions_bench \
    form1_probe controls_probe baseline_probe bench_driver paste_bench about_cycles
bin=build/bench/bench

window_figures() {
    "$bin/bench_driver" "$bin/form1_probe" "$bin/controls_probe" "$bin/baseline_probe" "$1" \
        "$startup_runs" "$idle_seconds" "$stopwatch_seconds" "$pinned_runs" "$pinned_core"
}

# The instructions callgrind counts in all the threads of a probe, up to the first frame and over
# a run (from Start until half a second after landing), each dumped by the probe itself.
instruction_figures() {
    local platform=$1 out
    out=$(mktemp -d)
    callgrind() {
        local name=$1
        shift
        valgrind --tool=callgrind --callgrind-out-file="$out/$name.%p" "$@" >/dev/null 2>&1
    }
    counted() {
        grep -l "Client Request: $2\$" "$out/$1".* | xargs grep -h '^summary:' | awk '{print $2}'
    }
    callgrind form1 "$bin/form1_probe" session 0
    "$bin/form1_probe" describe "$out/controls.txt" 2>/dev/null
    callgrind controls "$bin/controls_probe" "$out/controls.txt" startup
    callgrind baseline "$bin/baseline_probe" startup
    awk -v platform="$platform" -v ours="$(counted form1 first-frame)" \
        -v stock="$(counted controls first-frame)" -v label="$(counted baseline first-frame)" \
        -v run="$(counted form1 run)" 'BEGIN {
        ratio = ours / stock
        printf "%-34s %8.3f x %-22s goal %-16s %-7s %.1f M instructions to the first frame against %.1f M for its controls as stock widgets; the one-label window %.1f M, %.2f x\n", "start-up instructions (" platform ")", ratio, "stock controls", "<= 1.1", ratio <= 1.10 ? "met" : "MISSED", ours / 1e6, stock / 1e6, label / 1e6, ours / label
        printf "%-34s %8.1f M instructions from Start until half a second after landing\n", "instructions of a run (" platform ")", run / 1e6
    }'
    rm -rf "$out"
}

if [[ $mode == figures ]]; then
    echo
    echo "== Conversions (Google Benchmark, median of 5 repetitions)"
    "$bin/conversions_bench" --benchmark_min_time=0.2
fi

echo
echo "== Main window, offscreen"
QT_QPA_PLATFORM=offscreen "$figures" offscreen

echo
if ! command -v Xvfb >/dev/null || ! command -v openbox >/dev/null; then
    echo "== Main window on X: left out, Xvfb or openbox is not installed"
    exit 0
fi
echo "== Main window on X (Xvfb with openbox)"
source scripts/x-session.sh
x_session_start --wm
trap x_session_stop EXIT
QT_QPA_PLATFORM=xcb "$figures" xcb
[[ $mode == figures ]] || exit 0

echo
echo "== A 10 MB paste into the fields and a full field with the focus, on X"
QT_QPA_PLATFORM=xcb "$bin/paste_bench" 3

echo
echo "== Memory over 1 000 openings and closings of the About window, on X (kB)"
QT_QPA_PLATFORM=xcb "$bin/about_cycles" 1000 100

echo
echo "== The Windows build under Wine (Xvfb with openbox), and the sizes of its products"
bench/windows_startup.sh

echo
echo "== The web page in headless Chromium against a one-label Qt page, and its sizes"
bench/web/first_frame.sh
