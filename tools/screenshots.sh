#!/usr/bin/env bash
# Remakes the screenshots under docs/ from the scripts in docs/screenshots/: a release build,
# then one offscreen run per picture, on a phone-shaped 1080 x 2340 screen, in a data folder
# prepared with the stored level and money the picture needs (and the looks bought in the shop).
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/setup.sh
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)" --target threadlock
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
store() {  # store DIR KEY TYPE VALUE ...: a store file with these values
  local dir="$1"; shift
  mkdir -p "$dir"
  python3 - "$dir/store.dat" "$@" <<'PY'
import sys, zlib
path, rest = sys.argv[1], sys.argv[2:]
entries = sorted(zip(rest[0::3], rest[1::3], rest[2::3]))
body = "".join(f"{k}\t{t}\t{v}\n" for k, t, v in entries).encode()
head = f"threadlock-store 1 bytes={len(body)} crc32={zlib.crc32(body) & 0xffffffff:08x}\n".encode()
open(path, "wb").write(head + body)
PY
}
mkdir -p "$work/start"
store "$work/move" Level i 8 Money f 12500
store "$work/finished" Level i 4 Money f 1250
store "$work/win" Money f 640
store "$work/timeup" Level i 2 Money f 3450
store "$work/stuck" Level i 32 Money f 800
store "$work/hint" Level i 3 Money f 800
store "$work/screw" Level i 9 Money f 800
mkdir -p "$work/teach"
store "$work/tip" Level i 6 Money f 800
# The calendar on the headless today, Monday 2027-01-04: the four days before it solved.
store "$work/daily" Level i 6 Money f 1450 DailySolved.2026-12 i 1073741824 DailySolved.2027-01 i 7
store "$work/shop" Money f 12500
store "$work/boards" Money f 8500 NutSetsOwned i 2 NutSet i 1
# A board in each look the shop sells, with the move's script: nut set n on board n.
for n in 1 2 3; do
  store "$work/theme$n" Level i 8 Money f 12500 NutSetsOwned i 14 BoardsOwned i 14 NutSet i $n Board i $n
done
store "$work/pause" Level i 8 Money f 12500
store "$work/settings" Level i 8 Money f 12500
for shot in start move finished win timeup stuck hint screw teach tip daily pause settings shop boards theme1 theme2 theme3; do
  script="$shot"
  case "$shot" in theme*) script=move ;; esac
  ./build/release/Program/threadlock --screenshot "docs/$shot.png" --size 1080x2340 \
    --script "docs/screenshots/$script.jsonl" --data-dir "$work/$shot" --seconds 60 >/dev/null
  echo "docs/$shot.png"
done
