#!/usr/bin/env bash
# Soak of every game: each game scene with 6 players under --autoplay in the ASan build for MINUTES of game time
# (headless, 60 frames a second of game time), with ASan's quarantine off so that RSS shows live memory.
#   scripts/soak.sh [MINUTES] [SCENE...]     (default 10 minutes; all scenes but MainMenu, Showcase and *Sandbox)
# Fails on any sanitizer report, a non-zero exit, or RSS growing after the first minute of game time by more than
# SOAK_RSS_SLACK_MB (default 24) and 10 %. Prints per scene: matches ended, RSS after the first minute and at the
# end, and the wall time. PARTY_PRESET picks the build (default asan).
set -euo pipefail
cd "$(dirname "$0")/.."
minutes="${1:-10}"
shift || true
scenes=("$@")
if [ ${#scenes[@]} -eq 0 ]; then
    for file in assets/scenes/*.json; do
        name=$(basename "$file" .json)
        case "$name" in MainMenu | Showcase | *Sandbox) continue ;; esac
        scenes+=("$name")
    done
fi
preset="${PARTY_PRESET:-asan}"
app="build/$preset/app/party-games"
cmake --build --preset "$preset" --target party_game_app --parallel "${SOAK_BUILD_JOBS:-4}" >/dev/null
slack_mb="${SOAK_RSS_SLACK_MB:-24}"
frames=$((minutes * 60 * 60))
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
export ASAN_OPTIONS="quarantine_size_mb=0:detect_leaks=1:halt_on_error=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
failed=0

rss_kb() { awk '/^VmRSS/ {print $2}' "/proc/$1/status" 2>/dev/null || true; }

for scene in "${scenes[@]}"; do
    log="$work/$scene.log"
    samples="$work/$scene.rss"
    : >"$samples"
    start=$(date +%s)
    "$app" --headless --autoplay --players 6 --scene "$scene" --frames "$frames" --size 960x540 --seed 7 \
        --data-dir "$work/data-$scene" >"$log" 2>&1 &
    pid=$!
    while kill -0 "$pid" 2>/dev/null; do
        rss=$(rss_kb "$pid")
        [ -n "$rss" ] && echo "$(($(date +%s) - start)) $rss" >>"$samples"
        sleep 2
    done
    status=0
    wait "$pid" || status=$?
    wall=$(($(date +%s) - start))
    matches=$(grep -c ' in [0-9.]* seconds' "$log" || true)
    # Game time runs at a steady pace in wall time, so the first minute of game time is the first 1/MINUTES of
    # the samples; the baseline is the highest RSS up to then, the end figure the highest after it.
    read -r baseline final < <(awk -v m="$minutes" '{t[NR] = $1; r[NR] = $2} END {
        if (NR == 0) { print 0, 0; exit }
        cut = t[NR] / m; b = 0; f = 0
        for (i = 1; i <= NR; i++) { if (t[i] <= cut) { if (r[i] > b) b = r[i] } else if (r[i] > f) f = r[i] }
        if (f == 0) f = b
        print b, f }' "$samples")
    growth_kb=$((final - baseline))
    line="$scene: $matches matches in $minutes min of game time, RSS $((baseline / 1024)) MB after the first minute,"
    line+=" $((final / 1024)) MB at most after it, ${wall}s wall"
    problems=()
    [ "$status" -eq 0 ] || problems+=("exit code $status")
    if grep -qE 'ERROR: (AddressSanitizer|LeakSanitizer)|runtime error:' "$log"; then
        problems+=("sanitizer report: $(grep -m1 -E 'ERROR: (AddressSanitizer|LeakSanitizer)|runtime error:' "$log")")
    fi
    if [ "$growth_kb" -gt $((slack_mb * 1024)) ] && [ "$growth_kb" -gt $((baseline / 10)) ]; then
        problems+=("RSS grew by $((growth_kb / 1024)) MB after the first minute")
    fi
    if [ ${#problems[@]} -eq 0 ]; then
        echo "$line: ok"
    else
        echo "$line: FAILED: ${problems[*]}"
        cp "$log" "build/$preset/soak-$scene.log" 2>/dev/null && echo "  log kept in build/$preset/soak-$scene.log"
        failed=1
    fi
done
exit $failed
