#!/usr/bin/env bash
# Sizes of the release setup.exe and 7-zip32.dll of both Windows builds, and what each
# library or object group adds to them, read from the link maps the builds write
# (setup.map beside setup.exe, 7-zip32.map beside the library). Not part of CI.
#   bench/binary_size.sh [top build folder, default build] [rows per table, default 14]
# Bytes are of the sections each input adds (code, data, unwind tables, resources),
# before the linker's alignment; .bss takes no file space and is left out.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
builds=${1:-$top/build}
rows=${2:-14}

summarise() {  # map file, rows
  /usr/bin/python3 - "$1" "$2" <<'PY'
import collections, re, sys

path, rows = sys.argv[1], int(sys.argv[2])
sizes = collections.Counter()
section = None
pending = False
for line in open(path, errors="replace"):
    line = line.rstrip("\n")
    # An output section starts at column 0; its input sections are indented.
    head = re.match(r"^(\.\S+|/DISCARD/)(\s+0x[0-9a-f]+\s+0x[0-9a-f]+)?", line)
    if head and not line.startswith(" "):
        section = head.group(1)
        continue
    if re.match(r"^ \.\S+$", line):
        pending = True  # a long name: its address and size are on the next line
        continue
    entry = re.match(r"^ (\.\S+|COMMON)?\s+0x[0-9a-f]+\s+0x([0-9a-f]+)\s+(\S.*)$", line)
    if not entry or entry.group(1) is None and not pending:
        pending = False
        continue
    pending = False
    if section is None or section in ("/DISCARD/", ".bss") or section.startswith(".debug"):
        continue
    size, source = int(entry.group(2), 16), entry.group(3).strip()
    member = re.search(r"([^/\\]+)\.a\(([^)]+)\)$", source)
    if "embedded_archiver_dll.cpp" in source and section == ".rdata":
        group = "7-zip32.dll, embedded (packed)"
    elif source == "dll stuff":
        group = "base relocations"  # ld's name for the .reloc contents
    elif member:
        group = member.group(1).removeprefix("lib")
    elif ".dir/" in source:
        group = source.split(".dir/")[0].split("/")[-1] + " (objects)"
    else:
        group = "C runtime start-up" if source.endswith(".o") else source
    sizes[group] += size
total = sum(sizes.values())
for group, size in sizes.most_common(rows):
    print(f"| {group} | {size:,} | {100 * size / total:.1f} % |")
rest = total - sum(size for _, size in sizes.most_common(rows))
if rest:
    print(f"| everything else ({len(sizes) - rows} groups) | {rest:,} | {100 * rest / total:.1f} % |")
PY
}

size_of() { stat -c %s "$1" 2>/dev/null || echo "(not built)"; }

printf '| build | setup.exe | 7-zip32.dll |\n|---|---|---|\n'
for b in win32 win64; do
  printf '| %s | %s | %s |\n' "$b" "$(size_of "$builds/$b/src/app/setup.exe")" \
    "$(size_of "$builds/$b/archiver/command/7-zip32.dll")"
done
for b in win32 win64; do
  for map in "$builds/$b/src/app/setup.map" "$builds/$b/archiver/command/7-zip32.map"; do
    [ -f "$map" ] || continue
    echo
    echo "$b $(basename "$map" .map): bytes added per library or object group"
    printf '| group | bytes | share |\n|---|---|---|\n'
    summarise "$map" "$rows"
  done
done
