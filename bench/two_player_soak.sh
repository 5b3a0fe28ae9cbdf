#!/usr/bin/env bash
# One pair of headless games on 127.0.0.1 plays the scripted two-player battle again and again (--matches)
# for a stretch of wall time. At each battle's result it reads the resident size (VmRSS) and its peak
# (VmHWM) of both processes from /proc, and at the end gives the peak's ratio to that after the first
# battle, with the resident size's.
#   bench/two_player_soak.sh [BUILD_DIR] [SECONDS]      (default: build, 600)
set -euo pipefail
build=${1:-build}
seconds=${2:-600}
game="$build/pinfolk"
here=$(cd "$(dirname "$0")/.." && pwd)
scripts="$here/tests/scenarios"
[ -x "$game" ] || { echo "two_player_soak: no $game (build the pinfolk target)" >&2; exit 2; }
work=$(mktemp -d)
host="" join=""
cleanup() {
    for pid in $host $join; do kill "$pid" 2>/dev/null || true; done
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
opts=(--headless --fixed-dt 0.02 --realtime --matches 1000000)
port=$((30000 + RANDOM % 30000))

stdbuf -oL "$game" "${opts[@]}" --host $port --input-script "$scripts/two_player_host.txt" \
    --data-dir "$work/host" >"$work/host.log" 2>&1 &
host=$!
for _ in $(seq 600); do
    grep -q "hosting on port" "$work/host.log" 2>/dev/null && break
    kill -0 $host 2>/dev/null || { echo "two_player_soak: the host did not start:" >&2; cat "$work/host.log" >&2; exit 1; }
    sleep 0.05
done
stdbuf -oL "$game" "${opts[@]}" --join 127.0.0.1:$port --input-script "$scripts/two_player_join.txt" \
    --data-dir "$work/join" >"$work/join.log" 2>&1 &
join=$!

kb() { awk -v k="$2:" '$1 == k { print $2 }' "/proc/$1/status"; } # kb PID VmRSS|VmHWM
results() { grep -o 'two-player result: [A-Z]* after [0-9.]*s' "$1" || true; }

start=$(date +%s)
n=0 failed=0
printf '%6s %6s %12s %12s %12s %12s  %s\n' battle wall_s host_rss_kb host_hwm_kb join_rss_kb join_hwm_kb result
while :; do
    for pid in $host $join; do
        kill -0 "$pid" 2>/dev/null && continue
        echo "two_player_soak: a game ended after $n battles; its log:" >&2
        tail -20 "$work/host.log" "$work/join.log" >&2
        exit 1
    done
    done_host=$(results "$work/host.log" | wc -l)
    done_join=$(results "$work/join.log" | wc -l)
    if [ "$done_host" -gt $n ] && [ "$done_join" -gt $n ]; then
        n=$((n + 1))
        line="$(kb $host VmRSS) $(kb $host VmHWM) $(kb $join VmRSS) $(kb $join VmHWM)"
        h=$(results "$work/host.log" | sed -n ${n}p | cut -d' ' -f3,5)
        j=$(results "$work/join.log" | sed -n ${n}p | cut -d' ' -f3,5)
        case "${h% *}/${j% *}" in VICTORY/DEFEAT | DEFEAT/VICTORY) ;; *) failed=$((failed + 1)) ;; esac
        [ "${h#* }" = "${j#* }" ] || failed=$((failed + 1))
        # shellcheck disable=SC2086
        printf '%6d %6d %12s %12s %12s %12s  host %s, joiner %s\n' $n $(($(date +%s) - start)) $line "$h" "$j"
        [ $n -gt 1 ] || first=$line
        last=$line
        [ $(($(date +%s) - start)) -lt "$seconds" ] || break
    fi
    sleep 0.5
done
read -r hr1 hh1 jr1 jh1 <<<"$first"
read -r hrn hhn jrn jhn <<<"$last"
awk -v n=$n -v f=$failed -v s=$(($(date +%s) - start)) -v hh1=$hh1 -v hhn=$hhn -v jh1=$jh1 -v jhn=$jhn \
    -v hr1=$hr1 -v hrn=$hrn -v jr1=$jr1 -v jrn=$jrn 'BEGIN {
    printf "%d battles in %d s in one process pair (%d with results that differ)\n", n, s, f
    printf "peak resident size (VmHWM) last/first battle: host %.3f (%d/%d kB), joiner %.3f (%d/%d kB)\n",
        hhn / hh1, hhn, hh1, jhn / jh1, jhn, jh1
    printf "resident size (VmRSS) last/first battle: host %.3f (%d/%d kB), joiner %.3f (%d/%d kB)\n",
        hrn / hr1, hrn, hr1, jrn / jr1, jrn, jr1 }'
[ $failed -eq 0 ]
