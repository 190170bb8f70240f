#!/usr/bin/env bash
# One hyperfine table of the keyword-matching jobs next to their peers, on the
# Linux 6.1 source tree (Debian's linux-source-6.1, unpacked once under
# BENCH_DIR) and a CP932 C tree made of copies of the shared CP932 corpus:
#
#   kernel, 3 keywords, whole words: one thread, then the default threads,
#     next to rg -j1 and rg
#   a Japanese keyword over the CP932 tree, one thread, next to rg -E shift_jis
#   20,000 whole-word names from a function list over kernel/*.c, one thread,
#     next to rg -F -w -f with the same names
#   the call structure of kernel/*.c next to cflow, and of kernel -r on one thread
#   the function parsers on one thread next to Universal Ctags: the functions
#     of the CP932 tree, the methods of JDK 17's java.base (openjdk-17-source),
#     and a C keyword search with function attribution over drivers/net
#
#   bash bench/compare-all.sh KORVANE_CLI
#   make compare-all
#
# A benchmark, not a test: it times, it checks nothing. RUNS (default 3) sets
# the timed runs after one warm-up run (warm page cache). CP932_CORPUS names
# the CP932 source folder that is copied CP932_COPIES (30) times; without it
# the Japanese rows are left out. Each row also gets
# its CPU time (user + sys) from /usr/bin/time, which a loaded machine
# disturbs less than the wall time.
set -euo pipefail

if [ "$#" -ne 1 ]; then
  echo "usage: bash bench/compare-all.sh KORVANE_CLI" >&2
  exit 2
fi
cli=$(readlink -f "$1")
here=$(cd "$(dirname "$0")" && pwd)
[ -x "$cli" ] || { echo "compare-all.sh: $cli is not an executable" >&2; exit 2; }
bench_dir=${BENCH_DIR:-/var/tmp/korvane-bench}
corpus=${CP932_CORPUS:-/work/shared/corpora/sjis-src}
copies=${CP932_COPIES:-30}

bash "$here/../scripts/install-deps.sh" linux-source-6.1 ripgrep hyperfine cflow time xz-utils \
  universal-ctags openjdk-17-source unzip

mkdir -p "$bench_dir"
kernel="$bench_dir/linux-source-6.1"
if [ ! -d "$kernel/kernel" ]; then
  echo "unpacking the Linux source into $bench_dir" >&2
  tar -C "$bench_dir" -xf /usr/src/linux-source-6.1.tar.xz
fi

# The CP932 tree: copies of the corpus, so that the file count and size are
# those of a large project.
sjis="$bench_dir/cp932-tree"
if [ -d "$corpus" ] && [ ! -f "$sjis/.complete" ]; then
  rm -rf "$sjis"
  mkdir -p "$sjis"
  for i in $(seq 1 "$copies"); do cp -r "$corpus" "$sjis/copy$i"; done
  touch "$sjis/.complete"
fi

# The Java sources of JDK 17's java.base.
jdk="$bench_dir/jdk17-src"
if [ ! -d "$jdk/java.base" ]; then
  mkdir -p "$jdk"
  unzip -q -o /usr/lib/jvm/openjdk-17/lib/src.zip 'java.base/*' -d "$jdk"
fi

# 20,000 distinct function names, in the order the functions command lists them.
names="$bench_dir/names-20000.txt"
if [ ! -s "$names" ]; then
  (cd "$kernel" && "$cli" functions . -k c -r -m '*.c;*.h' --threads 2) |
    awk -F: '{ n = $(NF - 2); if (n != "" && !(n in seen) && count < 20000) { seen[n] = 1; ++count; print n } }' \
    > "$names"
fi
echo "names: $(wc -l < "$names") from the function list of the whole tree" >&2
# The same names as condition sets (keyword, wildcard, whole word, ignore
# case, ignore width, skip comments, output word): whole words, and whole
# words with wildcards, ignore case and width folding.
names_csv="$bench_dir/names-20000.csv"
names_izg="$bench_dir/names-20000-izg.csv"
awk '{ printf "%s,0,1,0,0,0,0\r\n", $0 }' "$names" > "$names_csv"
awk '{ printf "%s,1,1,1,1,0,0\r\n", $0 }' "$names" > "$names_izg"

