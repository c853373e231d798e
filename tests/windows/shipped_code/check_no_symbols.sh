#!/bin/sh
# check_no_symbols.sh NM PATTERN FILE...: fails when any FILE defines or uses a symbol
# matching PATTERN (a grep -E expression), and says which.
set -u
nm=$1 pattern=$2
shift 2
status=0
for file in "$@"; do
  [ -f "$file" ] || { echo "no such file: $file" >&2; exit 2; }
  found=$("$nm" -A "$file" 2>/dev/null | grep -E "$pattern")
  if [ -n "$found" ]; then
    echo "$found" | head -n 5
    status=1
  fi
done
exit $status
