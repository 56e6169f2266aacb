#!/usr/bin/env bash
# Runs every per-game match benchmark of a release build (build/release/bench/bench_*_match) and prints one table:
# each game's worst frame, simulation alone and with drawing, as a share of a 120 Hz frame (8.3 ms), with the mean
# frame and its CPU time beside it. A benchmark with several trail or match lengths counts its worst variant.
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
        rows.append((path.stem, (None,) * 3, (None,) * 3))
        continue
    def worst(kind):
        picked = [r for r in runs if kind in r["name"] and "worst_of_120Hz_budget_pct" in r]
        if not picked:
            return None, None, None
        cpu = [r["cpu_of_120Hz_budget_pct"] for r in picked if "cpu_of_120Hz_budget_pct" in r]
        return (max(r["worst_of_120Hz_budget_pct"] for r in picked),
                max(r["of_120Hz_budget_pct"] for r in picked),
                max(cpu) if cpu else None)
    rows.append((path.stem, worst("Simulation"), worst("WithDrawing")))

def cell(value):
    return "-" if value is None else f"{value:.1f} %"

def cells(figures):
    worst, mean, cpu = figures
    return f"{cell(worst):>10} ({cell(mean):>8}) {cell(cpu):>9}"

# The CPU share counts every thread of the process (llvmpipe's drawing threads too) and moves less than wall time
# on a shared machine.
print("Share of a 120 Hz frame (8.3 ms): worst frame by wall time, the mean frame in brackets, then the mean frame's")
print("CPU time of all threads.")
print(f"{'game':<16} {'simulation':>31} {'with drawing':>33}")
for game, simulation, drawing in rows:
    print(f"{game:<16} {cells(simulation)} {cells(drawing)}")
PY
