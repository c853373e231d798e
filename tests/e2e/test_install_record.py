"""The uninstall record of a background install (-hp) of a package with a registry list
(every type word, %InstallPath%, one "file" entry), after-extraction commands (one waited
for, one hidden, one .bat opened by the shell) and uninstall-time commands: uninst.ini byte
for byte, the uninstall key and the listed values read back, the commands' markers in order."""

import time

import pytest

from conftest import SAMPLE_DATA_INI, SAMPLE_PRODUCT, SAMPLE_VERSION, gbk, write_gbk_ini
from e2e_helpers.settings import HKLM_SOFTWARE, HKLM_SOFTWARE_OTHER_VIEW

# No blank in the path: the runner hands cmd.exe its arguments without quotes.
INSTALL_DIR = "C:\\岚舟记录"
VALUES_KEY = "HKEY_CURRENT_USER\\Software\\岚舟记录"
UNINSTALL_SUBKEY = "\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\" + SAMPLE_PRODUCT
# The view the build writes through: the 32-bit one (Wow6432Node) for the i686 build.
UNINSTALL_KEY = HKLM_SOFTWARE + UNINSTALL_SUBKEY
CMD = "C:\\windows\\system32\\cmd.exe /c "
MARKER_WAIT_S = 20.0

COMMANDS = f"""
[解压后运行的参数]
欲运行的次数=3
是否外部运行1=真
参数运行文件名1={CMD}{INSTALL_DIR}\\one.bat
是否隐藏窗口1=假
是否等待返回1=真
是否外部运行2=真
参数运行文件名2={CMD}{INSTALL_DIR}\\two.bat
是否隐藏窗口2=真
是否等待返回2=真
是否外部运行3=假
参数运行文件名3=three.bat
是否隐藏窗口3=假
是否等待返回3=假

[卸载时运行命令]
欲运行的次数=2
是否外部运行1=假
参数运行文件名1=remove.bat
是否隐藏窗口1=真
是否等待返回1=真
是否外部运行2=真
参数运行文件名2=C:\\windows\\notepad.exe
是否隐藏窗口2=假
是否等待返回2=假
"""
DATA_INI = SAMPLE_DATA_INI.replace("安装位置=C:\\Program Files\\E2E示例", f"安装位置={INSTALL_DIR}") + COMMANDS

# one.bat waits a little before it writes: were it not waited for, two would come first.
ONE_BAT = '@echo off\r\nping -n 2 127.0.0.1 >nul\r\necho one>> "%~dp0order.txt"\r\n'
TWO_BAT = '@echo off\r\necho two>> "%~dp0order.txt"\r\n'
THREE_BAT = '@echo off\r\necho three>> "%~dp0order.txt"\r\n'

IMPORTED_REG = ("Windows Registry Editor Version 5.00\r\n\r\n"
                f"[{VALUES_KEY}\\导入]\r\n\"值\"=\"导入的文字\"\r\n")

# (path, type word, data, removed at uninstall, value name)
REGISTRY_LIST = [
    (VALUES_KEY, "REG_SZ", gbk("%InstallPath%\\hello.txt"), "真", "路径"),
    (VALUES_KEY, "REG_BINARY", b"01,02,fe", "真", "二进制"),
    (VALUES_KEY, "REG_DWORD", b"305419896", "假", "数字"),
    ("", "file", b"\xff\xfe" + IMPORTED_REG.encode("utf-16-le"), "假", ""),
]


def named_section(name: bytes, content: bytes) -> bytes:
    return name + b"\x01" + (content or b"\x01\x02\x03") + name + b"end"


def registry_list_bytes() -> bytes:
    data = named_section(b"num", str(len(REGISTRY_LIST)).encode())
    for n, (path, word, value, remove, name) in enumerate(REGISTRY_LIST, 1):
        for section, content in (("REGpath", gbk(path)), ("REGtype", word.encode()), ("REGdata", value),
                                 ("REGoff", gbk(remove)), ("REGname", gbk(name))):
            data += named_section(f"{section}{n}".encode(), content)
    return data


