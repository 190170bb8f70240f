#!/usr/bin/env bash
# Times korvane-cli against rg and grep for one fixed-string keyword on the
# generated 64 MiB text, prints MB/s and ratios, and checks that the three
# agree on the number of matching lines.
#
#   bash bench/compare.sh path/to/korvane-cli [KEYWORD]
#
# Environment: BENCH_FILE (text to use; made when missing or older than the
# generator), BENCH_MIB (its size, 64), RUNS (timed runs per tool, 5),
# ENGINE_BENCH (the generator, default beside korvane-cli's build folder),
# TIMER=loop (time with a shell loop even where hyperfine is installed).
set -euo pipefail

if [ "$#" -lt 1 ] || [ "$#" -gt 2 ]; then
  echo "usage: bash bench/compare.sh KORVANE_CLI [KEYWORD]" >&2
  exit 2
fi
cli=$(readlink -f "$1")
keyword=${2:-zephyrQuota}
runs=${RUNS:-5}
mib=${BENCH_MIB:-64}
here=$(cd "$(dirname "$0")" && pwd)
generator=${ENGINE_BENCH:-$(dirname "$(dirname "$cli")")/bench/engine_bench}
file=${BENCH_FILE:-${TMPDIR:-/tmp}/korvane-bench-${mib}m.txt}

[ -x "$cli" ] || { echo "compare.sh: $cli is not an executable" >&2; exit 2; }

if ! command -v rg >/dev/null || ! command -v hyperfine >/dev/null; then
  bash "$here/../scripts/install-deps.sh" ripgrep hyperfine ||
    echo "compare.sh: could not install ripgrep/hyperfine; going on without" >&2
fi
command -v rg >/dev/null || { echo "compare.sh: rg is needed" >&2; exit 2; }

if [ ! -s "$file" ] || { [ -x "$generator" ] && [ "$generator" -nt "$file" ]; }; then
  [ -x "$generator" ] || { echo "compare.sh: no generator at $generator (set ENGINE_BENCH)" >&2; exit 2; }
  echo "generating $file ($mib MiB)" >&2
  "$generator" --generate "$file" "$mib"
fi
bytes=$(stat -c %s "$file")

# Byte-oriented like the engine; the locale only slows grep down otherwise.
export LC_ALL=C
names=(korvane-cli rg grep)
q_cli=$(printf %q "$cli")
q_keyword=$(printf %q "$keyword")
q_file=$(printf %q "$file")
commands=(
  "$q_cli engine --mode 001 --keyword $q_keyword --option 00000000 --file $q_file"
  "rg --no-config -F -n $q_keyword $q_file"
  "grep -F -n $q_keyword $q_file"
)

# Mean seconds per run of each command, one line each. Output goes through a
# pipe: grep stops at the first match when its output is /dev/null.
time_commands() {
  if [ "${TIMER:-hyperfine}" = hyperfine ] && command -v hyperfine >/dev/null; then
    local csv
    csv=$(mktemp)
    hyperfine --style basic --warmup 1 --runs "$runs" --ignore-failure \
      --export-csv "$csv" --output pipe "${commands[@]}" >&2
    awk -F, 'NR > 1 { print $2 }' "$csv"
    rm -f "$csv"
  else
    local c start end i
    for c in "${commands[@]}"; do
      eval "$c" 2>/dev/null | cat >/dev/null || true  # warm-up, and the page cache
      start=$(date +%s.%N)
      for ((i = 0; i < runs; i++)); do eval "$c" 2>/dev/null | cat >/dev/null || true; done
      end=$(date +%s.%N)
      awk -v s="$start" -v e="$end" -v n="$runs" 'BEGIN { printf "%.6f\n", (e - s) / n }'
    done
  fi
}

mapfile -t seconds < <(time_commands)
[ "${#seconds[@]}" -eq 3 ] || { echo "compare.sh: timing failed" >&2; exit 1; }

echo
echo "file: $file ($bytes bytes), keyword: $keyword, mean of $runs runs"
printf '%-12s %10s %10s %10s\n' tool seconds MB/s MiB/s
for i in 0 1 2; do
  awk -v n="${names[$i]}" -v s="${seconds[$i]}" -v b="$bytes" \
    'BEGIN { printf "%-12s %10.3f %10.1f %10.1f\n", n, s, b / s / 1e6, b / s / 1048576 }'
done
awk -v k="${seconds[0]}" -v r="${seconds[1]}" -v g="${seconds[2]}" 'BEGIN {
  printf "korvane-cli speed / rg speed:   %.3f (rg is %.1fx faster)\n", r / k, k / r
  printf "korvane-cli speed / grep speed: %.3f (grep is %.1fx faster)\n", g / k, k / g
}'

# korvane-cli writes one output line per hit; one plain keyword hits at most
# once per line here, so that equals the matching-line count of rg and grep.
errors=$(mktemp)
korvane_lines=$($cli engine --mode 001 --keyword "$keyword" --option 00000000 --file "$file" 2>"$errors" | wc -l)
korvane_hits=$(tail -n 1 "$errors" | sed -n 's/^result=0 hits=\([0-9]*\)$/\1/p')
rm -f "$errors"
rg_lines=$(rg --no-config -F -c "$keyword" "$file" || echo 0)
grep_lines=$(grep -F -c "$keyword" "$file" || true)
echo "matching lines: korvane-cli $korvane_lines (hits=${korvane_hits:-?}), rg $rg_lines, grep $grep_lines"
if [ "$korvane_lines" = "$rg_lines" ] && [ "$rg_lines" = "$grep_lines" ] &&
   [ "${korvane_hits:-}" = "$korvane_lines" ]; then
  echo "the three tools agree"
else
  echo "the tools DISAGREE on the number of matching lines" >&2
  exit 1
fi
