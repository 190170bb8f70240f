#!/usr/bin/env bash
# Times a whole-folder search: korvane-cli search against rg and grep for
# one fixed-string keyword over every file below FOLDER, and checks that
# they report the same number of hits.
#
#   bash bench/compare-folder.sh path/to/korvane-cli FOLDER KEYWORD
#
# korvane-cli searches the files it takes for text whose names match "*.*"
# (a dot inside the name, as the program's default mask with subfolders
# wants), so rg and grep get the list of those files; RUNS (3) sets the runs.
set -euo pipefail

if [ "$#" -ne 3 ]; then
  echo "usage: bash bench/compare-folder.sh KORVANE_CLI FOLDER KEYWORD" >&2
  exit 2
fi
cli=$(readlink -f "$1")
folder=$(readlink -f "$2")
keyword=$3
runs=${RUNS:-3}
here=$(cd "$(dirname "$0")" && pwd)

command -v rg >/dev/null || bash "$here/../scripts/install-deps.sh" ripgrep
list=$(mktemp)
trap 'rm -f "$list"' EXIT
# The files korvane-cli searches.
find "$folder" -xtype f -name '?*.?*' -print0 | while IFS= read -r -d '' f; do
  [ "$("$cli" istext "$f")" = 0 ] && printf '%s\0' "$f"
done > "$list"
files=$(tr -cd '\0' < "$list" | wc -c)
bytes=$(xargs -0 -r stat -c %s < "$list" | awk '{s += $1} END {print s + 0}')

best() {  # the fastest of $runs runs of the command, in seconds
  local t best="" TIMEFORMAT=%R
  for _ in $(seq "$runs"); do
    t=$( { time "$@" >/dev/null 2>&1 || true; } 2>&1 | tail -1)
    if [ -z "$best" ] || awk -v a="$t" -v b="$best" 'BEGIN {exit !(a < b)}'; then best=$t; fi
  done
  echo "$best"
}

k=$(best "$cli" search "$folder" -r "$keyword")
r=$(best sh -c 'xargs -0 -r rg --no-config -F -n -H -- "$0" < "$1"' "$keyword" "$list")
g=$(best sh -c 'LC_ALL=C xargs -0 -r grep -F -n -H -- "$0" < "$1"' "$keyword" "$list")

hits_k=$("$cli" search "$folder" -r "$keyword" | wc -l || true)
hits_r=$(xargs -0 -r rg --no-config -F -o -H -- "$keyword" < "$list" | wc -l || true)
hits_g=$(LC_ALL=C xargs -0 -r grep -F -o -H -- "$keyword" < "$list" | wc -l || true)

echo "folder: $folder ($files text files, $bytes bytes), keyword: $keyword, best of $runs"
printf '%-12s %8s %10s\n' tool seconds MB/s
for row in "korvane-cli $k" "rg $r" "grep $g"; do
  set -- $row
  awk -v n="$1" -v s="$2" -v b="$bytes" 'BEGIN {printf "%-12s %8.3f %10.1f\n", n, s, (s > 0 ? b / s / 1e6 : 0)}'
done
echo "hits: korvane-cli $hits_k, rg $hits_r, grep $hits_g"
if [ "$hits_k" = "$hits_r" ] && [ "$hits_r" = "$hits_g" ]; then
  echo "the three tools agree"
else
  echo "the tools disagree (korvane-cli counts a keyword once per non-overlapping match, as -o does)"
fi
