#!/usr/bin/env bash
# Wall time of the level tool's start-up and of a small solve, as processes, beside /bin/true in
# the same run so that the machine's own cost of starting a process stands apart from ours.
#   bash bench/levels/walltime.sh [OTHER_TOOL]   (OTHER_TOOL: another build to compare with)
# Builds the release preset first; hyperfine is installed by tools/setup.sh.
set -euo pipefail
cd "$(dirname "$0")/../.."
bash tools/setup.sh
cmake --preset release >/dev/null
cmake --build --preset release -j 4 --target threadlock-levels >/dev/null
tool="$PWD/build/release/tools/levels/threadlock-levels"
level="$PWD/Assets/Levels/Main/Level_000.json"
runs=(/bin/true "$tool --help" "$tool solve $level --json")
if [ $# -ge 1 ]; then
  other="$(realpath "$1")"
  runs+=("$other --help" "$other solve $level --json")
fi
hyperfine -N --warmup 100 --runs 500 "${runs[@]}"
