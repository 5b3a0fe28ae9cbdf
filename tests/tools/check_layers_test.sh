#!/usr/bin/env bash
# The layer check passes a tree whose includes run down, and lists each include that runs up or sideways.
set -euo pipefail
check=$1
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
cd "$tmp"
git init -q .
mkdir -p engine/core model battle game net services ui
printf '#include "engine/core/A.h"\n' > model/M.h
printf '#include "model/M.h"\n#include "engine/core/A.h"\n' > battle/B.cpp
printf '#include "battle/B.h"\n' > ui/U.cpp
printf '#include <vector>\n#include "game/G.h"\n' > net/N.cpp
"$check" "$tmp" || { echo "FAIL: a downward tree was refused"; exit 1; }

printf '#include "game/Manager.h"\n' >> battle/B.cpp
printf '#include "services/S.h"\n' >> net/N.cpp
printf '  #  include "model/M.h"\n' > engine/core/E.h
set +e
out=$("$check" "$tmp" 2>&1)
rc=$?
set -e
[ "$rc" -ne 0 ] || { echo "FAIL: upward includes passed"; exit 1; }
for want in 'battle/B.cpp:3: battle/ includes game/Manager.h' 'net/N.cpp:3: net/ includes services/S.h' \
            'engine/core/E.h:1: engine/ includes model/M.h'; do
  grep -qF "$want" <<<"$out" || { echo "FAIL: not listed: $want"; echo "$out"; exit 1; }
done
