#!/usr/bin/env bash
# Runs a libFuzzer target for a while: scripts/fuzz.sh TARGET SECONDS [JOBS]
#   data   the prefab, level and configuration loaders, from the bytes of one file
#   save   opening the save, from the bytes of its file (and of its -wal)
#   level  a level built from the bytes of its file and played by the bot for a few hundred frames
# Builds the fuzz preset (clang; ASan, UBSan) first, JOBS compilers at a time. Seeds come from data/
# and from a few saves made with the sqlite3 tool; what the fuzzer learns stays in
# build-fuzz/corpus/TARGET. JOBS processes (default 1) share the work in libFuzzer's fork mode,
# which goes on past a finding: every finding is kept in build-fuzz/findings/TARGET and named at
# the end in one line (the file and what it found). Prints the executions at the end; non-zero
# when the run found anything. Not part of ./test.sh.
set -euo pipefail
cd "$(dirname "$0")/.."

target=${1:-}
seconds=${2:-}
jobs=${3:-1}
if [[ ! "$target" =~ ^(data|save|level)$ || ! "$seconds" =~ ^[0-9]+$ || ! "$jobs" =~ ^[1-9][0-9]*$ ]]; then
  echo "usage: scripts/fuzz.sh data|save|level SECONDS [JOBS]" >&2
  exit 2
fi

./scripts/install-deps.sh fuzz
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz --target "fuzz_$target" -j "$jobs"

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
  level)
    while IFS= read -r file; do cp "$file" "$seeds/${file//\//_}"; done < <(find data/levels -name '*.json' | sort)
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
before=$(mktemp)
trap 'rm -f "$before"' EXIT
ls "$findings" > "$before"
# Fork mode even for one process: a finding is kept and the run goes on.
args=(-max_total_time="$seconds" -print_final_stats=1 -timeout=20 -rss_limit_mb=4096
      -fork="$jobs" -ignore_crashes=1 -ignore_timeouts=1 -ignore_ooms=1
      -artifact_prefix="$findings/" "${extra[@]}")
set +e
"./build-fuzz/fuzz_$target" "${args[@]}" "$corpus" "$seeds" 2>&1 | tee "$log" |
  grep --line-buffered -E "^#[0-9]+(\s+(pulse|DONE)|:)|^(CRASH|TIMEOUT|OOM)|INFO: exiting"
set -e
# The last progress line holds the count: the total of all processes in fork mode.
executions=$(grep -oE "^#[0-9]+" "$log" | tail -1 | tr -d '#')
# The folders of processes that were stopped before they could clean up.
for dir in /dev/shm/varnik-fuzz-* "${TMPDIR:-/tmp}"/varnik-fuzz-*; do
  [[ -d "$dir" ]] && ! kill -0 "${dir##*-}" 2>/dev/null && rm -rf "$dir"
done
# One line per new finding: what a run on it alone reports first.
new=0
while IFS= read -r name; do
  [[ -z "$name" ]] && continue
  new=$((new + 1))
  what=$(timeout 60 "./build-fuzz/fuzz_$target" "$findings/$name" 2>&1 |
         grep -m1 -E "^finding: |ERROR: (Address|Leak)Sanitizer|runtime error:|  what\(\): |SUMMARY: |ALARM: " || true)
  echo "finding: $findings/$name: ${what:-no report when run again}" | cut -c1-300
done < <(ls "$findings" | sort | comm -13 "$before" -)
echo "fuzz $target: ${executions:-0} executions in $seconds s with $jobs processes, $new new findings ($(ls "$findings" | wc -l) in $findings)"
[[ $new -eq 0 ]]
