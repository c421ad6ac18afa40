#!/usr/bin/env bash
# The first frame as a whole process: the game starting, drawing one frame and writing it to a
# PNG (`varnik --frames 1 --screenshot`), against the plain reference program doing the same
# (`render_bench --first-frame`), both off screen. PAIRS interleaved pairs with Mesa's shader
# cache as it is (warm: one run of each first fills it), then as many with the cache off (cold).
# Prints the median wall time of each and their ratio.
#
#   bench/first_frame.sh [PAIRS] [BUILD_DIR]      (defaults: 7, build)
set -euo pipefail
pairs=${1:-7}
build=${2:-"$(dirname "$0")/../build"}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
unset DISPLAY WAYLAND_DISPLAY

seconds() {  # wall time of one run of the command, in seconds
    local start end
    start=$(date +%s.%N)
    "$@" >/dev/null 2>&1 || { echo "first_frame: $* failed" >&2; exit 1; }
    end=$(date +%s.%N)
    echo "$end - $start" | bc
}
game() { "$build/varnik" --frames 1 --save "$work/save.db" --screenshot "$work/game.png"; }
plain() { "$build/render_bench" --first-frame "$work/plain.png"; }
median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

for mode in warm cold; do
    if [ "$mode" = cold ]; then export MESA_SHADER_CACHE_DISABLE=true; else game >/dev/null 2>&1; plain >/dev/null 2>&1; fi
    : >"$work/game.txt"
    : >"$work/plain.txt"
    for _ in $(seq "$pairs"); do
        seconds game >>"$work/game.txt"
        seconds plain >>"$work/plain.txt"
    done
    g=$(median <"$work/game.txt")
    p=$(median <"$work/plain.txt")
    printf "%s: game %.0f ms, plain %.0f ms, ratio %.2fx (medians of %d interleaved pairs)\n" "$mode" \
        "$(echo "$g * 1000" | bc)" "$(echo "$p * 1000" | bc)" "$(echo "$g / $p" | bc -l)" "$pairs"
done
