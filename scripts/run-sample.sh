#!/usr/bin/env bash
# Starts Korvane's main job on the shipped sample folder: a keyword search
# through the command-line program, shown as UTF-8 on the terminal.
set -euo pipefail
cli=${1:-build/cli/korvane-cli}
here=$(cd "$(dirname "$0")/.." && pwd)
sample="$here/sample"

echo "Korvane $("$cli" version) - keyword search in $sample"
if "$cli" search --help >/dev/null 2>&1; then
  exec "$cli" search "$sample" -r greet
fi
# Until the folder search is built: run the engine over each sample file.
find "$sample" -type f | sort | while read -r f; do
  out=$("$cli" engine --mode 001 --keyword greet --option 00010000 --file "$f" 2>/dev/null || true)
  [ -n "$out" ] || continue
  printf '%s\n' "$out" | iconv -f CP932 -t UTF-8 | sed "s|^|${f#$sample/}: |"
done
