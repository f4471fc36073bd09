#!/usr/bin/env bash
# Sets up the machine (tools/setup.sh), builds the debug preset (AddressSanitizer and
# UndefinedBehaviorSanitizer) once, and runs every test through ctest in parallel; then builds
# the browser build and plays its page in headless Chromium as a phone (tools/web.sh --check).
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/setup.sh
jobs="$(nproc 2>/dev/null || echo 2)"
cmake --preset debug
cmake --build --preset debug -j "$jobs"
ctest --preset debug -j "$jobs" --timeout 900
# (The web build's icons are drawn by the debug build just made.)
ICONS_PRESET=debug bash tools/web.sh --check
