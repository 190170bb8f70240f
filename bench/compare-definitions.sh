#!/usr/bin/env bash
# Which function definitions korvane-cli and Universal Ctags agree on, by
# (file, line, name): the counts of triples both list and of triples only one
# lists, then, of the triples both list, how many name another class than
# ctags' scope, then SAMPLES (default 10) of each kind with the line's text.
# A check of the parsers on real code, not a test: it times nothing and
# decides nothing.
#
#   bash bench/compare-definitions.sh KORVANE_CLI FOLDER c|cpp|java
#
# c compares *.c and *.h, cpp *.hpp, *.ipp, *.cpp and *.h (as C++), java
# *.java. The class column: korvane's class (template arguments dropped) is
# wrong when it is not the last part of ctags' scope; an empty one is wrong
# only when the line qualifies the name with ctags' class ("A::f", "A<T>::f").
set -euo pipefail

if [ "$#" -ne 3 ] || { [ "$3" != c ] && [ "$3" != cpp ] && [ "$3" != java ]; }; then
  echo "usage: bash bench/compare-definitions.sh KORVANE_CLI FOLDER c|cpp|java" >&2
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
trap '[ -n "${DEBUGDIR:-}" ] && cp -r "$work" "$DEBUGDIR"; rm -rf "$work"' EXIT

case "$kind" in
  c)
    masks='*.c;*.h'; korvaneKind=c
    ctags -R -f - --excmd=number --fields=+nKs --languages=C --langmap=C:.c.h --kinds-C=f "$folder" >"$work/ctags.tags" ;;
  cpp)
    masks='*.hpp;*.ipp;*.cpp;*.h'; korvaneKind=c
    ctags -R -f - --excmd=number --fields=+nKs --languages=C++ --langmap=C++:.hpp.ipp.cpp.h --kinds-C++=f "$folder" >"$work/ctags.tags" ;;
  java)
    masks='*.java'; korvaneKind=java
    ctags -R -f - --excmd=number --fields=+nKs --languages=Java --kinds-Java=m "$folder" >"$work/ctags.tags"
    # With the classes among the kinds a method's scope names its class (the
    # methods alone carry none); the set of methods stays that of the line above.
    ctags -R -f - --excmd=number --fields=+nKs --languages=Java "$folder" | awk -F'\t' '$4 == "method"' >"$work/ctags.scopes" ;;
esac
# file<TAB>line<TAB>name<TAB>class from the tags file: the line is the "line:"
# field, the class the last part of a class/struct/union/enum/interface scope.
awk -F'\t' '!/^!/ {
    line = ""; cls = ""
    for (i = 4; i <= NF; ++i) {
      if ($i ~ /^line:/) line = substr($i, 6)
      else if ($i ~ /^(class|struct|union|enum|interface):/) {
        cls = substr($i, index($i, ":") + 1); n = split(cls, parts, /::|\./); cls = parts[n]
      }
    }
    # ctags keeps the blank of "operator () (" in the name; lambdas are no
    # definitions by name.
    name = $1; sub(/ +$/, "", name)
    if (line != "" && name !~ /^__anon/) print $2 "\t" line "\t" name "\t" cls
  }' "$work/ctags.tags" | sort -u -t$'\t' -k1,1 -k2,2 -k3,3 >"$work/ctags.rows"
if [ -f "$work/ctags.scopes" ]; then
  awk -F'\t' '!/^!/ { line = ""; cls = ""
      for (i = 4; i <= NF; ++i) {
        if ($i ~ /^line:/) line = substr($i, 6)
        else if ($i ~ /^(class|enum|interface):/) { cls = substr($i, index($i, ":") + 1); n = split(cls, parts, /\./); cls = parts[n] }
      }
      print $2 "|" line "|" $1 "\t" cls }' "$work/ctags.scopes" | sort -u -t$'\t' -k1,1 >"$work/scopes"
  awk -F'\t' '{ print $1 "|" $2 "|" $3 "\t" $4 }' "$work/ctags.rows" | sort -t$'\t' -k1,1 |
    join -t$'\t' -a1 - "$work/scopes" |
    awk -F'\t' '{ split($1, k, "|"); print k[1] "\t" k[2] "\t" k[3] "\t" ($3 != "" ? $3 : $2) }' |
    sort -u -t$'\t' -k1,1 -k2,2 -k3,3 >"$work/ctags.joined"
  mv "$work/ctags.joined" "$work/ctags.rows"
fi

# korvane-cli rows: FILE NUL line:class:name:lines:steps
"$cli" functions "$folder" -k "$korvaneKind" -r -m "$masks" --null |
  awk '{ split($0, a, "\0"); n = split(a[2], f, ":")
         name = f[3]; for (i = 4; i <= n - 2; ++i) name = name ":" f[i]
         cls = f[2]; sub(/<.*$/, "", cls)
         print a[1] "\t" f[1] "\t" name "\t" cls }' |
  sort -u -t$'\t' -k1,1 -k2,2 -k3,3 >"$work/korvane.rows"

cut -f1-3 "$work/ctags.rows" | sort -u >"$work/ctags.triples"
cut -f1-3 "$work/korvane.rows" | sort -u >"$work/korvane.triples"

# ctags also lists Java methods without a body (abstract, native, interface
# methods), which are no definitions: a triple only ctags has is kept when a
# "{" comes before a ";" from its line on.
if [ "$kind" = java ]; then
  comm -23 "$work/ctags.triples" "$work/korvane.triples" | awk -F'\t' '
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
      if (verdict == "none") print $0
    }' | sort >"$work/no-body"
  comm -23 "$work/ctags.triples" "$work/no-body" >"$work/ctags.kept"
  echo "ctags methods without a body, left out: $(wc -l <"$work/no-body")"
  mv "$work/ctags.kept" "$work/ctags.triples"
