#!/usr/bin/env bash
# Builds the libFuzzer targets (clang, AddressSanitizer, UndefinedBehaviorSanitizer) and runs
# each for a bounded time over its seed corpus under tests/Fuzz/corpus, as many at a time as
# there are cores (FUZZ_JOBS sets another number, for the build too). A crash or a sanitizer
# report fails the run. Usage: tools/fuzz.sh [seconds per target, default 60]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-60}"
jobs="${FUZZ_JOBS:-$(nproc 2>/dev/null || echo 2)}"
# target and the corpus folder it starts from
targets=(
  "fuzz_level_record level"
  "fuzz_level_pack pack"
  "fuzz_level_pack_file packfile"
  "fuzz_font_atlas atlas"
  "fuzz_store_file store"
  "fuzz_store_body body"
  "fuzz_runner_script script"
  "fuzz_tuning tuning"
  "fuzz_materials materials"
  "fuzz_ad_settings ads"
)
names=()
for t in "${targets[@]}"; do names+=("${t%% *}"); done
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$jobs" --target "${names[@]}"
logs="$(mktemp -d)"
trap 'rm -rf "$logs"' EXIT
run() {
  local target="$1" corpus="$2"
  local work="$logs/$target.corpus"
  mkdir -p "$work"
  cp -r "tests/Fuzz/corpus/$corpus/." "$work/"
  "build/fuzz/tests/Fuzz/$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
    -print_final_stats=1 -artifact_prefix="build/fuzz/$target-" "$work" >"$logs/$target.log" 2>&1
}
failed=0
pids=()
running=()
finish() {  # waits for the oldest target still running and reports it
  local pid="${pids[0]}" target="${running[0]}"
  pids=("${pids[@]:1}")
  running=("${running[@]:1}")
  local status=0
  wait "$pid" || status=$?
  echo "fuzz: $target for ${seconds}s$([ "$status" = 0 ] || echo ": FAILED")"
  if [ "$status" = 0 ]; then
    # What it reached (cov: edges, ft: features) and how fast.
    grep -E '^#[0-9]+[[:space:]]+DONE|^stat::(number_of_executed_units|average_exec_per_sec|peak_rss_mb)' \
      "$logs/$target.log" || true
  else
    tail -n 40 "$logs/$target.log"
    failed=1
  fi
}
for t in "${targets[@]}"; do
  [ "${#pids[@]}" -lt "$jobs" ] || finish
  run ${t} &
  pids+=("$!")
  running+=("${t%% *}")
done
while [ "${#pids[@]}" -gt 0 ]; do finish; done
exit "$failed"
