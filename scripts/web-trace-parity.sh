#!/usr/bin/env bash
# The headless runner compiled for the web, under node, against the native one: every
# play-through and e2e script, on the desktop and the phone input paths and at other screen
# sizes and time steps, and in a zone with summer time, must give the same trace byte for
# byte and the same exit code.
# Usage: web-trace-parity.sh NATIVE_RUNNER WEB_RUNNER_JS SOURCE_DIR
set -uo pipefail
native=$1 web=$2 src=$3
[ -x "$native" ] || { echo "trace parity: no native runner at $native (make build first)"; exit 1; }
[ -f "$web" ] || { echo "trace parity: no web runner at $web"; exit 1; }
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
base=(--headless --system-language English --seed 7 --now 2026-03-02T10:00:00
      --assets "$src/assets" --trace -)
variants=("" "--phone" "--screen 1024x768 --dt 0.02" "--screen 2400x1080")
runs=0 failed=0
for script in "$src"/scripts/play/*.txt "$src"/tests/e2e/scripts/*.txt; do
  for v in "${variants[@]}"; do
    # shellcheck disable=SC2206
    extra=($v)
    "$native" "${base[@]}" "${extra[@]}" --script "$script" > "$out/native" 2> /dev/null
    n=$?
    node --no-experimental-fetch "$web" "${base[@]}" "${extra[@]}" --script "$script" \
      > "$out/web" 2> /dev/null
    w=$?
    runs=$((runs + 1))
    name="${script#"$src"/} ${v:-(desktop)}"
    if [ "$n" != "$w" ] || ! cmp -s "$out/native" "$out/web"; then
      failed=$((failed + 1))
      echo "DIFFERS: $name (exit codes native $n, web $w)"
      diff "$out/native" "$out/web" | head -n 10
    elif [ ! -s "$out/native" ]; then
      failed=$((failed + 1))
      echo "EMPTY TRACE: $name"
    fi
  done
done
# The zone: the browser build asks JavaScript's Date, the desktop the C library; both read TZ
# here, on either side of a daylight-saving change.
for now in 2026-03-08T01:59:58 2026-11-01T01:30:00+00:00; do
  for script in "$src"/scripts/play/success.txt; do
    args=("${base[@]/2026-03-02T10:00:00/$now}")
    TZ=America/New_York "$native" "${args[@]}" --script "$script" > "$out/native" 2> /dev/null
    n=$?
    TZ=America/New_York node --no-experimental-fetch "$web" "${args[@]}" --script "$script" \
      > "$out/web" 2> /dev/null
    w=$?
    runs=$((runs + 1))
    if [ "$n" != "$w" ] || ! cmp -s "$out/native" "$out/web" || ! grep -q PlayDate "$out/native"; then
      failed=$((failed + 1))
      echo "DIFFERS: ${script#"$src"/} in New York from $now (exit codes native $n, web $w)"
      diff "$out/native" "$out/web" | head -n 10
    fi
  done
done
echo "trace parity: $((runs - failed)) of $runs runs the same"
[ "$failed" -eq 0 ]
