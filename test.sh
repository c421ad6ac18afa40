#!/usr/bin/env bash
# Builds Varnik and runs the whole test suite; non-zero on any failure.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/install-deps.sh
./scripts/check-format.sh
./scripts/check-layers.sh
cmake --preset default >/dev/null
cmake --build --preset default
ctest --preset default -j "$(nproc)"
# VARNIK_SKIP_WEB=1 leaves the browser part out while iterating; CI always runs it.
if [[ "${VARNIK_SKIP_WEB:-}" == 1 && "${CI:-}" != true ]]; then
  echo "test.sh: browser tests skipped (VARNIK_SKIP_WEB=1)"
else
  ./scripts/test-web.sh
fi
