#!/usr/bin/env bash
# Install speed: the time from the click on the install button to page 4 (the uninstall
# file list written, which the install does right after building page 4), for the demo
# package under a warm Wine on a private Xvfb; beside it `7zz x` of the same payload on
# the host. A measurement, not a test.
#   bench/install_speed.sh <win64 build dir> [runs] [payload folder]
set -uo pipefail
build=$(cd "${1:?usage: install_speed.sh <win64 build dir> [runs] [payload folder]}" && pwd)
runs=${2:-5}
top=$(cd "$(dirname "$0")/.." && pwd)
payload=$(cd "${3:-$top/samples/payload}" && pwd)
. "$top/tools/wine_session.sh"
work=$(mktemp -d "${TMPDIR:-/tmp}/install-speed.XXXXXX")
export WINEPREFIX=$work/prefix LANG=C.UTF-8
xvfb_pid=""
cleanup() {
  wineserver -k >/dev/null 2>&1
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

install_button_x=200 install_button_y=330   # 一_按钮_立即安装, window-relative
install_dir="$WINEPREFIX/drive_c/Program Files/岚舟示例"  # the demo's %ProgramFiles%\岚舟示例
file_list_end=$(printf '\xd0\xb6\xd4\xd8\xc2\xb7\xbe\xb6end')  # 卸载路径end in GBK

boot_prefix_with_fonts || { echo "prefix boot failed" >&2; exit 1; }
start_xvfb || { echo "Xvfb did not start" >&2; exit 1; }
wineserver -p </dev/null >/dev/null 2>&1
mkdir -p "$work/package"
"$top/tools/package_maker/make_package.sh" -s "$build/src/app/setup.exe" \
  -r "$build/tools/resource_writer/resource_writer.exe" -c "$top/samples/config" \
  -p "$payload" -o "$work/package/setup.exe" >/dev/null || exit 1

now_ms() { echo $(($(date +%s%N) / 1000000)); }

one_run() {  # prints milliseconds from the click to page 4, or "none"
  local pid window="" start end=""
  rm -rf "$install_dir"
  (cd "$work/package" && exec timeout 60 "$wine" setup.exe) &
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

median() { sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }

one_run >/dev/null  # warm-up: Wine's first window of the prefix, the font cache
times=()
for i in $(seq "$runs"); do
  t=$(one_run)
  echo "install run $i: $t ms"
  [ "$t" != none ] && times+=("$t")
done
[ ${#times[@]} -gt 0 ] || { echo "the install never reached page 4"; exit 1; }

(cd "$payload" && 7zz a -t7z -bso0 -bsp0 -y "$work/payload.7z" .) || exit 1
sevenzip=()
for i in $(seq "$runs"); do
  rm -rf "$work/x"
  start=$(now_ms)
  7zz x -bso0 -bsp0 -y -o"$work/x" "$work/payload.7z" || exit 1
  sevenzip+=($(($(now_ms) - start)))
done
echo "payload: $(du -sb "$payload" | cut -f1) bytes in $(find "$payload" -type f | wc -l) files," \
  "archive $(stat -c %s "$work/payload.7z") bytes"
echo "install click to page 4: median $(printf '%s\n' "${times[@]}" | median) ms over ${#times[@]} runs"
echo "7zz x of the same payload: median $(printf '%s\n' "${sevenzip[@]}" | median) ms over $runs runs"
