#!/usr/bin/env bash
# Sets up the machine (tools/setup.sh), builds the release preset and starts the game.
# Extra arguments go to the game, e.g. tools/run.sh --headless --trace -
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/setup.sh
jobs="$(nproc 2>/dev/null || echo 2)"
cmake --preset release >/dev/null
cmake --build --preset release -j "$jobs" --target threadlock
exec ./build/release/Program/threadlock "$@"
