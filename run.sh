#!/usr/bin/env bash
# Builds Varnik and starts it with the given arguments.
#   ./run.sh --web [PORT]   builds the browser version and serves it on http://127.0.0.1:8080/
# The build's progress and any compile error go to stderr; the game's own output (its JSON status
# line) is the only thing on stdout. Relative paths in the arguments (--save, --screenshot, ...)
# are the caller's: the game starts in the folder run.sh was called from.
set -euo pipefail
root=$(cd "$(dirname "$0")" && pwd)
cd "$root"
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
if ! cmake --preset default >/dev/null; then
  echo "run.sh: configuring the build failed (see above)" >&2
  exit 1
fi
if ! cmake --build --preset default --target varnik 1>&2; then
  echo "run.sh: the build failed (see the compiler's errors above)" >&2
  exit 1
fi
cd "$OLDPWD"
exec "$root/build/varnik" "$@"
