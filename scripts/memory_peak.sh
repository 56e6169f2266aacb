#!/usr/bin/env bash
# Peak memory of every scene. Each scene of assets/scenes (the games and MainMenu; not Showcase or the sandboxes)
# runs in the release app, headless (1920 x 1080, drawn by SDL's GL renderer on llvmpipe), six players under
# --autoplay, at most JOBS at a time. Then the windowed app runs under Xvfb twice for the same number of seconds:
# standing in the main menu, and playing a match of MATCH_SCENE under --autoplay.
#
#   scripts/memory_peak.sh [-m MINUTES | -f FRAMES] [-j JOBS] [-w SECONDS] [-d DISPLAY] [SCENE...]
#
#   -m MINUTES  game time per headless scene (default 1; headless frames are 1/60 s, so 10 minutes = 36000 frames)
#   -f FRAMES   headless frames per scene instead of minutes
#   -j JOBS     headless scenes run side by side (default 4)
#   -w SECONDS  wall time of each windowed run (default 30; 0 skips the windowed runs)
#   -d DISPLAY  X display for Xvfb (default :44; started here when nothing answers on it)
#
# Columns: peak RSS is the kernel's high-water mark (what /usr/bin/time -f %M reports); "own" is the peak of the
# process's anonymous memory (heap, textures and frame buffers held by the GL driver, stacks) and "files" the
# mapped files (program and shared libraries, mostly LLVM's code loaded by llvmpipe) at that moment, both sampled
# every half second from /proc/PID/status. Rows above GOAL_MB (default 80) of peak RSS are marked. Last, the floor:
# the peak of tools/bare_window (SDL's GL renderer drawing one rectangle for 5 s), headless and in a window.
# Environment: PARTY_APP (default build/release/app/party-games), MATCH_SCENE (default Tanks), GOAL_MB,
# BARE_WINDOW (default the bare_window beside the app's build).
set -euo pipefail
cd "$(dirname "$0")/.."

minutes=1
frames=""
jobs=4
window_seconds=30
display=":44"
while getopts "m:f:j:w:d:h" option; do
    case "$option" in
    m) minutes="$OPTARG" ;;
    f) frames="$OPTARG" ;;
    j) jobs="$OPTARG" ;;
    w) window_seconds="$OPTARG" ;;
    d) display="$OPTARG" ;;
    *)
        sed -n '2,21p' "$0" | sed 's/^# \{0,1\}//'
        exit 2
        ;;
    esac
