"""The .reg files `reg export` writes, read back into values."""

import re

from .case_insensitive import CaseInsensitiveDict


class RegistryExport(CaseInsensitiveDict):
    """Key paths (as exported, e.g. "HKEY_CURRENT_USER\\Software\\X") mapping to their
    values: name ("" for the default value) -> str (REG_SZ, REG_EXPAND_SZ), int (REG_DWORD,
    REG_QWORD), list of str (REG_MULTI_SZ) or bytes (REG_BINARY and other types)."""


def _reg_unquote(text: str) -> tuple[str, str]:
    """Reads a quoted .reg string from the start of text; returns it and the rest."""
    assert text.startswith('"'), text
    out, i = [], 1
    while i < len(text):
        c = text[i]
        if c == "\\" and i + 1 < len(text):
            out.append({"n": "\n", "r": "\r", "0": "\0"}.get(text[i + 1], text[i + 1]))
            i += 2
            continue
        if c == '"':
            return "".join(out), text[i + 1:]
        out.append(c)
        i += 1
    raise ValueError(f"unterminated string in .reg line: {text!r}")


def _reg_value(data: str):
    if data.startswith('"'):
        return _reg_unquote(data)[0]
    if data.startswith("dword:"):
        return int(data[6:], 16)
    match = re.match(r"hex(?:\(([0-9a-fA-F]+)\))?:(.*)", data, re.S)
    if not match:
        raise ValueError(f"unknown .reg value: {data!r}")
    kind = int(match.group(1), 16) if match.group(1) else 3
    digits = re.sub(r"[\s\\,]", "", match.group(2))
    raw = bytes.fromhex(digits)
    if kind in (1, 2):  # REG_SZ, REG_EXPAND_SZ
        return raw.decode("utf-16-le").rstrip("\0")
    if kind == 7:  # REG_MULTI_SZ
        return [s for s in raw.decode("utf-16-le").split("\0") if s]
    if kind == 4 and len(raw) == 4:
        return int.from_bytes(raw, "little")
    if kind == 11 and len(raw) == 8:
        return int.from_bytes(raw, "little")
    return raw


def parse_reg_export(data: bytes) -> RegistryExport:
    """A .reg file as `reg export` writes it: UTF-16LE with BOM, "Windows Registry Editor
    Version 5.00", continued hex lines ending in a backslash."""
    if data.startswith(b"\xff\xfe"):
        text = data[2:].decode("utf-16-le")
    else:
        text = data.decode("utf-8-sig")
    logical, pending = [], ""
    for line in text.replace("\r\n", "\n").split("\n"):
        if pending:
            line = pending + line.lstrip()
            pending = ""
        if line.endswith("\\") and not line.lstrip().startswith("["):
            pending = line[:-1]
            continue
        logical.append(line)
    export = RegistryExport()
    values = None
    for line in logical:
        if line.startswith("[") and line.endswith("]"):
            values = CaseInsensitiveDict()
            export[line[1:-1]] = values
        elif values is not None and (line.startswith('"') or line.startswith("@=")):
            if line.startswith("@="):
                name, rest = "", line[1:]
            else:
                name, rest = _reg_unquote(line)
            assert rest.startswith("="), line
            values[name] = _reg_value(rest[1:])
    return export
