#!/usr/bin/env bash
# CPU time the game's window spends at rest: the window is opened with a fresh data folder and
# left alone (no input) for SECONDS after a settling time; utime + stime of the process
# (/proc/PID/stat, every thread) over that interval, as a share of one core.
#   bash bench/idle/cpu.sh [BINARY] [SECONDS]   (default: the release build, 20 s)
# Three scenes: the first launch, where the consent form waits for an answer over the start
# screen; the start screen of a later launch (its "tap to start" bounces: that picture moves);
# and a level in play, started by a script's tap, then left alone.
# Without a display the window goes on SDL's offscreen video driver; Mesa draws in software
# (llvmpipe) in both cases, as LIBGL_ALWAYS_SOFTWARE asks.
set -euo pipefail
cd "$(dirname "$0")/../.."
binary="${1:-}"
seconds="${2:-20}"
settle=3
if [ -z "$binary" ]; then
  cmake --preset release >/dev/null
  cmake --build --preset release -j 6 --target threadlock >/dev/null
  binary=build/release/Program/threadlock
fi
binary="$(realpath "$binary")"
export LIBGL_ALWAYS_SOFTWARE=1 SDL_AUDIODRIVER=dummy
if [ -z "${DISPLAY:-}" ]; then export SDL_VIDEODRIVER=offscreen; fi
ticks="$(getconf CLK_TCK)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# utime + stime of a process in clock ticks (fields 14 and 15 after the command's parentheses).
cpu_ticks() { sed 's/.*) //' "/proc/$1/stat" | awk '{print $12 + $13}'; }

measure() {
  local name="$1" answered="$2"; shift 2
  local data="$work/$name"
  mkdir -p "$data"
  if [ "$answered" = yes ]; then printf '{"answer":"accept"}\n' >"$data/consent.json"; fi
  "$binary" --data-dir "$data" --seed 1 "$@" >"$data/log.txt" 2>&1 &
  local pid=$!
  sleep "$settle"
  if ! kill -0 "$pid" 2>/dev/null; then
    echo "$name: the window did not stay open:" >&2
    cat "$data/log.txt" >&2
    exit 1
  fi
  local before after
  before="$(cpu_ticks "$pid")"
  sleep "$seconds"
  after="$(cpu_ticks "$pid")"
  kill "$pid"
  wait "$pid" 2>/dev/null || true
  awk -v t="$((after - before))" -v hz="$ticks" -v s="$seconds" -v n="$name" \
    'BEGIN { printf "%-22s %7.2f s of CPU in %d s: %5.1f%% of a core\n", n, t / hz, s, 100 * t / hz / s }'
}

echo "$binary, ${SDL_VIDEODRIVER:-x11} video driver, $seconds s at rest after $settle s"
measure consent-form no
measure start-screen yes
printf '{"t":1.0,"tap":{"x":540,"y":900}}\n' >"$work/start.jsonl"
measure level-in-play yes --script "$work/start.jsonl"
