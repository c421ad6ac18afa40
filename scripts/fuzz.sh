#!/usr/bin/env bash
# Runs a libFuzzer target for a while: scripts/fuzz.sh TARGET SECONDS [JOBS]
#   data  the prefab, level and configuration loaders, from the bytes of one file
#   save  opening the save, from the bytes of its file (and of its -wal)
# Builds the fuzz preset (clang; ASan, UBSan) first. Seeds come from data/ and from a few saves
# made with the sqlite3 tool; what the fuzzer learns stays in build-fuzz/corpus/TARGET, and a
# finding is written to build-fuzz/findings/. With JOBS > 1 that many processes share the work.
# Prints the executions at the end; non-zero on a finding. Not part of ./test.sh.
set -euo pipefail
cd "$(dirname "$0")/.."

target=${1:-}
seconds=${2:-}
jobs=${3:-1}
if [[ ! "$target" =~ ^(data|save)$ || ! "$seconds" =~ ^[0-9]+$ || ! "$jobs" =~ ^[1-9][0-9]*$ ]]; then
  echo "usage: scripts/fuzz.sh data|save SECONDS [JOBS]" >&2
  exit 2
fi

./scripts/install-deps.sh fuzz
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz --target "fuzz_$target"

corpus=build-fuzz/corpus/$target
seeds=build-fuzz/seeds/$target
findings=build-fuzz/findings/$target
rm -rf "$seeds"
mkdir -p "$corpus" "$seeds" "$findings"
extra=()
case $target in
  data)
    while IFS= read -r file; do cp "$file" "$seeds/${file//\//_}"; done < <(find data -name '*.json' | sort)
    extra+=(-dict=fuzz/json.dict)
    ;;
  save)
    sqlite3 "$seeds/good.db" "PRAGMA journal_mode=WAL; CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, value);
      INSERT INTO prefs VALUES ('LEVELINDEX', 2), ('MONEY', 77), ('NAME', 'tube'), ('BIG', 5000000000), ('RAW', x'00');" >/dev/null
    sqlite3 "$seeds/foreign.db" "CREATE TABLE scores (name TEXT, points INTEGER); INSERT INTO scores VALUES ('a', 1);"
    printf 'notes, not a save\n' > "$seeds/text"
    : > "$seeds/empty"
    ;;
esac

log=build-fuzz/fuzz-$target.log
args=(-max_total_time="$seconds" -print_final_stats=1 -timeout=20 -rss_limit_mb=4096
      -artifact_prefix="$findings/" "${extra[@]}")
[[ $jobs -gt 1 ]] && args+=(-fork="$jobs")
set +e
"./build-fuzz/fuzz_$target" "${args[@]}" "$corpus" "$seeds" 2>&1 | tee "$log" |
  grep --line-buffered -E "^#[0-9]+(\s+(pulse|DONE)|:)|ERROR|finding|INFO: exiting"
status=${PIPESTATUS[0]}
# The last progress line holds the count: the total of all processes in fork mode.
executions=$(grep -oE "^#[0-9]+" "$log" | tail -1 | tr -d '#')
# The save target's folders of processes that were stopped before they could clean up.
for dir in /dev/shm/varnik-fuzz-save-* "${TMPDIR:-/tmp}"/varnik-fuzz-save-*; do
  [[ -d "$dir" ]] && ! kill -0 "${dir##*-}" 2>/dev/null && rm -rf "$dir"
done
set -e
echo "fuzz $target: ${executions:-0} executions in $seconds s, exit $status, $(ls "$findings" | wc -l) findings in $findings"
exit "$status"
