#!/usr/bin/env bash
# Lists our functions that no program keeps: every program (the game, the level tool, the
# benchmarks and the test programs) is linked with unused code left out, and a function defined
# in our sources that none of them kept is dead. Then the functions that only test programs keep.
# Slow (an unoptimised build of its own in build-dead/, a few minutes); not part of ./test.sh.
#   scripts/dead-functions.sh
# Only functions defined in a .cpp count (a header's inline functions are not built unless used).
# The browser build (app/web, platform/backend/web) is not linked here: search its sources for a
# name before removing it.
set -euo pipefail
cd "$(dirname "$0")/.."
dir=build-dead
# No optimisation: a function inlined into every caller would look unused.
cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-O0 -g0" \
  -DCMAKE_CXX_FLAGS="-ffunction-sections" -DCMAKE_EXE_LINKER_FLAGS="-Wl,--gc-sections" >/dev/null
if ! cmake --build "$dir" -j"${JOBS:-4}" >"$dir/build.log" 2>&1; then
  cat "$dir/build.log" >&2
  echo "dead-functions: the build failed (see above)" >&2
  exit 1
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# Strong text symbols: functions defined out of line in our own libraries.
find "$dir/CMakeFiles" -name '*.o' -not -path '*/varnik_tests_*' -print0 |
  xargs -0 nm --defined-only | awk '$2 == "T" { print $3 }' | sort -u >"$work/defined"
: >"$work/programs"
: >"$work/tests"
while IFS= read -r -d '' program; do
  case "$(basename "$program")" in
    varnik_tests_*) out=tests ;;
    *) out=programs ;;
  esac
  nm --defined-only "$program" | awk '{ print $NF }' >>"$work/$out"
done < <(find "$dir" -maxdepth 1 -type f -executable -print0)
sort -u -o "$work/programs" "$work/programs"
sort -u -o "$work/tests" "$work/tests"

# Our namespaces only, without the compiler's own helpers for lambdas.
ours() {
  c++filt | grep -E '^(Engine|Oskel|Oskelstore|Varnik)::' | grep -v 'lambda' |
    sed 's/std::__cxx11::basic_string<char, std::char_traits<char>, std::allocator<char> >/std::string/g' | sort -u
}
echo "Linked into no program:"
comm -23 "$work/defined" <(sort -u "$work/programs" "$work/tests") | ours | sed 's/^/  /'
echo "Kept by the test programs only:"
comm -12 "$work/defined" "$work/tests" | comm -23 - "$work/programs" | ours | sed 's/^/  /'
