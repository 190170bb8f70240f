#!/usr/bin/env bash
# Which function definitions korvane-cli and Universal Ctags agree on, by
# (file, line): the counts of pairs both list and of pairs only one lists,
# then SAMPLES (default 10) of each side's own pairs with the line's text.
# A check of the parsers on real code, not a test: it times nothing and
# decides nothing.
#
#   bash bench/compare-definitions.sh KORVANE_CLI FOLDER c|java
set -euo pipefail

if [ "$#" -ne 3 ] || { [ "$3" != c ] && [ "$3" != java ]; }; then
  echo "usage: bash bench/compare-definitions.sh KORVANE_CLI FOLDER c|java" >&2
  exit 2
fi
cli=$(readlink -f "$1")
folder=$(readlink -f "$2")
kind=$3
here=$(cd "$(dirname "$0")" && pwd)
[ -x "$cli" ] || { echo "compare-definitions.sh: $cli is not an executable" >&2; exit 2; }
command -v ctags >/dev/null || bash "$here/../scripts/install-deps.sh" universal-ctags
samples=${SAMPLES:-10}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

if [ "$kind" = c ]; then
  masks='*.c;*.h'
  ctags -R -f - --fields=+n --languages=C --langmap=C:.c.h --kinds-C=f "$folder" >"$work/ctags.tags"
else
  masks='*.java'
  ctags -R -f - --fields=+n --languages=Java --kinds-Java=m "$folder" >"$work/ctags.tags"
fi
# file<TAB>line from the tags file: the line is the "line:" field.
awk -F'\t' '!/^!/ { for (i = 4; i <= NF; ++i) if ($i ~ /^line:/) { print $2 "\t" substr($i, 6); break } }' \
  "$work/ctags.tags" | sort -u >"$work/ctags.pairs"

# korvane-cli rows: FILE NUL line:class:name:steps:lines
"$cli" functions "$folder" -k "$kind" -r -m "$masks" --null |
  awk 'BEGIN { RS = "\n" } { split($0, a, "\0"); split(a[2], f, ":"); print a[1] "\t" f[1] }' |
  sort -u >"$work/korvane.pairs"

# ctags also lists Java methods without a body (abstract, native, interface
# methods), which are no definitions: a pair only ctags has is kept when a "{"
# comes before a ";" from its line on.
if [ "$kind" = java ]; then
  comm -23 "$work/ctags.pairs" "$work/korvane.pairs" | awk -F'\t' '
    {
      file = $1; want = $2; n = 0; verdict = ""
      while (verdict == "" && (getline text < file) > 0) {
        if (++n < want) continue
        gsub(/\/\/.*$/, "", text)
        b = index(text, "{"); s = index(text, ";")
        if (b && (!s || b < s)) verdict = "body"
        else if (s) verdict = "none"
      }
      close(file)
      if (verdict == "none") print file "\t" want
    }' >"$work/no-body"
  sort -o "$work/no-body" "$work/no-body"
  comm -23 "$work/ctags.pairs" "$work/no-body" >"$work/ctags.kept"
  echo "ctags methods without a body, left out: $(wc -l <"$work/no-body")"
  mv "$work/ctags.kept" "$work/ctags.pairs"
fi

both=$(comm -12 "$work/ctags.pairs" "$work/korvane.pairs" | wc -l)
comm -23 "$work/ctags.pairs" "$work/korvane.pairs" >"$work/ctags.only"
comm -13 "$work/ctags.pairs" "$work/korvane.pairs" >"$work/korvane.only"
echo "ctags: $(wc -l <"$work/ctags.pairs")  korvane: $(wc -l <"$work/korvane.pairs")  both: $both"
echo "only ctags: $(wc -l <"$work/ctags.only")  only korvane: $(wc -l <"$work/korvane.only")"

show() {
  shuf -n "$samples" --random-source=<(yes) "$1" | sort | while IFS=$'\t' read -r file line; do
    printf '  %s:%s: %s\n' "${file#"$folder"/}" "$line" "$(sed -n "${line}p" "$file" | iconv -f CP932 -t UTF-8 -c | cut -c1-100)"
  done
}
echo "samples only ctags lists:"
show "$work/ctags.only"
echo "samples only korvane-cli lists:"
show "$work/korvane.only"
