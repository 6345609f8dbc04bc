#!/usr/bin/env bash
# Installs the Debian packages in scripts/packages.txt that are not installed yet (what the
# game needs to build and run); with --test, those of scripts/packages-test.txt too (the test
# tools) and the npm packages of scripts/web-checks (the outside checkers the tests run) from
# their lockfile when they are missing or older than it; with --web, those of
# scripts/packages-web.txt (the browser build's tool chain). Does nothing (and needs no network)
# when everything is present.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
lists=("$here/packages.txt")
testing=0
for arg in "$@"; do
  case "$arg" in
    --test) lists+=("$here/packages-test.txt"); testing=1 ;;
    --web) lists+=("$here/packages-web.txt") ;;
    *) echo "setup: unknown option '$arg' (--test, --web)" >&2; exit 2 ;;
  esac
done
missing=()
while read -r line; do
  pkg=${line%%#*}
  pkg=$(echo "$pkg" | tr -d '[:space:]')
  [ -z "$pkg" ] && continue
  # A Node.js from elsewhere brings its own npm, which Debian's npm package would conflict with.
  if [ "$pkg" = npm ] && command -v npm > /dev/null; then continue; fi
  if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$pkg")
  fi
done < <(cat "${lists[@]}")
if [ ${#missing[@]} -ne 0 ]; then
  echo "setup: installing ${missing[*]}"
  sudo=""
  if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
  export DEBIAN_FRONTEND=noninteractive
  $sudo apt-get update -qq
  $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
[ "$testing" -eq 1 ] || exit 0

# npm writes node_modules/.package-lock.json last: its absence or age means an unfinished or
# stale install. Install scripts stay off: the checkers need none.
web="$here/web-checks"
if [ ! -f "$web/node_modules/.package-lock.json" ] ||
   [ "$web/package-lock.json" -nt "$web/node_modules/.package-lock.json" ]; then
  echo "setup: installing the npm packages of scripts/web-checks"
  (cd "$web" && npm ci --ignore-scripts --no-audit --no-fund --loglevel=error)
fi
