#!/usr/bin/env bash
# Builds Varnik and starts it with the given arguments.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/install-deps.sh
cmake --preset default >/dev/null
cmake --build --preset default --target varnik >/dev/null
exec ./build/varnik "$@"
