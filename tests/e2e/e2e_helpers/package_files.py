"""Package files the tests write byte for byte: named sections, the registry list and a
damaged payload."""

import subprocess

from .gbk_ini import gbk

# Inside the first packed stream, which starts behind the 32-byte signature header.
DAMAGED_OFFSET = 64


def named_section_bytes(name: bytes, content: bytes) -> bytes:
    return name + b"\x01" + content + name + b"end"


def registry_list(entries) -> bytes:
    """A VUQREG.db: the count, then path, type, data, remove flag and value name of each entry."""
    data = named_section_bytes(b"num", str(len(entries)).encode())
    for n, (path, kind, value, remove, name) in enumerate(entries, 1):
        for section, content in (("REGpath", path), ("REGtype", kind), ("REGdata", value),
                                 ("REGoff", remove), ("REGname", name)):
            data += named_section_bytes(f"{section}{n}".encode(), gbk(content))
    return data


def damaged_payload(payload, archive):
    """The payload folder with a large text file added, packed by 7zz into archive with 16
    bytes of its first packed stream inverted. Gives archive."""
    (payload / "big.txt").write_bytes(b"".join(b"line %06d of the payload\r\n" % n for n in range(20000)))
    subprocess.run(["7zz", "a", "-t7z", "-bso0", "-bsp0", str(archive), "."], cwd=payload, check=True)
    data = bytearray(archive.read_bytes())
    for i in range(DAMAGED_OFFSET, DAMAGED_OFFSET + 16):
        data[i] ^= 0xFF
    archive.write_bytes(bytes(data))
    return archive
