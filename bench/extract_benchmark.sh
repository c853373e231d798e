#!/usr/bin/env bash
# Extraction speed and memory of our archiver against 7zz, one table row per archive
# kind, over about 200 MB of mixed files (and one row of 20,000 tiny files). Not part of CI.
#   bench/extract_benchmark.sh <native build dir> [work dir]
# ROUNDS (default 7) timed rounds per row; ROWS picks rows by name (default all), e.g.
# ROWS="chunked bcj2". A work dir given keeps its archives for the next run.
# Each round runs ours, `7zz x -mmt1` and threaded `7zz x` in a rotating order, each
# into a fresh output folder after a sync; the ratios are medians of the per-round
# ratios, so a neighbour's load that hits one round shifts few pairs. Peak memory is the
# largest resident set of any round (GNU time). Needs 7zz and /usr/bin/time.
set -euo pipefail
build=$(cd "$1" && pwd)
driver=$build/tools/archiver_driver/archiver_driver
[ -x "$driver" ] || { echo "no driver at $driver"; exit 1; }
[ -x /usr/bin/time ] || { echo "needs /usr/bin/time (package time)"; exit 1; }
work=${2:-$(mktemp -d "${TMPDIR:-/tmp}/extract-bench.XXXXXX")}
mkdir -p "$work"
work=$(cd "$work" && pwd)  # the archives are made from inside the sources
rounds=${ROUNDS:-7}
all_rows="mt1 mx5mt chunked lzma1 bcj2 tiny"
rows=${ROWS:-$all_rows}

# name|title|source folder|7zz a options
row_spec() {
  case $1 in
    mt1) echo "solid LZMA2, made single-threaded (-mmt1)|mixed|-m0=lzma2 -ms=on -mmt1" ;;
    mx5mt) echo "solid LZMA2 -mx5, made with threads|mixed|-m0=lzma2 -mx5 -ms=on" ;;
    chunked) echo "solid LZMA2 -mx7, 32 MB chunks (c=32m)|mixed|-m0=LZMA2:c=32m -mx7 -ms=on" ;;
    lzma1) echo "LZMA1, 64 MB dictionary|mixed|-m0=LZMA:d=64m -ms=on" ;;
    bcj2) echo "BCJ2 + LZMA|mixed|-m0=BCJ2 -m1=LZMA:d=16m -m2=LZMA:d=1m -m3=LZMA:d=1m -mb0s0:1 -mb0s1:2 -mb0s2:3 -ms=on" ;;
    tiny) echo "20,000 tiny files, non-solid|tiny|-m0=lzma2 -ms=off" ;;
    *) echo "no row $1" >&2; exit 1 ;;
  esac
}

make_mixed() {
  local src=$1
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
    local d=$src/small/d$((i % 37))
    mkdir -p "$d"
    if (( i % 3 == 0 )); then
      head -c $(( (i * 7919) % 20000 + 100 )) /dev/urandom > "$d/f$i.bin"
    else
      seq $i $((i + (i * 31) % 900 + 10)) | awk -v i=$i '{ print "item", $1, "of", i }' > "$d/f$i.txt"
    fi
  done
}

# 20,000 files of 10 to 400 bytes in 200 folders, written by one awk process.
make_tiny() {
  local src=$1
  mkdir -p "$src"
  for d in $(seq 0 199); do mkdir -p "$src/d$d"; done
  awk -v dir="$src" 'BEGIN {
    for (i = 0; i < 20000; i++) {
      f = sprintf("%s/d%d/f%d.txt", dir, i % 200, i)
      n = (i * 7919) % 12 + 1
      for (k = 0; k < n; k++) printf "line %d of file %d\n", k, i > f
      close(f)
    } }'
}

source_dir() {  # kind
  local src=$work/src-$1
  if [ ! -d "$src" ]; then
    "make_$1" "$src.part" && mv "$src.part" "$src"
  fi
  echo "$src"
}

archive_of() {  # row
  local archive=$work/$1.7z
  if [ ! -f "$archive" ]; then
    IFS='|' read -r _ kind options <<<"$(row_spec "$1")"
    local src
    src=$(source_dir "$kind")
    # shellcheck disable=SC2086  # options are several words
    (cd "$src" && 7zz a -bso0 -bsp0 $options "$archive.part" '*' && mv "$archive.part" "$archive")
  fi
  echo "$archive"
}

