"""Package files the tests write byte for byte: named sections and the registry list."""

from .gbk_ini import gbk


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
