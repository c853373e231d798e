#!/bin/sh
# Turns a mingw import library into a delay-load import library of the same DLL:
#   make_delay_library.sh NM DLLTOOL MACHINE IMPORT_LIBRARY DLL_NAME OUTPUT
# The export list comes from the import library itself, so it always matches the
# headers the code is compiled against.
set -eu
nm=$1 dlltool=$2 machine=$3 import_library=$4 dll_name=$5 output=$6
names=$output.names

# Functions only: each has a code thunk (T) beside its import pointer (I). Data
# exports cannot be bound lazily and are left out. i686 symbols carry the C
# underscore, which the export list does not.
underscore=""
[ "$machine" = i386 ] && underscore=_
"$nm" "$import_library" 2>/dev/null | awk -v u="$underscore" '
  $2 == "T" { code[$3] = 1 }
  $2 == "I" && index($3, "__imp_" u) == 1 { imports[substr($3, 7 + length(u))] = 1 }
  END { for (name in imports) if ((u name) in code) print name }' | LC_ALL=C sort >"$names.new"
mv "$names.new" "$names"

if [ "$machine" = i386 ]; then
  # dlltool's i686 delay libraries lose their lazy-binding code at link time; see there.
  tool_prefix=${dlltool%dlltool}
  "$(dirname "$0")/make_i686_delay_library.sh" "${tool_prefix}as" "${tool_prefix}ar" "$names" "$dll_name" "$output"
  exit 0
fi
def=$output.def
{ echo "LIBRARY $dll_name"; echo "EXPORTS"; cat "$names"; } >"$def"
# --kill-at imports the stdcall names undecorated, as the system DLLs export them.
"$dlltool" --machine "$machine" --kill-at --input-def "$def" --dllname "$dll_name" \
  --output-delaylib "$output.new"
mv "$output.new" "$output"
