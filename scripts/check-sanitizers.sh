#!/usr/bin/env bash
# Builds the asan preset (AddressSanitizer, LeakSanitizer, UndefinedBehaviorSanitizer) and runs the
# whole test suite under it. Non-zero on any failing test or any sanitizer report, including one
# from a game process a test started. Slow (a fresh build takes minutes): not part of ./test.sh.
# JOBS=N builds and tests N at a time (default: every core).
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
cmake --preset asan >/dev/null
cmake --build --preset asan -j "${JOBS:-$(nproc)}"
log=$(mktemp)
trap 'rm -f "$log"' EXIT
status=0
ctest --preset asan -j "${JOBS:-$(nproc)}" --output-log "$log" || status=$?
# A report that a test printed but did not fail on still counts.
if grep -E "ERROR: (AddressSanitizer|LeakSanitizer)|runtime error:" "$log" >&2; then
  echo "check-sanitizers: sanitizer reports above" >&2
  status=1
fi
[[ $status -eq 0 ]] && echo "check-sanitizers: no findings"
exit $status
