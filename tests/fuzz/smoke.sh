#!/usr/bin/env bash
# Short runs of every fuzz target over its seed corpus: catches crashes on known inputs.
set -u
build=$1
shopt -s nullglob
targets=("$build"/tests/fuzz/fuzz_*)
[ ${#targets[@]} -gt 0 ] || { echo "no fuzz targets built"; exit 0; }
status=0
for t in "${targets[@]}"; do
  [ -x "$t" ] || continue
  name=$(basename "$t")
  corpus=$(mktemp -d)
  seeds="$(dirname "$0")/corpus/${name#fuzz_}"
  [ -d "$seeds" ] && cp -r "$seeds/." "$corpus/"
  if "$t" -runs=20000 -max_len=65536 "$corpus" >"$corpus.log" 2>&1; then
    echo "$name: $(grep -E 'Done [0-9]+ runs' "$corpus.log" | tail -n 1)"
  else
    echo "$name: FAILED"; tail -n 30 "$corpus.log"; status=1
  fi
  rm -rf "$corpus" "$corpus.log"
done
exit $status
