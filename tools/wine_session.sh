# Sourced by the demo: a private X display, and a Wine prefix in which the Windows font
# names draw with the Chinese font (tools/wine_fonts.reg, which the e2e fixtures use too;
# GDI+ under Wine sees only fontconfig fonts).
wine=/usr/lib/wine/wine64
export LANG=C.UTF-8  # Wine cannot create Chinese file names in the C locale
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"

# Starts Xvfb on the first free display; sets xvfb_pid and DISPLAY. False when it does
# not come up.
start_xvfb() {
  local n i
  for n in $(seq 91 160); do
    [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ] || break
  done
  Xvfb ":$n" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
  xvfb_pid=$!
  export DISPLAY=":$n"
  for i in $(seq 50); do
    xdpyinfo >/dev/null 2>&1 && return 0
    kill -0 "$xvfb_pid" 2>/dev/null || break
    sleep 0.1
  done
  return 1
}

# Boots $WINEPREFIX and maps the Windows font names to WenQuanYi Micro Hei.
boot_prefix_with_fonts() {
  timeout 180 "$wine" wineboot --init </dev/null >/dev/null 2>&1 || return 1
  timeout 60 wineserver -w
  cp "$(dirname "${BASH_SOURCE[0]}")/wine_fonts.reg" "$WINEPREFIX/drive_c/fonts.reg"
  timeout 60 "$wine" regedit /S 'C:\fonts.reg' </dev/null >/dev/null 2>&1 || return 1
  rm -f "$WINEPREFIX/drive_c/fonts.reg"
  timeout 60 wineserver -w
}

# answer_close_question MAIN_WINDOW yes|no: clicks the answer in the message box that
# the close request opens (no window manager, so no keyboard focus to rely on). The
# buttons lie centred near the box's bottom edge, Yes left of No.
answer_close_question() {
  local main=$1 answer=$2 box="" i
  for i in $(seq 50); do
    box=$(xdotool search --onlyvisible --class '^setup\.exe$' 2>/dev/null | grep -vx "$main" | tail -n 1)
    [ -n "$box" ] && break
    sleep 0.1
  done
  [ -n "$box" ] || return 1
  local X Y WIDTH HEIGHT WINDOW SCREEN
  eval "$(xdotool getwindowgeometry --shell "$box")"
  local dx=-32
  [ "$answer" = no ] && dx=37
  xdotool mousemove $((X + WIDTH / 2 + dx)) $((Y + HEIGHT - 22)) click 1
}
