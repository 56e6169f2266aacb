#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test. PARTY_PRESET picks the preset (default asan).
set -euo pipefail
cd "$(dirname "$0")/.."
# One compile job per core, but no more than one per 2 GiB of memory: sanitizer builds of the larger files need it.
memory_gib=$(( $(awk '/MemTotal/ {print $2}' /proc/meminfo) / 1048576 ))
jobs=$(( memory_gib / 2 ))
[ "$jobs" -lt 1 ] && jobs=1
[ "$jobs" -gt "$(nproc)" ] && jobs=$(nproc)
preset="${PARTY_PRESET:-asan}"
./scripts/install-deps.sh
cmake --preset "$preset"
cmake --build --preset "$preset" --parallel "$jobs"
# The validator checks every scene and prefab before the tests run.
"./build/$preset/tools/scene_validator/scene_validator" assets
# Tests run without a display or sound device; they draw with SDL's GL renderer on its offscreen video driver.
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
ctest --preset "$preset" --parallel "$jobs"
