#!/usr/bin/env bash
# The demo: makes the sample package from samples/ and runs it under Wine, on the
# user's display when DISPLAY is set (the program stays up until the user closes it),
# else on a private Xvfb display, where it installs from page 2 and checks that the
# desktop and start-menu shortcuts were made. The screenshots are saved as
# artifacts/demo.png (page 1), demo.page2.png and demo.finish.png (page 4); the package
# as artifacts/demo/setup.exe.
#   tools/demo.sh <win64 build dir>
set -uo pipefail

build=${1:?usage: demo.sh <win64 build dir>}
build=$(cd "$build" && pwd)
top=$(cd "$(dirname "$0")/.." && pwd)
setup_exe=$build/src/app/setup.exe
resource_writer=$build/tools/resource_writer/resource_writer.exe
# shellcheck source=wine_session.sh
. "$top/tools/wine_session.sh"
package_dir=$top/artifacts/demo
screenshot=$top/artifacts/demo.png
show_wait_s=30
user_run_limit_s=3600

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
  boot_prefix_with_fonts || die "the Wine prefix could not be booted"
  touch "$WINEPREFIX/.demo-ready"
}

# Wine links the user's Desktop and the like to the Unix home folder: the demo's
# shortcuts stay inside its prefix instead.
keep_user_folders_in_prefix() {
  local entry
  for entry in "$WINEPREFIX"/drive_c/users/*/*; do
    [ -L "$entry" ] || continue
    rm -f "$entry" && mkdir -p "$entry"
  done
}

boot_prefix
keep_user_folders_in_prefix
user_folder=$(ls -d "$WINEPREFIX"/drive_c/users/*/Desktop 2>/dev/null | grep -v /Public/ | head -n 1)
user_folder=${user_folder%/Desktop}
desktop_shortcut="$user_folder/Desktop/岚舟示例.lnk"
menu_folder="$user_folder/AppData/Roaming/Microsoft/Windows/Start Menu/Programs/岚舟示例"
rm -f "$desktop_shortcut"
rm -rf "$menu_folder"
mkdir -p "$package_dir"
"$top/tools/package_maker/make_package.sh" -s "$setup_exe" -r "$resource_writer" \
  -c "$top/samples/config" -p "$top/samples/payload" -o "$package_dir/setup.exe" || die "package maker failed"
echo "demo: package $package_dir/setup.exe ($(stat -c %s "$package_dir/setup.exe") bytes)"

on_user_display=1
if [ -z "${DISPLAY:-}" ]; then
  on_user_display=0
  start_xvfb || die "Xvfb did not start"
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
  # Page 2 as well: the custom-install button opens it.
  xdotool mousemove --window "$window" 504 414 click 1
  sleep 1
  import -window root "${screenshot%.png}.page2.png"
  echo "demo: page 2 screenshot ${screenshot%.png}.page2.png"
  # Installed from page 2; page 4 shows once the shortcuts are made.
  xdotool mousemove --window "$window" 450 417 click 1
  for _ in $(seq 300); do [ -f "$menu_folder/使用说明.lnk" ] && break; sleep 0.2; done
  sleep 2
  import -window root "${screenshot%.png}.finish.png"
  echo "demo: finish page screenshot ${screenshot%.png}.finish.png"
  missing=0
  for link in "$desktop_shortcut" "$menu_folder/岚舟示例.lnk" "$menu_folder/使用说明.lnk"; do
    if [ -f "$link" ]; then echo "demo: shortcut ${link#"$WINEPREFIX"/}"; else echo "demo: no shortcut ${link#"$WINEPREFIX"/}"; missing=1; fi
  done
  xdotool mousemove --window "$window" 474 396 click 1
  for _ in $(seq 50); do kill -0 "$program_pid" 2>/dev/null || break; sleep 0.1; done
  [ "$missing" = 0 ] || die "the install did not make every shortcut"
fi
exit 0
