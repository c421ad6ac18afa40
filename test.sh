#!/usr/bin/env bash
# Builds Varnik and runs the whole test suite; non-zero on any failure.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/install-deps.sh
./scripts/check-layers.sh
cmake --preset default >/dev/null
cmake --build --preset default
ctest --preset default -j "$(nproc)"
./scripts/test-web.sh
