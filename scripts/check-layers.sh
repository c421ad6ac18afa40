#!/usr/bin/env bash
# Checks the include rules of the codebase; one line per fault, non-zero exit on any.
#  - Includes point down only: app -> game -> framework -> platform.
#  - Only platform/backend/ includes SDL, OpenGL, EGL or emscripten.
#  - No new cycle between the folders of game/ (two folders that include each other). The cycles
#    that exist today are listed in scripts/layer-cycles.txt, to be taken out one by one; a pair
#    that is no longer a cycle must leave the list too, so the list only shrinks.
set -euo pipefail
cd "$(dirname "$0")/.."

declare -A rank=([platform]=0 [framework]=1 [game]=2 [app]=3)

faults=0
fault() { echo "check-layers: $*" >&2; faults=$((faults + 1)); }

# file:line:#include "target" for every include of our own layers and of the backend libraries.
includes=$(grep -rnE '^\s*#\s*include\s*[<"]' --include='*.h' --include='*.cpp' platform framework game app |
           sed -E 's/^([^:]+):([0-9]+):\s*#\s*include\s*[<"]([^>"]+)[>"].*/\1 \2 \3/')

while read -r file line target; do
    [[ -z "$file" ]] && continue
    here=${file%%/*}
    there=${target%%/*}
    if [[ -n "${rank[$there]:-}" ]] && (( rank[$there] > rank[$here] )); then
        fault "$file:$line: includes $target, a layer above $here/"
    fi
    if [[ "$target" =~ ^(SDL2?/|SDL[._]|GL/|GLES|epoxy/|EGL/|emscripten[/.]|AL/) && "$file" != platform/backend/* ]]; then
        fault "$file:$line: includes $target; only platform/backend/ may"
    fi
done <<< "$includes"

# Folder pairs of game/ that include each other.
edges=$(awk '$1 ~ /^game\// && $3 ~ /^game\// {
            split($1, a, "/"); split($3, b, "/");
            if (a[2] != b[2]) print a[2], b[2] }' <<< "$includes" | sort -u)
cycles=$(awk '{ e[$1 " " $2] = 1 } END { for (k in e) { split(k, p, " ");
             if ((p[2] " " p[1]) in e && p[1] < p[2]) print p[1], p[2] } }' <<< "$edges" | sort)
known=$(grep -vE '^\s*(#|$)' scripts/layer-cycles.txt | awk '{ if ($1 < $2) print $1, $2; else print $2, $1 }' | sort)

while read -r a b; do
    [[ -z "$a" ]] && continue
    fault "game/$a and game/$b include each other (new since scripts/layer-cycles.txt)"
done <<< "$(comm -23 <(echo "$cycles") <(echo "$known"))"
while read -r a b; do
    [[ -z "$a" ]] && continue
    fault "scripts/layer-cycles.txt: game/$a and game/$b no longer include each other; take the line out"
done <<< "$(comm -13 <(echo "$cycles") <(echo "$known"))"

exit $(( faults > 0 ))