done
shift $((OPTIND - 1))
[ -n "$frames" ] || frames=$(awk -v m="$minutes" 'BEGIN { printf "%d", m * 60 * 60 }')
scenes=("$@")
if [ ${#scenes[@]} -eq 0 ]; then
    # The menu first: its frames cost llvmpipe the most, so it runs longest.
    [ ! -f assets/scenes/MainMenu.json ] || scenes+=(MainMenu)
    for file in assets/scenes/*.json; do
        name=$(basename "$file" .json)
        case "$name" in MainMenu | Showcase | *Sandbox) continue ;; esac
        scenes+=("$name")
    done
fi
app="${PARTY_APP:-build/release/app/party-games}"
match_scene="${MATCH_SCENE:-Tanks}"
goal_mb="${GOAL_MB:-80}"
if [ ! -x "$app" ]; then
    echo "memory_peak: $app not found; build the release preset first" >&2
    exit 1
fi

work=$(mktemp -d)
xvfb_pid=""
cleanup() {
    [ -z "$xvfb_pid" ] || kill "$xvfb_pid" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

# Samples RssAnon and RssFile (kB) of a process every half second while it runs; keeps the sample with the most
# anonymous memory in FILE as "anon file".
sample_peak() {
    local pid="$1" file="$2" best=0 anon rss_file
    echo "0 0" >"$file"
    while kill -0 "$pid" 2>/dev/null; do
        read -r anon rss_file < <(awk '/^RssAnon/ {a = $2} /^RssFile/ {f = $2} END {print a + 0, f + 0}' \
            "/proc/$pid/status" 2>/dev/null || echo "0 0")
        if [ "${anon:-0}" -gt "$best" ]; then
            best=$anon
            echo "$anon $rss_file" >"$file"
        fi
        sleep 0.5
    done
}

# One headless scene: writes "scene peak_kB anon_kB file_kB matches wall_s status" to its result file.
run_headless() {
    local scene="$1" start status=0 wall
    start=$(date +%s)
    SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy /usr/bin/time -f "%M" -o "$work/$scene.time" \
        "$app" --headless --scene "$scene" --players 6 --autoplay --frames "$frames" --seed 7 \
        --data-dir "$work/data-$scene" >"$work/$scene.out" 2>"$work/$scene.err" &
    local pid=$!
    # /usr/bin/time forks the app; sample the app itself, not the timer.
    local child=""
    for _ in 1 2 3 4 5 6 7 8 9 10; do
        child=$(pgrep -P "$pid" 2>/dev/null | head -1 || true)
        [ -z "$child" ] || break
        sleep 0.1
    done
    [ -z "$child" ] || sample_peak "$child" "$work/$scene.sample"
    wait "$pid" || status=$?
    wall=$(($(date +%s) - start))
    local peak matches
    peak=$(tail -1 "$work/$scene.time" 2>/dev/null || echo 0)
    matches=$(grep -c ' in [0-9.]* seconds' "$work/$scene.out" || true)
    read -r anon rss_file <"$work/$scene.sample" 2>/dev/null || { anon=0 rss_file=0; }
    echo "$scene $peak $anon $rss_file $matches $wall $status" >"$work/$scene.result"
}

# One windowed run for window_seconds: prints "peak_kB anon_kB file_kB".
run_windowed() {
    local pid peak
    DISPLAY="$display" SDL_AUDIODRIVER=dummy "$app" --data-dir "$work/data-window-$1" "${@:2}" \
        >"$work/window-$1.out" 2>"$work/window-$1.err" &
    pid=$!
    sample_peak "$pid" "$work/window-$1.sample" &
    local sampler=$!
    sleep "$window_seconds"
    peak=$(awk '/^VmHWM/ {print $2}' "/proc/$pid/status" 2>/dev/null || echo 0)
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    wait "$sampler" 2>/dev/null || true
    read -r anon rss_file <"$work/window-$1.sample"
    echo "${peak:-0} $anon $rss_file"
}

mb() { awk -v k="$1" 'BEGIN { printf "%.0f", k / 1024 }'; }

echo "memory_peak: ${#scenes[@]} scenes, $frames headless frames each ($(awk -v f="$frames" \
    'BEGIN { printf "%.1f", f / 3600 }') min of game time), $jobs at a time" >&2
running=0
for scene in "${scenes[@]}"; do
    if [ "$running" -ge "$jobs" ]; then
        wait -n || true
        running=$((running - 1))
    fi
    run_headless "$scene" &
    running=$((running + 1))
done
wait || true

failed=0
printf "| %-16s | %13s | %11s | %13s | %7s | %6s |\n" "Scene" "peak RSS (MB)" "own (MB)" "files (MB)" "matches" "wall s"
printf "|%s|%s|%s|%s|%s|%s|\n" "------------------" "---------------" "-------------" "---------------" "---------" "--------"
menu_peak=0
lowest_match=0
lowest_scene=""
for scene in "${scenes[@]}"; do
    read -r name peak anon rss_file matches wall status <"$work/$scene.result"
    mark=""
    [ "$(mb "$peak")" -le "$goal_mb" ] || mark=" over"
    if [ "$status" -ne 0 ]; then
        mark=" exit $status"
        failed=1
    fi
    printf "| %-16s | %13s | %11s | %13s | %7s | %6s |%s\n" "$name" "$(mb "$peak")" "$(mb "$anon")" \
        "$(mb "$rss_file")" "$matches" "$wall" "$mark"
    if [ "$name" = "MainMenu" ]; then
        menu_peak=$peak
    elif [ "$lowest_match" -eq 0 ] || [ "$peak" -lt "$lowest_match" ]; then
        lowest_match=$peak
        lowest_scene=$name
    fi
done
if [ "$menu_peak" -gt 0 ] && [ -n "$lowest_scene" ]; then
    echo "headless: MainMenu $(mb "$menu_peak") MB, the smallest match $lowest_scene $(mb "$lowest_match") MB"
fi
# The floor under these figures: SDL's GL renderer on llvmpipe drawing one rectangle, nothing of the app linked.
bare="${BARE_WINDOW:-$(dirname "$app")/../tools/bare_window/bare_window}"
bare_peak() { /usr/bin/time -f "%M" "$bare" 5 2>&1 >/dev/null | tail -1; }
if [ -x "$bare" ]; then
    echo "floor (tools/bare_window, 5 s): headless $(mb "$(SDL_VIDEODRIVER=offscreen bare_peak)") MB"
fi

if [ "$window_seconds" -gt 0 ]; then
    if ! DISPLAY="$display" xdpyinfo >/dev/null 2>&1; then
        Xvfb "$display" -screen 0 1920x1080x24 >/dev/null 2>&1 &
        xvfb_pid=$!
        sleep 1
    fi
    read -r menu_hwm menu_anon menu_files < <(run_windowed menu)
    read -r match_hwm match_anon match_files < <(run_windowed match --scene "$match_scene" --players 6 --autoplay)
    echo "windowed (1280 x 720, ${window_seconds} s): idle menu peak $(mb "$menu_hwm") MB (own $(mb "$menu_anon")," \
        "files $(mb "$menu_files")); $match_scene match peak $(mb "$match_hwm") MB (own $(mb "$match_anon")," \
        "files $(mb "$match_files"))"
    if [ -x "$bare" ]; then
        echo "floor (tools/bare_window, 5 s): window $(mb "$(DISPLAY="$display" bare_peak)") MB"
    fi
fi
exit $failed
