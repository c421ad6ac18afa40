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
# The Closure Compiler that minifies varnik.js, pinned by scripts/web-tools/package-lock.json;
# installed again only when the lock changes (cmake/Web.cmake finds it there).
tools=scripts/web-tools
if [[ ! -f $tools/node_modules/.package-lock.json || $tools/package-lock.json -nt $tools/node_modules/.package-lock.json ]]; then
  if ! (cd $tools && npm ci --no-audit --no-fund --loglevel=error >/dev/null); then
    echo "build-web: cannot install the Closure Compiler (npm ci in $tools); varnik.js stays unminified" >&2
  fi
fi
if [[ ! -f build-web/build.ninja ]]; then
  emcmake cmake -S . -B build-web -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
fi
if (( quiet )); then
  out=$(cmake --build build-web -j "${VARNIK_WEB_JOBS:-6}" 2>&1) || { echo "$out" >&2; exit 1; }
else
  cmake --build build-web -j "${VARNIK_WEB_JOBS:-6}"
fi
