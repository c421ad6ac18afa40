#!/usr/bin/env bash
# Memory of a windowed run: the bot plays LEVELS levels in a 720x1280 window under Xvfb (fixed
# 1/60 s frames, as fast as the machine draws), and the process's smaps_rollup is read at every
# level's end and as the next level starts. Prints one row each (RSS, private and shared memory,
# anonymous memory, and the size of the main heap mapping), then the RSS growth from the first
# level's end to the last one's and /usr/bin/time -v's peak.
#
#   bench/memory_run.sh [LEVELS] [BINARY]      (defaults: 7, build/varnik)
#   FIRST_LEVEL=N bench/memory_run.sh ...      starts at level N (a save prepared with its index)
set -euo pipefail
levels=${1:-7}
binary=${2:-"$(dirname "$0")/../build/varnik"}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
if [ -n "${FIRST_LEVEL:-}" ]; then
    python3 -c "import sqlite3, sys; db = sqlite3.connect(sys.argv[1]); \
db.execute('CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, value)'); \
db.execute('INSERT INTO prefs VALUES (?, ?)', ('LEVELINDEX', int(sys.argv[2]) - 1)); db.commit()" \
        "$work/save.db" "$FIRST_LEVEL"
fi

xvfb-run -a -s "-screen 0 720x1280x24" /usr/bin/time -v -o "$work/time.txt" \
    "$binary" --autoplay --levels "$levels" --frames 1000000 --save "$work/save.db" \
    --analytics "$work/events.jsonl" >"$work/out.txt" 2>"$work/err.txt" &
runner=$!

# The game is the process named like the binary with this run's analytics file on its line.
pid=""
for _ in $(seq 400); do
    for p in $(pgrep -f -- "$work/events.jsonl" || true); do
        [ "$(cat "/proc/$p/comm" 2>/dev/null)" = "$(basename "$binary")" ] && pid=$p
    done
    [ -n "$pid" ] && break
    sleep 0.05
done
if [ -z "$pid" ]; then
    echo "memory_run: the game did not start" >&2
    wait "$runner" || true
    cat "$work/err.txt" >&2
    exit 1
fi

kb() { awk -v k="$1" '$1 == k":" { print $2 }' "/proc/$pid/smaps_rollup" 2>/dev/null; }
heap_kb() {
    local total=0 range
    while read -r range _ _ _ _ name; do
        [ "$name" = "[heap]" ] && total=$(( total + 16#${range#*-} - 16#${range%-*} ))
    done <"/proc/$pid/maps"
    echo $(( total / 1024 ))
}

printf "%-10s %9s %9s %9s %9s %9s %9s\n" moment rss_kb private_kb shared_kb anon_kb heap_kb seconds
start=$(date +%s.%N)
ended=0
started=0
first_rss=""
end_rss=""
last_rss=""
row() {
    local rss private shared
    rss=$(kb Rss)
    [ -z "$rss" ] && return 1
    private=$(( $(kb Private_Clean) + $(kb Private_Dirty) ))
    shared=$(( $(kb Shared_Clean) + $(kb Shared_Dirty) ))
    printf "%-10s %9d %9d %9d %9d %9d %9.1f\n" "$1" "$rss" "$private" "$shared" "$(kb Anonymous)" "$(heap_kb)" \
        "$(echo "$(date +%s.%N) - $start" | bc)"
    last_rss=$rss
}
# At every level's end (its own peak still held), and as the next one starts (the menu has handed
# freed memory back by then).
while kill -0 "$pid" 2>/dev/null; do
    done_count=$(grep -c '"status":"Complete"' "$work/events.jsonl" 2>/dev/null || true)
    start_count=$(grep -c '"status":"Start"' "$work/events.jsonl" 2>/dev/null || true)
    if [ "${done_count:-0}" -gt "$ended" ]; then
        ended=$done_count
        row "end $ended" || break
        [ -z "$first_rss" ] && first_rss=$last_rss
        end_rss=$last_rss
    fi
    if [ "${start_count:-0}" -gt "$started" ]; then
        started=$start_count
        if [ "$started" -gt 1 ]; then row "start $started" || break; fi
    fi
    sleep 0.2
done
wait "$runner" || { echo "memory_run: the game failed:" >&2; cat "$work/err.txt" >&2; exit 1; }
if [ -n "$first_rss" ]; then
    printf "growth after the first level, end to end: %.1f MB over %d levels\n" "$(echo "($end_rss - $first_rss) / 1024" | bc -l)" \
        $((ended - 1))
fi
grep -E "Maximum resident|Elapsed" "$work/time.txt"
tail -1 "$work/out.txt"
