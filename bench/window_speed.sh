#!/usr/bin/env bash
# Window speed: the time from starting setup.exe to its window being mapped on screen,
# under a warm Wine (persistent wineserver, one warm-up run first), on a private Xvfb.
#   bench/window_speed.sh <win64 build dir> [runs]
# Prints each run and the median in milliseconds. The goal is 300 ms; this is a
# measurement, not a test.
set -uo pipefail
build=$(cd "${1:?usage: window_speed.sh <win64 build dir> [runs]}" && pwd)
runs=${2:-7}
top=$(cd "$(dirname "$0")/.." && pwd)
. "$top/tools/wine_session.sh"
work=$(mktemp -d "${TMPDIR:-/tmp}/window-speed.XXXXXX")
export WINEPREFIX=$work/prefix
xvfb_pid=""
cleanup() {
  wineserver -k >/dev/null 2>&1
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

boot_prefix_with_fonts || { echo "prefix boot failed" >&2; exit 1; }
start_xvfb || { echo "Xvfb did not start" >&2; exit 1; }
wineserver -p </dev/null >/dev/null 2>&1
mkdir -p "$work/package"
"$top/tools/package_maker/make_package.sh" -s "$build/src/app/setup.exe" \
  -r "$build/tools/resource_writer/resource_writer.exe" -c "$top/samples/config" \
  -p "$top/samples/payload" -o "$work/package/setup.exe" >/dev/null || exit 1

one_run() {  # prints milliseconds to the window, or "none"
  local start now pid window=""
  start=$(date +%s%N)
  (cd "$work/package" && exec timeout 30 "$wine" setup.exe) &
  pid=$!
  while kill -0 "$pid" 2>/dev/null; do
    window=$(xdotool search --onlyvisible --class '^setup\.exe$' 2>/dev/null | head -n 1)
    [ -n "$window" ] && break
  done
  now=$(date +%s%N)
  kill "$pid" 2>/dev/null
  wait "$pid" 2>/dev/null
  # The program's own process, not only the timeout wrapper.
  while xdotool search --class '^setup\.exe$' >/dev/null 2>&1; do sleep 0.05; done
  if [ -n "$window" ]; then echo $(((now - start) / 1000000)); else echo none; fi
}

one_run >/dev/null  # warm-up: Wine's first window of the prefix, the font cache
times=()
for i in $(seq "$runs"); do
  t=$(one_run)
  echo "run $i: $t ms"
  [ "$t" != none ] && times+=("$t")
done
[ ${#times[@]} -gt 0 ] || { echo "no window shown"; exit 1; }
median=$(printf '%s\n' "${times[@]}" | sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}')
echo "window on screen: median ${median} ms over ${#times[@]} runs (goal 300 ms)"
