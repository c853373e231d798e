#!/usr/bin/env python3
"""check_delay_imports.py FILE: fails unless every delay-load slot of FILE starts out
pointing into its code.

A delay-load slot holds, until the first call binds it, the address of the lazy thunk
that binds it. A slot that holds anything else (0, when the linker dropped the thunk)
sends the first call to that address: the program crashes on its first system call.
The descriptors are found by their contents, since neither our linker fills the delay
import directory nor does a stripped exe keep their symbols.
"""
import struct
import sys
from pathlib import Path

PE32 = 0x10B
PE32_PLUS = 0x20B
CODE = 0x20000000  # IMAGE_SCN_MEM_EXECUTE
DESCRIPTOR = struct.Struct("<8I")
ATTRIBUTE_RVA = 1
LONGEST_DLL_NAME = 64


class Image:
    def __init__(self, data):
        if data[:2] != b"MZ":
            raise ValueError("no MZ header")
        (pe,) = struct.unpack_from("<I", data, 0x3C)
        if data[pe:pe + 4] != b"PE\0\0":
            raise ValueError("no PE header")
        sections, optional_size = struct.unpack_from("<H12xH", data, pe + 6)
        optional = pe + 24
        (magic,) = struct.unpack_from("<H", data, optional)
        if magic == PE32:
            self.word, (self.base,) = 4, struct.unpack_from("<I", data, optional + 28)
        elif magic == PE32_PLUS:
            self.word, (self.base,) = 8, struct.unpack_from("<Q", data, optional + 24)
        else:
            raise ValueError(f"unknown optional header magic 0x{magic:x}")
        self.data = data
        self.sections = []
        table = optional + optional_size
        for index in range(sections):
            name, virtual_size, rva, raw_size, raw_offset = struct.unpack_from("<8sIIII", data, table + 40 * index)
            (flags,) = struct.unpack_from("<I", data, table + 40 * index + 36)
            self.sections.append((name.rstrip(b"\0").decode("ascii", "replace"), rva,
                                  max(virtual_size, raw_size), raw_offset, raw_size, flags))

    def offset(self, rva):
        for _, start, size, raw_offset, raw_size, _ in self.sections:
            if start <= rva < start + min(size, raw_size):
                return raw_offset + rva - start
        return None

    def in_code(self, rva):
        return any(start <= rva < start + size and flags & CODE
                   for _, start, size, _, _, flags in self.sections)

    def word_at(self, rva):
        offset = self.offset(rva)
        if offset is None:
            return None
        return struct.unpack_from("<I" if self.word == 4 else "<Q", self.data, offset)[0]

    def text_at(self, rva, limit=LONGEST_DLL_NAME):
        offset = self.offset(rva)
        if offset is None:
            return None
        end = self.data.find(b"\0", offset, offset + limit)
        if end < 0:
            return None
        text = self.data[offset:end].decode("latin-1")
        return text if text and text.isascii() and text.isprintable() else None


def descriptors(image):
    """(dll name, IAT rva, INT rva) of every delay-load descriptor in the file."""
    for _, rva, _, raw_offset, raw_size, _ in image.sections:
        for offset in range(raw_offset, raw_offset + raw_size - DESCRIPTOR.size + 1, 4):
            attributes, name, module, iat, names, _, _, _ = DESCRIPTOR.unpack_from(image.data, offset)
            if attributes != ATTRIBUTE_RVA or 0 in (name, module, iat, names):
                continue
            dll = image.text_at(name)
            if dll and dll.lower().endswith(".dll") and image.offset(module) is not None:
                yield dll, iat, names


def slot_problems(image, dll, iat, names):
    problems, count = [], 0
    while True:
        entry = image.word_at(names + count * image.word)
        if not entry:
            break
        slot = image.word_at(iat + count * image.word)
        function = image.text_at((entry & 0x7FFFFFFF) + 2, 256) or f"entry {count + 1}"
        if slot is None or not image.in_code(slot - image.base):
            problems.append(f"{dll}: the slot of {function} starts as "
                            f"0x{(slot or 0):0{2 * image.word}x}, not an address in the code")
        count += 1
    if count == 0:
        problems.append(f"{dll}: a delay-load descriptor without one function")
    return count, problems


def main():
    path = Path(sys.argv[1])
    image = Image(path.read_bytes())
    found, problems, slots = [], [], 0
    for dll, iat, names in descriptors(image):
        count, more = slot_problems(image, dll, iat, names)
        found.append(f"{dll} ({count})")
        slots += count
        problems += more
    if not found:
        print(f"{path}: no delay-load descriptor found")
        return 1
    for problem in problems:
        print(f"{path.name}: {problem}")
    if not problems:
        print(f"{path.name}: {slots} delay-load slots, all bound lazily: {', '.join(found)}")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
