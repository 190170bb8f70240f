#!/usr/bin/env bash
# Which calls korvane-cli's call structure and GNU cflow agree on, over the
# *.c files of one folder (with -r, of its subfolders too): an edge is
# (caller, callee), the callee a function defined in those files. Both join
# functions of one name from several files into one (korvane's C functions
# have no class, cflow says "redefined"), so the file is not part of it.
# Prints the counts of edges both find and of edges only one finds (cflow's
# self-calls counted apart: korvane leaves them out on purpose), then SAMPLES
# (default 10) of each side's own edges with korvane's call line.
# A check of the call search on real code, not a test: it decides nothing.
#
#   bash bench/compare-calls.sh KORVANE_CLI FOLDER [-r]
set -euo pipefail

if [ "$#" -lt 2 ] || [ "$#" -gt 3 ] || { [ "$#" -eq 3 ] && [ "$3" != -r ]; }; then
  echo "usage: bash bench/compare-calls.sh KORVANE_CLI FOLDER [-r]" >&2
  exit 2
fi
recurse=${3:-}
cli=$(readlink -f "$1")
folder=$(readlink -f "$2")
here=$(cd "$(dirname "$0")" && pwd)
[ -x "$cli" ] || { echo "compare-calls.sh: $cli is not an executable" >&2; exit 2; }
command -v cflow >/dev/null || bash "$here/../scripts/install-deps.sh" cflow
samples=${SAMPLES:-10}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# cflow: every function as a root (-AA, statics too), one level of callees.
# A root line names the caller and its file; an indented line with a
# definition ("<... at file:line>") a defined callee.
if [ -n "$recurse" ]; then depth=(); else depth=(-maxdepth 1); fi
(cd "$folder" && find . "${depth[@]}" -name '*.c' -type f -print0 | sort -z |
  xargs -0 cflow -AA -d 2 --omit-arguments 2>/dev/null) | awk '
  /^[^ ]/ { caller = $1; sub(/\(\).*/, "", caller); file = $0
            if (match(file, / at [^:>]+:[0-9]+>/)) { file = substr(file, RSTART + 4, RLENGTH - 4); sub(/:[0-9]+>$/, "", file) }
            else file = ""
            next }
  /^ / && / at [^:>]+:[0-9]+>/ && file != "" {
    callee = $1; sub(/\(\).*/, "", callee); print caller "\t" callee }
' | sort -u >"$work/cflow.all"
awk -F'\t' '$1 == $2' "$work/cflow.all" >"$work/cflow.self"
awk -F'\t' '$1 != $2' "$work/cflow.all" >"$work/cflow.edges"

# korvane-cli: the structure as CSV (name, line, class, function, lines,
# steps, text, file, other module); the top functions have no caller.
"$cli" structure "$folder" -k c -m '*.c' $recurse -o "$work/korvane.csv" >/dev/null 2>&1 || true
iconv -f CP932 -t UTF-8 -c "$work/korvane.csv" | awk -F',' -v base="$folder/" '
  $4 != "" { file = $(NF - 1); sub(/^"/, "", file); sub(/"$/, "", file)
             if (index(file, base) == 1) file = substr(file, length(base) + 1)
             print $4 "\t" $1 "\t" file "\t" $2 }' | sort -u -t$'\t' -k1,2 >"$work/korvane.rows"
cut -f1-2 "$work/korvane.rows" | sort -u >"$work/korvane.edges"

comm -12 "$work/cflow.edges" "$work/korvane.edges" >"$work/both"
comm -23 "$work/cflow.edges" "$work/korvane.edges" >"$work/cflow.only"
comm -13 "$work/cflow.edges" "$work/korvane.edges" >"$work/korvane.only"
echo "cflow: $(wc -l <"$work/cflow.edges") (+ $(wc -l <"$work/cflow.self") self-calls)  korvane: $(wc -l <"$work/korvane.edges")  both: $(wc -l <"$work/both")"
echo "only cflow: $(wc -l <"$work/cflow.only")  only korvane: $(wc -l <"$work/korvane.only")"

show() {
  shuf -n "$samples" --random-source=<(yes) "$1" | sort | while IFS=$'\t' read -r caller callee; do
    at=$(awk -F'\t' -v c="$caller" -v e="$callee" '$1 == c && $2 == e { print $3 "\t" $4; exit }' "$work/korvane.rows")
    file=${at%%$'\t'*}; line=${at##*$'\t'}
    printf '  %s -> %s%s\n' "$caller" "$callee" \
      "${at:+ ($file:$line: $(sed -n "${line}p" "$folder/$file" | tr -s ' \t' ' ' | cut -c1-90))}"
  done
}
echo "samples only cflow finds:"
show "$work/cflow.only"
echo "samples only korvane-cli finds:"
show "$work/korvane.only"
if [ -n "${KEEP:-}" ]; then mkdir -p "$KEEP" && cp "$work"/*.only "$work/korvane.rows" "$KEEP/"; fi
