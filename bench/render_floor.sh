#!/usr/bin/env bash
# System calls a frame of the renderer against the bare clear and swap: runs render_bench's
# plain frame loop for two lengths under strace (every thread counted) and prints the
# difference per frame for each screen. Needs strace and xvfb-run.
#   bench/render_floor.sh [BUILD_DIR]
set -euo pipefail
build=${1:-build}
bench="$build/bench/render_bench"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
export LP_NUM_THREADS=${LP_NUM_THREADS:-4} SDL_AUDIODRIVER=dummy GS_RENDER_BENCH_CHILD=1

calls() {  # screen frames -> total system calls
    xvfb-run -a -s '-screen 0 1280x720x24' strace -f -c -o "$tmp/count" \
        "$bench" --frames "$2" --screen "$1" > /dev/null 2>&1
    awk '$NF == "total" { print $(NF-2) }' "$tmp/count"
}

echo "cores $(nproc), LP_NUM_THREADS=$LP_NUM_THREADS"
for screen in bare loadout grinding; do
    short=$(calls "$screen" 100)
    long=$(calls "$screen" 600)
    echo "$screen: $(( (long - short) / 500 )) system calls a frame"
done
