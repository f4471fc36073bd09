#!/usr/bin/env bash
# Builds the game for the browser into build/web/site (the page, threadlock.js, .wasm and .data,
# the manifest, the icons and the service worker, each with its gzip and brotli copies) and
# serves it on 127.0.0.1 (port 8615 unless PORT says otherwise) as a static host would
# (tools/web-serve.py). --build-only skips the server; --check opens the page in headless
# Chromium as a phone and plays it (tests/Web, part of tools/test.sh). tools/setup.sh installs
# what is missing: the native build's packages, Debian's emscripten and the Node module it
# needs, brotli, and for --check chromium (and npm).
#
# The icons are drawn by the game's renderer in a native build (threadlock-icons): the release
# preset's, or ICONS_PRESET's (tools/test.sh passes the debug build it has just made).
# JOBS caps the build's parallel jobs (every core unless given).
set -euo pipefail
cd "$(dirname "$0")/.."

WANTED=(emscripten node-acorn brotli)
if [ "${1:-}" = "--check" ]; then
  WANTED+=(chromium)
  command -v npm >/dev/null || WANTED+=(npm)  # Node may come with its own npm
fi
bash tools/setup.sh "${WANTED[@]}"
JOBS="${JOBS:-$(nproc 2>/dev/null || echo 2)}"

# Debian's emscripten finds acorn through Node's system module folder.
export NODE_PATH=/usr/share/nodejs
# The web preset: emscripten's toolchain, Release, warnings as errors (CMakePresets.json).
cmake --preset web >/dev/null
cmake --build --preset web -j "$JOBS"

ICONS_PRESET="${ICONS_PRESET:-release}"
[ -f "build/$ICONS_PRESET/build.ninja" ] || cmake --preset "$ICONS_PRESET" >/dev/null
cmake --build --preset "$ICONS_PRESET" -j "$JOBS" --target threadlock-icons
# (Mesa keeps a few allocations past the end, which a sanitizer build would call leaks.)
ASAN_OPTIONS=detect_leaks=0 "build/$ICONS_PRESET/tools/icons/threadlock-icons" build/web/icons >/dev/null
python3 tools/web-site.py build/web/Program Program/web build/web/icons build/web/site

[ "${1:-}" = "--build-only" ] && exit 0
PORT_GIVEN="${PORT:-}"
PORT="${PORT:-8615}"
if [ "${1:-}" = "--check" ]; then
  source tools/web-common.sh
  install_playwright
  # A free port unless PORT names one: other copies may be serving on the usual one.
  [ -n "${PORT_GIVEN:-}" ] || PORT="$(free_port)"
  serve_in_background build/web/site "$PORT"
  export NODE_PATH=build/web-node/node_modules WEB_DIR=build/web/site
  node tests/Web/page.cjs "http://127.0.0.1:$PORT/" build/web/page.png
  # The sound through Web Audio, from the first touch on (a fresh page of its own).
  node tests/Web/audio.cjs "http://127.0.0.1:$PORT/"
  # The phone's screen (a notch, the address bar, landscape) and haptics through the browser.
  node tests/Web/phone.cjs "http://127.0.0.1:$PORT/" build/web
  # The saved progress when the browser's storage misbehaves (full, missing, plain http, odd).
  node tests/Web/storage.cjs "http://127.0.0.1:$PORT/"
  # The installed app: manifest, offline play, updates, the loading screen (servers of its own).
  node tests/Web/app.cjs build/web/site
  exit
fi
echo "web: serving http://127.0.0.1:$PORT/ (build/web/site)"
exec python3 tools/web-serve.py build/web/site "$PORT"
