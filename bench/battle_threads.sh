#!/usr/bin/env bash
# The same battle (Knights against Knights, seed 1) with 1, 2, 4 and 8 worker threads: frames a second of
# each and its speedup against one thread, the median of REPEAT rounds (default 3; each round runs every
# thread count once), at 1000 and 10000 units.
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
    declare -A fpss=() p99s=()
    # The thread counts take turns within each round, so that a change of load on the machine weighs on
    # every count alike.
    for ((run = 0; run < repeat; run++)); do
        for n in "${counts[@]}"; do
            out=$("${pin[@]}" "$runner" --player "Knight:$half" --enemy "Knight:$half" --step 0.0166667 \
                --time-limit "$seconds" --seed 1 --stats --quiet --threads "$n")
            fpss[$n]+="$(sed -n 's/.* fps=\([0-9.]*\).*/\1/p' <<<"$out") "
            p99s[$n]+="$(sed -n 's/.* p99_frame_ms=\([0-9.]*\).*/\1/p' <<<"$out") "
        done
    done
    one=""
    for n in "${counts[@]}"; do
        fps=$(tr ' ' '\n' <<<"${fpss[$n]}" | sed '/^$/d' | median)
        p99=$(tr ' ' '\n' <<<"${p99s[$n]}" | sed '/^$/d' | median)
        [ -n "$one" ] || one=$fps
        speedup=$(awk -v a="$fps" -v b="$one" 'BEGIN { printf "%.2f", a / b }')
        printf '%8s %8s %10s %12s %10s\n' "$units" "$n" "$fps" "$p99" "$speedup"
    done
    unset fpss p99s
done
