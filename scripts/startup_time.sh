#!/usr/bin/env bash
# Times the windowed app from exec to its first picture (the main menu's first SDL_RenderPresent), RUNS times with
# the sound driver SDL picks by itself and RUNS times with SDL's dummy driver, then the headless app's first frame
# for comparison, and prints each run and the minimum, median and maximum; last, the app and the floor under it
# (tools/bare_window: SDL's video, a GL window and renderer, one rectangle) in turn, with the ratio of each pair.
# Needs a release build with tools (build/release/tools/startup_probe). Uses $DISPLAY when set, else starts Xvfb
# on display :${STARTUP_DISPLAY:-99} for the runs. --trace prints, for one more run each, when the costly start-up
# calls began and ended and how long the repeated ones (pictures, fonts, textures) took in all.
#
#   scripts/startup_time.sh [--trace] [BUILD_DIR] [RUNS]     (default build/release, 20 runs)
set -euo pipefail

trace=0
if [ "${1:-}" = "--trace" ]; then
    trace=1
    shift
fi
build_dir="${1:-build/release}"
runs="${2:-20}"
probe="$build_dir/tools/startup_probe/startup_probe"
app="$build_dir/app/party-games"
for file in "$probe" "$app"; do
    if [ ! -x "$file" ]; then
        echo "startup_time: $file is missing; build the release preset first" >&2
        exit 1
    fi
done

xvfb_pid=""
cleanup() {
    if [ -n "$xvfb_pid" ]; then
        kill "$xvfb_pid" 2>/dev/null || true
    fi
}
trap cleanup EXIT
if [ -z "${DISPLAY:-}" ]; then
    export DISPLAY=":${STARTUP_DISPLAY:-99}"
    Xvfb "$DISPLAY" -screen 0 1920x1080x24 >/dev/null 2>&1 &
    xvfb_pid=$!
    sleep 1
fi

# A data folder and a cache folder of their own, so that the runs neither read nor change a player's settings or
# the list of first pictures a start leaves for the next (the probe's warm-up run writes it there).
data_dir=$(mktemp -d)
cache_dir=$(mktemp -d)
export PARTY_CACHE_DIR="$cache_dir"
trap 'cleanup; rm -rf "$data_dir" "$cache_dir"' EXIT

# measure LABEL ENV_ARGS... -- APP_ARGS...
measure() {
    local label="$1"
    shift
    local environment=()
    while [ "$1" != "--" ]; do
        environment+=("$1")
        shift
    done
    shift
    echo "== $label"
    env "${environment[@]}" "$probe" --runs "$runs" -- "$app" --data-dir "$data_dir" "$@" 2>/dev/null
    if [ "$trace" = 1 ]; then
        env "${environment[@]}" "$probe" --runs 1 --trace -- "$app" --data-dir "$data_dir" "$@" 2>&1 |
            grep '^startup_probe'
    fi
}
measure "window, sound driver chosen by SDL (SDL_AUDIODRIVER unset)" -u SDL_AUDIODRIVER --
measure "window, SDL's dummy sound driver (SDL_AUDIODRIVER=dummy)" SDL_AUDIODRIVER=dummy --
# For comparison: the headless device's first frame (offscreen GL, no window, no sound).
measure "headless, for comparison" SDL_AUDIODRIVER=dummy -- --headless --frames 1
# The floor: tools/bare_window (SDL's video, a window made for GL, SDL's renderer the app's way, one rectangle),
# run in turn with the app; the ratios say how far above the libraries' own start the app's is.
bare="$build_dir/tools/bare_window/bare_window"
if [ -x "$bare" ]; then
    echo "== window (A) against the floor, tools/bare_window (B), SDL_AUDIODRIVER=dummy"
    SDL_AUDIODRIVER=dummy "$probe" --runs "$runs" -- "$app" --data-dir "$data_dir" --vs "$bare" 2>/dev/null | tail -3
fi
