#!/usr/bin/env bash
# The CPU the browser build spends at rest in headless Chromium (bench/idle/page.cjs), for the
# page as tools/web.sh builds it, or for another build folder's page:
#   bash bench/idle/page.sh [SECONDS] [PROGRAM_DIR]   (default: 20 s, build/web/Program)
set -euo pipefail
cd "$(dirname "$0")/../.."
seconds="${1:-20}"
program="${2:-}"
if [ -z "$program" ]; then
  bash tools/web.sh --build-only >/dev/null
  program=build/web/Program
fi
WANTED=(chromium)
command -v npm >/dev/null || WANTED+=(npm)  # Node may come with its own npm
bash tools/setup.sh "${WANTED[@]}"
source tools/web-common.sh
install_playwright
port="$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')"
serve_in_background "$program" "$port"
echo "$program in headless Chromium (SwiftShader), 390 x 844 at pixel ratio 3, $seconds s at rest, $(nproc) cores"
NODE_PATH=build/web-node/node_modules node bench/idle/page.cjs "http://127.0.0.1:$port/" "$seconds"
