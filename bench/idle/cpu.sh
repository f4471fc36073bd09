#!/usr/bin/env bash
# CPU time the game's window spends at rest: the window is opened with a fresh data folder,
# brought to a screen by a script, and left alone (no input) for SECONDS after that screen has
# settled; utime + stime of the process (/proc/PID/stat, every thread) over that interval, as a
# share of one core, with the machine's load average beside it.
#   bash bench/idle/cpu.sh [BINARY] [SECONDS] [SCENE...]   (default: the release build, 20 s,
#   every scene)
# The scenes, each a fresh run:
#   consent-form   the first launch: the consent form waits for an answer over the start screen
#   start-screen   a later launch: the start screen, its "tap to start" bouncing
#   level-at-rest  a level in play, started by a tap, then left alone
#   win-screen     the first level won: the win screen, the meter's arrow sweeping
#   time-up        a level whose countdown ran out: the pop-up offering more time
#   fail-screen    the same, the offer declined: the lose screen
# The last two play a pack of two levels made here, the second a copy of the shipped one with a
# five-second countdown, so the countdown runs out soon.
# Without a display the window goes on SDL's offscreen video driver; Mesa draws in software
# (llvmpipe) in both cases, as LIBGL_ALWAYS_SOFTWARE asks.
set -euo pipefail
cd "$(dirname "$0")/../.."
binary="${1:-}"
seconds="${2:-20}"
shift $(($# < 2 ? $# : 2))
scenes=("$@")
[ ${#scenes[@]} -gt 0 ] || scenes=(consent-form start-screen level-at-rest win-screen time-up fail-screen)
if [ -z "$binary" ]; then
  cmake --preset release >/dev/null
  cmake --build --preset release -j 4 --target threadlock >/dev/null
  binary=build/release/Program/threadlock
fi
binary="$(realpath "$binary")"
export LIBGL_ALWAYS_SOFTWARE=1 SDL_AUDIODRIVER=dummy
if [ -z "${DISPLAY:-}" ]; then export SDL_VIDEODRIVER=offscreen; fi
ticks="$(getconf CLK_TCK)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# The short pack: the first two shipped levels, the second with a five-second countdown.
python3 - "$work/pack" Assets/Levels <<'PY'
import json, os, sys
out, shipped = sys.argv[1], sys.argv[2]
os.makedirs(out)
names = json.load(open(os.path.join(shipped, "pack.json")))["levelDatas"][:2]
for i, name in enumerate(names):
    level = json.load(open(os.path.join(shipped, name)))
    if i == 1:
        level["levelDuration"] = 5
    json.dump(level, open(os.path.join(out, f"L{i}.json"), "w"))
files = ["L0.json", "L1.json"]
json.dump({"levelDatas": files, "secondaryLevelDatas": files}, open(os.path.join(out, "pack.json"), "w"))
PY
# A store holding the level to start on (the format tools/screenshots.sh writes).
store_level() {
  python3 - "$1/store.dat" "$2" <<'PY'
import sys, zlib
body = f"Level\ti\t{sys.argv[2]}\n".encode()
head = f"threadlock-store 1 bytes={len(body)} crc32={zlib.crc32(body) & 0xffffffff:08x}\n".encode()
open(sys.argv[1], "wb").write(head + body)
PY
}

# utime + stime of a process in clock ticks (fields 14 and 15 after the command's parentheses).
cpu_ticks() { sed 's/.*) //' "/proc/$1/stat" | awk '{print $12 + $13}'; }

# measure NAME SETTLE_SECONDS [ARGS...]: the run's CPU share once SETTLE_SECONDS have passed.
measure() {
  local name="$1" settle="$2"; shift 2
  local data="$work/$name"
  "$binary" --data-dir "$data" --seed 1 "$@" >"$data/log.txt" 2>&1 &
  local pid=$!
  sleep "$settle"
  if ! kill -0 "$pid" 2>/dev/null; then
    echo "$name: the window did not stay open:" >&2
    cat "$data/log.txt" >&2
    exit 1
  fi
  local before after load
  before="$(cpu_ticks "$pid")"
  sleep "$seconds"
  after="$(cpu_ticks "$pid")"
  load="$(cut -d' ' -f1-3 /proc/loadavg)"
  kill "$pid"
  wait "$pid" 2>/dev/null || true
  awk -v t="$((after - before))" -v hz="$ticks" -v s="$seconds" -v n="$name" -v l="$load" \
    'BEGIN { printf "%-14s %6.2f s of CPU in %d s: %6.1f%% of a core   (load %s)\n", n, t / hz, s, 100 * t / hz / s, l }'
}

# scene NAME: its data folder and script, then the measure.
scene() {
  local name="$1" data="$work/$1" script="$work/$1.jsonl"
  mkdir -p "$data"
  [ "$name" = consent-form ] || printf '{"answer":"accept"}\n' >"$data/consent.json"
  case "$name" in
    consent-form | start-screen) measure "$name" 3 ;;
    level-at-rest)
      printf '{"t":1.0,"tap":{"x":540,"y":900}}\n' >"$script"
      measure "$name" 3 --script "$script" ;;
    win-screen)
      # The first level's winning moves, as docs/screenshots/win.jsonl plays them; the screen
      # is up and the confetti has fallen by 10 s.
      printf '%s\n' '{"t":0.5,"tap":{"x":540,"y":900}}' '{"t":2.5,"tap":{"screw":0}}' \
        '{"t":2.8,"tap":{"screw":2}}' '{"t":3.1,"tap":{"screw":1}}' '{"t":3.4,"tap":{"screw":0}}' \
        '{"t":3.7,"tap":{"screw":1}}' '{"t":4.0,"tap":{"screw":2}}' >"$script"
      measure "$name" 10 --script "$script" ;;
    time-up | fail-screen)
      store_level "$data" 1
      printf '{"t":0.5,"tap":{"x":540,"y":900}}\n' >"$script"
      if [ "$name" = fail-screen ]; then
        printf '{"t":11.0,"click":"TimerPopUp.noThxButton"}\n' >>"$script"
        measure "$name" 15 --levels "$work/pack" --script "$script"
      else
        measure "$name" 11 --levels "$work/pack" --script "$script"
      fi ;;
    *) echo "cpu.sh: no scene '$name'" >&2; exit 2 ;;
  esac
}

echo "$binary, ${SDL_VIDEODRIVER:-x11} video driver, $seconds s at rest, $(nproc) cores"
for name in "${scenes[@]}"; do scene "$name"; done