q() { printf '%q' "$1"; }
k=$(q "$cli")
three="mutex_lock spin_lock_irqsave kzalloc"
rg_three="-e mutex_lock -e spin_lock_irqsave -e kzalloc"
jp=$(printf '\xe5\xa4\x89\xe6\x8f\x9b')  # a Japanese word frequent in the corpus comments

export LC_ALL=C
cd "$kernel"
args=(
  -n "kernel 3 words -w, korvane 1 thread" "$k search . -r --threads 1 -w -- $three"
  -n "kernel 3 words -w, rg -j1" "rg --no-config -j1 -uu -F -w -n $rg_three"
  -n "kernel 3 words -w, korvane" "$k search . -r -w -- $three"
  -n "kernel 3 words -w, rg" "rg --no-config -uu -F -w -n $rg_three"
)
if [ -d "$sjis" ]; then
  args+=(
    -n "cp932 tree, Japanese word, korvane 1 thread" "$k search $(q "$sjis") -r --threads 1 -- $jp"
    -n "cp932 tree, Japanese word, rg -j1" "rg --no-config -j1 -uu -F -n -E shift_jis $jp $(q "$sjis")"
  )
fi
# The 20,000 names next to the 3 words over the same files, and with no file
# at all (what compiling 20,000 keywords costs on its own).
empty="$bench_dir/empty"
mkdir -p "$empty"
args+=(
  -n "kernel/*.c 3 words -w, korvane 1 thread" "$k search kernel -m '*.c' --threads 1 -w -- $three"
  -n "no files, 20000 names -w, korvane" "$k search $(q "$empty") --threads 1 --conditions $(q "$names_csv")"
  -n "kernel/*.c 20000 names -w, korvane 1 thread" "$k search kernel -m '*.c' --threads 1 --conditions $(q "$names_csv")"
  -n "kernel/*.c 20000 names -w, rg -j1" "rg --no-config -j1 -uu -F -w -n -f $(q "$names") kernel/*.c"
  -n "kernel/*.c 20000 names -w -i -z -g, korvane 1 thread" "$k search kernel -m '*.c' --threads 1 --conditions $(q "$names_izg")"
  -n "structure kernel/*.c, korvane 1 thread" "$k structure kernel -k c -m '*.c' --threads 1"
  -n "structure kernel/*.c, cflow -A" "cflow -A kernel/*.c"
  -n "structure kernel -r, korvane 1 thread" "$k structure kernel -k c -r --threads 1"
)
ctags_c="ctags -R -f - --languages=C,C++ --kinds-C=f --kinds-C++=f"
if [ -d "$sjis" ]; then
  args+=(
    -n "cp932 tree functions -k c, korvane 1 thread" "$k functions $(q "$sjis") -r -k c --threads 1"
    -n "cp932 tree functions, ctags" "$ctags_c $(q "$sjis")"
  )
fi
args+=(
  -n "java.base functions -k java, korvane 1 thread" "$k functions $(q "$jdk/java.base") -r -k java --threads 1"
  -n "java.base methods, ctags" "ctags -R -f - --languages=Java --kinds-Java=m $(q "$jdk/java.base")"
  -n "drivers/net 3 words -w -k c, korvane 1 thread" "$k search drivers/net -r -m '*.c;*.h' -k c -w --threads 1 -- $three"
  -n "drivers/net functions, ctags" "$ctags_c drivers/net"
)
hyperfine --style basic --warmup 1 --runs "${RUNS:-3}" --output pipe --ignore-failure "${args[@]}"

echo
echo "CPU time (user + sys, one run each) and peak memory:"
for ((i = 1; i < ${#args[@]}; i += 3)); do
  name=${args[i]}
  cmd=${args[i + 1]}
  /usr/bin/time -f "%U %S %M" -o "$bench_dir/.time" bash -c "$cmd" > /dev/null 2>&1 || true
  # time puts a line about a non-zero exit status before its own.
  read -r user sys rss < <(tail -n 1 "$bench_dir/.time") || true
  awk -v n="$name" -v u="$user" -v s="$sys" -v m="$rss" 'BEGIN { printf "  %-55s cpu %7.2f s  peak %5d MB\n", n, u + s, m / 1024 }'
done