# Wall seconds and peak resident KiB of one command.
measure() {
  local log=$work/time.log
  /usr/bin/time -v -o "$log" "$@" >/dev/null
  awk -F': ' '
    /Elapsed \(wall clock\)/ { n = split($2, p, ":"); s = 0; for (i = 1; i <= n; i++) s = s * 60 + p[i]; wall = s }
    /Maximum resident set size/ { rss = $2 }
    END { print wall, rss }' "$log"
}

median() { sort -g | awk '{ v[NR] = $1 } END { if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

fresh() { rm -rf "$work/out"; sync; }

side_command() {  # side archive: sets cmd to the command extracting into $work/out
  case $1 in
    ours) cmd=("$driver" -q "x  \"$2\" -hide -y \"$work/out/\" * -p\"\"") ;;
    ref1) cmd=(7zz x -bso0 -bsp0 -mmt1 -y "-o$work/out" "$2") ;;
    refmt) cmd=(7zz x -bso0 -bsp0 -y "-o$work/out" "$2") ;;
  esac
}
run_side() { local cmd; side_command "$@"; "${cmd[@]}" >/dev/null; }

bench_row() {  # row
  local archive title
  archive=$(archive_of "$1")
  title=$(row_spec "$1" | cut -d'|' -f1)
  local sides=(ours ref1 refmt)
  # One untimed run each, so the archive and all programs are cached alike; the
  # outputs must agree before any time counts.
  fresh; run_side ours "$archive"; mv "$work/out" "$work/check-ours"
  fresh; run_side ref1 "$archive"; mv "$work/out" "$work/check-ref"
  fresh; run_side refmt "$archive"
  local same=identical
  diff -r "$work/check-ref" "$work/check-ours" >/dev/null || same="OUTPUTS DIFFER"
  rm -rf "$work/check-ours" "$work/check-ref"
  declare -A wall rss=([ours]=0 [ref1]=0 [refmt]=0)
  local r1="" rmt=""
  for round in $(seq 1 "$rounds"); do
    # Rotating order: each side runs first, second and third equally often.
    for k in 0 1 2; do
      local side=${sides[$(( (round + k) % 3 ))]}
      fresh
      local cmd
      side_command "$side" "$archive"
      read -r t m < <(measure "${cmd[@]}")
      wall[$side]=$t
      (( m > ${rss[$side]} )) && rss[$side]=$m
    done
    r1+=$(awk -v a="${wall[ours]}" -v b="${wall[ref1]}" 'BEGIN { printf "%.4f\n", a / b }')$'\n'
    rmt+=$(awk -v a="${wall[ours]}" -v b="${wall[refmt]}" 'BEGIN { printf "%.4f\n", a / b }')$'\n'
    echo "  $1 round $round: ours ${wall[ours]}s, 7zz -mmt1 ${wall[ref1]}s, 7zz ${wall[refmt]}s" >&2
  done
  fresh
  local method
  method=$(7zz l -slt "$archive" | awk -F' = ' '/^Method = / { print $2; exit }')
  printf '| %s [%s] | %.2f | %.2f | %d / %d MiB (7zz threaded %d) | %s |\n' "$title" "$method" \
    "$(printf '%s' "$r1" | median)" "$(printf '%s' "$rmt" | median)" \
    $(( rss[ours] / 1024 )) $(( rss[ref1] / 1024 )) $(( rss[refmt] / 1024 )) "$same"
}

echo "$(nproc) cores; load average $(cut -d' ' -f1-3 /proc/loadavg); $rounds rounds per row"
table="| archive [method] | vs 7zz x -mmt1 | vs 7zz x (threads) | peak memory ours / 7zz -mmt1 | output |
|---|---|---|---|---|"
for row in $rows; do table+=$'\n'$(bench_row "$row"); done
echo "$table"
echo "load average after: $(cut -d' ' -f1-3 /proc/loadavg)"
[ -n "${2:-}" ] || rm -rf "$work"
