#!/bin/sh
# The longest functions in the program's sources (not tests, benchmarks or fuzzers): lines, name, place.
# usage: scripts/longest_functions.sh [COUNT]
cd "$(dirname "$0")/.." || exit 1
find . -path ./build -prune -o -path ./tests -prune -o -path ./bench -prune -o -path ./fuzz -prune -o \
     \( -name '*.cpp' -o -name '*.h' \) -print |
  ctags -L - --languages=C++ --kinds-C++=f --fields=+ne --extras=+q -o - 2>/dev/null |
  awk -F'\t' '{ line = end = 0; scope = ""
               for (i = 4; i <= NF; i++) {
                 if ($i ~ /^line:/) line = substr($i, 6)
                 else if ($i ~ /^end:/) end = substr($i, 5)
                 else if ($i ~ /^(class|struct|namespace):/) { scope = $i; sub(/^[a-z]+:/, "", scope) } }
               gsub(/(::)?__anon[0-9a-f]+/, "", scope)
               if (end > 0 && $1 !~ /::/) printf "%5d  %s%s  %s:%d\n", end - line + 1, (scope == "" ? "" : scope "::"), $1, substr($2, 3), line }' |
  sort -rn | head -n "${1:-10}"
