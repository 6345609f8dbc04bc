#!/usr/bin/env bash
# The page in headless Chromium (WebGL2 on SwiftShader), driven over the DevTools protocol:
# it reaches the start screen, a mouse click on Play starts the game, a touch on a phone-sized
# page does the same on the phone's input path, the data folder (the analytics client id) is
# the same after a reload, a second tab says that the first owns the data, and the web check
# goes through fetch() under the desktop's rules (an answer; no CORS header, a redirect, a
# slow server and a too large answer each fail with their reason).
# Usage: web-browser-test.sh WWW_FOLDER SOURCE_DIR SHOT_FOLDER
set -euo pipefail
www=$1 src=$2 shots=$3
mkdir -p "$shots"
log=$(mktemp)
server=
trap 'kill "$server" 2> /dev/null; rm -f "$log"' EXIT
. "$src/scripts/web-serve-start.sh"
web_serve_start "$www" "$log" "browser test"
cdp=(node --experimental-websocket --no-warnings "$src/scripts/web-cdp.js")
start='"name":"StartScreen","type":"screen","shown":true'

echo "browser test: a click on Play at 1280x720"
"${cdp[@]}" "${url}?args=--seed%207%20--trace%20-" size 1280x720 wait-line "$start" \
  shot "$shots/start.png" sleep 300 click 273 349 wait-line '"category":"PlayButtonPressed"' \
  sleep 2000 shot "$shots/loadout-view.png" | grep -v '"kind":"ad"'

echo "browser test: a touch on Play, phone in landscape (844x390)"
"${cdp[@]}" "${url}?args=--seed%207%20--phone%20--trace%20-" size 844x390 mobile \
  wait-line "$start" sleep 300 touch 180 188 wait-line '"category":"PlayButtonPressed"' \
  shot "$shots/phone-landscape.png" | grep -v '"kind":"ad"'

echo "browser test: the data folder across a reload"
"${cdp[@]}" "${url}?args=--seed%207%20--trace%20-" size 1280x720 wait-line "$start" sleep 300 \
  click 273 349 wait-line '"category":"PlayButtonPressed"' sleep 1000 \
  keep id "FS.readFile('/data/analytics-client-id',{encoding:'utf8'})" reload \
  wait-line "$start" same id "FS.readFile('/data/analytics-client-id',{encoding:'utf8'})" \
  | grep -v '"kind":"ad"'
echo "browser test: two tabs, the second keeps its changes to itself"
"${cdp[@]}" "${url}?args=--seed%207%20--trace%20-" size 1280x720 wait-line "$start" second-tab \
  wait-line 'the game is open in another tab' | grep -v '"kind":"ad"'
echo "browser test: the web check through fetch() against a loopback server"
checklog=$(mktemp)
node "$src/scripts/web-check-server.js" > "$checklog" 2>&1 &
checker=$!
trap 'kill "$server" "$checker" 2> /dev/null; rm -f "$log" "$checklog"' EXIT
for _ in $(seq 50); do grep -q "^port" "$checklog" && break; sleep 0.1; done
port=$(sed -n 's/^port //p' "$checklog")
for check in 'ok|"ok":true,"status":200,"bytes":1' 'nocors|"ok":false,"status":0,"error":"Failed to fetch"' \
  'redirect|"ok":false,"status":0,"error":"Failed to fetch"' 'slow|"error":"timed out"' \
  'large|"error":"answer larger than 65536 bytes"'; do
  kind=${check%%|*} want=${check#*|}
  echo "browser test: web check, $kind"
  "${cdp[@]}" "${url}?args=--seed%207%20--trace%20-%20--set%20web.host=http://127.0.0.1:${port}/${kind}" \
    size 1280x720 wait-line "$start" sleep 300 click 273 349 wait-line "$want" \
    | grep '"kind":"http"'
done
echo "browser test: passed"
