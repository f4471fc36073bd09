#!/usr/bin/env bash
# The built-in player through 1,000 levels of the bundled pack in the release build: wall time,
# peak resident memory (/usr/bin/time -v) and the resident memory every 100 levels.
# Usage: bench/autoplay/run.sh [BUILD_DIR] [LEVELS]   (default build/release, 1000)
set -euo pipefail
cd "$(dirname "$0")/../.."
build="${1:-build/release}"
levels="${2:-1000}"
if [ "$build" = build/release ]; then
  cmake --preset release >/dev/null
  cmake --build --preset release --target threadlock
fi
data="$(mktemp -d)"
trap 'rm -rf "$data"' EXIT
/usr/bin/time -v "$build/Program/threadlock" --headless --data-dir "$data" --seed 1 --autoplay "$levels" \
  2>"$data/time.txt" | grep -E 'resident|^autoplay:'
grep -E 'Elapsed \(wall clock\)|Maximum resident set size' "$data/time.txt"
