#!/usr/bin/env bash
# The web build's figures beside the native ones (bench/web/README.md):
#   bash bench/web/run.sh [RUNS] [OTHER_WEB_BUILD]
# builds the page (tools/web.sh) and bench_web, serves build/web on 127.0.0.1 (port 8616
# unless PORT says otherwise), runs bench/web/figures.cjs in headless Chromium (RUNS fresh
# loads of the page, 9 unless given; the figures also go to build/web/figures.json), then
# the native benchmarks of the same things from the release build. OTHER_WEB_BUILD, another
# checkout's build/web (made by its own tools/web.sh --build-only), is served on the next port
# and its page loaded in turn with this one: its first frame and download beside these.
set -euo pipefail
cd "$(dirname "$0")/../.."
RUNS="${1:-9}"
OTHER="${2:-}"
PORT="${PORT:-8616}"

bash tools/web.sh --build-only
WANTED=(chromium)
command -v npm >/dev/null || WANTED+=(npm)  # Node may come with its own npm
bash tools/setup.sh "${WANTED[@]}"
source tools/web-common.sh
install_playwright
NODE_PATH=/usr/share/nodejs cmake --build build/web -j "${JOBS:-4}" --target bench_web
mkdir -p build/web/bench/web
cp bench/web/bench.html build/web/bench/web/bench.html

serve_in_background build/web "$PORT"
OTHER_ARGS=()
if [ -n "$OTHER" ]; then
  serve_in_background "$OTHER" "$((PORT + 1))"
  OTHER_ARGS=("http://127.0.0.1:$((PORT + 1))" "$OTHER/site")
fi
echo "== web (headless Chromium, SwiftShader)"
NODE_PATH=build/web-node/node_modules node bench/web/figures.cjs "http://127.0.0.1:$PORT" \
  build/web/site "$RUNS" build/web/figures.json "${OTHER_ARGS[@]}"

echo "== native (release, SDL's offscreen driver on Mesa's llvmpipe)"
cmake --preset release >/dev/null
cmake --build --preset release -j 4 --target bench_render bench_levels
build/release/bench/render/bench_render \
  --benchmark_filter='BM_LevelSceneFrame/4/2|BM_StartToFirstFrame'
build/release/bench/levels/bench_levels --benchmark_filter='BM_LoadShippedPack'
