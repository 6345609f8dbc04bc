#!/usr/bin/env bash
# The cmi5 package from the page just built (as make cmi5-package writes it), launched in
# headless Chromium by the stand-in learning system of scripts/web-cmi5-test.js.
# Usage: web-cmi5-test.sh WWW_FOLDER SOURCE_DIR ZIP
set -euo pipefail
www=$1 src=$2 zip=$3
python3 "$src/scripts/cmi5-package.py" "$www" "$zip"
python3 "$src/scripts/cmi5-package.py" "$www" "$zip.again" > /dev/null
cmp -s "$zip" "$zip.again" || { echo "cmi5 test: the package is not the same bytes twice"; exit 1; }
rm -f "$zip.again"
echo "ok: the package is the same bytes when written again"
exec node --experimental-websocket --no-warnings "$src/scripts/web-cmi5-test.js" "$zip" "$src"
