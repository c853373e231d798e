"""A reader of shortcut (.lnk) files in the Shell Link Binary File Format: the header, the
LinkTargetIDList, the LinkInfo's LocalBasePath (ANSI and Unicode) with its common path suffix,
and the StringData (NAME, RELATIVE_PATH, WORKING_DIR, ARGUMENTS, ICON_LOCATION).

Where the target comes from: the Unicode LocalBasePath when the file has one (Windows writes
it); else the item list, whose file items carry their long names in UTF-16 (Wine writes only
an ANSI LocalBasePath, in which every character outside the ANSI code page is a "?"); else
the ANSI LocalBasePath.
"""

import struct
from dataclasses import dataclass, field
from pathlib import Path

HEADER_SIZE = 0x4C
LINK_CLSID = bytes.fromhex("0114020000000000c000000000000046")

HAS_ID_LIST = 0x01
HAS_LINK_INFO = 0x02
HAS_NAME = 0x04
HAS_RELATIVE_PATH = 0x08
HAS_WORKING_DIR = 0x10
HAS_ARGUMENTS = 0x20
HAS_ICON_LOCATION = 0x40
IS_UNICODE = 0x80

VOLUME_ID_AND_LOCAL_BASE_PATH = 0x01
LINK_INFO_HEADER_WITH_UNICODE = 0x24

# Shell item types (the low bits that matter): the root folder, a drive, a folder or file.
ROOT_ITEM = 0x1F
DRIVE_ITEMS = range(0x20, 0x30)
FILE_ITEMS = range(0x30, 0x40)
FILE_ITEM_SHORT_NAME_AT = 12  # size, type, pad, file size, date, time, attributes


class ShellLinkError(ValueError):
    """The bytes are no shell link, or one of its structures runs past the end."""


@dataclass
class ShellLink:
    flags: int = 0
    id_list_path: str | None = None      # the path the item list spells, long names
    local_base_path: str | None = None   # LinkInfo, ANSI (decoded with the given code page)
    local_base_path_unicode: str | None = None
    common_path_suffix: str = ""
    description: str | None = None       # NAME_STRING
    relative_path: str | None = None
    working_directory: str | None = None
    arguments: str | None = None
    icon_location: str | None = None
    id_items: list[bytes] = field(default_factory=list)

    @property
    def target(self) -> str | None:
        if self.local_base_path_unicode is not None:
            return self.local_base_path_unicode + self.common_path_suffix
        if self.id_list_path:
            return self.id_list_path
        if self.local_base_path is not None:
            return self.local_base_path + self.common_path_suffix
        return None


def _need(data: bytes, end: int, what: str):
    if end > len(data):
        raise ShellLinkError(f"{what} runs past the end of the file ({end} > {len(data)} bytes)")


def _c_string(data: bytes, start: int, code_page: str) -> str:
    end = data.find(b"\0", start)
    if end < 0:
        raise ShellLinkError(f"unterminated string at {start}")
    return data[start:end].decode(code_page, errors="replace")


def _wide_string(data: bytes, start: int) -> str:
    end = start
    while end + 1 < len(data) and data[end:end + 2] != b"\0\0":
        end += 2
    if end + 1 >= len(data):
        raise ShellLinkError(f"unterminated UTF-16 string at {start}")
    return data[start:end].decode("utf-16-le")


def _file_item_name(item: bytes, code_page: str) -> str:
    """The long name of a folder or file item: the UTF-16 name of its extension block, which
    ends right before the item's last two bytes (the block's offset); else its short name."""
    short = _c_string(item, FILE_ITEM_SHORT_NAME_AT, code_page)
    if len(item) < FILE_ITEM_SHORT_NAME_AT + 6:
        return short
    block_at = struct.unpack_from("<H", item, len(item) - 2)[0]
    if not FILE_ITEM_SHORT_NAME_AT < block_at < len(item) - 4:
        return short
    end = len(item) - 2  # the offset word
    if item[end - 2:end] != b"\0\0":
        return short
    start = end - 2
    while start - 2 >= block_at and item[start - 2:start] != b"\0\0":
        start -= 2
    if (start - block_at) % 2:
        return short
    try:
        name = item[start:end - 2].decode("utf-16-le")
    except UnicodeDecodeError:
        return short
    return name or short


