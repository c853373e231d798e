#!/usr/bin/env bash
# Runs one Windows executable under wine64 in a private prefix, copied from a
# template prefix that is booted once per machine (booting costs ~12 s, copying ~1 s).
set -u
template=${SETUP_WINE_TEMPLATE:-${TMPDIR:-/tmp}/lanzhou-wine-template}
export WINEDEBUG=${WINEDEBUG:--all}
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
export LANG=${SETUP_WINE_LANG:-C.UTF-8}
wine=/usr/lib/wine/wine64

make_template() {
  local tmp="$template.$$"
  rm -rf "$tmp"
  WINEPREFIX="$tmp" timeout 180 "$wine" wineboot --init </dev/null >/dev/null 2>&1
  WINEPREFIX="$tmp" timeout 60 wineserver -w
  # Null graphics driver: test executables never need a display.
  cat > "$tmp/drive_c/null-driver.reg" <<'REG'
REGEDIT4

[HKEY_CURRENT_USER\Software\Wine\Drivers]
"Graphics"="null"
REG
  WINEPREFIX="$tmp" timeout 60 "$wine" regedit /S 'C:\null-driver.reg' </dev/null >/dev/null 2>&1
  rm -f "$tmp/drive_c/null-driver.reg"
  WINEPREFIX="$tmp" timeout 60 wineserver -w
  mv "$tmp" "$template" 2>/dev/null || rm -rf "$tmp"
}

(
  flock 9
  [ -d "$template" ] || make_template
) 9>"$template.lock"

prefix=$(mktemp -d "${TMPDIR:-/tmp}/lanzhou-wine.XXXXXX")
cp -a "$template/." "$prefix/"
export WINEPREFIX="$prefix"
wineserver -p </dev/null >/dev/null 2>&1
timeout "${SETUP_WINE_TIMEOUT:-600}" "$wine" "$@"
rc=$?
wineserver -k >/dev/null 2>&1
wineserver -w >/dev/null 2>&1
rm -rf "$prefix"
exit $rc
