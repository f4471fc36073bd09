#!/usr/bin/env bash
# Builds the game for the browser into build/web (threadlock.js, .wasm, .data and the page)
# and serves it on 127.0.0.1 (port 8615 unless PORT says otherwise). --build-only skips the
# server; --check opens the page in headless Chromium as a phone and plays it (tests/Web/page.cjs,
# part of tools/test.sh). tools/setup.sh installs what is missing: the native build's packages,
# Debian's emscripten and the Node module it needs, and for --check chromium (and npm).
set -euo pipefail
cd "$(dirname "$0")/.."

WANTED=(emscripten node-acorn)
if [ "${1:-}" = "--check" ]; then
  WANTED+=(chromium)
  command -v npm >/dev/null || WANTED+=(npm)  # Node may come with its own npm
fi
bash tools/setup.sh "${WANTED[@]}"

# Debian's emscripten finds acorn through Node's system module folder.
export NODE_PATH=/usr/share/nodejs
# The web preset: emscripten's toolchain, Release, warnings as errors (CMakePresets.json).
cmake --preset web
cmake --build --preset web -j "${JOBS:-$(nproc 2>/dev/null || echo 2)}"
cp Program/web/index.html build/web/Program/index.html
echo "web: built build/web/Program/index.html"

[ "${1:-}" = "--build-only" ] && exit 0
PORT_GIVEN="${PORT:-}"
PORT="${PORT:-8615}"
if [ "${1:-}" = "--check" ]; then
  source tools/web-common.sh
  install_playwright
  # A free port unless PORT names one: other copies may be serving on the usual one.
  [ -n "${PORT_GIVEN:-}" ] || PORT="$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')"
  serve_in_background build/web/Program "$PORT"
  NODE_PATH=build/web-node/node_modules node tests/Web/page.cjs "http://127.0.0.1:$PORT/" build/web/page.png
  # The sound through Web Audio, from the first touch on (a fresh page of its own).
  NODE_PATH=build/web-node/node_modules node tests/Web/audio.cjs "http://127.0.0.1:$PORT/"
  exit
fi
echo "web: serving http://127.0.0.1:$PORT/"
exec python3 -m http.server "$PORT" --bind 127.0.0.1 --directory build/web/Program
