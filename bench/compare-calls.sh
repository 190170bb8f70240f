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
  xargs -0 cflow -AA -d 2 --omit-arguments 2>/dev/null) | tee "$work/cflow.out" | awk '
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
# korvane's own edges whose call line shows no call of the callee (no "("
# after the name, or the name after "." or "->"): names that occur there
# but are not called. The others are calls cflow did not read.
join -t$'\t' <(awk -F'\t' '{ print $1 "|" $2 "\t" $3 "\t" $4 }' "$work/korvane.rows" | sort -t$'\t' -k1,1) \
  <(awk -F'\t' '{ print $1 "|" $2 }' "$work/korvane.only" | sort) |
  awk -F'\t' -v base="$folder/" '{
      split($1, k, "|"); callee = k[2]; n = 0; text = ""
      while ((getline text < (base $2)) > 0) if (++n == $3) break
      close(base $2)
      rest = text; called = 0
      while (match(rest, "(^|[^A-Za-z0-9_])" callee "[ \t]*\\(")) {
        before = substr(rest, 1, RSTART)
        if (before !~ /(\.|->)[ \t]*[^A-Za-z0-9_]?$/) { called = 1; break }
        rest = substr(rest, RSTART + RLENGTH)
      }
      if (!called) print
    }' >"$work/korvane.uncalled"
echo "  of only korvane: $(wc -l <"$work/korvane.uncalled") with no call of the callee on the call line"

# Why cflow has an edge korvane has not, one cause per edge:
# - cflow reads a statement ("if (!IS_ERR(p)) {") or a macro call at file
#   level ("BTF_ID_LIST_SINGLE(...)") as a definition, or counts a function
#   pointer variable as a function: a callee or caller korvane does not list;
# - else by the uses of the callee's name in the caller's bodies as korvane
#   delimits them (comments and literals blanked), the first kind in this
#   order: called with "(" on the name's line, with "(" on a later line or
#   past a comment (both korvane faults), a function used as a value (an
#   argument, assigned or in an initializer, compared, "&f", in "?:",
#   returned), a variable, parameter, label or struct tag of the callee's
#   name (all its uses, where the body declares one), a member after "." or "->", another use without "("; or no use in
#   those bodies at all.
"$cli" functions "$folder" -k c -m '*.c' $recurse --null 2>/dev/null |
  awk -v base="$folder/" '{ split($0, a, "\0"); n = split(a[2], f, ":"); file = a[1]
         if (index(file, base) == 1) file = substr(file, length(base) + 1)
         print f[3] "\t" file "\t" f[1] "\t" f[n - 1] }' \
  >"$work/korvane.functions"
