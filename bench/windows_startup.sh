#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The Windows build's figures, in bench/run.sh's form: the time from starting stokes-demo.exe
# under Wine until its window is on the screen (Xvfb with openbox), against the same for a static
# Qt window with one label (bench/empty_window.cpp) in the same run, the median of alternate runs
# of each in a warm prefix; and the sizes of the .exe, the installer and the archive.
# usage: bench/windows_startup.sh [RUNS]   (builds with scripts/windows/build.sh first)
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-7}
scripts/windows/build.sh >/dev/null
tree=$(pwd)/build/windows
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$tree/CMakeCache.txt")
base=$(sed -n 's/^STOKES_WINE_PREFIX:PATH=//p' "$tree/CMakeCache.txt")
prefix=$base-bench
wine_run=scripts/windows/wine-run.sh

"$wine_run" --prefix "$prefix" --fresh-from "$base"
source scripts/x-session.sh
source scripts/windows/wine-session.sh
x_session_start --wm
finish() {
    wine_session_stop kill "$prefix"
    rm -rf "$prefix"
}
trap finish EXIT
# The server stays up between the runs, as it does on a desktop where Wine already runs.
WINEPREFIX=$prefix wineserver --persistent

# Milliseconds from the start of the program until a window of that title is visible.
until_shown() { # program title
    local start end runner
    start=$(date +%s%N)
    "$wine_run" --prefix "$prefix" "$1" >/dev/null 2>&1 &
    runner=$!
    xdotool search --sync --onlyvisible --name "$2" >/dev/null
    end=$(date +%s%N)
    pkill -P "$runner" 2>/dev/null || true
    wait "$runner" 2>/dev/null || true
    echo $(((end - start) / 1000000))
}
median() { sort -n | awk '{v[NR] = $1} END {print v[int((NR + 1) / 2)]}'; }

ours=() empty=()
until_shown "$tree/stokes-demo.exe" "Демонстрация" >/dev/null
until_shown "$tree/bench/empty_window.exe" "empty static Qt window" >/dev/null
for _ in $(seq "$runs"); do
    ours+=("$(until_shown "$tree/stokes-demo.exe" "Демонстрация")")
    empty+=("$(until_shown "$tree/bench/empty_window.exe" "empty static Qt window")")
done
ours_ms=$(printf '%s\n' "${ours[@]}" | median)
empty_ms=$(printf '%s\n' "${empty[@]}" | median)

size() { stat -c %s "$1"; }
awk -v ours="$ours_ms" -v empty="$empty_ms" -v runs="$runs" \
    -v exe="$(size "$tree/stokes-demo.exe")" \
    -v setup="$(size "$tree/stokes-demo-$version-setup.exe")" \
    -v zip="$(size "$tree/stokes-demo-$version-win64.zip")" 'BEGIN {
    ratio = ours / empty
    printf "%-34s %8.3f x %-22s goal %-16s %-7s %d ms until the window shows against %d ms, medians of %d runs\n", "start-up under Wine", ratio, "empty static Qt window", "<= 1.1", ratio <= 1.10 ? "met" : "MISSED", ours, empty, runs
    printf "%-34s %8.1f MB %-21s goal %-16s %-7s %d bytes\n", "size of stokes-demo.exe", exe / 1e6, "", "<= 25 MB", exe <= 25e6 ? "met" : "MISSED", exe
    printf "%-34s %8.1f MB %-21s goal %-16s %-7s %d bytes\n", "size of the installer", setup / 1e6, "", "<= 10 MB", setup <= 10e6 ? "met" : "MISSED", setup
    printf "%-34s %8.1f MB %-21s goal %-16s %-7s %d bytes\n", "size of the archive", zip / 1e6, "", "<= 10 MB", zip <= 10e6 ? "met" : "MISSED", zip
}'
