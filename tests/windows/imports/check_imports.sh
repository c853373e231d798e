#!/bin/sh
# check_imports.sh OBJDUMP KIND FILE: fails when FILE's import table names a DLL
# outside the set allowed for KIND, and says which.
#
# The allowed sets, and why:
#   setup     KERNEL32.dll, msvcrt.dll. The loader binds an exe's imports before
#             WinMain, searching the program's own folder first for any DLL that is
#             not a KnownDLL; only KnownDLLs are safe there, and these two are all
#             that must exist before WinMain (the C runtime and the call that limits
#             the search). Everything else is delay-loaded (cmake/system_libraries.cmake).
#   archiver  the same, and bcrypt.dll (7zAES through CNG): no KnownDLL, but the
#             library is loaded with LOAD_LIBRARY_SEARCH_SYSTEM32, which binds its
#             imports from System32 only, never from the temp folder it stands in.
#             And user32.dll, a KnownDLL: a run for a window keeps that window's
#             messages dispatched while it extracts.
set -u
objdump=$1 kind=$2 file=$3
case "$kind" in
  setup) allowed="kernel32.dll msvcrt.dll" ;;
  archiver) allowed="kernel32.dll msvcrt.dll bcrypt.dll user32.dll" ;;
  *) echo "unknown kind $kind" >&2; exit 2 ;;
esac
[ -f "$file" ] || { echo "no such file: $file" >&2; exit 2; }
names=$("$objdump" -p "$file" | sed -n 's/^[[:space:]]*DLL Name: //p' | tr 'A-Z' 'a-z')
[ -n "$names" ] || { echo "$file: no import table read" >&2; exit 2; }
status=0
for name in $names; do
  case " $allowed " in
    *" $name "*) ;;
    *) echo "$file imports $name, which is not in the allowed set ($allowed)"; status=1 ;;
  esac
done
[ $status = 0 ] && echo "$file imports only: $(echo $names)"
exit $status
