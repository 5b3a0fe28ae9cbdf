#!/usr/bin/env bash
# Knights against Knights at growing army sizes (half a side each), stepped at 1/60 s for a fixed stretch
# of game time: frames a second, 99th-percentile frame time, cost of one unit's frame and peak memory,
# with the cost per unit-frame of each size against the 300-unit run.
#   bench/battle_scaling.sh [--threads N] [BUILD_DIR] [SIZES...]  (default: build, 100 300 1000 3000 10000)
# --threads N runs the battles with N worker threads (default 1, so that sizes compare on one core).
# SECONDS_OF_BATTLE sets the stretch of game time (default 10: approach, first clash and melee); REPEAT runs
# each size that many times and keeps the fastest (default 1), for a machine busy with other work.
set -euo pipefail
threads=1
args=()
while [ $# -gt 0 ]; do
    case "$1" in
        --threads)
            [ $# -ge 2 ] || { echo "battle_scaling: --threads needs a count" >&2; exit 2; }
            threads=$2
            shift 2
            ;;
        *) args+=("$1"); shift ;;
    esac
done
set -- "${args[@]+"${args[@]}"}"
build=${1:-build}
shift || true
sizes=("$@")
[ ${#sizes[@]} -gt 0 ] || sizes=(100 300 1000 3000 10000)
runner="$build/pinfolk-battle"
[ -x "$runner" ] || { echo "battle_scaling: no $runner (build the pinfolk-battle target)" >&2; exit 2; }
seconds=${SECONDS_OF_BATTLE:-10}
repeat=${REPEAT:-1}

echo "threads: $threads"
printf '%8s %10s %12s %14s %12s %10s %12s\n' units fps p99_ms us_unit_frame vs_300 rss_mb wall_s
base=""
for units in "${sizes[@]}"; do
    half=$((units / 2))
    line="" best=0
    for ((run = 0; run < repeat; run++)); do
        out=$("$runner" --player "Knight:$half" --enemy "Knight:$half" --step 0.0166667 --time-limit "$seconds" \
            --seed 1 --stats --quiet --threads "$threads")
        fps=$(sed -n 's/.* fps=\([0-9.]*\).*/\1/p' <<<"$out")
        if awk -v a="$fps" -v b="$best" 'BEGIN { exit !(a > b) }'; then best=$fps line=$out; fi
    done
    get() { sed -n "s/.*[ ]$1=\([0-9.]*\).*/\1/p" <<<"$line"; }
    fps=$(get fps); p99=$(get p99_frame_ms); per=$(get us_per_unit_frame); rss=$(get peak_rss_mb)
    wall=$(get wall_seconds)
    if [ "$units" = 300 ]; then base=$per; fi
    ratio=$(awk -v a="$per" -v b="$base" 'BEGIN { if (b == "") print "-"; else printf "%.2f", a / b }')
    printf '%8s %10s %12s %14s %12s %10s %12s\n' "$units" "$fps" "$p99" "$per" "$ratio" "$rss" "$wall"
done
