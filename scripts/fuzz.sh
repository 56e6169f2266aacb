#!/usr/bin/env bash
# Builds the fuzz preset (clang, libFuzzer, ASan and UBSan) and runs every fuzz target on its corpus.
#   scripts/fuzz.sh [SECONDS] [TARGET...]
# SECONDS per target (default 3600); TARGET names from tests/fuzz (default all). FUZZ_PARALLEL=1 runs the targets
# at the same time, one core each. New inputs collect in build/fuzz/corpus/<target>; a crash leaves its input in
# build/fuzz/crashes/<target>/ and makes the script fail. Seeds: the shipped assets and tests/fuzz/corpus.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-3600}"
shift || true
targets=("$@")
[ ${#targets[@]} -eq 0 ] && targets=(fuzz_scene_loader fuzz_app_options fuzz_settings_values fuzz_feed)

if [ -z "${FUZZ_NO_BUILD:-}" ]; then
    cmake --preset fuzz >/dev/null
    cmake --build --preset fuzz --parallel "${FUZZ_BUILD_JOBS:-4}"
fi
build=build/fuzz
bin=$build/tests/fuzz

# The loader target reads a mode byte before the file text: 1 scene, 2 prefab, 3 animator controller.
seed_assets() {
    local out=$1 mode file
    mkdir -p "$out"
    for file in assets/scenes/*.json; do
        { printf '\x01'; cat "$file"; } >"$out/scene-$(basename "$file")"
    done
    while IFS= read -r file; do
        { printf '\x02'; cat "$file"; } >"$out/prefab-$(echo "${file#assets/prefabs/}" | tr / -)"
    done < <(find assets/prefabs -name '*.json')
    while IFS= read -r file; do
        { printf '\x03'; cat "$file"; } >"$out/controller-$(basename "$file")"
    done < <(find assets/animations -name '*.json')
    for mode in 0 1 2; do
        printf "\\x0$mode{\"objects\": []}" >"$out/empty-$mode.json"
    done
}

run_target() {
    local target=$1 name=${1#fuzz_}
    local corpus=$build/corpus/$target crashes=$build/crashes/$target log=$build/logs/$target.log
    local seeds=()
    mkdir -p "$corpus" "$crashes" "$(dirname "$log")"
    if [ "$target" = fuzz_scene_loader ]; then
        seed_assets "$build/seeds/$target"
        seeds+=("$build/seeds/$target")
    fi
    [ -d "tests/fuzz/corpus/$name" ] && seeds+=("tests/fuzz/corpus/$name")
    local dict=()
    [ -f "tests/fuzz/$name.dict" ] && dict=(-dict="tests/fuzz/$name.dict")
    # Quarantine off keeps the memory limit about live memory; leaks are real faults here too.
    ASAN_OPTIONS="detect_leaks=1:quarantine_size_mb=0:allocator_may_return_null=1" \
    UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1" \
        "$bin/$target" "${dict[@]}" -max_total_time="$seconds" -timeout=20 -rss_limit_mb=3072 -max_len=262144 \
        -print_final_stats=1 -artifact_prefix="$crashes/" "$corpus" "${seeds[@]}" >"$log" 2>&1
}

summary() {
    local target=$1 status=$2 log=$build/logs/$1.log runs
    runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' || echo "?")
    if [ "$status" -eq 0 ]; then
        echo "$target: ok, $runs executions in ${seconds}s, corpus $(ls "$build/corpus/$target" | wc -l) inputs"
    else
        echo "$target: FAILED (exit $status), $runs executions; see $log and $build/crashes/$target/"
        grep -m1 -E 'ERROR: (AddressSanitizer|libFuzzer|LeakSanitizer)|runtime error' "$log" || true
    fi
}

failed=0
if [ -n "${FUZZ_PARALLEL:-}" ]; then
    declare -A pids
    for target in "${targets[@]}"; do
        run_target "$target" &
        pids[$target]=$!
    done
    for target in "${targets[@]}"; do
        status=0
        wait "${pids[$target]}" || status=$?
        summary "$target" "$status"
        [ "$status" -eq 0 ] || failed=1
    done
else
    for target in "${targets[@]}"; do
        status=0
        run_target "$target" || status=$?
        summary "$target" "$status"
        [ "$status" -eq 0 ] || failed=1
    done
fi
exit $failed
