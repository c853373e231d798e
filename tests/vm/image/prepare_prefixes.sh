#!/bin/sh
# Job of the image's one writable boot: the Wine prefixes every run copies, booted once
# here because booting one under emulation takes minutes. Both are WoW64 prefixes
# (booted by wine64), so 32-bit programs get the 32-bit registry view and SysWOW64.
set -eu
export HOME=/root LANG=C.UTF-8 WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
wine64=/usr/lib/wine/wine64
base=/opt/lanzhou/wine-prefix        # fonts mapped: for windows that draw text
null=/opt/lanzhou/wine-prefix-null   # null graphics driver: for the unit tests

import_reg() {  # prefix, file
  cp "$2" "$1/drive_c/import.reg"
  WINEPREFIX=$1 timeout 600 "$wine64" regedit /S 'C:\import.reg'
  rm -f "$1/drive_c/import.reg"
  WINEPREFIX=$1 timeout 120 wineserver -w
}

# The first program of a new prefix waits for wineboot at most five minutes, then goes on
# without kernel32.dll and fails; wineboot itself goes on making the prefix, and
# wineserver -w waits for it. On a busy two-core host, while this image is built beside
# the compilers, the emulated boot takes longer than that wait: the prefix counts once
# its 32-bit side can run a program, and a prefix that never gets there is made again.
boot_prefix() {  # prefix
  attempt=1
  while [ $attempt -le 3 ]; do
    WINEPREFIX=$1 timeout 1800 "$wine64" wineboot --init || echo "wineboot (try $attempt) ended with $?"
    WINEPREFIX=$1 timeout 1800 wineserver -w || true
    if [ -f "$1/drive_c/windows/syswow64/kernel32.dll" ] && [ -f "$1/system.reg" ] &&
       WINEPREFIX=$1 timeout 600 /usr/lib/wine/wine cmd /c echo wine32-ok 2>/dev/null | grep -q wine32-ok; then
      WINEPREFIX=$1 timeout 300 wineserver -w || true
      return 0
    fi
    WINEPREFIX=$1 wineserver -k 2>/dev/null || true
    rm -rf "$1"
    attempt=$((attempt + 1))
  done
  return 1
}

mkdir -p /opt/lanzhou
started=$(date +%s)
boot_prefix "$base"
echo "wineboot: $(( $(date +%s) - started )) s"

cat >/tmp/fonts.reg <<'REG'
REGEDIT4

[HKEY_CURRENT_USER\Software\Wine\Fonts\Replacements]
"Microsoft YaHei"="WenQuanYi Micro Hei"
"SimSun"="WenQuanYi Micro Hei"
"Tahoma"="WenQuanYi Micro Hei"
"MS Shell Dlg"="WenQuanYi Micro Hei"
"MS Shell Dlg 2"="WenQuanYi Micro Hei"
REG
import_reg "$base" /tmp/fonts.reg

cp -a "$base" "$null"
cat >/tmp/null.reg <<'REG'
REGEDIT4

[HKEY_CURRENT_USER\Software\Wine\Drivers]
"Graphics"="null"
REG
import_reg "$null" /tmp/null.reg

# Proof that the 32-bit side works at all, read back by the image build.
test -f "$base/drive_c/windows/syswow64/kernel32.dll"
cp -a "$null" /tmp/check-prefix
WINEPREFIX=/tmp/check-prefix timeout 300 /usr/lib/wine/wine cmd /c echo wine32-ok >/tmp/wine32-check.txt
WINEPREFIX=/tmp/check-prefix timeout 120 wineserver -w
grep -q wine32-ok /tmp/wine32-check.txt
echo "prefixes ready: $(( $(date +%s) - started )) s"
