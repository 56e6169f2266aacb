#!/usr/bin/env bash
# Installs what is missing, builds the game optimised and starts it. Arguments go to the game (see --help).
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
cmake --preset release
cmake --build --preset release --parallel "$(nproc)" --target party_game_app party_sounds
exec ./build/release/app/party-games "$@"
