#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the benchmarks in Release (in build/bench) and prints the figures, one line each: the
# ratio to its baseline, the goal, met or MISSED, and the raw values.
#
# usage: bench/run.sh [--long]
#   The stopwatch's drift is measured over 30 s; --long measures it over 10 minutes.
#   The window figures are taken offscreen and, where Xvfb and openbox are installed, on an X
#   display of their own.
set -euo pipefail
cd "$(dirname "$0")/.."

stopwatch_seconds=30
if [[ ${1:-} == --long ]]; then
    stopwatch_seconds=600
elif (($#)); then
    echo "usage: bench/run.sh [--long]" >&2
    exit 2
fi
startup_runs=10
idle_seconds=10

mapfile -t packages < <(grep -v '^#' scripts/build-packages.txt)
scripts/ensure-packages.sh "${packages[@]}" libbenchmark-dev

cmake -S . -B build/bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DSTOKES_BUILD_BENCHMARKS=ON \
    >/dev/null
cmake --build build/bench --target conversions_bench form1_probe baseline_probe bench_driver \
    paste_bench about_cycles
bin=build/bench/bench

echo
echo "== Conversions (Google Benchmark, median of 5 repetitions)"
"$bin/conversions_bench" --benchmark_min_time=0.2

window_figures() {
    "$bin/bench_driver" "$bin/form1_probe" "$bin/baseline_probe" "$1" \
        "$startup_runs" "$idle_seconds" "$stopwatch_seconds"
}

echo
echo "== Main window, offscreen"
QT_QPA_PLATFORM=offscreen window_figures offscreen

echo
if ! command -v Xvfb >/dev/null || ! command -v openbox >/dev/null; then
    echo "== Main window on X: left out, Xvfb or openbox is not installed"
    exit 0
fi
echo "== Main window on X (Xvfb with openbox)"
display=""
for n in $(seq 140 180); do
    if [[ ! -e /tmp/.X11-unix/X$n && ! -e /tmp/.X$n-lock ]]; then
        display=:$n
        break
    fi
done
[[ -n $display ]] || { echo "no free X display" >&2; exit 1; }
work=$(mktemp -d)
pids=()
cleanup() {
    for ((i = ${#pids[@]} - 1; i >= 0; i--)); do kill "${pids[i]}" 2>/dev/null || true; done
    rm -rf "$work"
}
trap cleanup EXIT
Xvfb "$display" -screen 0 1024x768x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
pids+=($!)
for _ in $(seq 50); do
    [[ -e /tmp/.X11-unix/X${display#:} ]] && break
    sleep 0.1
done
export DISPLAY=$display
mkdir -m 700 "$work/runtime"
export XDG_RUNTIME_DIR=$work/runtime
openbox >"$work/openbox.log" 2>&1 &
pids+=($!)
sleep 0.5
QT_QPA_PLATFORM=xcb window_figures xcb

echo
echo "== A 10 MB paste into the fields and a full field with the focus, on X"
QT_QPA_PLATFORM=xcb "$bin/paste_bench" 3

echo
echo "== Memory over 1 000 openings and closings of the About window, on X (kB)"
QT_QPA_PLATFORM=xcb "$bin/about_cycles" 1000 100
