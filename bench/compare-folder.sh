#!/usr/bin/env bash
# One hyperfine table: korvane-cli search over a whole folder (one worker,
# then one per core) next to rg (one thread, then its default) and grep, all
# searching every file below FOLDER for the keywords as fixed strings, with
# output to a pipe. Installs hyperfine and ripgrep when they are missing.
#
#   bash bench/compare-folder.sh KORVANE_CLI FOLDER "KEYWORD..." [-w]
#   make compare FOLDER=... KEYWORDS="..." [WORDS=1]
#
# RUNS (default 5) sets the timed runs; the first run warms the page cache.
# korvane-cli searches the files whose names hold a dot (the default mask
# "*.*" with subfolders) and that look like text; rg and grep take every
# file, which makes their work a little larger, never smaller.
set -euo pipefail

if [ "$#" -lt 3 ] || [ "$#" -gt 4 ]; then
  echo "usage: bash bench/compare-folder.sh KORVANE_CLI FOLDER \"KEYWORD...\" [-w]" >&2
  exit 2
fi
cli=$(readlink -f "$1")
folder=$(readlink -f "$2")
read -r -a keywords <<< "$3"
words=${4:-}
here=$(cd "$(dirname "$0")" && pwd)
[ -x "$cli" ] || { echo "compare-folder.sh: $cli is not an executable" >&2; exit 2; }
[ -d "$folder" ] || { echo "compare-folder.sh: no folder $folder" >&2; exit 2; }
[ "${#keywords[@]}" -gt 0 ] || { echo "compare-folder.sh: no keyword" >&2; exit 2; }

if ! command -v rg >/dev/null || ! command -v hyperfine >/dev/null; then
  bash "$here/../scripts/install-deps.sh" ripgrep hyperfine
fi

q() { printf '%q' "$1"; }
e_args=""
for k in "${keywords[@]}"; do
  e_args+=" -e $(q "$k")"
done
# korvane-cli takes "--" once; the keywords follow it.
k_args=" --$(for k in "${keywords[@]}"; do printf ' %q' "$k"; done)"
w_k="" w_r=""
[ "$words" = "-w" ] && { w_k=" -w"; w_r=" -w"; }

export LC_ALL=C
cd "$folder"
hyperfine --style basic --warmup 1 --runs "${RUNS:-5}" --output pipe --ignore-failure \
  -n "korvane-cli --threads 1" "$(q "$cli") search . -r --threads 1$w_k$k_args" \
  -n "korvane-cli" "$(q "$cli") search . -r$w_k$k_args" \
  -n "rg -j1" "rg --no-config -j1 -uu -F -n$w_r$e_args" \
  -n "rg" "rg --no-config -uu -F -n$w_r$e_args" \
  -n "grep -r" "grep -r -F -n$w_r$e_args ."
