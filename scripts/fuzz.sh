#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the libFuzzer targets with clang and runs each of them.
#
#   scripts/fuzz.sh --smoke          about 30 s a target, side by side, in build/fuzz (test.sh
#                                    runs this); skips, with status 0, when clang is missing
#   scripts/fuzz.sh SECONDS [JOBS [TARGET...]]
#                                    installs clang if needed and runs each target (default: all)
#                                    SECONDS with JOBS parallel jobs (default: half the cores), in
#                                    build/fuzz-long
#
# Each target starts from its corpus in fuzz/corpus/<target>/ and grows a working copy in
# <build>/work/<target>/; the repository's corpus is never written. An input that makes a target
# fail is left in <build>/findings/<target>/ and the script fails; copy it into the target's
# corpus when the fault is fixed, so that every later run replays it.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
# The compiler the fuzz preset names (CMakePresets.json), looked for before it is used.
compiler=clang++-14
targets=(fuzz_number_text fuzz_handlers)

smoke=false
seconds=30
fuzz_jobs=1
if [[ ${1:-} == --smoke ]]; then
    smoke=true
    build=$root/build/fuzz
elif [[ ${1:-} =~ ^[0-9]+$ ]]; then
    # A folder of its own, so that a test.sh run meanwhile leaves a long run alone.
    build=$root/build/fuzz-long
    seconds=$1
    fuzz_jobs=${2:-$(($(nproc) / 2 > 0 ? $(nproc) / 2 : 1))}
    if (($# > 2)); then
        targets=("${@:3}")
    fi
else
    sed -n '2,14s/^# \{0,1\}//p' "$root/scripts/fuzz.sh"
    exit 2
fi

runtime=$(ls /usr/lib/llvm-14/lib/clang/*/lib/linux/libclang_rt.fuzzer-x86_64.a 2>/dev/null || true)
if [[ $smoke == true ]]; then
    if ! command -v "$compiler" >/dev/null || [[ -z $runtime ]]; then
        echo "fuzz: $compiler or its libFuzzer runtime is not installed; skipping the fuzz smoke run" \
            "(scripts/fuzz.sh SECONDS installs them)"
        exit 0
    fi
else
    scripts/ensure-packages.sh scripts/fuzz-packages.txt
fi

# The fuzz preset's options (CMakePresets.json), in this run's folder.
cmake --preset fuzz -B "$build" >/dev/null
cmake --build "$build" --parallel "${STOKES_JOBS:-$(nproc)}" --target "${targets[@]}"

export ASAN_OPTIONS="halt_on_error=1:detect_leaks=1"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
# One target's run; its lines come out when it has ended.
run_target() {
    local target=$1 work=$build/work/$1 findings=$build/findings/$1 logs=$build/logs/$1
    local result=passed status=0
    mkdir -p "$work" "$findings" "$logs"
    rm -f "$logs"/*.log
    local dictionary=$root/fuzz/${target#fuzz_}.dict
    local options=(-max_total_time="$seconds" -max_len=4096 -dict="$dictionary"
        -print_final_stats=1 -artifact_prefix="$findings/")
    if ((fuzz_jobs > 1)); then
        options+=(-jobs="$fuzz_jobs" -workers="$fuzz_jobs")
    fi
    echo "fuzz: $target for ${seconds}s with $fuzz_jobs job(s)"
    # With several jobs libFuzzer writes one log a job into the current folder.
    if ! (cd "$logs" && "$build/fuzz/$target" "${options[@]}" "$work" \
        "$root/fuzz/corpus/$target" >"$logs/main.log" 2>&1); then
        result=FAILED
        status=1
        tail -n 60 "$logs"/*.log
    fi
    # With several jobs the main log repeats the end of each job's log: count the jobs' logs.
    local counted=("$logs/main.log")
    if ((fuzz_jobs > 1)); then
        counted=("$logs"/fuzz-*.log)
    fi
    local runs
    runs=$(cat "${counted[@]}" | sed -n 's/^stat::number_of_executed_units: *//p' |
        awk '{ total += $1 } END { print total + 0 }')
    echo "fuzz: $target $result: $runs executions, findings in $findings"
    return $status
}

status=0
if [[ $smoke == true ]]; then
    # The smoke runs are one process each: side by side they take the time of one.
    pids=()
    for target in "${targets[@]}"; do
        mkdir -p "$build/logs"
        run_target "$target" >"$build/logs/$target.out" 2>&1 &
        pids+=($!)
    done
    for index in "${!targets[@]}"; do
        wait "${pids[index]}" || status=1
        cat "$build/logs/${targets[index]}.out"
    done
else
    for target in "${targets[@]}"; do
        run_target "$target" || status=1
    done
fi
exit $status
