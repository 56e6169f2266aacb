#!/usr/bin/env bash
# Runs every per-game match benchmark of a release build (build/release/bench/bench_*_match) and prints one table:
# each game's worst frame, simulation alone and with drawing, as a share of a 120 Hz frame (8.3 ms), with the mean
# frame beside it. A benchmark with several trail or match lengths counts its worst variant.
#
#   scripts/bench_summary.sh [BUILD_DIR]     (default build/release)
set -euo pipefail

build_dir="${1:-build/release}"
shopt -s nullglob
benches=("$build_dir"/bench/bench_*_match)
if [ ${#benches[@]} -eq 0 ]; then
    echo "bench_summary: no match benchmarks in $build_dir/bench; build the release preset first" >&2
    exit 1
fi

results=$(mktemp -d)
trap 'rm -rf "$results"' EXIT
for bench in "${benches[@]}"; do
    name=$(basename "$bench")
    name=${name#bench_}
    name=${name%_match}
    if ! SDL_AUDIODRIVER=dummy "$bench" --benchmark_format=json > "$results/$name.json" 2> "$results/$name.err"; then
        echo "bench_summary: $bench failed:" >&2
        tail -5 "$results/$name.err" >&2
    fi
done

python3 - "$results" <<'PY'
import json, pathlib, sys

rows = []
for path in sorted(pathlib.Path(sys.argv[1]).glob("*.json")):
    try:
        runs = json.loads(path.read_text()).get("benchmarks", [])
    except json.JSONDecodeError:
        rows.append((path.stem, None, None, None, None))
        continue
    def worst(kind):
        picked = [r for r in runs if kind in r["name"] and "worst_of_120Hz_budget_pct" in r]
        if not picked:
            return None, None
        return (max(r["worst_of_120Hz_budget_pct"] for r in picked),
                max(r["of_120Hz_budget_pct"] for r in picked))
    sim_worst, sim_mean = worst("Simulation")
    draw_worst, draw_mean = worst("WithDrawing")
    rows.append((path.stem, sim_worst, sim_mean, draw_worst, draw_mean))

def cell(value):
    return "-" if value is None else f"{value:.1f} %"

print("Share of a 120 Hz frame (8.3 ms) by wall time; worst frame, with the mean frame in brackets.")
print(f"{'game':<16} {'simulation':>22} {'with drawing':>24}")
for game, sim_worst, sim_mean, draw_worst, draw_mean in rows:
    print(f"{game:<16} {cell(sim_worst):>10} ({cell(sim_mean):>8}) {cell(draw_worst):>12} ({cell(draw_mean):>8})")
PY