def expected_record() -> bytes:
    head = gbk(f"[墨砾软件卸载配置]\r\n软件名称={SAMPLE_PRODUCT}\r\n软件版本={SAMPLE_VERSION}\r\n"
               f"卸载路径={INSTALL_DIR}\r\n快捷方式个数=0\r\n")
    removed = gbk(f"{VALUES_KEY}\\路径\r\n{VALUES_KEY}\\二进制\r\n")
    commands = gbk("[卸载时运行命令]\r\n欲运行的次数=2\r\n"
                   "是否外部运行1=假\r\n参数运行文件名1=remove.bat\r\n是否隐藏窗口1=真\r\n是否等待返回1=真\r\n"
                   "是否外部运行2=真\r\n参数运行文件名2=C:\\windows\\notepad.exe\r\n是否隐藏窗口2=假\r\n"
                   "是否等待返回2=假\r\n")
    files = gbk("\r\n".join(f"{INSTALL_DIR}\\{name}" for name in
                            ("hello.txt", "one.bat", "three.bat", "two.bat", "uninst.ini", "uninst.exe")))
    # A section written behind the named one starts on a line of its own, as the profile API
    # writes it when the file does not end in a line break.
    return (head + named_section(gbk("卸载注册表"), removed) + b"\r\n" + commands
            + named_section(gbk("卸载路径"), files))


def first_difference(got: bytes, want: bytes) -> str:
    at = next((i for i, (a, b) in enumerate(zip(got, want)) if a != b), min(len(got), len(want)))
    return (f"{len(got)} bytes, expected {len(want)}; from byte {at}: {got[at:at + 40]!r}, "
            f"expected {want[at:at + 40]!r}")


@pytest.fixture
def record_package(make_package, sample_folders):
    config, payload = sample_folders
    write_gbk_ini(config / "data.ini", DATA_INI)
    (config / "VUQREG.db").write_bytes(registry_list_bytes())
    for name, text in (("one.bat", ONE_BAT), ("two.bat", TWO_BAT), ("three.bat", THREE_BAT)):
        (payload / name).write_bytes(text.encode())
    return make_package("record", config=config, payload=payload)


def wait_for_lines(path, count, timeout):
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        if path.is_file() and len(path.read_text().split()) >= count:
            break
        time.sleep(0.2)
    return path.read_text().split() if path.is_file() else []


@pytest.mark.display
def test_background_install_writes_the_whole_record(record_package, run_setup, wine_prefix, reg_export):
    result = run_setup(record_package, "-hp")
    problems = []
    if result.exit_code != 0:
        problems.append(f"exit code {result.exit_code}, expected 0")

    install_dir = wine_prefix.unix_path(INSTALL_DIR)
    record = install_dir / "uninst.ini"
    if not record.is_file():
        problems.append("no uninst.ini")
    elif record.read_bytes() != expected_record():
        problems.append("uninst.ini differs: " + first_difference(record.read_bytes(), expected_record()))

    order = wait_for_lines(install_dir / "order.txt", 3, MARKER_WAIT_S)
    if order != ["one", "two", "three"]:
        problems.append(f"the commands wrote {order}, expected one, two, three in that order")

    key = reg_export(UNINSTALL_KEY)
    values = key.get(UNINSTALL_KEY) if key else None
    expected_key = {
        "DisplayName": f"{SAMPLE_PRODUCT} {SAMPLE_VERSION}", "DisplayVersion": SAMPLE_VERSION,
        "UninstallString": f"{INSTALL_DIR}\\uninst.exe", "DisplayIcon": f"{INSTALL_DIR}\\hello.txt",
    }
    if values is None:
        problems.append(f"no uninstall key {UNINSTALL_KEY}")
    else:
        for name, want in expected_key.items():
            if values.get(name) != want:
                problems.append(f"uninstall key {name} = {values.get(name)!r}, expected {want!r}")
    if reg_export(HKLM_SOFTWARE_OTHER_VIEW + UNINSTALL_SUBKEY) is not None:
        problems.append(f"the uninstall key was written in the other registry view too, under {HKLM_SOFTWARE_OTHER_VIEW}")

    listed = reg_export(VALUES_KEY) or {}
    expected_values = {
        (VALUES_KEY, "路径"): f"{INSTALL_DIR}\\hello.txt",
        (VALUES_KEY, "二进制"): b"\x01\x02\xfe",
        (VALUES_KEY, "数字"): 305419896,
        (VALUES_KEY + "\\导入", "值"): "导入的文字",
    }
    for (path, name), want in expected_values.items():
        got = listed.get(path, {}).get(name)
        if got != want:
            problems.append(f"{path} {name} = {got!r}, expected {want!r}")
    assert not problems, "; ".join(problems)