awk -F'\t' -v base="$folder/" '
  FILENAME == ARGV[1] { defs[$1] = defs[$1] $2 "\t" $3 "\t" $4 "\n"; next }
  FILENAME == ARGV[2] {
    if ($0 ~ /^[^ ]/ && match($0, /^[^ (]+\(\) <.* at /)) {
      name = substr($0, 1, index($0, "(") - 1); text = substr($0, index($0, "<") + 1)
      sub(/ at [^ ]*$/, "", text); cdef[name] = cdef[name] "|" text
    }
    next
  }
  {
    caller = $1; callee = $2; where = ""
    if (!(callee in defs)) {
      if (cdef[callee] ~ /^(\|((if|while|for|switch|return) )?\(\))+$/) cause = "cflow: a statement read as the callee'"'"'s definition"
      else cause = "cflow: the callee is a variable or a macro korvane does not list"
    } else if (!(caller in defs)) cause = "cflow: a macro call at file level read as the caller'"'"'s definition"
    else {
      cause = uses(caller, callee)
    }
    print cause "\t" caller "\t" callee "\t" where
  }
  function masked(file,   n, text, out, i, c, q, blk) {
    if (file == loaded) return nlines
    delete lines; n = 0; blk = 0
    while ((getline text < file) > 0) {
      out = ""; q = ""
      for (i = 1; i <= length(text); ++i) {
        c = substr(text, i, 1)
        if (blk) { if (c == "*" && substr(text, i + 1, 1) == "/") { blk = 0; ++i; out = out "  " } else out = out " "; continue }
        if (q != "") { if (c == "\\") { ++i; out = out "  " } else if (c == q) { q = ""; out = out c } else out = out " "; continue }
        if (c == "/" && substr(text, i + 1, 1) == "*") { blk = 1; ++i; out = out "  "; continue }
        if (c == "/" && substr(text, i + 1, 1) == "/") break
        if (c == "\"" || c == "'"'"'") q = c
        out = out c
      }
      lines[++n] = out
    }
    close(file); loaded = file; nlines = n
    return n
  }
  function kind(line, at, name, n,   before, after, j) {
    before = substr(lines[line], 1, at - 1); sub(/[ \t]+$/, "", before)
    after = substr(lines[line], at + length(name)); sub(/^[ \t]+/, "", after)
    if (before ~ /(\.|->)$/) return 7
    for (j = line + 1; after == "" && j <= n && j <= line + 5; ++j) {
      after = lines[j]; sub(/^[ \t]+/, "", after)
      if (substr(after, 1, 1) == "(") return 2
    }
    if (substr(after, 1, 1) == "(") return 1
    # a declaration ("bool f;", "*f,"), a label or "goto f"
    if (before ~ /(^|[^A-Za-z0-9_])goto$/ || before ~ /[A-Za-z0-9_]$/ && before !~ /(^|[^A-Za-z0-9_])return$/ ||
        before ~ /[A-Za-z0-9_,][ \t]*\*+$/ || before == "" && after ~ /^:[ \t]*$/) return 6
    if ((before == "" || before ~ /([(,=&?:[{]|(^|[^A-Za-z0-9_])return|\))$/) && after ~ /^([,);}:?|&]|\]|[=!]=|$)/) return 3
    return 8
  }
  function uses(caller, callee,   rows, nr, r, f, n, i, best, at, rest, k, off) {
    nr = split(defs[caller], rows, "\n"); best = 9; where = ""; declared = 0
    for (r = 1; r < nr; ++r) {
      split(rows[r], f, "\t"); n = masked(base f[1])
      for (i = f[2] + 0; i < f[2] + f[3] && i <= n; ++i) {
        rest = lines[i]; off = 0
        while (match(rest, "(^|[^A-Za-z0-9_$])" callee "([^A-Za-z0-9_$]|$)")) {
          at = off + RSTART + (substr(rest, RSTART, length(callee)) == callee ? 0 : 1)
          k = kind(i, at, callee, n)
          if (k == 6 && !declared) { declared = 1; declaredAt = f[1] ":" i }
          if (k < best) { best = k; where = f[1] ":" i }
          off = at + length(callee) - 1; rest = substr(lines[i], off + 1)
        }
      }
    }
    # a value where the body declares a variable of the name is that variable
    if (best == 3 && declared) { best = 6; where = declaredAt }
    if (best == 1) return "korvane fault: \"(\" after the name on its line"
    if (best == 2) return "korvane fault: \"(\" on a later line or past a comment"
    if (best == 3) return "by the rule: a function used as a value"
    if (best == 6) return "by the rule: a variable, parameter, label or struct tag of the name"
    if (best == 7) return "by the rule: a member after \".\" or \"->\""
    if (best == 8) return "by the rule: another use without \"(\""
    return "no use of the name in korvane'"'"'s bodies of the caller"
  }
' "$work/korvane.functions" "$work/cflow.out" "$work/cflow.only" >"$work/cflow.causes"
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
# CAUSES=N adds N samples under each cause.
echo "causes of only cflow:"
cut -f1 "$work/cflow.causes" | sort | uniq -c | sort -rn | while read -r count cause; do
  echo "  $count $cause"
  if [ -n "${CAUSES:-}" ]; then
    awk -F'\t' -v c="$cause" '$1 == c' "$work/cflow.causes" | shuf -n "$CAUSES" --random-source=<(yes) | sort -t$'\t' -k2 |
      while IFS=$'\t' read -r _ caller callee at; do
        printf '      %s -> %s%s\n' "$caller" "$callee" \
          "${at:+ ($at: $(sed -n "${at##*:}p" "$folder/${at%:*}" | tr -s ' \t' ' ' | cut -c1-90))}"
      done
  fi
done

if [ -n "${KEEP:-}" ]; then mkdir -p "$KEEP" && cp "$work"/*.only "$work/korvane.rows" "$KEEP/"; fi
