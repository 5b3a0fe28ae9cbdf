#!/usr/bin/env bash
# Repeats the scripted two-player battle on 127.0.0.1 for a stretch of wall time and reports the peak
# resident size of the host and the joiner after the first battle and after the last, with their ratio.
#   bench/two_player_soak.sh [BUILD_DIR] [SECONDS]      (default: build, 600)
# A headless pair ends with its battle (the host stops at its result and the joiner follows), so each
# battle runs in a new process pair: the figures show whether a battle's peak grows from run to run, not
# whether one process keeps memory it no longer needs across battles.
set -euo pipefail
build=${1:-build}
seconds=${2:-600}
game="$build/pinfolk"
here=$(cd "$(dirname "$0")/.." && pwd)
scripts="$here/tests/scenarios"
[ -x "$game" ] || { echo "two_player_soak: no $game (build the pinfolk target)" >&2; exit 2; }
[ -x /usr/bin/time ] || { echo "two_player_soak: /usr/bin/time is missing (scripts/setup installs it)" >&2; exit 2; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
opts=(--headless --fixed-dt 0.02 --realtime --frames 12000)

battle() { # battle N: one pair to its result; prints "host_kb join_kb result"
    local d="$work/$1" port=$((30000 + RANDOM % 30000))
    mkdir -p "$d"
    /usr/bin/time -o "$d/host.rss" -f %M stdbuf -oL "$game" "${opts[@]}" --host $port \
        --input-script "$scripts/two_player_host.txt" --data-dir "$d/host" >"$d/host.log" 2>&1 &
    local host=$!
    for _ in $(seq 600); do
        grep -q "hosting on port" "$d/host.log" 2>/dev/null && break
        kill -0 $host 2>/dev/null || break
        sleep 0.05
    done
    /usr/bin/time -o "$d/join.rss" -f %M stdbuf -oL "$game" "${opts[@]}" --join 127.0.0.1:$port \
        --input-script "$scripts/two_player_join.txt" --data-dir "$d/join" >"$d/join.log" 2>&1 &
    local join=$!
    local hc=0 jc=0
    wait $host || hc=$?
    wait $join || jc=$?
    local result
    result=$(grep -o 'two-player result: [A-Z]*' "$d/host.log" | head -1 | cut -d' ' -f3)
    [ $hc -eq 0 ] && [ $jc -eq 0 ] && [ -n "$result" ] || result="FAILED(host=$hc,join=$jc)"
    echo "$(tail -1 "$d/host.rss") $(tail -1 "$d/join.rss") $result"
    rm -rf "$d"
}

start=$(date +%s)
n=0 failed=0 first="" last=""
printf '%7s %10s %10s %s\n' battle host_kb join_kb result
while :; do
    n=$((n + 1))
    line=$(battle $n)
    printf '%7d %10s %10s %s\n' $n $line
    case $line in *FAILED*) failed=$((failed + 1)) ;; esac
    [ -n "$first" ] || first=$line
    last=$line
    [ $(($(date +%s) - start)) -lt "$seconds" ] || break
done
read -r h1 j1 _ <<<"$first"
read -r hn jn _ <<<"$last"
awk -v n=$n -v f=$failed -v h1=$h1 -v j1=$j1 -v hn=$hn -v jn=$jn 'BEGIN {
    printf "battles %d (failed %d); peak resident size last/first: host %.3f (%d/%d kB), joiner %.3f (%d/%d kB)\n",
        n, f, hn / h1, hn, h1, jn / j1, jn, j1 }'
