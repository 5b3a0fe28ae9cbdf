#!/usr/bin/env bash
# Bad arguments, scripts and stores given to the executables: each is refused with a clear line and its
# exit code, and no file of the player's is changed.
# Usage: bad_input_test.sh GAME BATTLE PREFS
set -uo pipefail
game=$1 battle=$2 prefs=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

# expect NAME CODE REGEX -- COMMAND...: the command exits with CODE and its stderr matches REGEX.
expect() {
  local name=$1 code=$2 regex=$3
  shift 4
  "$@" >"$work/out" 2>"$work/err" </dev/null
  local got=$?
  if [ "$got" != "$code" ] || ! grep -Eq -- "$regex" "$work/err"; then
    echo "FAIL $name: exit $got (want $code), stderr:"; head -c 2000 "$work/err"; echo
    failures=$((failures + 1))
  else
    echo "ok   $name"
  fi
}

expect "battle step rounding to zero" 2 "--step needs seconds from 0.0001 to 1, not '1e-300'" -- \
  "$battle" --player Giant:1 --enemy Goblin:1 --step 1e-300
expect "battle step above a second" 2 "--step needs seconds" -- \
  "$battle" --player Giant:1 --enemy Goblin:1 --step 1e300
# Names given as arguments (at most 128 KB each) are quoted cut as well.
long=$(head -c 100000 /dev/zero | tr '\0' 'G')
expect "long unit type name" 2 "unknown unit type 'G{80}\\.\\.\\. \\(100000 bytes\\)'" -- \
  "$battle" --player "$long:1" --enemy Goblin:1
expect "long option name" 2 "unknown option '--G{80}\\.\\.\\. " -- "$battle" "--$long"
expect "battle screenshot not png" 2 "must end in .png" -- \
  "$battle" --player Giant:1 --enemy Goblin:1 --render --screenshot "$work/x.jpg"
[ -e "$work/x.jpg" ] && { echo "FAIL battle screenshot not png: x.jpg written"; failures=$((failures + 1)); }
expect "game fixed step rounding to zero" 2 "--fixed-dt' needs seconds from 0.0001 to 1" -- \
  "$game" --headless --data-dir "$work/data" --fixed-dt 1e-300
expect "game fixed step infinite as a float" 2 "--fixed-dt' needs seconds" -- \
  "$game" --headless --data-dir "$work/data" --fixed-dt 1e300
for threads in 0 257 -3 two; do
  expect "game threads $threads" 2 "option '--threads' needs" -- \
    "$game" --headless --data-dir "$work/data" --frames 1 --threads "$threads"
done
expect "game screenshot not png" 2 "must end in .png" -- "$game" --frames 1 --screenshot "$work/x.jpg"
expect "folder as input script" 2 "is a folder, not a file" -- \
  "$game" --headless --data-dir "$work/data" --input-script "$work"

# A tap on an object whose name is a megabyte long: the message quotes the name's start, once.
{ printf 'at 0.1 tap-object '; head -c 1048576 /dev/zero | tr '\0' 'n'; printf '\n'; } >"$work/long.txt"
expect "long object name" 3 "no active object named 'n{80}\\.\\.\\. \\(1048576 bytes\\)' to tap" -- \
  "$game" --headless --data-dir "$work/data" --fixed-dt 0.02 --input-script "$work/long.txt"
size=$(cat "$work/out" "$work/err" | wc -c)
if [ "$size" -gt 200000 ]; then echo "FAIL long object name: $size bytes of output"; failures=$((failures + 1)); fi

"$game" --help | grep -Eq "stops at [0-9]+ frames at most" ||
  { echo "FAIL --help does not state the headless frame cap"; failures=$((failures + 1)); }

# A damaged store: the reading tool says so, exits non-zero and leaves the folder as it was.
mkdir -p "$work/damaged"
printf 'SQLite format 3\0 but nothing after the header that a store would need' >"$work/damaged/prefs.sqlite3"
before=$(cd "$work/damaged" && ls -la --time-style=full-iso && sha256sum prefs.sqlite3)
expect "tool on a damaged store" 1 "prefs.sqlite3 is damaged .*nothing was changed" -- \
  "$prefs" --data-dir "$work/damaged" --keys LEVEL
after=$(cd "$work/damaged" && ls -la --time-style=full-iso && sha256sum prefs.sqlite3)
[ "$before" = "$after" ] || { echo "FAIL tool on a damaged store: the folder changed"; failures=$((failures + 1)); }
grep -q "LEVEL missing" "$work/out" && { echo "FAIL tool printed keys of a damaged store"; failures=$((failures + 1)); }

[ "$failures" = 0 ] || { echo "$failures failed"; exit 1; }
