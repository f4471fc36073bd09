#!/usr/bin/env bash
# Sets up the machine (tools/setup.sh), builds the debug preset (AddressSanitizer and
# UndefinedBehaviorSanitizer) once, and runs every test through ctest in parallel.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/setup.sh
jobs="$(nproc 2>/dev/null || echo 2)"
cmake --preset debug
cmake --build --preset debug -j "$jobs"
ctest --preset debug -j "$jobs" --timeout 900
