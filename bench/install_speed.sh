#!/usr/bin/env bash
# Install speed against 7-Zip's own Windows extractor under the same Wine. A measurement,
# not a test.
#   bench/install_speed.sh <win64 build dir> [rounds] [payload folder | payload.7z | mixed]
# mixed: the benchmarks' mixed set (about 220 MB, bench/bench_sources.sh), packed once
# into a cache folder. Default payload: the demo's.
# Sides, all of the same archive, in one warm prefix on a private Xvfb:
#   -hp      the background install, from the start of setup.exe -hp to its end
#   click    the install button's click to page 4 (the uninstall file list written,
#            which the install does right after building page 4)
#   driver   tools/archiver_driver.exe with our 7-zip32.dll, the library alone
#   7za      7za.exe x (x64, npm package 7zip-bin-win, bench/fetch_7za.sh), the reference
#   7zz      7zz x on the host, natively, for scale
# Each round runs every side once, in an order that rotates from round to round, after a
# sync, into a fresh folder; each ratio is the median of the per-round ratios to 7za, so
# a neighbour's load that hits one round moves few pairs.
set -uo pipefail
build=$(cd "${1:?usage: install_speed.sh <win64 build dir> [rounds] [payload folder|payload.7z|mixed]}" && pwd)
rounds=${2:-5}
here=$(cd "$(dirname "$0")" && pwd)
top=$(cd "$here/.." && pwd)
payload=${3:-$top/samples/payload}
. "$top/tools/wine_session.sh"
. "$here/bench_sources.sh"
seven_za=$("$here/fetch_7za.sh") || exit 1
driver=$build/tools/archiver_driver/archiver_driver.exe
[ -f "$driver" ] || { echo "no $driver" >&2; exit 1; }
work=$(mktemp -d "${TMPDIR:-/tmp}/install-speed.XXXXXX")
export WINEPREFIX=$work/prefix LANG=C.UTF-8
xvfb_pid=""
cleanup() {
  wineserver -k >/dev/null 2>&1
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

# The payload as one archive: every side extracts the same bytes.
archive=$work/payload.7z
if [ "$payload" = mixed ]; then
  cache=${XDG_CACHE_HOME:-$HOME/.cache}/lanzhou-bench
  if [ ! -f "$cache/mixed.7z" ]; then
    mkdir -p "$cache"
    rm -rf "$work/mixed"
    make_mixed "$work/mixed"
    (cd "$work/mixed" && 7zz a -t7z -bso0 -bsp0 -y "$cache/mixed.7z.part" .) && mv "$cache/mixed.7z.part" "$cache/mixed.7z" || exit 1
    rm -rf "$work/mixed"
  fi
  archive=$cache/mixed.7z
elif [ -f "$payload" ]; then
  archive=$(cd "$(dirname "$payload")" && pwd)/$(basename "$payload")
else
  (cd "$payload" && 7zz a -t7z -bso0 -bsp0 -y "$archive" .) || exit 1
fi

install_button_x=200 install_button_y=330   # 一_按钮_立即安装, window-relative
install_dir="$WINEPREFIX/drive_c/Program Files/岚舟示例"  # the demo's %ProgramFiles%\岚舟示例
file_list_end=$(printf '\xd0\xb6\xd4\xd8\xc2\xb7\xbe\xb6end')  # 卸载路径end in GBK
driver_out=$WINEPREFIX/drive_c/driver-out
seven_za_out=$WINEPREFIX/drive_c/7za-out
native_out=$work/7zz-out

boot_prefix_with_fonts || { echo "prefix boot failed" >&2; exit 1; }
start_xvfb || { echo "Xvfb did not start" >&2; exit 1; }
wineserver -p </dev/null >/dev/null 2>&1
mkdir -p "$work/package"
"$top/tools/package_maker/make_package.sh" -s "$build/src/app/setup.exe" \
  -r "$build/tools/resource_writer/resource_writer.exe" -c "$top/samples/config" \
  -p "$archive" -o "$work/package/setup.exe" >/dev/null || exit 1
windows_archive="Z:$(echo "$archive" | tr / '\\')"

now_ms() { echo $(($(date +%s%N) / 1000000)); }
fresh() { rm -rf "$install_dir" "$driver_out" "$seven_za_out" "$native_out"; sync; }

# Each prints the milliseconds of one run, or "none".
run_click() {
  local pid window="" start end=""
  (cd "$work/package" && exec timeout 600 "$wine" setup.exe) &
  pid=$!
  while kill -0 "$pid" 2>/dev/null && [ -z "$window" ]; do
    window=$(xdotool search --onlyvisible --class '^setup\.exe$' 2>/dev/null | head -n 1)
  done
  if [ -n "$window" ]; then
    sleep 1  # start-up ends right after the window shows
    start=$(now_ms)
    xdotool mousemove --window "$window" "$install_button_x" "$install_button_y" click 1
    while kill -0 "$pid" 2>/dev/null; do
      if LC_ALL=C grep -qF "$file_list_end" "$install_dir/uninst.ini" 2>/dev/null; then end=$(now_ms); break; fi
    done
  fi
  kill "$pid" 2>/dev/null
  wait "$pid" 2>/dev/null
  while xdotool search --class '^setup\.exe$' >/dev/null 2>&1; do sleep 0.05; done
  if [ -n "$end" ]; then echo $((end - start)); else echo none; fi
}
timed() {  # command...: its milliseconds, or none when it failed
  local start rc
  start=$(now_ms)
  "$@" </dev/null >/dev/null 2>&1
  rc=$?
  if [ $rc -eq 0 ]; then echo $(($(now_ms) - start)); else echo none; fi
}
run_hp() { (cd "$work/package" && timed timeout 600 "$wine" setup.exe -hp); }
run_driver() { timed timeout 600 "$wine" "$driver" -q 'x  "'"$windows_archive"'" -hide -y "C:\driver-out\" * -p""'; }
run_7za() { timed timeout 600 "$wine" "$seven_za" x -bso0 -bsp0 -y '-oC:\7za-out' "$windows_archive"; }
run_7zz() { timed timeout 600 7zz x -bso0 -bsp0 -y "-o$native_out" "$archive"; }

median() { sort -g | awk '{ v[NR] = $1 } END { if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

sides=(hp click driver 7za 7zz)
# Warm-up, one of each: Wine's first window of the prefix, the font cache, the archive
# in the page cache. The outputs must hold the payload byte for byte before any time counts.
fresh
for side in "${sides[@]}"; do
  [ "$(run_$side)" != none ] || { echo "the $side run failed" >&2; exit 1; }
  if [ "$side" = hp ] || [ "$side" = click ]; then
    mv "$install_dir" "$work/check-$side"
  fi
done
same=identical
for got in "$driver_out" "$work/check-hp" "$work/check-click"; do
  # The install adds its own files (uninst.ini, uninst.exe) beside the payload.
  diff -r "$seven_za_out" "$got" 2>&1 | grep -v "^Only in $got" | grep -q . && same="OUTPUTS DIFFER: $got"
done
diff -r "$seven_za_out" "$native_out" >/dev/null || same="OUTPUTS DIFFER: 7zz"
rm -rf "$work/check-hp" "$work/check-click"
[ "$same" = identical ] || { echo "$same" >&2; exit 1; }

echo "$(nproc) cores; load average $(cut -d' ' -f1-3 /proc/loadavg); $rounds rounds; $(basename "$seven_za") of 7zip-bin-win"
declare -A ms all ratios
for side in "${sides[@]}"; do all[$side]=""; ratios[$side]=""; done
n=${#sides[@]}
for round in $(seq 1 "$rounds"); do
  line="round $round:"
  for k in $(seq 0 $((n - 1))); do
    side=${sides[$(( (round + k) % n ))]}
    fresh
    ms[$side]=$(run_$side)
    line+=" $side ${ms[$side]}"
  done
  echo "$line ms"
  [ "${ms[7za]}" != none ] || continue
  for side in "${sides[@]}"; do
    [ "${ms[$side]}" != none ] || continue
    all[$side]+=${ms[$side]}$'\n'
    ratios[$side]+=$(awk -v a="${ms[$side]}" -v b="${ms[7za]}" 'BEGIN { printf "%.4f", a / b }')$'\n'
  done
done
fresh
echo "payload: $(7zz l "$archive" | tail -n 1 | awk '{ print $3 " bytes in " $5 " files" }')," \
  "archive $(stat -c %s "$archive") bytes; outputs $same"
echo "| run | median ms | vs 7za.exe x under Wine |"
echo "|---|---|---|"
row() {  # side title
  [ -n "${all[$1]}" ] || { echo "| $2 | none | - |"; return; }
  printf '| %s | %s | %.2f |\n' "$2" "$(printf '%s' "${all[$1]}" | median)" "$(printf '%s' "${ratios[$1]}" | median)"
}
row hp "setup.exe -hp, start to end"
row click "install click to page 4"
row driver "archiver_driver.exe (7-zip32.dll alone)"
row 7za "7za.exe x"
row 7zz "7zz x, natively"
echo "load average after: $(cut -d' ' -f1-3 /proc/loadavg)"
