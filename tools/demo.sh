#!/usr/bin/env bash
# The demo: makes the sample package from samples/ and runs it under Wine, on the
# user's display when DISPLAY is set (the program stays up until the user closes it),
# else on a private Xvfb display (ended after the screenshot). The screenshot is
# saved as artifacts/demo.png; the package as artifacts/demo/setup.exe.
#   tools/demo.sh <win64 build dir>
set -uo pipefail

build=${1:?usage: demo.sh <win64 build dir>}
build=$(cd "$build" && pwd)
top=$(cd "$(dirname "$0")/.." && pwd)
setup_exe=$build/src/app/setup.exe
resource_writer=$build/tools/resource_writer/resource_writer.exe
wine=/usr/lib/wine/wine64
package_dir=$top/artifacts/demo
screenshot=$top/artifacts/demo.png
show_wait_s=30
user_run_limit_s=3600

export LANG=C.UTF-8
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
# The demo's own prefix, booted once with the Chinese font replacements and kept.
export WINEPREFIX=${SETUP_DEMO_PREFIX:-${TMPDIR:-/tmp}/lanzhou-demo-prefix}

die() { echo "demo: $*" >&2; exit 1; }
[ -f "$setup_exe" ] || die "no setup.exe in $build (build it first: ./run build)"
[ -f "$resource_writer" ] || die "no resource_writer.exe in $build"

xvfb_pid=""
program_pid=""
cleanup() {
  [ -n "$program_pid" ] && kill "$program_pid" 2>/dev/null
  if [ -n "$xvfb_pid" ]; then
    wineserver -k >/dev/null 2>&1
    kill "$xvfb_pid" 2>/dev/null
  fi
}
trap cleanup EXIT

boot_prefix() {
  [ -f "$WINEPREFIX/.demo-ready" ] && return
  echo "demo: preparing the Wine prefix $WINEPREFIX (once)"
  rm -rf "$WINEPREFIX"
  timeout 180 "$wine" wineboot --init </dev/null >/dev/null 2>&1 || die "wineboot failed"
  timeout 60 wineserver -w
  cat >"$WINEPREFIX/drive_c/fonts.reg" <<'REG'
REGEDIT4

[HKEY_CURRENT_USER\Software\Wine\Fonts\Replacements]
"Microsoft YaHei"="WenQuanYi Micro Hei"
"SimSun"="WenQuanYi Micro Hei"
"Tahoma"="WenQuanYi Micro Hei"
"MS Shell Dlg"="WenQuanYi Micro Hei"
"MS Shell Dlg 2"="WenQuanYi Micro Hei"
REG
  timeout 60 "$wine" regedit /S 'C:\fonts.reg' </dev/null >/dev/null 2>&1 || die "regedit failed"
  rm -f "$WINEPREFIX/drive_c/fonts.reg"
  timeout 60 wineserver -w
  touch "$WINEPREFIX/.demo-ready"
}

start_xvfb() {
  local n
  for n in $(seq 91 160); do
    [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ] || break
  done
  Xvfb ":$n" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
  xvfb_pid=$!
  export DISPLAY=":$n"
  local i
  for i in $(seq 50); do
    xdpyinfo >/dev/null 2>&1 && return
    sleep 0.1
  done
  die "Xvfb did not start"
}

boot_prefix
mkdir -p "$package_dir"
"$top/tools/package_maker/make_package.sh" -s "$setup_exe" -r "$resource_writer" \
  -c "$top/samples/config" -p "$top/samples/payload" -o "$package_dir/setup.exe" || die "package maker failed"
echo "demo: package $package_dir/setup.exe ($(stat -c %s "$package_dir/setup.exe") bytes)"

on_user_display=1
if [ -z "${DISPLAY:-}" ]; then
  on_user_display=0
  start_xvfb
fi

limit=$user_run_limit_s
[ "$on_user_display" = 1 ] || limit=$((show_wait_s + 30))
(cd "$package_dir" && exec timeout "$limit" "$wine" setup.exe) &
program_pid=$!

window=""
deadline=$((SECONDS + show_wait_s))
while [ $SECONDS -lt $deadline ] && kill -0 "$program_pid" 2>/dev/null; do
  window=$(xdotool search --onlyvisible --class '^setup\.exe$' 2>/dev/null | head -n 1)
  [ -n "$window" ] && break
  sleep 0.2
done
[ -n "$window" ] || die "the setup window did not appear within ${show_wait_s}s"
sleep 2  # let it paint
mkdir -p "$(dirname "$screenshot")"
if [ "$on_user_display" = 1 ]; then
  import -window "$window" "$screenshot"
else
  import -window root "$screenshot"
fi
echo "demo: window '$(xdotool getwindowname "$window")' shown; screenshot $screenshot"

if [ "$on_user_display" = 1 ]; then
  echo "demo: close the setup window to end the demo"
  wait "$program_pid"
  program_pid=""
else
  xdotool windowfocus --sync "$window" 2>/dev/null
  xdotool key alt+F4
  for _ in $(seq 50); do kill -0 "$program_pid" 2>/dev/null || break; sleep 0.1; done
fi
exit 0
