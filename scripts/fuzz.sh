#!/usr/bin/env bash
# Runs every fuzz target of the sanitizer build (scripts/sanitize.sh builds them) for a bounded
# time, two at a time. A crash, a broken promise, a leak, a slow input or a memory climb fails
# the run; the input that did it is kept in build-sanitize/fuzz-artifacts/ and belongs, once
# mended, in tests/fuzz/regressions/<target>/. What each run learns is kept in
# build-sanitize/fuzz-corpus/<target>/, so later runs start from there.
# FUZZ_SECONDS sets the time per target (60 by default).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/scripts/sanitizer-env.sh"
build=$root/build-sanitize
seconds=${FUZZ_SECONDS:-60}
targets=(fuzz_rtf_reader fuzz_text_decoding fuzz_reading_state fuzz_rtf_round_trip fuzz_work_path fuzz_catalogue_open)

cmake --build "$build" -j"$(nproc)" --target "${targets[@]}"
# libFuzzer reports a crash itself, with the input; its sanitizer reports go to its own output.
export ASAN_OPTIONS="detect_leaks=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
mkdir -p "$build/fuzz-artifacts" "$build/fuzz-logs"

run_target() {
    local target=$1
    mkdir -p "$build/fuzz-corpus/$target"
    # The text decoder indexes every 4 KB; longer inputs reach past the first checkpoint.
    local max_len=4096
    [ "$target" = fuzz_text_decoding ] && max_len=16384
    # A catalogue of small pages: a few pages of schema, rows and an index.
    [ "$target" = fuzz_catalogue_open ] && max_len=8192
    if "$build/fuzz/$target" -max_total_time="$seconds" -rss_limit_mb=2048 -timeout=10 \
        -max_len="$max_len" -print_final_stats=1 \
        -artifact_prefix="$build/fuzz-artifacts/$target-" \
        "$build/fuzz-corpus/$target" "$root/tests/fuzz/corpus/$target" \
        >"$build/fuzz-logs/$target.log" 2>&1; then
        echo "$target: $(grep -m1 -o 'stat::number_of_executed_units: [0-9]*' "$build/fuzz-logs/$target.log" || true)"
    else
        echo "$target FAILED:" >&2
        tail -n 60 "$build/fuzz-logs/$target.log" >&2
        return 1
    fi
}

pids=()
status=0
for target in "${targets[@]}"; do
    # Two at a time: one per core.
    if [ ${#pids[@]} -ge 2 ]; then
        wait "${pids[0]}" || status=1
        pids=("${pids[@]:1}")
    fi
    run_target "$target" &
    pids+=($!)
done
for pid in "${pids[@]}"; do
    wait "$pid" || status=1
done
exit $status
