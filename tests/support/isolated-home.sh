#!/usr/bin/env bash
# Runs a test program (and its test listing) with HOME, XDG_DATA_HOME and XDG_CACHE_HOME in a
# fresh folder of its own, removed afterwards: no test can reach the player's save, the checked
# data memo or anything else of theirs. Fails when the player's save folder changed all the same
# (a path not taken from the environment). The cache folder is not watched: any game the player
# runs meanwhile writes its memo there.
set -uo pipefail

real_saves=${XDG_DATA_HOME:-${HOME:-/nonexistent}/.local/share}/varnik
fingerprint() { [[ -e "$real_saves" ]] && find "$real_saves" -printf '%p %y %s %T@\n' 2>/dev/null | sort; }

home=$(mktemp -d "${TMPDIR:-/tmp}/varnik-test-home.XXXXXX") || exit 1
trap 'rm -rf "$home"' EXIT
before=$(fingerprint)
HOME=$home XDG_DATA_HOME=$home/data XDG_CACHE_HOME=$home/cache "$@"
status=$?
after=$(fingerprint)
if [[ "$before" != "$after" ]]; then
    echo "isolated-home: $(basename "$1") wrote to the player's save folder $real_saves:" >&2
    diff <(echo "$before") <(echo "$after") | grep '^[<>]' | head -5 >&2
    exit 1
fi
exit $status