def _id_list_path(items: list[bytes], code_page: str) -> str | None:
    parts: list[str] = []
    for item in items:
        kind = item[2] if len(item) > 2 else 0
        if kind == ROOT_ITEM:
            continue
        if kind in DRIVE_ITEMS:
            parts = [_c_string(item, 3, code_page).rstrip("\\")]
        elif kind in FILE_ITEMS and parts:
            parts.append(_file_item_name(item, code_page))
        else:
            return None  # an item of a kind this reader does not spell
    if not parts:
        return None
    return parts[0] + "\\" if len(parts) == 1 else "\\".join(parts)


def parse_shell_link(data: bytes, code_page: str = "cp1252") -> ShellLink:
    """The fields of a .lnk file's bytes. code_page decodes its ANSI strings (Wine writes them
    in the prefix's ANSI code page: cp1252 under LANG=C.UTF-8, gbk under zh_CN)."""
    _need(data, HEADER_SIZE, "the header")
    header_size, clsid, flags = struct.unpack_from("<I16sI", data, 0)
    if header_size != HEADER_SIZE or clsid != LINK_CLSID:
        raise ShellLinkError(f"no shell link header (size {header_size:#x}, class {clsid.hex()})")
    link = ShellLink(flags=flags)
    at = HEADER_SIZE

    if flags & HAS_ID_LIST:
        _need(data, at + 2, "the item list size")
        size = struct.unpack_from("<H", data, at)[0]
        _need(data, at + 2 + size, "the item list")
        pos, end = at + 2, at + 2 + size
        while pos + 2 <= end:
            item_size = struct.unpack_from("<H", data, pos)[0]
            if item_size == 0:
                break
            if item_size < 2 or pos + item_size > end:
                raise ShellLinkError(f"item of {item_size} bytes at {pos} leaves its list")
            link.id_items.append(data[pos:pos + item_size])
            pos += item_size
        link.id_list_path = _id_list_path(link.id_items, code_page)
        at = end

    if flags & HAS_LINK_INFO:
        _need(data, at + 28, "the LinkInfo header")
        (info_size, info_header_size, info_flags, _volume_at, base_at, _network_at,
         suffix_at) = struct.unpack_from("<7I", data, at)
        _need(data, at + info_size, "the LinkInfo")
        info = data[at:at + info_size]
        if info_flags & VOLUME_ID_AND_LOCAL_BASE_PATH:
            link.local_base_path = _c_string(info, base_at, code_page)
        if suffix_at:
            link.common_path_suffix = _c_string(info, suffix_at, code_page)
        if info_header_size >= LINK_INFO_HEADER_WITH_UNICODE:
            base_unicode_at, suffix_unicode_at = struct.unpack_from("<2I", info, 28)
            if info_flags & VOLUME_ID_AND_LOCAL_BASE_PATH and base_unicode_at:
                link.local_base_path_unicode = _wide_string(info, base_unicode_at)
            if suffix_unicode_at:
                link.common_path_suffix = _wide_string(info, suffix_unicode_at)
        at += info_size

    for flag, name in ((HAS_NAME, "description"), (HAS_RELATIVE_PATH, "relative_path"),
                       (HAS_WORKING_DIR, "working_directory"), (HAS_ARGUMENTS, "arguments"),
                       (HAS_ICON_LOCATION, "icon_location")):
        if not flags & flag:
            continue
        _need(data, at + 2, f"the length of {name}")
        count = struct.unpack_from("<H", data, at)[0]
        at += 2
        size = count * 2 if flags & IS_UNICODE else count
        _need(data, at + size, name)
        raw = data[at:at + size]
        text = raw.decode("utf-16-le") if flags & IS_UNICODE else raw.decode(code_page, "replace")
        # Wine counts the terminating zero too; the format does not.
        setattr(link, name, text[:-1] if text.endswith("\0") else text)
        at += size
    return link


def read_shell_link(path, code_page: str = "cp1252") -> ShellLink:
    return parse_shell_link(Path(path).read_bytes(), code_page)
