#!/bin/sh
# pack_embedded_library.sh LIBRARY OUTPUT
# The form in which setup.exe carries 7-zip32.dll (src/package/embedded_archiver_dll.h
# reads it back), all numbers little-endian:
#   CRC-32 of the library, its size (4 bytes each: gzip's trailer holds exactly these),
#   LZMA properties (lc=3 lp=0 pb=2 byte, 4-byte dictionary size),
#   the library through the x86 branch converter, then raw LZMA.
set -eu
library=$1
output=$2
{
  gzip -c -n "$library" | tail -c 8
  printf '\135\000\000\200\000'  # 0x5d = (pb * 5 + lp) * 9 + lc; 8 MiB dictionary
  xz --format=raw --x86 --lzma1=preset=9e,dict=8MiB,lc=3,lp=0,pb=2 -c "$library"
} >"$output.part"
mv "$output.part" "$output"
