#!/usr/bin/env bash
# Builds Varnik and starts it with the given arguments.
#   ./run.sh --web [PORT]   builds the browser version and serves it on http://127.0.0.1:8080/
set -euo pipefail
cd "$(dirname "$0")"
./scripts/install-deps.sh
if [[ "${1:-}" == "--web" ]]; then
  port=${2:-8080}
  if [[ ! "$port" =~ ^[0-9]+$ ]] || (( port < 1 || port > 65535 )); then
    echo "run.sh: --web takes a port from 1 to 65535, got \"$port\"" >&2
    exit 2
  fi
  ./scripts/build-web.sh --quiet
  exec node scripts/serve-web.js build-web "$port"
fi
cmake --preset default >/dev/null
cmake --build --preset default --target varnik >/dev/null
exec ./build/varnik "$@"
