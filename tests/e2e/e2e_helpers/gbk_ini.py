"""GBK text, and INI files read as the Windows profile API reads them."""

from pathlib import Path

from .case_insensitive import CaseInsensitiveDict


def gbk(text: str) -> bytes:
    return text.encode("gbk")


def from_gbk(data: bytes) -> str:
    return data.decode("gbk")


def write_gbk_ini(path: Path, text: str) -> Path:
    """Writes INI text as the package builder does: GBK with CRLF lines."""
    path = Path(path)
    path.parent.mkdir(parents=True, exist_ok=True)
    lines = text.replace("\r\n", "\n").split("\n")
    path.write_bytes(gbk("\r\n".join(lines)))
    return path


class IniFile(CaseInsensitiveDict):
    """Sections mapping to CaseInsensitiveDicts of values (text)."""


def parse_ini_gbk(data: bytes) -> IniFile:
    """GBK INI text read with the Windows profile API's rules."""
    ini = IniFile()
    section = None
    for raw in from_gbk(data).replace("\r\n", "\n").replace("\r", "\n").split("\n"):
        line = raw.strip()
        if not line:
            continue  # ";" starts no comment: the profile API reads such a line as a key
        if line.startswith("["):
            end = line.find("]")
            name = (line[1:end] if end > 0 else line[1:]).strip()
            # Only the first section of a name is ever searched: a later one is dead text.
            section = CaseInsensitiveDict()
            if name not in ini:
                ini[name] = section
            continue
        if section is None or "=" not in line:
            continue
        key, value = line.split("=", 1)
        key, value = key.strip(), value.strip()
        if len(value) >= 2 and value[0] == value[-1] and value[0] in "\"'":
            value = value[1:-1]
        if key not in section:
            section[key] = value
    return ini


def read_uninst_ini(path) -> IniFile:
    return parse_ini_gbk(Path(path).read_bytes())
