#!/usr/bin/env bash
# Makes docs/screenshot.png, the picture at the top of the README: the bot plays level 1 on a fresh
# save in a temporary folder (the player's own save is never opened), in a window on a virtual
# display, and the frame where the tube cleans the first mouth is written, then compressed without
# loss. The run is frame-exact, so the same build draws the same picture.
#   scripts/readme-screenshot.sh [FRAME]   default frame 990, window 360x640
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
frame=${1:-990}
if [[ ! "$frame" =~ ^[0-9]+$ ]] || (( frame < 1 )); then
  echo "readme-screenshot: the frame is a whole number from 1, got \"$frame\"" >&2
  exit 2
fi
"$root/scripts/install-deps.sh" screenshot
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
xvfb-run -a -s "-screen 0 1280x1400x24" "$root/run.sh" --autoplay --frames "$frame" --window 360x640 \
  --save "$work/save.db" --screenshot "$work/shot.png" >/dev/null
optipng -quiet -o5 -strip all "$work/shot.png"
mkdir -p "$root/docs"
cp "$work/shot.png" "$root/docs/screenshot.png"
echo "readme-screenshot: wrote docs/screenshot.png ($(stat -c %s "$root/docs/screenshot.png") bytes)" >&2
