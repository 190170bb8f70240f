#!/usr/bin/env bash
# The keyword options next to the peer doing the same job, one hyperfine
# table on the Linux 6.1 source and a CR LF copy of the CP932 tree of
# compare-all.sh (which builds both; run it once first):
#
#   kernel 3 words: whole words plain, -i, -z (rg with each letter as a class
#     of its half- and full-width form) and a wildcard (mutex_*lock), one thread
#   the same whole words with the default threads
#   a many-hit word (-w dev), skip comments (-c), the reported next word (-n 1)
#   a Japanese keyword and a -z Japanese keyword over the CP932 tree, next to
#     rg -E shift_jis
#
#   bash bench/compare-options.sh KORVANE_CLI [OTHER_KORVANE_CLI]
#   make compare-options [BEFORE=/path/to/an/older/korvane-cli]
#
# With a second program, its rows run in the same table (before and after a
# change, side by side on a shared machine). A benchmark, not a test: it
# times, it checks nothing. RUNS (default 3) sets the timed runs after one
# warm-up run. Each row also gets its CPU time (user + sys).
set -euo pipefail

if [ "$#" -lt 1 ] || [ "$#" -gt 2 ]; then
  echo "usage: bash bench/compare-options.sh KORVANE_CLI [OTHER_KORVANE_CLI]" >&2
  exit 2
fi
bench_dir=${BENCH_DIR:-/var/tmp/korvane-bench}
kernel="$bench_dir/linux-source-6.1"
[ -d "$kernel/kernel" ] || { echo "compare-options.sh: no $kernel: run make compare-all once" >&2; exit 2; }
# The CP932 tree with CR LF line ends, made once from compare-all's tree.
sjis="$bench_dir/cp932-crlf-tree"
if [ -d "$bench_dir/cp932-tree" ] && [ ! -f "$sjis/.complete" ]; then
  rm -rf "$sjis"
  cp -r "$bench_dir/cp932-tree" "$sjis"
  find "$sjis" -type f ! -name .complete -print0 | xargs -0 sed -i 's/\r$//; s/$/\r/'
  touch "$sjis/.complete"
fi

q() { printf '%q' "$1"; }
clis=("$(readlink -f "$1")")
[ "$#" -eq 2 ] && clis+=("$(readlink -f "$2")")
three="mutex_lock spin_lock_irqsave kzalloc"
rg_three="-e mutex_lock -e spin_lock_irqsave -e kzalloc"
# Each ASCII character as a class of its half- and full-width forms (U+FF01-U+FF5E).
widths() {
  python3 -c 'import sys
for w in sys.argv[1:]:
    print("-e", "".join("[%s%s]" % (c, chr(ord(c) + 0xFEE0)) if "!" <= c <= "~" else c for w2 in [w] for c in w2))' $three
}
rg_widths=$(widths | tr '\n' ' ')
jp=$(printf '\xe5\xa4\x89\xe6\x8f\x9b')                        # 変換, frequent in the tree's comments
file_full=$(printf '\xe3\x83\x95\xe3\x82\xa1\xe3\x82\xa4\xe3\x83\xab')  # ファイル
file_half=$(printf '\xef\xbe\x8c\xef\xbd\xa7\xef\xbd\xb2\xef\xbe\x99')  # ﾌｧｲﾙ

export LC_ALL=C
cd "$kernel"
args=()
for cli in "${clis[@]}"; do
  k=$(q "$cli")
  tag=korvane
  [ "${#clis[@]}" -eq 2 ] && tag="korvane $(basename "$(dirname "$(dirname "$(dirname "$cli")")")")"
  args+=(
    -n "3 words -w, $tag" "$k search . -r --threads 1 -w -- $three"
    -n "3 words -i -w, $tag" "$k search . -r --threads 1 -i -w -- $three"
    -n "3 words -z -w, $tag" "$k search . -r --threads 1 -z -w -- $three"
    -n "mutex_*lock -g, $tag" "$k search . -r --threads 1 -g -- 'mutex_*lock'"
    -n "3 words -w default threads, $tag" "$k search . -r -w -- $three"
    -n "word dev -w, $tag" "$k search . -r --threads 1 -w -- dev"
    -n "3 words -c, $tag" "$k search . -r --threads 1 -c -- $three"
    -n "3 words -n 1, $tag" "$k search . -r --threads 1 -n 1 -- $three"
  )
  if [ -d "$sjis" ]; then
    args+=(
      -n "cp932 Japanese word, $tag" "$k search $(q "$sjis") -r --threads 1 -- $jp"
      -n "cp932 -z Japanese word, $tag" "$k search $(q "$sjis") -r --threads 1 -z -- $file_full"
    )
  fi
done
args+=(
  -n "3 words -w, rg -j1" "rg --no-config -j1 -uu -F -w -n $rg_three"
  -n "3 words -i -w, rg -j1" "rg --no-config -j1 -uu -i -F -w -n $rg_three"
  -n "3 words -z -w, rg -j1 (width classes)" "rg --no-config -j1 -uu -w -n $rg_widths"
  -n "mutex_.*lock, rg -j1" "rg --no-config -j1 -uu -n 'mutex_.*lock'"
  -n "3 words -w default threads, rg" "rg --no-config -uu -F -w -n $rg_three"
  -n "word dev -w, rg -j1" "rg --no-config -j1 -uu -F -w -n dev"
  -n "3 words plain, rg -j1 (for -c and -n 1)" "rg --no-config -j1 -uu -F -n $rg_three"
)
if [ -d "$sjis" ]; then
  args+=(
    -n "cp932 Japanese word, rg -j1 -E shift_jis" "rg --no-config -j1 -uu -F -n -E shift_jis $jp $(q "$sjis")"
    -n "cp932 -z Japanese word, rg -j1 -E shift_jis" "rg --no-config -j1 -uu -n -E shift_jis -e '$file_full|$file_half' $(q "$sjis")"
  )
fi
hyperfine --style basic --warmup 1 --runs "${RUNS:-3}" --output pipe --ignore-failure "${args[@]}"

echo
echo "CPU time (user + sys, one run each):"
for ((i = 1; i < ${#args[@]}; i += 3)); do
  name=${args[i]}
  cmd=${args[i + 1]}
  /usr/bin/time -f "%U %S" -o "$bench_dir/.time-options" bash -c "$cmd" > /dev/null 2>&1 || true
  read -r user sys < <(tail -n 1 "$bench_dir/.time-options") || true
  awk -v n="$name" -v u="$user" -v s="$sys" 'BEGIN { printf "  %-55s cpu %7.2f s\n", n, u + s }'
done
