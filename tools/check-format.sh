#!/usr/bin/env bash
# Fails when a C++ file of the tree differs from the layout .clang-format describes, and names
# each such file (JOBS files at a time, every core by default). To fix: bash tools/check-format.sh --fix (runs clang-format -i on them).
# The layer check's planted tree (tests/Layers/fixture) is left as it is: its tests name lines.
set -euo pipefail
cd "$(dirname "$0")/.."
fix=0
[ "${1:-}" = "--fix" ] && fix=1

if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  mapfile -t files < <(git ls-files '*.cpp' '*.h' | grep -v '^tests/Layers/fixture/')
else
  mapfile -t files < <(find Platform Scripts Levels Scenes Runner Program tools tests bench \
    \( -name '*.cpp' -o -name '*.h' \) -not -path 'tests/Layers/fixture/*' | sort)
fi

# The files are checked JOBS at a time (every core unless JOBS says otherwise), a batch each.
jobs="${JOBS:-$(nproc 2>/dev/null || echo 2)}"
mapfile -t bad < <(printf '%s\0' "${files[@]}" | xargs -0 -r -P "$jobs" -n 16 sh -c \
  'for f; do clang-format --dry-run --Werror "$f" >/dev/null 2>&1 || printf "%s\n" "$f"; done' sh |
  sort)

if [ ${#bad[@]} -eq 0 ]; then
  echo "check-format: ${#files[@]} files match .clang-format"
  exit 0
fi
if [ "$fix" -eq 1 ]; then
  clang-format -i "${bad[@]}"
  echo "check-format: reformatted ${#bad[@]} files"
  exit 0
fi
printf 'not formatted: %s\n' "${bad[@]}"
echo "check-format: ${#bad[@]} of ${#files[@]} files differ; run bash tools/check-format.sh --fix" >&2
exit 1
