#!/usr/bin/env bash
# Runs one Windows executable under Wine in a private prefix, copied from a
# template prefix that is booted once per machine (booting costs ~12 s, copying ~1 s).
# SETUP_WINE picks the loader that runs it (the 32-bit one for i686 tests in the VM; the
# prefix is always booted by wine64, so it is a WoW64 prefix either way). With
# SETUP_GTEST_XML_DIR set, a GoogleTest executable writes its XML report there, through
# the environment, so the command line the test sees stays as ctest gave it.
set -u
template=${SETUP_WINE_TEMPLATE:-${TMPDIR:-/tmp}/lanzhou-wine-template}
export WINEDEBUG=${WINEDEBUG:--all}
# No winedbg: a crash ends the test at once instead of waiting in the debugger.
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d;winedbg.exe=d"
export LANG=${SETUP_WINE_LANG:-C.UTF-8}
wine64=/usr/lib/wine/wine64
wine=${SETUP_WINE:-$wine64}

make_template() {
  local tmp="$template.$$"
  rm -rf "$tmp"
  WINEPREFIX="$tmp" timeout 180 "$wine64" wineboot --init </dev/null >/dev/null 2>&1
  WINEPREFIX="$tmp" timeout 60 wineserver -w
  # Null graphics driver: test executables never need a display.
  cat > "$tmp/drive_c/null-driver.reg" <<'REG'
REGEDIT4

[HKEY_CURRENT_USER\Software\Wine\Drivers]
"Graphics"="null"
REG
  WINEPREFIX="$tmp" timeout 60 "$wine64" regedit /S 'C:\null-driver.reg' </dev/null >/dev/null 2>&1
  rm -f "$tmp/drive_c/null-driver.reg"
  WINEPREFIX="$tmp" timeout 60 wineserver -w
  mv "$tmp" "$template" 2>/dev/null || rm -rf "$tmp"
}

(
  flock 9
  [ -d "$template" ] || make_template
) 9>"$template.lock"

# With SETUP_WINE_OVERLAY=1 (root, as in the test VM) the prefix is an overlay on the
# template: under emulation a 700 MB copy per test costs more than most tests themselves.
# Where the mount is refused, the copy is made as elsewhere.
scratch=$(mktemp -d "${TMPDIR:-/tmp}/lanzhou-wine.XXXXXX")
prefix=$scratch
overlaid=""
if [ "${SETUP_WINE_OVERLAY:-}" = 1 ]; then
  mkdir -p "$scratch/upper" "$scratch/work" "$scratch/prefix"
  if mount -t overlay overlay \
       -o "lowerdir=$template,upperdir=$scratch/upper,workdir=$scratch/work" "$scratch/prefix" 2>/dev/null; then
    prefix=$scratch/prefix
    overlaid=1
  else
    rm -rf "$scratch/upper" "$scratch/work" "$scratch/prefix"
  fi
fi
[ -n "$overlaid" ] || cp -a "$template/." "$prefix/"
export WINEPREFIX="$prefix"
wineserver -p </dev/null >/dev/null 2>&1
if [ -n "${SETUP_GTEST_XML_DIR:-}" ]; then
  mkdir -p "$SETUP_GTEST_XML_DIR"
  report=$(mktemp "$SETUP_GTEST_XML_DIR/$(basename "$1" .exe)-XXXXXX.xml")
  export GTEST_OUTPUT="xml:Z:${report//\//\\}"
fi
timeout "${SETUP_WINE_TIMEOUT:-600}" "$wine" "$@"
rc=$?
wineserver -k >/dev/null 2>&1
wineserver -w >/dev/null 2>&1
[ -z "$overlaid" ] || umount "$prefix" 2>/dev/null || umount -l "$prefix" 2>/dev/null
rm -rf "$scratch"
exit $rc
