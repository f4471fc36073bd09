#!/usr/bin/env bash
# Sets up the machine (tools/setup.sh), builds the debug preset (AddressSanitizer and
# UndefinedBehaviorSanitizer) once, and runs every test through ctest in parallel (JOBS at a
# time, every core unless JOBS says otherwise); then builds the browser build and plays its page
# in headless Chromium as a phone (tools/web.sh --check). `ctest --preset quick` is the fast
# loop: the same suite without the tests labelled slow.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/setup.sh
jobs="${JOBS:-$(nproc 2>/dev/null || echo 2)}"
cmake --preset debug
cmake --build --preset debug -j "$jobs"
ctest --preset debug -j "$jobs" --timeout 900
# (The web build's icons are drawn by the debug build just made.)
JOBS="$jobs" ICONS_PRESET=debug bash tools/web.sh --check
