#!/usr/bin/env bash
# Builds the libFuzzer targets (clang, AddressSanitizer, UndefinedBehaviorSanitizer) and runs
# each for a bounded time over its seed corpus under tests/Fuzz/corpus. A crash or a
# sanitizer report fails the run. Usage: tools/fuzz.sh [seconds per target, default 60]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-60}"
jobs="$(nproc 2>/dev/null || echo 2)"
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$jobs" --target fuzz_level_record fuzz_store_file fuzz_runner_script
run() {
  local target="$1" corpus="$2"
  local work; work="$(mktemp -d)"
  cp -r "tests/Fuzz/corpus/$corpus/." "$work/"
  echo "fuzz: $target for ${seconds}s"
  "build/fuzz/tests/Fuzz/$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
    -print_final_stats=1 -artifact_prefix="build/fuzz/$target-" "$work" 2>&1 | tail -n 12
  rm -rf "$work"
}
run fuzz_level_record level
run fuzz_store_file store
run fuzz_runner_script script
