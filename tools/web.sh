#!/usr/bin/env bash
# Builds the game for the browser into build/web (threadlock.js, .wasm, .data and the page)
# and serves it on 127.0.0.1 (port 8615 unless PORT says otherwise). --build-only skips the
# server. Installs Debian's emscripten (and the Node module it needs) when missing, as
# tools/setup.sh does for the native build.
set -euo pipefail
cd "$(dirname "$0")/.."

bash tools/setup.sh
missing=()
for p in emscripten node-acorn python3; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  echo "web: installing ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -qq
  $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# Debian's emscripten finds acorn through Node's system module folder.
export NODE_PATH=/usr/share/nodejs
emcmake cmake -S . -B build/web -G Ninja -DCMAKE_BUILD_TYPE=Release
cmake --build build/web -j 6 --target threadlock
cp Program/web/index.html build/web/Program/index.html
echo "web: built build/web/Program/index.html"

[ "${1:-}" = "--build-only" ] && exit 0
PORT="${PORT:-8615}"
echo "web: serving http://127.0.0.1:$PORT/"
exec python3 -m http.server "$PORT" --bind 127.0.0.1 --directory build/web/Program
