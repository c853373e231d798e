#!/usr/bin/env python3
"""Writes the per-function members of an i686 delay-load import library as COFF objects:
  write_i686_delay_members.py NAMES BASE OUTPUT_DIR
NAMES holds one stdcall-decorated name a line; BASE is the library's symbol stem (user32).

Each member holds what make_i686_delay_library.sh describes, byte for byte as the
assembler makes it from that source: the thunk and the lazy-binding code in .text, the
slot in .data$didat_<base>_b<key>, the name entry in .rdata$didat_<base>_b<key> and the
hint and name in .rdata$didat_names. Written here in one process: an assembler run per
function took minutes for the large system libraries."""

import struct
import sys
from pathlib import Path

MACHINE_I386 = 0x14C
REL_DIR32, REL_DIR32NB, REL_REL32 = 0x06, 0x07, 0x14
CLASS_EXTERNAL, CLASS_STATIC = 2, 3
TEXT = 0x60300020    # code, execute, read, 4-byte aligned
DATA = 0xC0300040    # initialised data, read, write, 4-byte aligned
RDATA = 0x40300040   # initialised data, read, 4-byte aligned


class Strings:
    """The COFF string table: names longer than eight bytes live there."""

    def __init__(self):
        self.data = bytearray()

    def offset(self, name: bytes) -> int:
        at = 4 + len(self.data)
        self.data += name + b"\0"
        return at

    def section_name(self, name: str) -> bytes:
        raw = name.encode()
        return raw.ljust(8, b"\0") if len(raw) <= 8 else f"/{self.offset(raw)}".encode().ljust(8, b"\0")

    def symbol_name(self, name: str) -> bytes:
        raw = name.encode()
        return raw.ljust(8, b"\0") if len(raw) <= 8 else struct.pack("<II", 0, self.offset(raw))

    def table(self) -> bytes:
        return struct.pack("<I", 4 + len(self.data)) + bytes(self.data)


def member(decorated: str, base: str, key: str) -> bytes:
    plain = decorated.split("@", 1)[0] if "@" in decorated else decorated
    # Sections 1 to 4; a relocation names a symbol: 0-7 are the sections' own (two
    # records each), then the thunk, the slot and the binding code.
    slot_section, entry_section, names_section = 2, 3, 4
    section_symbol = {1: 0, 2: 2, 3: 4, 4: 6}
    thunk_symbol, slot_symbol, bind_symbol = 8, 9, 10
    lazy_offset = 6
    text = (b"\xff\x25" + struct.pack("<I", 0) +            # jmp *__imp_X
            b"\xb8" + struct.pack("<I", 0) +                 # movl $__imp_X, %eax
            b"\xe9" + struct.pack("<I", 0) +                 # jmp __delay_bind_<base>
            struct.pack("<I", 0))                            # the name entry, kept with the slot
    text_relocations = [(2, section_symbol[slot_section], REL_DIR32),
                        (7, section_symbol[slot_section], REL_DIR32),
                        (16, section_symbol[entry_section], REL_DIR32),
                        (12, bind_symbol, REL_REL32)]
    slot = struct.pack("<I", lazy_offset)                    # __delay_lazy_<key>, in .text
    entry = struct.pack("<I", 0)                             # the hint's RVA
    hint = struct.pack("<H", 0) + plain.encode() + b"\0"
    hint += b"\0" * (-len(hint) % 4)
    sections = [
        (".text", TEXT, text, text_relocations),
        (f".data$didat_{base}_b{key}", DATA, slot, [(0, section_symbol[1], REL_DIR32)]),
        (f".rdata$didat_{base}_b{key}", RDATA, entry, [(0, section_symbol[names_section], REL_DIR32NB)]),
        (".rdata$didat_names", RDATA, hint, []),
    ]

    strings = Strings()
    header_size = 20 + 40 * len(sections)
    raw = bytearray()
    headers = bytearray()
    at = header_size
    placed = []
    for _, _, content, relocations in sections:
        data_at = at
        raw += content
        at += len(content)
        relocations_at = at if relocations else 0
        for offset, symbol, kind in relocations:
            raw += struct.pack("<IIH", offset, symbol, kind)
            at += 10
        placed.append((data_at, relocations_at))
    for (name, flags, content, relocations), (data_at, relocations_at) in zip(sections, placed):
        headers += strings.section_name(name)
        headers += struct.pack("<IIIIIIHHI", 0, 0, len(content), data_at, relocations_at, 0,
                               len(relocations), 0, flags)

    symbols = bytearray()
    for number, (name, _, content, relocations) in enumerate(sections, 1):
        symbols += strings.symbol_name(name) + struct.pack("<IhHBB", 0, number, 0, CLASS_STATIC, 1)
        symbols += struct.pack("<IHHIHB3x", len(content), len(relocations), 0, 0, 0, 0)
    symbols += strings.symbol_name(f"_{decorated}") + struct.pack("<IhHBB", 0, 1, 0, CLASS_EXTERNAL, 0)
    symbols += strings.symbol_name(f"__imp__{decorated}") + struct.pack("<IhHBB", 0, slot_section, 0,
                                                                        CLASS_EXTERNAL, 0)
    symbols += strings.symbol_name(f"__delay_bind_{base}") + struct.pack("<IhHBB", 0, 0, 0, CLASS_EXTERNAL, 0)
    assert len(symbols) // 18 == bind_symbol + 1

    file_header = struct.pack("<HHIIIHH", MACHINE_I386, len(sections), 0, header_size + len(raw),
                              len(symbols) // 18, 0, 0)
    return file_header + bytes(headers) + bytes(raw) + bytes(symbols) + strings.table()


def main():
    names_file, base, output_dir = sys.argv[1:4]
    names = [line.strip() for line in Path(names_file).read_text().splitlines() if line.strip()]
    for index, decorated in enumerate(names, 1):
        key = f"{index:05d}"
        Path(output_dir, f"{base}_b{key}.o").write_bytes(member(decorated, base, key))


if __name__ == "__main__":
    main()
