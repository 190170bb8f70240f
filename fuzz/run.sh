#!/usr/bin/env bash
# Runs every fuzz target for the given seconds, two at a time, each from its
# checked-in seeds plus a working corpus kept in the build folder. Findings
# (crash-*, leak-*, timeout-*) are left in the build folder's fuzz-findings/.
# Usage: fuzz/run.sh BUILD_DIR SECONDS [TARGET...]
set -uo pipefail
build=$1
seconds=$2
shift 2
src=$(cd "$(dirname "$0")" && pwd)
targets=("$@")
[ "${#targets[@]}" -eq 0 ] && targets=(engine result_files csv encoding find keyword_set parsers blocks)
mkdir -p "$build/fuzz-work" "$build/fuzz-findings"

run_one() {
  local name=$1
  local work="$build/fuzz-work/$name"
  mkdir -p "$work"
  "$build/fuzz/fuzz_$name" "$work" "$src/corpus/$name" \
    -max_total_time="$seconds" -max_len=65536 -timeout=25 -rss_limit_mb=2048 \
    -artifact_prefix="$build/fuzz-findings/$name-" -print_final_stats=1 \
    >"$build/fuzz-findings/$name.log" 2>&1
  local rc=$?
  local execs
  execs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$build/fuzz-findings/$name.log" | grep -o '[0-9]*$')
  echo "$name: exit $rc, ${execs:-?} execs in ${seconds}s (log: $build/fuzz-findings/$name.log)"
  return $rc
}

status=0
for ((i = 0; i < ${#targets[@]}; i += 2)); do
  pids=()
  for name in "${targets[@]:i:2}"; do
    run_one "$name" &
    pids+=($!)
  done
  for pid in "${pids[@]}"; do wait "$pid" || status=1; done
done
exit $status
