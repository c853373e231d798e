"""The .lnk reader of the fixture module, on links that the program's own shell-link code
saves under Wine (tools/shell_link_writer) and on small hand-made links in the form Windows
writes (a Unicode LocalBasePath, a common path suffix, ANSI string data)."""

import os
import struct
import subprocess

import pytest

from conftest import ShellLinkError, parse_shell_link, read_shell_link
from e2e_helpers.settings import SHELL_LINK_WRITER

# name          link                       target                        arguments      working dir     description
WRITTEN = [
    ("chinese",   r"C:\岚舟\文件.lnk",        r"C:\岚舟\文件.exe",          "/s 参数",     r"C:\岚舟",     "描述"),
    ("dots",      r"C:\岚舟\Editor 2.0.lnk",  r"C:\岚舟\bin\editor.exe",    "",            r"C:\岚舟\bin", ""),
    ("missing",   r"C:\岚舟\uninst.lnk",      r"C:\岚舟\uninst.exe",        "",            r"C:\岚舟",     ""),
    ("ascii",     r"C:\岚舟\plain.lnk",       r"C:\Tools\a b\run.exe",      '-x "q q"',    r"C:\Tools",    "plain"),
]


def has_chinese_locale() -> bool:
    try:
        out = subprocess.run(["locale", "-a"], capture_output=True, text=True, check=False).stdout
    except OSError:
        return False
    return any(name.lower() in ("zh_cn.utf8", "zh_cn.utf-8") for name in out.split())


def write_links(wine_prefix, env=None):
    if not SHELL_LINK_WRITER.exists():
        pytest.fail(f"{SHELL_LINK_WRITER} is not built")
    wine_prefix.unix_path(r"C:\岚舟\bin").mkdir(parents=True)
    wine_prefix.unix_path(r"C:\岚舟\文件.exe").write_bytes(b"MZ")
    wine_prefix.unix_path(r"C:\岚舟\bin\editor.exe").write_bytes(b"MZ")
    for name, link, target, arguments, directory, description in WRITTEN:
        done = wine_prefix.wine(str(SHELL_LINK_WRITER), link, target, arguments, directory, description, env=env)
        assert done.returncode == 0, f"{name}: the writer failed ({done.returncode}): {done.stderr[-400:]!r}"


def check_links(wine_prefix, code_page):
    for name, link, target, arguments, directory, description in WRITTEN:
        read = read_shell_link(wine_prefix.unix_path(link), code_page)
        got = (read.target, read.arguments or "", read.working_directory or "", read.description or "")
        assert got == (target, arguments, directory, description), f"{name}: read back {got}"


def test_links_saved_under_wine_read_back(wine_prefix):
    write_links(wine_prefix)
    check_links(wine_prefix, "cp1252")
    # Wine keeps Chinese only in the item list: its ANSI path has lost those characters.
    read = read_shell_link(wine_prefix.unix_path(r"C:\岚舟\文件.lnk"))
    assert read.local_base_path_unicode is None
    assert read.id_list_path == r"C:\岚舟\文件.exe", f"item list spells {read.id_list_path!r}"


@pytest.mark.skipif(not has_chinese_locale(), reason="zh_CN.UTF-8 is not generated on this machine")
def test_links_saved_under_code_page_936_read_back(wine_prefix):
    write_links(wine_prefix, env={"LANG": "zh_CN.UTF-8"})
    check_links(wine_prefix, "gbk")
    read = read_shell_link(wine_prefix.unix_path(r"C:\岚舟\文件.lnk"), "gbk")
    assert read.local_base_path == r"C:\岚舟\文件.exe", f"ANSI path reads {read.local_base_path!r}"


def windows_form_link(base: str, suffix: str, base_unicode: str | None, strings: dict[int, bytes]) -> bytes:
    """A link as Windows writes one for a local file: no item list, a LinkInfo with a volume,
    the base path (ANSI, and UTF-16 when given) and the suffix; ANSI string data."""
    flags = 0x02 | sum(strings)
    header = struct.pack("<I16sI", 0x4C, bytes.fromhex("0114020000000000c000000000000046"), flags)
    header += bytes(0x4C - len(header))
    volume = struct.pack("<4I", 16, 3, 0x1234, 16) + b"\0"
    header_size = 0x24 if base_unicode is not None else 0x1C
    base_bytes = base.encode("cp1252", "replace") + b"\0"
    suffix_bytes = suffix.encode("cp1252") + b"\0"
    volume_at = header_size
    base_at = volume_at + len(volume)
    suffix_at = base_at + len(base_bytes)
    body = volume + base_bytes + suffix_bytes
    unicode_fields = b""
    if base_unicode is not None:
        unicode_at = header_size + len(body)
        wide = base_unicode.encode("utf-16-le") + b"\0\0"
        body += wide
        unicode_fields = struct.pack("<2I", unicode_at, 0)
    size = header_size + len(body)
    info = struct.pack("<7I", size, header_size, 0x01, volume_at, base_at, 0, suffix_at) + unicode_fields + body
    data = header + info
    for flag in sorted(strings):
        data += struct.pack("<H", len(strings[flag])) + strings[flag]
    return data


def test_windows_form_links():
    strings = {0x10: b"C:\\Tools", 0x20: b"-a"}
    with_unicode = windows_form_link("C:\\??\\", "app.exe", "C:\\岚舟\\", strings)
    read = parse_shell_link(with_unicode)
    assert (read.target, read.working_directory, read.arguments) == ("C:\\岚舟\\app.exe", "C:\\Tools", "-a")
    ansi_only = parse_shell_link(windows_form_link("C:\\Tools\\", "run.exe", None, {}))
    assert ansi_only.target == "C:\\Tools\\run.exe", f"ANSI base and suffix give {ansi_only.target!r}"
    assert ansi_only.arguments is None and ansi_only.working_directory is None


@pytest.mark.parametrize("case,data,message", [
    ("empty", b"", "runs past the end"),
    ("other file", b"MZ" + bytes(100), "no shell link header"),
    ("cut in the LinkInfo", windows_form_link("C:\\a\\", "b", None, {})[:0x4C + 20], "LinkInfo"),
    ("cut in a string", windows_form_link("C:\\a\\", "b", None, {0x20: b"-abc"})[:-2], "arguments"),
])
def test_damaged_links_are_refused(case, data, message):
    with pytest.raises(ShellLinkError, match=message):
        parse_shell_link(data)



def test_desktop_links_stay_inside_the_prefix(wine_prefix):
    if not SHELL_LINK_WRITER.exists():
        pytest.fail(f"{SHELL_LINK_WRITER} is not built")
    desktop = f"C:\\users\\{wine_prefix.user}\\Desktop"
    done = wine_prefix.wine(str(SHELL_LINK_WRITER), desktop + "\\e2e-desktop.lnk", r"C:\windows\notepad.exe")
    assert done.returncode == 0, f"the writer failed ({done.returncode})"
    folder = wine_prefix.unix_path(desktop)
    assert not folder.is_symlink(), f"the desktop links to {os.readlink(folder)}"
    assert (folder / "e2e-desktop.lnk").is_file()