fi

comm -12 "$work/ctags.triples" "$work/korvane.triples" >"$work/both"
comm -23 "$work/ctags.triples" "$work/korvane.triples" >"$work/ctags.only"
comm -13 "$work/ctags.triples" "$work/korvane.triples" >"$work/korvane.only"
echo "ctags: $(wc -l <"$work/ctags.triples")  korvane: $(wc -l <"$work/korvane.triples")  both: $(wc -l <"$work/both")"
echo "only ctags: $(wc -l <"$work/ctags.only")  only korvane: $(wc -l <"$work/korvane.only")"

# Of the triples only one side lists: those inside "#if 0" (korvane reads
# every branch), those whose name both list a few lines apart (korvane gives
# the line of the "(", ctags the line of the name), Boost's qvm functions
# (which ctags misses), and what is left once these are set apart.
if0() {
  cut -f1 "$1" | sort -u | while IFS= read -r file; do
    awk -v f="$file" '
      /^[ \t]*#[ \t]*if/ { depth++; if (!off && $0 ~ /^[ \t]*#[ \t]*if[ \t]+0([ \t]|$)/) { off = depth } }
      /^[ \t]*#[ \t]*(else|elif)/ { if (off == depth) off = 0 }
      /^[ \t]*#[ \t]*endif/ { if (off == depth) off = 0; depth-- }
      off { print f "\t" NR }' "$file"
  done | sort -u >"$work/if0.lines"
  cut -f1,2 "$1" | sort -u | comm -12 - "$work/if0.lines" >"$2"
  awk -F'\t' 'NR == FNR { off[$1 "\t" $2] = 1; next } ($1 "\t" $2) in off' "$2" "$1" >"$2.rows"
  mv "$2.rows" "$2"
  wc -l <"$2"
}
moved() {
  awk -F'\t' -v sign="$3" 'NR == FNR { at[$1 "\t" $3] = at[$1 "\t" $3] " " $2; next }
    { n = split(at[$1 "\t" $3], ls, " ")
      for (i = 1; i <= n; ++i) if (sign * ($2 - ls[i]) > 0 && sign * ($2 - ls[i]) <= 6) { print; break } }' "$2" "$1" >"$4"
  wc -l <"$4"
}
# What is left of one side's triples once those set apart are taken out.
rest() {
  local only=$1
  shift
  sort -u "$@" | comm -23 <(sort "$only") - | wc -l
}
if [ "$kind" != java ]; then
  echo "  of only ctags: $(moved "$work/ctags.only" "$work/korvane.only" -1 "$work/ctags.moved") a few lines above korvane's line," \
    "$(if0 "$work/ctags.only" "$work/ctags.if0") inside #if 0;" \
    "left: $(rest "$work/ctags.only" "$work/ctags.moved" "$work/ctags.if0")"
  # Boost's qvm functions are generated in a form ctags does not read.
  grep '/qvm/' "$work/korvane.only" >"$work/korvane.qvm" || true
  echo "  of only korvane: $(moved "$work/korvane.only" "$work/ctags.only" 1 "$work/korvane.moved") a few lines below ctags' line," \
    "$(if0 "$work/korvane.only" "$work/korvane.if0") inside #if 0," \
    "$(wc -l <"$work/korvane.qvm") in qvm/ (ctags lists none of them);" \
    "left: $(rest "$work/korvane.only" "$work/korvane.moved" "$work/korvane.if0" "$work/korvane.qvm")"
fi

# The class column of the triples both list.
join -t$'\t' <(awk -F'\t' '{ print $1 "|" $2 "|" $3 "\t" $4 }' "$work/ctags.rows" | sort -t$'\t' -k1,1) \
  <(awk -F'\t' '{ print $1 "|" $2 "|" $3 "\t" $4 }' "$work/korvane.rows" | sort -t$'\t' -k1,1) |
  awk -F'\t' '{ split($1, k, "|"); print k[1] "\t" k[2] "\t" k[3] "\t" $2 "\t" $3 }' >"$work/classes"
awk -F'\t' '
  function qualified(file, line, cls, name,   n, text) {
    n = 0; text = ""
    while ((getline text < file) > 0) if (++n == line) break
    close(file)
    return index(text, cls "::" name) || index(text, cls "<") && index(text, ">::" name)
  }
  $4 == $5 { next }
  $5 != "" || ($4 != "" && qualified($1, $2, $4, $3)) { print }
' "$work/classes" >"$work/class.wrong"
echo "class differs: $(wc -l <"$work/class.wrong") of $(wc -l <"$work/classes") both list" \
  "($(awk -v w="$(wc -l <"$work/class.wrong")" -v n="$(wc -l <"$work/classes")" 'BEGIN { printf "%.2f", n ? 100 * w / n : 0 }') %)"

show() {
  shuf -n "$samples" --random-source=<(yes) "$1" | sort | while IFS=$'\t' read -r file line name rest; do
    printf '  %s:%s: %s [%s] %s\n' "${file#"$folder"/}" "$line" "$name" "$rest" \
      "$(sed -n "${line}p" "$file" | iconv -f CP932 -t UTF-8 -c | cut -c1-100)"
  done
}
echo "samples only ctags lists:"
show "$work/ctags.only"
echo "samples only korvane-cli lists:"
show "$work/korvane.only"
echo "samples of another class (file:line: name [ctags class<TAB>korvane class]):"
show "$work/class.wrong"
if [ -n "${KEEP:-}" ]; then mkdir -p "$KEEP" && cp "$work"/*.only "$work/class.wrong" "$work/classes" "$KEEP/"; fi
