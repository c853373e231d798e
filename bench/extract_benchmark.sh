#!/usr/bin/env bash
# Extraction speed and memory of our archiver against 7-Zip, one table row per archive
# kind, over about 200 MB of mixed files, 128 MB of shared libraries and documentation
# text, and 20,000 tiny files. Not part of CI.
#   bench/extract_benchmark.sh <native build dir> [work dir]
# ROUNDS (default 7) timed rounds per row; ROWS picks rows by name (default all), e.g.
# ROWS="chunked bcj2". A work dir given keeps its archives for the next run.
# Natively, ours (tools/archiver_driver) runs against `7zz x -mmt1` and threaded `7zz x`.
# Under Wine, like for like, archiver_driver.exe with our 7-zip32.dll runs against 7-Zip's
# own Windows build (x64 7za.exe of the npm package 7zip-bin-win, fetched into a cache by
# bench/fetch_7za.sh), in one warm prefix; WIN_BUILD names the win64 build (default: the
# native build's sibling win64), WINE=off leaves those columns out.
# Each round runs all sides in a rotating order, each into a fresh output folder after a
# sync; the ratios are medians of the per-round ratios, so a neighbour's load that hits
# one round shifts few pairs. Peak memory is the largest resident set of any round (GNU
# time). Needs 7zz and /usr/bin/time; the Wine columns need wine64 and npm.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
. "$here/bench_sources.sh"
build=$(cd "$1" && pwd)
driver=$build/tools/archiver_driver/archiver_driver
[ -x "$driver" ] || { echo "no driver at $driver"; exit 1; }
[ -x /usr/bin/time ] || { echo "needs /usr/bin/time (package time)"; exit 1; }
work=${2:-$(mktemp -d "${TMPDIR:-/tmp}/extract-bench.XXXXXX")}
mkdir -p "$work"
work=$(cd "$work" && pwd)  # the archives are made from inside the sources
rounds=${ROUNDS:-7}
all_rows="mt1 mx5mt chunked lzma1 bcj2 libraries tiny"
rows=${ROWS:-$all_rows}

sides=(ours ref1 refmt)
wine_driver=""
if [ "${WINE:-on}" != off ]; then
  win_build=$(cd "${WIN_BUILD:-$build/../win64}" 2>/dev/null && pwd) || win_build=""
  wine_driver=$win_build/tools/archiver_driver/archiver_driver.exe
  [ -n "$win_build" ] && [ -f "$wine_driver" ] || { echo "no archiver_driver.exe in ${WIN_BUILD:-$build/../win64}: WINE=off or build win64"; exit 1; }
  seven_za=$("$here/fetch_7za.sh")
  wine=/usr/lib/wine/wine64
  export WINEPREFIX=$work/prefix WINEDEBUG=-all LANG=C.UTF-8
  export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
  if [ ! -f "$WINEPREFIX/system.reg" ]; then
    timeout 180 "$wine" wineboot --init </dev/null >/dev/null 2>&1
    timeout 60 wineserver -w
  fi
  # A persistent server: each run pays for its process, not for a server's start-up.
  wineserver -p </dev/null >/dev/null 2>&1
  trap 'wineserver -k >/dev/null 2>&1 || true' EXIT
  sides+=(wours w7za)
fi
windows_path() { echo "Z:$(echo "$1" | tr / '\\')"; }

# name|title|source folder|7zz a options
row_spec() {
  case $1 in
    mt1) echo "solid LZMA2, made single-threaded (-mmt1)|mixed|-m0=lzma2 -ms=on -mmt1" ;;
    mx5mt) echo "solid LZMA2 -mx5, made with threads|mixed|-m0=lzma2 -mx5 -ms=on" ;;
    chunked) echo "solid LZMA2 -mx7, 32 MB chunks (c=32m)|mixed|-m0=LZMA2:c=32m -mx7 -ms=on" ;;
    lzma1) echo "LZMA1, 64 MB dictionary|mixed|-m0=LZMA:d=64m -ms=on" ;;
    bcj2) echo "BCJ2 + LZMA|mixed|-m0=BCJ2 -m1=LZMA:d=16m -m2=LZMA:d=1m -m3=LZMA:d=1m -mb0s0:1 -mb0s1:2 -mb0s2:3 -ms=on" ;;
    libraries) echo "ELF libraries + documentation, one LZMA2 block (-mmt1)|libraries|-m0=lzma2 -mf=off -ms=on -mmt1" ;;
    tiny) echo "20,000 tiny files, non-solid|tiny|-m0=lzma2 -ms=off" ;;
    *) echo "no row $1" >&2; exit 1 ;;
  esac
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
    wours) cmd=("$wine" "$wine_driver" -q "x  \"$(windows_path "$2")\" -hide -y \"$(windows_path "$work/out")\\\" * -p\"\"") ;;
    w7za) cmd=("$wine" "$seven_za" x -bso0 -bsp0 -y "-o$(windows_path "$work/out")" "$(windows_path "$2")") ;;
  esac
}
run_side() { local cmd; side_command "$@"; "${cmd[@]}" >/dev/null; }

