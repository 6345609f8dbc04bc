# Sourced by the browser tests: starts scripts/web-serve.js on FOLDER at a free loopback port
# in the background, sets `server` (its pid) and `url`, and keeps its output in LOG. The
# caller's EXIT trap stops it. Needs `src`, the source folder.
web_serve_start() {  # FOLDER LOG WHO
  node "$src/scripts/web-serve.js" "$1" 0 > "$2" 2>&1 &
  server=$!
  for _ in $(seq 50); do grep -q "open http" "$2" && break; sleep 0.1; done
  url=$(sed -n 's/.*open \(http[^ ]*\).*/\1/p' "$2")
  [ -n "$url" ] || { echo "$3: the server did not start"; cat "$2"; exit 1; }
}
