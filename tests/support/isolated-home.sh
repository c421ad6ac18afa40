#!/usr/bin/env bash
# Runs a test program (and its test listing) with HOME, XDG_DATA_HOME and XDG_CACHE_HOME in a
# fresh folder of its own, removed afterwards: no test can reach the player's save, the checked
# data memo or anything else of theirs. Fails when a file in the player's save folder changed all
# the same (a path not taken from the environment). The cache folder is not watched: any game the
# player runs meanwhile writes its memo there; a game that they play on their own save while the
# tests run can still be taken for a test when it folds its journal in.
set -uo pipefail

real_saves=${XDG_DATA_HOME:-${HOME:-/nonexistent}/.local/share}/varnik
# The files there and their sizes and times; not the journals, which a game the player runs meanwhile
# makes and removes as it plays (its save itself changes only at level ends).
fingerprint() {
    [[ -e "$real_saves" ]] && find "$real_saves" -type f ! -name '*-wal' ! -name '*-shm' ! -name '*-journal' \
        -printf '%p %s %T@\n' 2>/dev/null | sort
}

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
