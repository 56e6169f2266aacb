#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test. PARTY_PRESET picks the preset (default asan).
set -euo pipefail
cd "$(dirname "$0")/.."
preset="${PARTY_PRESET:-asan}"
./scripts/install-deps.sh
cmake --preset "$preset"
cmake --build --preset "$preset" --parallel "$(nproc)"
# The validator checks every scene and prefab before the tests run.
"./build/$preset/tools/scene_validator/scene_validator" assets
# Tests run without a display or sound device.
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
ctest --preset "$preset" --parallel "$(nproc)"
