#!/usr/bin/env bash
# One hyperfine table: korvane-cli functions over the C sources of FOLDER
# (one worker, then one per core) next to Universal Ctags listing the
# functions of the C and C++ files on one thread, output to a pipe; then how many
# functions each found. Installs hyperfine and universal-ctags when missing.
#
#   bash bench/compare-functions.sh KORVANE_CLI FOLDER
#   make compare-functions FOLDER=...
set -euo pipefail

if [ "$#" -ne 2 ]; then
  echo "usage: bash bench/compare-functions.sh KORVANE_CLI FOLDER" >&2
  exit 2
fi
cli=$(readlink -f "$1")
folder=$(readlink -f "$2")
here=$(cd "$(dirname "$0")" && pwd)
[ -x "$cli" ] || { echo "compare-functions.sh: $cli is not an executable" >&2; exit 2; }
if ! command -v ctags >/dev/null || ! command -v hyperfine >/dev/null; then
  bash "$here/../scripts/install-deps.sh" universal-ctags hyperfine
fi
ctags --version 2>/dev/null | grep -q "Universal Ctags" ||
  { echo "compare-functions.sh: ctags is not Universal Ctags" >&2; exit 2; }

q() { printf '%q' "$1"; }
ctags_cmd="ctags -R -f - --languages=C,C++ --kinds-C=f --kinds-C++=f $(q "$folder")"
hyperfine --style basic --warmup 1 --runs "${RUNS:-3}" --output pipe --ignore-failure \
  -n "korvane-cli functions --threads 1" "$(q "$cli") functions $(q "$folder") -r --threads 1" \
  -n "korvane-cli functions" "$(q "$cli") functions $(q "$folder") -r" \
  -n "ctags" "$ctags_cmd"
echo "functions found: korvane-cli $("$cli" functions "$folder" -r | wc -l)," \
  "ctags $(eval "$ctags_cmd" | wc -l)"
