#!/usr/bin/env bash
# Short runs of every fuzz target over its seed corpus: catches crashes on known inputs.
# The targets run side by side, as many at once as there are cores (SETUP_FUZZ_JOBS), the
# slowest first; each report is printed whole once its target ended, in the targets' order.
# Every seed always runs; the mutations after them stop at 20,000 runs or after
# SETUP_FUZZ_SECONDS (90) of a target's time, whichever comes first: on a small machine
# whose page faults are dear (each differential run maps megabytes afresh) 20,000 runs
# of the LZMA targets took over 20 minutes.
set -u
build=$1
here=$(cd "$(dirname "$0")" && pwd)
shopt -s nullglob
targets=()
for t in "$build"/tests/fuzz/fuzz_*; do [ -x "$t" ] && targets+=("$t"); done
[ ${#targets[@]} -gt 0 ] || { echo "no fuzz targets built"; exit 0; }
jobs=${SETUP_FUZZ_JOBS:-$(nproc)}
reports=$(mktemp -d)
trap 'rm -rf "$reports"' EXIT

run_target() {  # target path, report folder
  local t=$1 name corpus seeds
  name=$(basename "$t")
  corpus=$(mktemp -d)
  seeds="$here/corpus/${name#fuzz_}"
  [ -d "$seeds" ] && cp -r "$seeds/." "$corpus/"
  if "$t" -runs=20000 -max_total_time="${SETUP_FUZZ_SECONDS:-90}" -max_len=65536 "$corpus" >"$2/$name.log" 2>&1; then
    echo "$name: $(grep -E 'Done [0-9]+ runs' "$2/$name.log" | tail -n 1)" >"$2/$name.report"
  else
    { echo "$name: FAILED"; tail -n 30 "$2/$name.log"; } >"$2/$name.report"
  fi
  rm -rf "$corpus"
}

# The differential LZMA target decodes up to a megabyte twice per run: it starts first.
ordered=()
for t in "${targets[@]}"; do [[ $t == *lzma_differential ]] && ordered+=("$t"); done
for t in "${targets[@]}"; do [[ $t == *lzma_differential ]] || ordered+=("$t"); done
running=0
for t in "${ordered[@]}"; do
  if [ "$running" -ge "$jobs" ]; then wait -n; running=$((running - 1)); fi
  run_target "$t" "$reports" &
  running=$((running + 1))
done
wait

status=0
for t in "${targets[@]}"; do
  report=$reports/$(basename "$t").report
  if [ ! -f "$report" ]; then echo "$(basename "$t"): FAILED (no report)"; status=1; continue; fi
  cat "$report"
  grep -q ': FAILED' "$report" && status=1
done
exit $status
