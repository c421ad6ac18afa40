#!/usr/bin/env bash
# Fails, naming the files, when a C++ source is off the house style (.clang-format); run first by
# ./test.sh, it takes about a second.
#   scripts/check-format.sh          check every C++ file of the repository
#   scripts/check-format.sh --fix    format them in place
set -euo pipefail
cd "$(dirname "$0")/.."
if ! command -v clang-format >/dev/null; then
  echo "check-format: clang-format is not installed (scripts/install-deps.sh installs it)" >&2
  exit 1
fi
mapfile -t files < <(git ls-files '*.cpp' '*.h')
if [[ "${1:-}" == "--fix" ]]; then
  printf '%s\0' "${files[@]}" | xargs -0 -P "$(nproc)" -n 40 clang-format -i
  exit 0
fi
off=$(printf '%s\0' "${files[@]}" | xargs -0 clang-format --dry-run 2>&1 |
      grep -E '^[^ ]+\.(cpp|h):[0-9]+:[0-9]+: (warning|error):' | cut -d: -f1 | sort -u || true)
if [[ -n "$off" ]]; then
  echo "check-format: these files are off the house style; scripts/check-format.sh --fix formats them:" >&2
  echo "$off" | sed 's/^/  /' >&2
  exit 1
fi
