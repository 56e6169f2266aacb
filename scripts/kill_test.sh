#!/usr/bin/env bash
# Kill test of the settings store: SIGKILLs writers at random moments and at injected points, then checks that the
# store opens cleanly, passes PRAGMA integrity_check and holds, for every key, the old or the new value.
#   scripts/kill_test.sh [KILLS]         (default 300; CI runs 30)
# Two writers: the app itself (headless, on a fresh data folder, storing the player count it is started with), and
# tests/kill/settings_kill_writer, which writes typed keys in order and acknowledges every write so that a lost
# acknowledged write is found too. With strace, a third phase kills the writer at its Nth write and sync call for
# every N of one round. PARTY_PRESET picks the build (default asan).
set -euo pipefail
cd "$(dirname "$0")/.."
kills="${1:-300}"
preset="${PARTY_PRESET:-asan}"
build="build/$preset"
app="$build/app/party-games"
writer="$build/tests/settings_kill_writer"
cmake --build --preset "$preset" --target party_game_app settings_kill_writer --parallel "${KILL_BUILD_JOBS:-4}" >/dev/null
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy ASAN_OPTIONS="detect_leaks=0"
failures=0
fail() {
    echo "kill test: $*" >&2
    failures=$((failures + 1))
}

# The store file must pass SQLite's own check; run after the WAL is folded back by an open.
check_integrity() {
    local answer
    answer=$(sqlite3 "$1" "PRAGMA integrity_check" 2>&1) || answer="sqlite3 failed: $answer"
    [ "$answer" = "ok" ] || fail "$1: integrity_check says: $answer"
}

random_delay() { # seconds, 0.000 .. $1 (milliseconds)
    printf '0.%03d' $((RANDOM % $1))
}

# Phase 1: the app. Each start stores PlayerCount; after a kill it must be the previous count or the new one.
data="$work/app-data"
store="$data/settings.db"
previous=""
app_kills=$((kills / 3))
for ((i = 1; i <= app_kills; i++)); do
    players=$((i % 6 + 1))
    "$app" --headless --data-dir "$data" --players "$players" --scene MainMenu --frames 100000 --size 320x180 \
        >"$work/app.out" 2>&1 &
    pid=$!
    sleep "$(random_delay 1500)"
    kill -KILL "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    [ -f "$store" ] || continue
    stored=$(sqlite3 "$store" "SELECT value FROM settings WHERE key = 'PlayerCount'" 2>&1 || true)
    if [ -n "$stored" ] && [ "$stored" != "$players" ] && [ "$stored" != "$previous" ]; then
        fail "app kill $i: PlayerCount is '$stored', neither the old '$previous' nor the new '$players'"
    fi
    [ -n "$stored" ] && previous="$stored"
    check_integrity "$store"
    if grep -q "settings store:" "$work/app.out"; then
        fail "app kill $i: the store complained: $(grep -m1 'settings store:' "$work/app.out")"
    fi
done

# Phase 2: the writer, killed at random moments. Every acknowledged write must be in the store, and at most the
# one write in flight beyond it.
store="$work/writer/settings.db"
mkdir -p "$(dirname "$store")"
keys=12
acked=0
writer_kills=$((kills - app_kills))
for ((i = 1; i <= writer_kills; i++)); do
    "$writer" "$store" "$keys" >"$work/writer.out" 2>"$work/writer.err" &
    pid=$!
    sleep "$(random_delay 300)"
    kill -KILL "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    state=$(awk '/^state/ {print $2}' "$work/writer.out")
    if [ -z "$state" ]; then
        grep -q . "$work/writer.out" && fail "writer kill $i: $(head -1 "$work/writer.out")"
        continue # killed before it had opened the store
    fi
    if [ "$state" -lt "$acked" ] || [ "$state" -gt $((acked + 1)) ]; then
        fail "writer kill $i: the store holds $state writes, but $acked were acknowledged before the last kill"
    fi
    last=$(awk '/^ack/ {n = $2} END {print n}' "$work/writer.out")
    acked=${last:-$state}
    check_integrity "$store"
done
final=$("$writer" "$store" "$keys" 0 || true)
case "$final" in
state*) ;;
*) fail "after the writer kills: $final" ;;
esac
echo "kill test: $app_kills kills of the app, $writer_kills of the writer ($acked acknowledged writes checked)"

# Phase 3: strace stops the writer at the Nth pwrite64 and the Nth fsync/fdatasync of a run of 3 writes.
if command -v strace >/dev/null && strace -f -o /dev/null true 2>/dev/null; then
    injected=0
    for call in pwrite64 fsync,fdatasync; do
        for ((n = 1; n <= 40; n++)); do
            rm -rf "$work/inject" && mkdir -p "$work/inject"
            "$writer" "$work/inject/settings.db" "$keys" 5 >/dev/null 2>&1 # a store with some history
            # strace passes the writer's death on to itself; the subshell keeps the shell's "Killed" line quiet.
            (strace -f -o /dev/null -e trace="$call" -e inject="$call":signal=KILL:when="$n" \
                "$writer" "$work/inject/settings.db" "$keys" 3 >"$work/inject.out" 2>&1 || true) 2>/dev/null
            grep -q "^ack 8$" "$work/inject.out" && break # the run finished before the Nth call
            injected=$((injected + 1))
            state=$("$writer" "$work/inject/settings.db" "$keys" 0 | awk '/^state/ {print $2}')
            last=$(awk '/^ack/ {n = $2} END {print n}' "$work/inject.out")
            last=${last:-5}
            if [ -z "$state" ] || [ "$state" -lt "$last" ] || [ "$state" -gt $((last + 1)) ]; then
                fail "kill at $call #$n: the store holds '${state}' writes, $last were acknowledged"
            fi
            check_integrity "$work/inject/settings.db"
        done
    done
    echo "kill test: $injected kills injected at write and sync calls"
else
    echo "kill test: strace cannot trace here; injected kills skipped"
fi

# A zero-length store is opened as an empty store with one line saying so.
: >"$work/empty.db"
empty_says=$("$writer" "$work/empty.db" 3 0 2>&1 || true)
if ! grep -q "was an empty file" <<<"$empty_says"; then
    fail "a zero-length store gave no line"
fi

# A stop request ends a headless run at its next frame, as the frames running out would: exit status 0 within a few
# seconds, and the store still opens cleanly.
"$app" --headless --frames 1000000 --data-dir "$data" --players 3 >"$work/term.out" 2>&1 &
running=$!
sleep 2
kill -TERM "$running"
stopped=""
for _ in $(seq 1 50); do
    if ! kill -0 "$running" 2>/dev/null; then
        stopped=yes
        break
    fi
    sleep 0.1
done
if [ -z "$stopped" ]; then
    kill -KILL "$running" 2>/dev/null || true
    fail "a headless run went on for 5 s after SIGTERM"
elif ! wait "$running"; then
    fail "a headless run stopped by SIGTERM exited with a failure: $(tail -3 "$work/term.out")"
fi
check_integrity "$store"

if [ "$failures" -gt 0 ]; then
    echo "kill test: $failures failure(s)" >&2
    exit 1
fi
echo "kill test: ok"
