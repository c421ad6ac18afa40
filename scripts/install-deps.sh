#!/usr/bin/env bash
# Installs the Debian packages Varnik needs (with emscripten and Chromium for the browser build and
# its tests). Quiet and quick when everything is present.
# Usage: install-deps.sh [fuzz | screenshot]
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build pkg-config clang-format
  libsdl2-dev libsdl2-mixer-dev libsdl2-ttf-dev libepoxy-dev libstb-dev
  libglm-dev libbullet-dev libsqlite3-dev sqlite3
  nlohmann-json3-dev libfmt-dev libcli11-dev libpng-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  fonts-dejavu-core fonttools xvfb xauth
  emscripten nodejs chromium python3
)
# `install-deps.sh fuzz` adds what scripts/fuzz.sh needs: clang and its libFuzzer runtime.
# `install-deps.sh screenshot` adds what scripts/readme-screenshot.sh needs: a lossless PNG squeezer.
case "${1:-}" in
  fuzz) PACKAGES+=(clang libclang-rt-dev) ;;
  screenshot) PACKAGES+=(optipng) ;;
esac

missing=()
for p in "${PACKAGES[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
  [[ "$status" == "install ok installed" ]] || missing+=("$p")
done

# The browser tests' driver comes from npm; a Node.js from elsewhere brings its own npm.
command -v npm >/dev/null || missing+=(npm)

[[ ${#missing[@]} -eq 0 ]] && exit 0

if [[ $(id -u) -ne 0 ]]; then
  echo "varnik: missing packages; run: sudo apt-get install -y ${missing[*]}" >&2
  exit 1
fi

echo "varnik: installing ${missing[*]}" >&2
export DEBIAN_FRONTEND=noninteractive
apt-get update -qq >/dev/null
apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
