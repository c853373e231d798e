#!/usr/bin/env bash
# Extraction speed and memory of our archiver against 7zz, on one solid LZMA2 archive
# of about 200 MB of mixed files. Not part of CI.
#   bench/extract_benchmark.sh <native build dir> [work dir]
# Needs 7zz and GNU time (/usr/bin/time, package "time").
set -euo pipefail
build=$(cd "$1" && pwd)
driver=$build/tools/archiver_driver/archiver_driver
[ -x "$driver" ] || { echo "no driver at $driver"; exit 1; }
[ -x /usr/bin/time ] || { echo "needs /usr/bin/time (package time)"; exit 1; }
work=${2:-$(mktemp -d "${TMPDIR:-/tmp}/extract-bench.XXXXXX")}
mkdir -p "$work"
work=$(cd "$work" && pwd)  # the archive is made from inside the sources
rounds=${ROUNDS:-6}
src=$work/src
archive=$work/bench.7z

make_sources() {
  rm -rf "$src"
  mkdir -p "$src/text" "$src/bin" "$src/random" "$src/small"
  # Text-like: numbered lines with repeating words, compresses about 5:1.
  seq 1 1400000 | awk '{ printf "%08d install folder %d value=%x setup archive line %d\n", $1, $1*7, $1*13, $1 % 977 }' \
    > "$src/text/large.txt"
  seq 1 300000 | awk '{ printf "key%d=%d ; option %d\n", $1 % 5000, $1 * 31, $1 % 17 }' > "$src/text/config.ini"
  # Machine code: the system's own programs.
  find /usr/bin /usr/lib/x86_64-linux-gnu -maxdepth 1 -type f -size +100k 2>/dev/null | sort | head -n 400 |
    xargs cat 2>/dev/null | head -c 60000000 > "$src/bin/programs.bin" || true
  # Already compressed: random bytes.
  head -c 30000000 /dev/urandom > "$src/random/payload.dat"
  for i in 1 2 3; do head -c 5000000 /dev/urandom > "$src/random/part$i.cab"; done
  # Many small files, text and binary.
  for i in $(seq 1 1500); do
    d=$src/small/d$((i % 37))
    mkdir -p "$d"
    if (( i % 3 == 0 )); then
      head -c $(( (i * 7919) % 20000 + 100 )) /dev/urandom > "$d/f$i.bin"
    else
      seq $i $((i + (i * 31) % 900 + 10)) | awk -v i=$i '{ print "item", $1, "of", i }' > "$d/f$i.txt"
    fi
  done
  du -sh "$src"
}

# Wall seconds, CPU seconds (user + system) and peak resident KiB of one command.
measure() {
  local log=$work/time.log
  /usr/bin/time -v -o "$log" "$@" >/dev/null
  awk -F': ' '
    /Elapsed \(wall clock\)/ { n = split($2, p, ":"); s = 0; for (i = 1; i <= n; i++) s = s * 60 + p[i]; wall = s }
    /User time \(seconds\)/ { cpu += $2 }
    /System time \(seconds\)/ { cpu += $2 }
    /Maximum resident set size/ { rss = $2 }
    END { print wall, cpu, rss }' "$log"
}

ours_cmd=("$driver" -q "x  \"$archive\" -hide -y \"$work/ours\\\" * -p\"\"")
ref_cmd=(7zz x -bso0 -bsp0 -mmt1 -y "-o$work/ref" "$archive")
run_ours() { "${ours_cmd[@]}"; }
run_ref() { "${ref_cmd[@]}"; }

# Each side starts from no output tree and with no dirty pages left by the other.
fresh() { rm -rf "$work/ours" "$work/ref"; sync; }

if [ ! -f "$archive" ]; then
  make_sources
  (cd "$src" && 7zz a -bso0 -bsp0 -m0=lzma2 -ms=on -mmt1 "$archive" '*')
fi
ls -l "$archive"

# One untimed run each, so the archive and both programs are cached alike.
fresh; run_ours >/dev/null; fresh; run_ref >/dev/null

ours_total=0; ref_total=0; ours_cpu=0; ref_cpu=0; ours_rss=0; ref_rss=0
time_ours() {
  fresh
  read -r t c r < <(measure "${ours_cmd[@]}")
  echo "round $round ours: ${t}s wall ${c}s cpu ${r} KiB"
  ours_total=$(awk -v a="$ours_total" -v b="$t" 'BEGIN { print a + b }')
  ours_cpu=$(awk -v a="$ours_cpu" -v b="$c" 'BEGIN { print a + b }'); (( r > ours_rss )) && ours_rss=$r
  return 0
}
time_ref() {
  fresh
  read -r t c r < <(measure "${ref_cmd[@]}")
  echo "round $round 7zz:  ${t}s wall ${c}s cpu ${r} KiB"
  ref_total=$(awk -v a="$ref_total" -v b="$t" 'BEGIN { print a + b }')
  ref_cpu=$(awk -v a="$ref_cpu" -v b="$c" 'BEGIN { print a + b }'); (( r > ref_rss )) && ref_rss=$r
  return 0
}
# Alternating order, so neither side always runs on the other's leftovers.
for round in $(seq 1 $rounds); do
  if (( round % 2 )); then time_ours; time_ref; else time_ref; time_ours; fi
done
# The last round left only one tree; make both for the comparison.
[ -d "$work/ours" ] || run_ours >/dev/null
[ -d "$work/ref" ] || run_ref >/dev/null
diff -r "$work/ref" "$work/ours" >/dev/null && echo "outputs identical" || echo "OUTPUTS DIFFER"
printf 'wall ratio ours/7zz: %.3f (ours %.2fs, 7zz %.2fs over %d rounds)\n' \
  "$(awk -v a="$ours_total" -v b="$ref_total" 'BEGIN { print a / b }')" "$ours_total" "$ref_total" "$rounds"
printf 'cpu ratio ours/7zz: %.3f (ours %.2fs, 7zz %.2fs)\n' \
  "$(awk -v a="$ours_cpu" -v b="$ref_cpu" 'BEGIN { print a / b }')" "$ours_cpu" "$ref_cpu"
echo "peak RSS: ours ${ours_rss} KiB, 7zz ${ref_rss} KiB"
[ -n "${2:-}" ] || rm -rf "$work"
