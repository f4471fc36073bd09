# Sourced by the scripts that drive the browser build in headless Chromium (tools/web.sh,
# bench/web/run.sh), from the project's root.

# playwright-core drives the system's chromium; no browser is downloaded. One version, so that
# every machine runs the pages with the same driver.
PLAYWRIGHT=1.66.1
install_playwright() {
  if ! grep -qs "\"version\": \"$PLAYWRIGHT\"" build/web-node/node_modules/playwright-core/package.json; then
    mkdir -p build/web-node
    (cd build/web-node && npm install --no-audit --no-fund --silent "playwright-core@$PLAYWRIGHT")
  fi
}

# A port no one listens on now.
free_port() {
  python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])'
}

# serve_in_background DIR PORT: serves DIR on 127.0.0.1:PORT as a static host would
# (tools/web-serve.py) until the script exits, and returns once the port answers. Each call
# adds a server; all of them end with the script.
SERVERS=()
serve_in_background() {
  python3 tools/web-serve.py "$1" "$2" &
  SERVERS+=($!)
  trap 'kill "${SERVERS[@]}" 2>/dev/null || true' EXIT
  for _ in $(seq 50); do
    python3 -c "import socket; socket.create_connection(('127.0.0.1', $2), 1)" 2>/dev/null && return
    sleep 0.1
  done
}
