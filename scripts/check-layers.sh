#!/usr/bin/env bash
# Checks the include rules of the codebase; one line per fault, non-zero exit on any.
#  - Includes point down only: app -> game -> framework -> platform.
#  - Only platform/backend/ includes SDL, OpenGL, EGL or emscripten.
#  - No cycle between the folders of one layer (game/ stacks up from progress and level state to
#    the composition in flow/; platform/ from core to the backends): a folder never includes one
#    that includes it, however indirectly.
#  - The engine and the framework know nothing of the game: none of its nouns (tooth, paste,
#    tube, saw, gate, "head", "power", ...) in a name or a string of platform/ or framework/
#    (scripts/game-nouns.pl has the words; comments may use them as examples).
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

# Within each layer the include graph between its folders must have an order (tsort names a
# loop if not).
for layer in platform framework game; do
    edges=$(awk -v layer="$layer" 'index($1, layer "/") == 1 && index($3, layer "/") == 1 {
                split($1, a, "/"); split($3, b, "/");
                if (a[2] != b[2]) print a[2], b[2] }' <<< "$includes" | sort -u)
    [[ -z "$edges" ]] && continue
    if ! loop=$(tsort <<< "$edges" 2>&1 >/dev/null) || [[ -n "$loop" ]]; then
        # The first loop tsort names, as "game/a game/b ..." (each folder includes the next).
        folders=$(awk -v layer="$layer" '/input contains a loop/ { n++; next }
                      n == 1 { sub(/^tsort: /, ""); print layer "/" $0 }' <<< "$loop" | paste -sd ' ')
        fault "the folders of $layer/ include each other in a loop: $folders"
        while read -r a b; do
            [[ -n "$a" && "$a" < "$b" ]] && grep -qx "$b $a" <<< "$edges" && fault "  $layer/$a and $layer/$b include each other"
        done <<< "$edges"
    fi
done

# The game's models, pictures and names live in game/ and reach the engine through its registries.
while IFS= read -r found; do
    [[ -n "$found" ]] && fault "$found"
done < <(find platform framework \( -name '*.h' -o -name '*.cpp' -o -name '*.glsl' \) -print0 | sort -z |
         xargs -0 perl scripts/game-nouns.pl || true)

exit $(( faults > 0 ))
