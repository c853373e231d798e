#!/usr/bin/env bash
# Writes a .res file holding one resource whose type is a text name (any characters,
# Chinese included) and whose name is a number. windres cannot compile such a type
# from an .rc file, but converts the .res it is given (windres -J res -O coff).
# Usage: make_custom_resource.sh TYPE_NAME ID DATA_FILE OUTPUT.res   (TYPE_NAME in UTF-8)
set -euo pipefail
[ $# -eq 4 ] || { echo "usage: $0 TYPE_NAME ID DATA_FILE OUTPUT.res" >&2; exit 2; }
type_name=$1 id=$2 data_file=$3 output=$4
[[ $id =~ ^[0-9]+$ ]] && [ "$id" -ge 1 ] && [ "$id" -le 65535 ] || { echo "bad id: $id" >&2; exit 2; }
[ -n "$type_name" ] || { echo "empty type name" >&2; exit 2; }

memory_flags=$((0x0030))  # moveable | pure
language_neutral=0

word() { printf "$(printf '\\x%02x\\x%02x' $(($1 & 255)) $((($1 >> 8) & 255)))"; }
dword() { word $(($1 & 0xFFFF)); word $((($1 >> 16) & 0xFFFF)); }
zeros() { [ "$1" -gt 0 ] && head -c "$1" /dev/zero || true; }

# The loader upper-cases a type name before it compares, as resource compilers store them.
type_utf16=$(mktemp)
trap 'rm -f "$type_utf16" "$output.part"' EXIT
printf '%s' "$type_name" | tr 'a-z' 'A-Z' | iconv -f UTF-8 -t UTF-16LE > "$type_utf16"
word 0 >> "$type_utf16"

type_size=$(stat -c %s "$type_utf16")
name_size=4
fields_size=$((8 + type_size + name_size))
header_pad=$(( (4 - fields_size % 4) % 4 ))
header_size=$((fields_size + header_pad + 16))
data_size=$(stat -c %s "$data_file")
data_pad=$(( (4 - data_size % 4) % 4 ))

{
  # Every .res file starts with an empty record that marks the 32-bit format.
  dword 0; dword 32; word 0xFFFF; word 0; word 0xFFFF; word 0
  dword 0; word 0; word 0; dword 0; dword 0
  # The resource: header, then its data padded to a DWORD boundary.
  dword "$data_size"; dword "$header_size"
  cat "$type_utf16"
  word 0xFFFF; word "$id"
  zeros "$header_pad"
  dword 0; word "$memory_flags"; word "$language_neutral"; dword 0; dword 0
  cat "$data_file"
  zeros "$data_pad"
} > "$output.part"
mv "$output.part" "$output"
