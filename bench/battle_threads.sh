#!/usr/bin/env bash
# The same battle (Knights against Knights, seed 1) with 1, 2, 4 and 8 worker threads: frames a second of
# each and its speedup against one thread, the median of REPEAT runs (default 3), at 1000 and 10000 units.
#   bench/battle_threads.sh [BUILD_DIR] [SIZES...]
# THREADS lists the thread counts (default "1 2 4 8"); SECONDS_OF_BATTLE the stretch of game time (default
# 10); CPUS, when set, pins every run to those cores with taskset (e.g. CPUS=8-15).
set -euo pipefail
build=${1:-build}
shift || true
sizes=("$@")
[ ${#sizes[@]} -gt 0 ] || sizes=(1000 10000)
runner="$build/pinfolk-battle"
[ -x "$runner" ] || { echo "battle_threads: no $runner (build the pinfolk-battle target)" >&2; exit 2; }
read -r -a counts <<<"${THREADS:-1 2 4 8}"
seconds=${SECONDS_OF_BATTLE:-10}
repeat=${REPEAT:-3}
pin=()
[ -z "${CPUS:-}" ] || pin=(taskset -c "$CPUS")

median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

printf '%8s %8s %10s %12s %10s\n' units threads fps p99_ms speedup
for units in "${sizes[@]}"; do
    half=$((units / 2))
    one=""
    for n in "${counts[@]}"; do
        fpss=() p99s=()
        for ((run = 0; run < repeat; run++)); do
            out=$("${pin[@]}" "$runner" --player "Knight:$half" --enemy "Knight:$half" --step 0.0166667 \
                --time-limit "$seconds" --seed 1 --stats --quiet --threads "$n")
            fpss+=("$(sed -n 's/.* fps=\([0-9.]*\).*/\1/p' <<<"$out")")
            p99s+=("$(sed -n 's/.* p99_frame_ms=\([0-9.]*\).*/\1/p' <<<"$out")")
        done
        fps=$(printf '%s\n' "${fpss[@]}" | median)
        p99=$(printf '%s\n' "${p99s[@]}" | median)
        [ -n "$one" ] || one=$fps
        speedup=$(awk -v a="$fps" -v b="$one" 'BEGIN { printf "%.2f", a / b }')
        printf '%8s %8s %10s %12s %10s\n' "$units" "$n" "$fps" "$p99" "$speedup"
    done
done
