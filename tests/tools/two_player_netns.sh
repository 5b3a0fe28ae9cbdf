#!/usr/bin/env bash
# two_player_netns.sh MODE GAME DATA SCRIPTS [game options...]
# Plays the scripted two-player battle between two network namespaces that this script makes and removes:
# the host at 10.77.MODE.1 and the joiner at 10.77.MODE.2 on a /30 that exists only inside them.
#   loss   nftables drops 10 % of the packets each way on the joiner's link
#   delay  the link runs through a hub and a wire filter that delay each way by 150 ms
#   pull   the host's link goes down for 5 s (PULL_SECONDS) once the battle runs, then up again
# Writes DATA/host.log, DATA/join.log, DATA/host.code and DATA/join.code. Exits 77 (skip) when the
# machine cannot make namespaces or lacks a tool, with the reason on stdout.
set -u
mode=$1 game=$2 data=$3 scripts=$4
shift 4

skip() {
  echo "two-player network test skipped: $*"
  exit 77
}
[ "$(id -u)" -eq 0 ] || skip "it needs root to make network namespaces"
need=(ip)
case $mode in
loss) need+=(nft) ;;
delay) need+=(vde_switch wirefilter) ;;
pull) ;;
*)
  echo "unknown mode $mode" >&2
  exit 2
  ;;
esac
for t in "${need[@]}"; do
  command -v "$t" >/dev/null || skip "$t is missing (scripts/setup installs it)"
done

case $mode in loss) net=1 ;; delay) net=2 ;; pull) net=3 ;; esac
host_ip=10.77.$net.1 join_ip=10.77.$net.2 port=7777
tag=pf$$
nh=$tag-h nj=$tag-j nm=$tag-m
pids=()

cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null; done
  for ns in "$nh" "$nj" "$nm"; do
    ip netns list 2>/dev/null | grep -qw "$ns" || continue
    # Only what this script started runs in its namespaces: the games, the hub and the wire filter.
    for p in $(ip netns pids "$ns" 2>/dev/null); do kill "$p" 2>/dev/null; done
    ip netns del "$ns" 2>/dev/null
  done
}
trap cleanup EXIT
trap 'exit 1' INT TERM

ip netns add "$nh" 2>/dev/null || skip "this machine cannot make network namespaces"
ip netns add "$nj" || exit 1
ip -n "$nh" link set lo up && ip -n "$nj" link set lo up || exit 1

if [ "$mode" = delay ]; then
  # host --veth-- [brh tap a] hub --wirefilter-- [tap b brj] --veth-- joiner, the middle in its own namespace
  ip netns add "$nm" || exit 1
  ip -n "$nm" link set lo up
  ip link add "$tag"h type veth peer name "$tag"mh netns "$nm" || exit 1
  ip link add "$tag"j type veth peer name "$tag"mj netns "$nm" || exit 1
  vde=$data/vde
  mkdir -p "$vde"
  ip netns exec "$nm" vde_switch --daemon --hub --tap "$tag"a --sock "$vde/sw" --pidfile "$vde/sw.pid" \
    </dev/null >"$data/vde_switch.log" 2>&1 || skip "vde_switch would not start: $(cat "$data/vde_switch.log")"
  ip netns exec "$nm" setsid -f sh -c "sleep infinity | exec wirefilter -v '$vde/sw:tap://${tag}b' -d 150" \
    </dev/null >"$data/wirefilter.log" 2>&1
  for _ in $(seq 100); do
    ip -n "$nm" link show "$tag"a >/dev/null 2>&1 && ip -n "$nm" link show "$tag"b >/dev/null 2>&1 && break
    sleep 0.05
  done
  ip -n "$nm" link show "$tag"b >/dev/null 2>&1 || skip "the wire filter made no tap device: $(cat "$data/wirefilter.log")"
  for side in h j; do
    ip -n "$nm" link add br$side type bridge || exit 1
    ip -n "$nm" link set "$tag"m$side master br$side up
    ip -n "$nm" link set br$side up
  done
  ip -n "$nm" link set "$tag"a master brh up
  ip -n "$nm" link set "$tag"b master brj up
  ip link set "$tag"h netns "$nh" name eth0 || exit 1
  ip link set "$tag"j netns "$nj" name eth0 || exit 1
else
  ip link add "$tag"h netns "$nh" type veth peer name "$tag"j netns "$nj" || exit 1
  ip -n "$nh" link set "$tag"h name eth0 && ip -n "$nj" link set "$tag"j name eth0 || exit 1
fi
ip -n "$nh" addr add $host_ip/30 dev eth0 && ip -n "$nh" link set eth0 up || exit 1
ip -n "$nj" addr add $join_ip/30 dev eth0 && ip -n "$nj" link set eth0 up || exit 1

if [ "$mode" = loss ]; then
  ip netns exec "$nj" nft -f - <<'EOF' || skip "nft cannot load a ruleset here"
table inet pinfolk_loss {
  chain in { type filter hook input priority 0; iifname "eth0" numgen random mod 100 < 10 drop; }
  chain out { type filter hook output priority 0; oifname "eth0" numgen random mod 100 < 10 drop; }
}
EOF
fi

# The joiner may start before the host listens: it waits for the host's answer up to its connect timeout,
# so the link is first proved with a bounded ping (the hub path takes a moment to learn the addresses).
ok=0
for _ in $(seq 40); do
  ip netns exec "$nj" ping -c1 -W1 -q $host_ip >/dev/null 2>&1 && ok=1 && break
done
[ $ok = 1 ] || {
  echo "the link between the namespaces carries nothing"
  exit 1
}

rm -f "$data/host.code" "$data/join.code"
ip netns exec "$nh" stdbuf -oL "$game" "$@" --host $port --input-script "$scripts/two_player_host.txt" \
  --data-dir "$data/host" >"$data/host.log" 2>&1 &
host=$!
pids+=($host)
# The host listens once its first line is out; bounded.
for _ in $(seq 600); do
  grep -q "hosting on port" "$data/host.log" 2>/dev/null && break
  kill -0 $host 2>/dev/null || break
  sleep 0.05
done
ip netns exec "$nj" stdbuf -oL "$game" "$@" --join $host_ip:$port --input-script "$scripts/two_player_join.txt" \
  --data-dir "$data/join" >"$data/join.log" 2>&1 &
join=$!
pids+=($join)

if [ "$mode" = pull ]; then
  # The scripts place their armies within 5 s of meeting; 10 s after the join the armies fight.
  for _ in $(seq 600); do
    grep -q "a player joined" "$data/host.log" 2>/dev/null && break
    kill -0 $host 2>/dev/null || break
    sleep 0.1
  done
  sleep 10
  ip -n "$nh" link set eth0 down
  echo "pull: the host's link went down"
  sleep "${PULL_SECONDS:-5}"
  ip -n "$nh" link set eth0 up
  echo "pull: the host's link is up again"
fi

wait $host
echo $? >"$data/host.code"
wait $join
echo $? >"$data/join.code"
exit 0
