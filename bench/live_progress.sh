#!/usr/bin/env bash
# A real-size install and uninstall as the user sees it, measured: a generated payload
# (default about 1 GB in 50,000 files, made here, never kept) in the demo package, the
# install clicked under a warm Wine on a private Xvfb. A measurement, not a test.
#   bench/live_progress.sh <win64 build dir> [files] [megabytes]
# Reports, for the install: click to page 4 against `7zz x` of the same archive, the
# distinct window pictures and bar pictures seen while extracting (a picture taken at
# least every 200 ms), the longest time the window kept a sent message waiting during the
# extraction (bench/message_latency_probe.cpp; the goal is under 100 ms), the peak memory
# of setup.exe and of 7zz; for the uninstall: click to the removal's end against `rm -rf`
# of the same tree, its pictures and its peak memory.
# SWITCHES sets 7zz's options for the payload (default -mx=1: LZMA2, fast); UNINSTALL=0
# leaves the uninstall out (the removal of 50,000 files under Wine takes long).
set -uo pipefail
build=$(cd "${1:?usage: live_progress.sh <win64 build dir> [files] [megabytes]}" && pwd)
files=${2:-50000}
megabytes=${3:-1024}
switches=${SWITCHES:--mx=1}
top=$(cd "$(dirname "$0")/.." && pwd)
. "$top/tools/wine_session.sh"
work=$(mktemp -d "${TMPDIR:-/tmp}/live-progress.XXXXXX")
export WINEPREFIX=$work/prefix
xvfb_pid=""
cleanup() {
  [ -n "${probe_pid:-}" ] && kill "$probe_pid" 2>/dev/null
  wineserver -k >/dev/null 2>&1
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

install_button_x=200 install_button_y=330   # 一_按钮_立即安装 (立即卸载 in the uninstaller), window-relative
bar_x=23 bar_y=344 bar_w=532 bar_h=14       # 三_进度条
window_w=588 window_h=438
install_dir="$WINEPREFIX/drive_c/Program Files/岚舟示例"  # the demo's %ProgramFiles%\岚舟示例
file_list_end=$(printf '\xd0\xb6\xd4\xd8\xc2\xb7\xbe\xb6end')  # 卸载路径end in GBK
frame_gap_ms=200

now_ms() { echo $(($(date +%s%N) / 1000000)); }
peak_kb() { awk '/^VmHWM/ {print $2}' "/proc/$1/status" 2>/dev/null; }

cmake --build "$build" --target message_latency_probe >/dev/null || { echo "cannot build the probe" >&2; exit 1; }
probe=$build/bench/message_latency_probe.exe
boot_prefix_with_fonts || { echo "prefix boot failed" >&2; exit 1; }
start_xvfb || { echo "Xvfb did not start" >&2; exit 1; }
wineserver -p </dev/null >/dev/null 2>&1

echo "== payload: $files files, about $megabytes MB (7zz a $switches)"
mkdir -p "$work/payload" "$work/package"
/usr/bin/python3 - "$work/payload" "$files" "$megabytes" <<'PY'
import os, random, sys
root, files, megabytes = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
rng = random.Random(1)
# Ten large files take a fifth; the rest are small, half incompressible, half text.
large = min(10, files)
large_size = megabytes * 2**20 // 5 // large
small_size = (megabytes * 2**20 - large * large_size) // max(1, files - large)
words = [bytes(rng.choice(b"abcdefghijklmnopqrstuvwxyz") for _ in range(rng.randint(2, 9))) for _ in range(5000)]
for i in range(files):
    folder = os.path.join(root, f"m{i // 1000:02d}", f"s{i // 100 % 10}")
    os.makedirs(folder, exist_ok=True)
    size = large_size if i < large else max(1, int(small_size * rng.uniform(0.5, 1.5)))
    if i % 2:
        data = rng.randbytes(size)
    else:
        data = b" ".join(rng.choice(words) for _ in range(size // 5 + 1))[:size]
    with open(os.path.join(folder, f"file{i:06d}.dat"), "wb") as out:
        out.write(data)
PY
(cd "$work/payload" && 7zz a -t7z -bso0 -bsp0 -y $switches "$work/payload.7z" .) || exit 1
payload_bytes=$(du -sb "$work/payload" | cut -f1)
"$top/tools/package_maker/make_package.sh" -s "$build/src/app/setup.exe" \
  -r "$build/tools/resource_writer/resource_writer.exe" -c "$top/samples/config" \
  -p "$work/payload.7z" -o "$work/package/setup.exe" >/dev/null || exit 1
rm -rf "$work/payload"

echo "== 7zz x"
sync
start=$(now_ms)
/usr/bin/time -f "%M" -o "$work/7zz.mem" 7zz x -bso0 -bsp0 -y -o"$work/x" "$work/payload.7z" || exit 1
sevenzip_ms=$(($(now_ms) - start))
sevenzip_kb=$(cat "$work/7zz.mem")
sync
start=$(now_ms)
rm -rf "$work/x"
rm_ms=$(($(now_ms) - start))

# Our library alone under Wine, on the calling thread and as a window's caller (its own
# thread, the messages of a window with a 10 ms timer dispatched): what the window costs.
driver=$build/tools/archiver_driver/archiver_driver.exe
driver_run() {  # options...: milliseconds of one run into a fresh folder
  rm -rf "$WINEPREFIX/drive_c/driver-out"
  local start=$(now_ms)
  "$wine" "$driver" "$@" 'x  "Z:'"$(echo "$work/payload.7z" | tr / '\\')"'" -hide -y "C:\driver-out\" * -p""' \
    >/dev/null 2>>"$work/driver.err"
  echo $(($(now_ms) - start))
}
echo "== archiver driver"
driver_ms=$(driver_run -q)
driver_window_ms=$(driver_run -q -w)
driver_window=$(grep '^window:' "$work/driver.err" | tail -n 1)
rm -rf "$WINEPREFIX/drive_c/driver-out"

# frames DIR UNTIL_COMMAND: screenshots at least every frame_gap_ms until the command
# succeeds; prints the distinct window pictures and the distinct bar pictures.
frames() {
  local dir=$1 until=$2 left=$3 top=$4 n=0 next
  mkdir -p "$dir"
  while ! eval "$until"; do
    next=$(($(now_ms) + frame_gap_ms))
    import -window root "$dir/$(printf %05d $n).png" 2>/dev/null
    n=$((n + 1))
    while [ "$(now_ms)" -lt "$next" ] && ! eval "$until"; do sleep 0.02; done
  done
  # The last picture may show the step after the one measured.
  rm -f "$dir/$(printf %05d $((n - 1))).png"
  local shots window bar
  shots=$(ls "$dir" | wc -l)
  window=$(for f in "$dir"/*.png; do convert "$f" -crop "${window_w}x${window_h}+$left+$top" -format '%#\n' info:; done | sort -u | wc -l)
  bar=$(for f in "$dir"/*.png; do convert "$f" -crop "${bar_w}x${bar_h}+$((left + bar_x))+$((top + bar_y))" -format '%#\n' info:; done | sort -u | wc -l)
  echo "$shots $window $bar"
}

# latency FILE FROM TO: the longest wait of a sent message and the sends in [FROM, TO] ms.
latency() {
  awk -v from="$2" -v to="$3" '$1 >= from && $1 <= to { n++; if ($2 > max) max = $2 } END { printf "%.1f ms over %d sends\n", max, n }' "$1"
}

window_of() {  # the first visible window of the class pattern, waited for
  local w="" i
  for i in $(seq 600); do
    w=$(xdotool search --onlyvisible --class "$1" 2>/dev/null | head -n 1)
    [ -n "$w" ] && break
    sleep 0.1
  done
  echo "$w"
}

echo "== install"
(cd "$work/package" && exec timeout 1800 "$wine" setup.exe) &
setup_pid=$!
window=$(window_of '^setup\.exe$')
[ -n "$window" ] || { echo "the window did not show"; exit 1; }
eval "$(xdotool getwindowgeometry --shell "$window")"
left=$X top=$Y
rm -f "$work/stop"
"$wine" "$probe" 'Z:'"$(echo "$work/install.latency" | tr / '\\')" 'Z:'"$(echo "$work/stop" | tr / '\\')" &
probe_pid=$!
sleep 2  # start-up ends right after the window shows; the probe finds it
click=$(now_ms)
xdotool mousemove --window "$window" "$install_button_x" "$install_button_y" click 1
read -r shots pictures bars < <(frames "$work/install-frames" '[ -e "$install_dir/uninst.exe" ] || ! kill -0 $setup_pid 2>/dev/null' "$left" "$top")
extracted=$(now_ms)
while kill -0 "$setup_pid" 2>/dev/null && ! LC_ALL=C grep -qF "$file_list_end" "$install_dir/uninst.ini" 2>/dev/null; do
  sleep 0.05
done
page4=$(now_ms)
setup_kb=$(peak_kb "$(pgrep -x setup.exe | head -n 1)")
touch "$work/stop"
wait "$probe_pid" 2>/dev/null
probe_pid=""
install_latency=$(latency "$work/install.latency" "$click" "$extracted")
installed=$(find "$install_dir" -type f | wc -l)
kill "$setup_pid" 2>/dev/null
wait "$setup_pid" 2>/dev/null
while pgrep -x setup.exe >/dev/null; do sleep 0.1; done

install_summary() {
  echo
  echo "payload: $payload_bytes bytes in $files files, archive $(stat -c %s "$work/payload.7z") bytes ($switches)"
  echo "install: click to page 4 $((page4 - click)) ms (extraction ended after $((extracted - click)) ms), $installed files;" \
    "7zz x $sevenzip_ms ms"
  echo "  7-zip32.dll alone under Wine: $driver_ms ms; as a window's caller $driver_window_ms ms ($driver_window)"
  echo "  while extracting: $shots pictures, $pictures distinct window pictures, $bars distinct bar pictures"
  echo "  longest wait of a sent message while extracting: $install_latency"
  echo "  peak memory: setup.exe ${setup_kb:-?} kB, 7zz x $sevenzip_kb kB"
}
if [ "${UNINSTALL:-1}" = 0 ]; then
  install_summary
  exit 0
fi

echo "== uninstall"
(cd "$install_dir" && exec timeout 1800 "$wine" uninst.exe) &
first_pid=$!
wait "$first_pid"
uwindow=$(window_of '\.exe$')
[ -n "$uwindow" ] || { echo "the uninstaller's window did not show"; exit 1; }
eval "$(xdotool getwindowgeometry --shell "$uwindow")"
uleft=$X utop=$Y
uninstaller_pid=$(pgrep -f 'Temp.*\.exe' | head -n 1)  # the relaunched copy
rm -f "$work/stop"
"$wine" "$probe" 'Z:'"$(echo "$work/uninstall.latency" | tr / '\\')" 'Z:'"$(echo "$work/stop" | tr / '\\')" &
probe_pid=$!
sleep 2
uclick=$(now_ms)
xdotool mousemove --window "$uwindow" "$install_button_x" "$install_button_y" click 1
read -r ushots upictures ubars < <(frames "$work/uninstall-frames" '[ ! -e "$install_dir" ]' "$uleft" "$utop")
removed=$(now_ms)
uninstaller_kb=""
[ -n "$uninstaller_pid" ] && uninstaller_kb=$(peak_kb "$uninstaller_pid")
touch "$work/stop"
wait "$probe_pid" 2>/dev/null
probe_pid=""
uninstall_latency=$(latency "$work/uninstall.latency" "$uclick" "$removed")

install_summary
echo "uninstall: click to the removal's end $((removed - uclick)) ms; rm -rf $rm_ms ms"
echo "  while removing: $ushots pictures, $upictures distinct window pictures, $ubars distinct bar pictures"
echo "  longest wait of a sent message while removing: $uninstall_latency"
echo "  peak memory: uninstaller ${uninstaller_kb:-?} kB"
