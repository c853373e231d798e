"""The fixture module's readers, on small inputs that show each rule, and on what Wine's
own tools write."""

import os

import pytest

from conftest import (Display, WinePrefix, WineTrace, changed_files, copy_tree_changes, gbk,
                      parse_ini_gbk, parse_reg_export, read_uninst_ini, write_gbk_ini)

INI_TEXT = (
    "[Uninstall]\r\n"
    "  Name = 岚舟示例 \r\n"
    "Path=\"C:\\Program Files\\岚舟示例\"\r\n"
    "Single='quoted'\r\n"
    "Padded = \" kept \" \r\n"
    "Name=second\r\n"
    ";Note=not a comment\r\n"
    "[other]\r\n"
    "x=1\r\n"
    "[UNINSTALL]\r\n"
    "Late=never read\r\n"
)

INI_CASES = [
    # section      key        expected
    ("Uninstall", "Name", "岚舟示例"),          # names and values trimmed
    ("uninstall", "NAME", "岚舟示例"),          # ASCII case ignored; the first key wins
    ("Uninstall", "Path", "C:\\Program Files\\岚舟示例"),  # one pair of quotes stripped
    ("Uninstall", "Single", "quoted"),
    ("Uninstall", "Padded", " kept "),          # inside the quotes nothing is trimmed
    ("Uninstall", ";Note", "not a comment"),
    ("Uninstall", "Late", None),                # a later section of the same name is dead
    ("Other", "x", "1"),
]


@pytest.mark.parametrize("section,key,expected", INI_CASES)
def test_ini_reader_follows_the_profile_api(section, key, expected, tmp_path):
    path = tmp_path / "uninst.ini"
    path.write_bytes(gbk(INI_TEXT))
    assert read_uninst_ini(path).get(section, {}).get(key) == expected


def test_gbk_ini_writer_round_trips(tmp_path):
    path = write_gbk_ini(tmp_path / "a" / "data.ini", "[节]\n键=值\n")
    assert path.read_bytes() == gbk("[节]\r\n键=值\r\n")
    assert parse_ini_gbk(path.read_bytes())["节"]["键"] == "值"


def test_reg_export_continued_hex_lines():
    text = ('Windows Registry Editor Version 5.00\r\n\r\n'
            '[HKEY_CURRENT_USER\\Software\\T]\r\n'
            '"Long"=hex:00,01,02,03,04,05,06,07,08,09,0a,0b,0c,0d,0e,0f,10,11,12,13,14,\\\r\n'
            '  15,16\r\n'
            '"Quote"="a\\"b\\\\c"\r\n\r\n')
    export = parse_reg_export(b"\xff\xfe" + text.encode("utf-16-le"))
    values = export["hkey_current_user\\software\\t"]
    assert values["Long"] == bytes(range(0x17))
    assert values["Quote"] == 'a"b\\c'


def test_reg_export_reads_what_wine_writes(wine_prefix):
    key = "HKEY_CURRENT_USER\\Software\\岚舟测试"
    adds = [
        ("/ve", "/t", "REG_SZ", "/d", "默认"),
        ("/v", "名称", "/t", "REG_SZ", "/d", "岚舟 示例"),
        ("/v", "Count", "/t", "REG_DWORD", "/d", "305419896"),
        ("/v", "Where", "/t", "REG_EXPAND_SZ", "/d", "%ProgramFiles%\\岚舟"),
        ("/v", "List", "/t", "REG_MULTI_SZ", "/d", "一\\0two"),
        ("/v", "Blob", "/t", "REG_BINARY", "/d", "00ff10"),
    ]
    for add in adds:
        done = wine_prefix.wine("reg", "add", key, *add, "/f")
        assert done.returncode == 0, f"reg add {add}: {done.stderr!r}"
    assert wine_prefix.wine("reg", "add", key + "\\子键", "/v", "x", "/d", "y", "/f").returncode == 0

    export = wine_prefix.reg_export(key)
    assert export is not None, "reg export failed"
    values = export[key]
    assert values[""] == "默认"
    assert values["名称"] == "岚舟 示例"
    assert values["count"] == 0x12345678
    assert values["Where"] == "%ProgramFiles%\\岚舟"
    assert values["List"] == ["一", "two"]
    assert values["Blob"] == b"\x00\xff\x10"
    assert export[key + "\\子键"]["x"] == "y"
    assert wine_prefix.reg_export("HKEY_CURRENT_USER\\Software\\NoSuchKey") is None