ratio_of() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.4f\n", a / b }'; }

bench_row() {  # row
  local archive title
  archive=$(archive_of "$1")
  title=$(row_spec "$1" | cut -d'|' -f1)
  local n=${#sides[@]}
  # One untimed run each, so the archive and all programs are cached alike; the
  # outputs must agree with 7zz's before any time counts.
  fresh; run_side ref1 "$archive"; mv "$work/out" "$work/check-ref"
  local same=identical side
  for side in "${sides[@]}"; do
    fresh; run_side "$side" "$archive"
    [ "$side" = ref1 ] || diff -r "$work/check-ref" "$work/out" >/dev/null || same="OUTPUTS DIFFER ($side)"
  done
  rm -rf "$work/check-ref"
  declare -A wall rss seconds
  for side in "${sides[@]}"; do rss[$side]=0; seconds[$side]=""; done
  local r1="" rmt="" rw=""
  for round in $(seq 1 "$rounds"); do
    # Rotating order: each side runs in each place equally often over n rounds.
    local k line="  $1 round $round:"
    for k in $(seq 0 $((n - 1))); do
      side=${sides[$(( (round + k) % n ))]}
      fresh
      local cmd
      side_command "$side" "$archive"
      read -r t m < <(measure "${cmd[@]}")
      wall[$side]=$t
      seconds[$side]+=$t$'\n'
      (( m > ${rss[$side]} )) && rss[$side]=$m
    done
    r1+=$(ratio_of "${wall[ours]}" "${wall[ref1]}")$'\n'
    rmt+=$(ratio_of "${wall[ours]}" "${wall[refmt]}")$'\n'
    for side in "${sides[@]}"; do line+=" $side ${wall[$side]}s"; done
    if [ -n "$wine_driver" ]; then rw+=$(ratio_of "${wall[wours]}" "${wall[w7za]}")$'\n'; fi
    echo "$line" >&2
  done
  fresh
  local medians="" wine_cell="-"
  for side in "${sides[@]}"; do medians+=" $side $(printf '%s' "${seconds[$side]}" | median)s"; done
  echo "  $1 medians:$medians" >&2
  [ -z "$wine_driver" ] || wine_cell=$(printf '%.2f' "$(printf '%s' "$rw" | median)")
  local method
  method=$(7zz l -slt "$archive" | awk -F' = ' '/^Method = / { print $2; exit }')
  printf '| %s [%s] | %.2f | %.2f | %s | %d / %d MiB (7zz threaded %d) | %s |\n' "$title" "$method" \
    "$(printf '%s' "$r1" | median)" "$(printf '%s' "$rmt" | median)" "$wine_cell" \
    $(( rss[ours] / 1024 )) $(( rss[ref1] / 1024 )) $(( rss[refmt] / 1024 )) "$same"
}

echo "$(nproc) cores; load average $(cut -d' ' -f1-3 /proc/loadavg); $rounds rounds per row"
table="| archive [method] | vs 7zz x -mmt1 | vs 7zz x (threads) | Wine: driver.exe vs 7za.exe | peak memory ours / 7zz -mmt1 | output |
|---|---|---|---|---|---|"
for row in $rows; do table+=$'\n'$(bench_row "$row"); done
echo "$table"
echo "load average after: $(cut -d' ' -f1-3 /proc/loadavg)"
[ -z "$wine_driver" ] || wineserver -k >/dev/null 2>&1 || true
[ -n "${2:-}" ] || rm -rf "$work"
