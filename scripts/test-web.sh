#!/usr/bin/env bash
# The browser part of ./test.sh: builds build-web/ and runs tests/web/ in headless Chromium.
# Skips (with one line) when Chromium or emscripten is not installed.
set -euo pipefail
cd "$(dirname "$0")/.."
if [[ ! -x /usr/bin/chromium ]] || ! command -v emcmake >/dev/null; then
  echo "test-web: Chromium or emscripten is not installed; browser tests skipped (scripts/install-deps.sh installs them)"
  exit 0
fi
./scripts/build-web.sh --quiet
# puppeteer-core, pinned by tests/web/package-lock.json; installed again only when the lock changes.
if [[ ! -f tests/web/node_modules/.package-lock.json || tests/web/package-lock.json -nt tests/web/node_modules/.package-lock.json ]]; then
  (cd tests/web && npm ci --no-audit --no-fund --loglevel=error >/dev/null)
fi
# One TAP line per browser test, with the tests' own notes as comments.
node --test --test-reporter=tap tests/web/