PROGRAM = "/tmp/pkg/installer"
TRACE = "\n".join([
    '0024:0028:trace:file:GetTempPathW returning 19, L"C:\\\\users\\\\me\\\\Temp\\\\"',
    # another process: never the program's
    '0030:0034:trace:file:CreateDirectoryW L"C:\\\\users\\\\me\\\\Temp\\\\other.tmp\\\\"',
    f'0020:0024:trace:file:nt_to_unix_file_name_no_root L"\\\\??\\\\Z:\\\\x" -> "{PROGRAM}/setup.exe"',
    '0020:0024:trace:file:GetTempPathW returning 19, L"C:\\\\users\\\\me\\\\Temp\\\\"',
    '0020:0024:trace:file:CreateDirectoryW L"C:\\\\users\\\\me\\\\Temp\\\\ab12.tmp\\\\"',
    '0020:0024:trace:file:CreateDirectoryW L"C:\\\\users\\\\me\\\\Temp\\\\ab12.tmp\\\\deeper"',
    '0020:0024:trace:file:CreateFileW L"C:\\\\users\\\\me\\\\Temp\\\\ab12.tmp\\\\data.7z" GENERIC_WRITE  creation 2 attributes 0x80',
    '0020:0024:trace:file:CreateFileW returning 0000000000000084',
    '0020:0024:trace:file:WriteFile 0000000000000084 0000000000C93D80 100 000000000021FB00 0000000000000000',
    '0020:0024:trace:file:NtWriteFile = SUCCESS (100)',
    '0020:0024:trace:file:WriteFile 0000000000000090 0000000000C93D80 7 000000000021FB00 0000000000000000',
    '0020:0024:trace:file:NtWriteFile = SUCCESS (7)',
    '0020:0024:trace:file:WriteFile 0000000000000084 0000000000C93D80 23 000000000021FB00 0000000000000000',
    '0020:0024:trace:file:NtWriteFile = SUCCESS (23)',
    # the handle value given out again: later writes belong to another file
    '0020:0024:trace:file:CreateFileW L"C:\\\\x.txt" GENERIC_READ  creation 3 attributes 0x80',
    '0020:0024:trace:file:CreateFileW returning 0000000000000084',
    '0020:0024:trace:file:WriteFile 0000000000000084 0000000000C93D80 5 000000000021FB00 0000000000000000',
    '0020:0024:trace:file:NtWriteFile = SUCCESS (5)',
    '0020:0024:trace:file:NtCreateFile handle=0x1 access=1 name=L"\\\\??\\\\C:\\\\users\\\\me\\\\Temp\\\\ab12.tmp\\\\opened.ini" disp=1 options=0',
    '0020:0024:trace:file:NtCreateFile handle=0x1 access=1 name=L"\\\\??\\\\C:\\\\users\\\\me\\\\Temp\\\\ab12.tmp\\\\\\5378\\8f7d.ini" disp=5 options=0',
    '0020:0024:trace:file:MoveFileWithProgressW (L"C:\\\\users\\\\me\\\\Temp\\\\ab12.tmp\\\\.~7z0.tmp",L"C:\\\\users\\\\me\\\\Temp\\\\ab12.tmp\\\\data.ini",0000000000000000,0000000000000000,0001)',
])


def test_trace_reader_keeps_to_the_program_process():
    trace = WineTrace(TRACE, PROGRAM)
    temp = trace.temp_folder()
    assert temp == "C:\\users\\me\\Temp\\"
    assert trace.directories_made_in(temp) == ["C:\\users\\me\\Temp\\ab12.tmp"]
    work = "C:\\users\\me\\Temp\\ab12.tmp"
    assert trace.bytes_written_by_creator(work + "\\data.7z") == 123
    assert trace.file_made(work + "\\data.ini"), "renamed into place"
    assert trace.file_made(work + "\\卸载.ini"), "created, name in \\XXXX escapes"
    assert not trace.file_made(work + "\\opened.ini"), "opened only"
    assert WineTrace(TRACE, "/elsewhere").temp_folder() is None


def test_prefix_copy_makes_the_target_equal_and_lists_what_differs(tmp_path):
    source, target = tmp_path / "template", tmp_path / "copy"
    (source / "drive_c" / "windows").mkdir(parents=True)
    (source / "drive_c" / "windows" / "win.ini").write_text("template")
    (source / "drive_c" / "kept.txt").write_text("kept")
    (source / "dosdevices").mkdir()
    os.symlink("../drive_c", source / "dosdevices" / "c:")
    copy_tree_changes(source, target)

    (target / "drive_c" / "windows" / "win.ini").write_text("changed by a run")
    (target / "drive_c" / "new").mkdir()
    (target / "drive_c" / "new" / "file.txt").write_text("new")
    (target / "drive_c" / "kept.txt").unlink()
    (target / "dosdevices" / "c:").unlink()
    os.symlink("/elsewhere", target / "dosdevices" / "c:")
    assert changed_files(source / "drive_c", target / "drive_c") == ["new/file.txt", "windows/win.ini"]

    copy_tree_changes(source, target)
    assert (target / "drive_c" / "windows" / "win.ini").read_text() == "template"
    assert (target / "drive_c" / "kept.txt").read_text() == "kept"
    assert not (target / "drive_c" / "new").exists()
    assert os.readlink(target / "dosdevices" / "c:") == "../drive_c"


def test_prefix_path_mapping(tmp_path):
    prefix = WinePrefix(tmp_path, tmp_path, Display(":0"))
    assert prefix.unix_path("C:\\Program Files\\岚舟") == tmp_path / "drive_c" / "Program Files" / "岚舟"
    assert prefix.unix_path("z:\\tmp\\x") == tmp_path / "dosdevices" / "z:" / "tmp" / "x"
    assert prefix.windows_path(tmp_path / "drive_c" / "users") == "C:\\users"
    assert prefix.windows_path("/tmp/a b") == "Z:\\tmp\\a b"
    with pytest.raises(ValueError):
        prefix.unix_path("relative\\path")


def test_prefix_maps_the_windows_font_names(wine_prefix):
    """Without the mapping GDI+ draws no text at all, and screenshots show empty windows."""
    export = wine_prefix.reg_export("HKEY_CURRENT_USER\\Software\\Wine\\Fonts\\Replacements")
    assert export is not None, "no font replacements in the prefix"
    values = export["HKEY_CURRENT_USER\\Software\\Wine\\Fonts\\Replacements"]
    for name in ("Microsoft YaHei", "SimSun", "Tahoma", "MS Shell Dlg", "MS Shell Dlg 2"):
        assert values.get(name) == "WenQuanYi Micro Hei", f"{name} maps to {values.get(name)!r}"
