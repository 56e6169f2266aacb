#!/usr/bin/env bash
# Installs what is missing, builds the game optimised and starts it. Arguments go to the game (see --help).
set -euo pipefail
cd "$(dirname "$0")/.."
# One compile job per core, but no more than one per 2 GiB of memory: sanitizer builds of the larger files need it.
memory_gib=$(( $(awk '/MemTotal/ {print $2}' /proc/meminfo) / 1048576 ))
jobs=$(( memory_gib / 2 ))
[ "$jobs" -lt 1 ] && jobs=1
[ "$jobs" -gt "$(nproc)" ] && jobs=$(nproc)
./scripts/install-deps.sh
cmake --preset release
cmake --build --preset release --parallel "$jobs" --target party_game_app party_sounds
exec ./build/release/app/party-games "$@"
