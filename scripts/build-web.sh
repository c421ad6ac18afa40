#!/usr/bin/env bash
# Builds the browser version into build-web/: varnik.wasm, varnik.js, varnik.data (the data folder
# and fonts), index.html, the manifest and the icons. Serve that folder over HTTP to play it.
# Usage: build-web.sh [--quiet]
set -euo pipefail
cd "$(dirname "$0")/.."
quiet=0
[[ "${1:-}" == "--quiet" ]] && quiet=1
# Debian's emscripten runs its JavaScript tools with the node first on PATH; that one must see
# Debian's node modules.
export NODE_PATH=/usr/share/nodejs
if ! command -v emcmake >/dev/null; then
  echo "build-web: emscripten is not installed (scripts/install-deps.sh web installs it)" >&2
  exit 1
fi
if [[ ! -f build-web/build.ninja ]]; then
  emcmake cmake -S . -B build-web -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
fi
if (( quiet )); then
  out=$(cmake --build build-web -j "${VARNIK_WEB_JOBS:-6}" 2>&1) || { echo "$out" >&2; exit 1; }
else
  cmake --build build-web -j "${VARNIK_WEB_JOBS:-6}"
fi
