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

mkdir -p /opt/lanzhou
started=$(date +%s)
WINEPREFIX=$base timeout 1200 "$wine64" wineboot --init
WINEPREFIX=$base timeout 300 wineserver -w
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
