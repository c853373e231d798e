"""The product's whole life under Wine: a background install (-hp), uninst.exe started as a
user starts it (no arguments), the relaunched copy's uninstall page, 立即卸载 clicked, the
completion state, the done button; afterwards nothing of the product is left but what the
user added. A hostile uninst.ini removes nothing outside the product.

Places are window-relative: the page units lie in a holder at (0, 264)."""

import shutil
import subprocess

import pytest

from conftest import (REPO, SAMPLE_DATA_INI, SAMPLE_PRODUCT, SAMPLE_VERSION, gbk, near, pixel,
                      uninstall_as_a_user, write_gbk_ini)
from e2e_helpers.package_files import registry_list
from e2e_helpers.settings import BUILD, HKLM_SOFTWARE
from e2e_helpers.uninstall_run import INSTALL_BUTTON

MAKE_SKIN = REPO / "tools" / "sample_skin" / "make_sample_skin.py"
INSTALL_DIR = "C:\\Program Files\\" + SAMPLE_PRODUCT
UNINSTALL_KEY = HKLM_SOFTWARE + "\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\" + SAMPLE_PRODUCT
LISTED_KEY = "HKEY_CURRENT_USER\\Software\\E2E卸载测试"
RECORD_SECTION = "墨砾软件卸载配置"
FILE_LIST_SECTION = gbk("卸载路径")

SKIN_NORMAL = (32, 160, 96)     # the sample skin's install button, flat so a pixel tells it
RELAUNCH_WAIT_S = 30
# A shortcut of the package's own in the programs folder, removed with the product.
LISTED_SHORTCUT = "E2E示例文档"
SHORTCUT_LIST = f"""
[新建快捷方式参数]
欲运行的次数=1
参数快捷方式名1={LISTED_SHORTCUT}
参数文件名1=hello.txt
参数生成位置1=%MenuDir%
参数是否卸载1=真
"""


@pytest.fixture
def installed(sample_folders, make_package, run_setup, wine_prefix):
    """The sample product with a nested payload, the sample skin, a registry list and a
    shortcut in the programs folder, installed with -hp; gives the install directory (a
    Path in the prefix)."""
    return install_sample(sample_folders, make_package, run_setup, wine_prefix)


def install_sample(sample_folders, make_package, run_setup, wine_prefix, data_ini_tail=""):
    """The installed fixture's install, with more sections behind the sample data.ini."""
    config, payload = sample_folders
    write_gbk_ini(config / "data.ini", SAMPLE_DATA_INI + SHORTCUT_LIST + data_ini_tail)
    write_gbk_ini(config / "variable.ini", "[%MenuDir%]\n")
    (payload / "文档" / "深层").mkdir(parents=True)
    (payload / "文档" / "深层" / "说明.txt").write_bytes("说明\r\n".encode("gbk"))
    (payload / "bin").mkdir()
    (payload / "bin" / "tool.dll").write_bytes(b"MZ")
    subprocess.run([str(MAKE_SKIN), str(config / "zof.skn"), "--colours", "#20A060,#F08020,#C02040"],
                   check=True)
    (config / "VUQREG.db").write_bytes(registry_list([
        (LISTED_KEY, "REG_SZ", "%InstallPath%", "真", "路径"),
        (LISTED_KEY, "REG_SZ", "kept", "假", "保留"),
    ]))
    result = run_setup(make_package(config=config, payload=payload), "-hp")
    assert result.exit_code == 0 and not result.shown, \
        f"the install ended with {result.exit_code}, window shown: {result.shown}"
    install_dir = wine_prefix.unix_path(INSTALL_DIR)
    assert (install_dir / "uninst.exe").is_file(), "the install left no uninst.exe"
    return install_dir


def add_to_record(install_dir, keys: dict, extra_file_lines=(), product_name=None):
    """Keys of [墨砾软件卸载配置] added (or replaced) in uninst.ini, lines appended to its file list."""
    record_path = install_dir / "uninst.ini"
    record = record_path.read_bytes()
    head, _, rest = record.partition(b"\r\n")
    lines = [f"{key}={value}".encode("gbk") for key, value in keys.items()]
    if product_name is not None:
        lines.append(f"软件名称={product_name}".encode("gbk"))
    record = head + b"\r\n" + b"".join(line + b"\r\n" for line in lines) + rest
    if extra_file_lines:
        start = record.index(FILE_LIST_SECTION + b"\x01") + len(FILE_LIST_SECTION) + 1
        addition = b"".join(gbk(line) + b"\r\n" for line in extra_file_lines)
        record = record[:start] + addition + record[start:]
    record_path.write_bytes(record)


@pytest.mark.display
def test_whole_product_life(installed, start_setup, wine_prefix, reg_export):
    install_dir = installed
    # What the user added inside the install tree keeps itself and its directories.
    user_file = install_dir / "文档" / "用户" / "mine.txt"
    user_file.parent.mkdir()
    user_file.write_bytes(b"mine")
    (install_dir / "bin" / "空").mkdir()
    # The product's own shortcuts: planted where the install made none, so that their
    # removal is checked whatever the package ticked. A desktop linked out of the prefix
    # (older templates) is left alone.
    roaming = f"C:\\users\\{wine_prefix.user}\\AppData\\Roaming"
    product_shortcuts = [wine_prefix.unix_path(f"{roaming}\\Microsoft\\Internet Explorer\\Quick Launch")]
    desktop = wine_prefix.unix_path(f"C:\\users\\{wine_prefix.user}\\Desktop")
    if not desktop.is_symlink():
        product_shortcuts.append(desktop)
    product_shortcuts = [folder / f"{SAMPLE_PRODUCT}.lnk" for folder in product_shortcuts]
    for shortcut in product_shortcuts:
        if not shortcut.exists():
            shortcut.parent.mkdir(parents=True, exist_ok=True)
            shortcut.write_bytes(b"L")
    # The start-menu folder with the uninstaller's shortcut, as a ticked start-menu box
    # leaves it; holding only the install's own, it goes.
    programs = wine_prefix.unix_path(f"{roaming}\\Microsoft\\Windows\\Start Menu\\Programs")
    (programs / SAMPLE_PRODUCT).mkdir(parents=True, exist_ok=True)
    (programs / SAMPLE_PRODUCT / f"{SAMPLE_PRODUCT} 卸载程序.lnk").write_bytes(b"L")
    # The record lists the package's shortcut, made by the install (the record itself is
    # never edited here: an edited record is not the install's any more).
    listed_shortcut = programs / f"{LISTED_SHORTCUT}.lnk"
    if not listed_shortcut.exists():
        listed_shortcut.write_bytes(b"L")
    if reg_export(UNINSTALL_KEY) is None:
        pytest.fail("the install wrote no uninstall key")

    problems, shots = uninstall_as_a_user(start_setup, install_dir, f"^{SAMPLE_PRODUCT}\\.exe$",
                                          f"{SAMPLE_PRODUCT}{SAMPLE_VERSION} 卸载向导")
    if "page" in shots:
        left, top = shots["origin"]
        button_colour = pixel(shots["page"], left + INSTALL_BUTTON[0], top + INSTALL_BUTTON[1])
        if not near(button_colour, SKIN_NORMAL):
            problems.append(f"the uninstall page's button lacks the product's skin: {button_colour}")

    for relative in ("hello.txt", "文档/深层/说明.txt", "文档/深层", "bin/tool.dll", "bin/空", "bin",
                     "uninst.exe", "uninst.ini"):
        if (install_dir / relative).exists():
            problems.append(f"{relative} is left")
    for kept in ("文档/用户/mine.txt", "文档/用户", "文档", "."):
        if not (install_dir / kept).exists():
            problems.append(f"{kept} of the user's was removed")
    if reg_export(UNINSTALL_KEY) is not None:
        problems.append("the uninstall key is left")
    listed = reg_export(LISTED_KEY) or {}
    values = listed.get(LISTED_KEY, {})
    if "路径" in values:
        problems.append("the listed registry value 路径 is left")
    if values.get("保留") != "kept":
        problems.append(f"the value recorded without removal is gone: {values!r}")
    if (programs / SAMPLE_PRODUCT).exists():
        problems.append("the start-menu folder is left")
    if listed_shortcut.exists():
        problems.append("the listed shortcut is left")
    for shortcut in product_shortcuts:
        if shortcut.exists():
            problems.append(f"{wine_prefix.windows_path(shortcut)} is left")
    assert not problems, "; ".join(problems)


@pytest.mark.display
def test_hostile_record_removes_nothing_outside_the_product(installed, start_setup, wine_prefix, reg_export):
    install_dir = installed
    victims = wine_prefix.unix_path("C:\\victims")
    victims.mkdir()
    outside = [victims / "a.txt", victims / "notes.txt", victims / "b.txt"]
    for file in outside:
        file.write_bytes(b"keep")
    add_to_record(
        install_dir,
        {"快捷方式个数": "1", "快捷方式1": "C:\\victims\\notes.txt，"},
        extra_file_lines=["C:\\victims\\a.txt", INSTALL_DIR + "\\..\\..\\victims\\b.txt",
                          "C:\\users\\" + wine_prefix.user + "\\Temp\\..\\..\\..\\victims\\a.txt"],
        product_name="..\\..")
    # The name is no file name: the copy takes a fixed one, and nothing is built from it.
    problems, _ = uninstall_as_a_user(start_setup, install_dir, "^uninstaller\\.exe$", "..\\..1.0 卸载向导")

    for file in outside:
        if not file.is_file():
            problems.append(f"{wine_prefix.windows_path(file)} was deleted")
    if (install_dir / "hello.txt").exists():
        problems.append("the product's own file is left")
    if not wine_prefix.unix_path("C:\\Program Files").is_dir():
        problems.append("C:\\Program Files was removed")
    # The product's key is not the one "..\\.." names, so it stays; the Uninstall key above it too.
    if reg_export(UNINSTALL_KEY) is None:
        problems.append("the uninstall key of the real product name was deleted")
    assert not problems, "; ".join(problems)


@pytest.mark.display
def test_two_arguments_show_the_page_without_relaunching(installed, start_setup, wine_prefix):
    install_dir = installed
    run = start_setup(install_dir / "uninst.exe", "anything", INSTALL_DIR)
    window = run.wait_for_window(RELAUNCH_WAIT_S)
    problems = []
    if window is None:
        problems.append("uninst.exe with two arguments showed no window")
    else:
        caption = run.display.window_name(window)
        if caption != f"{SAMPLE_PRODUCT}{SAMPLE_VERSION} 卸载向导":
            problems.append(f"caption {caption!r}")
        run.screenshot("uninstall page")
    if (wine_prefix.temp_dir / f"{SAMPLE_PRODUCT}.exe").exists():
        problems.append("a copy was written to the temp folder")
    if not (install_dir / "hello.txt").exists():
        problems.append("something was removed before 立即卸载 was clicked")
    assert not problems, "; ".join(problems)


PROBE = BUILD / "tests" / "windows" / "engine" / "command_probe.exe"
PROBE_DIR = "C:\\探针"
BARE_MARKER = "C:\\bare.txt"
UNINSTALL_COMMANDS = f"""
[卸载时运行命令]
欲运行的次数=2
是否外部运行1=真
参数运行文件名1=cmd.exe /c echo bare> {BARE_MARKER}
是否隐藏窗口1=真
是否等待返回1=真
是否外部运行2=真
参数运行文件名2={PROBE_DIR}\\probe.exe /u /s x.dll
是否隐藏窗口2=真
是否等待返回2=真
"""


@pytest.mark.display
def test_external_uninstall_commands_run_with_their_arguments(sample_folders, make_package, run_setup, start_setup,
                                                              wine_prefix):
    # cmd.exe is found in the system folder; the probe reports the command line it got.
    install_dir = install_sample(sample_folders, make_package, run_setup, wine_prefix, UNINSTALL_COMMANDS)
    probe_dir = wine_prefix.unix_path(PROBE_DIR)
    probe_dir.mkdir()
    shutil.copy(PROBE, probe_dir / "probe.exe")
    env = {"PROBE_OUTPUT": PROBE_DIR + "\\report.txt"}
    problems, _ = uninstall_as_a_user(start_setup, install_dir, f"^{SAMPLE_PRODUCT}\\.exe$",
                                      f"{SAMPLE_PRODUCT}{SAMPLE_VERSION} 卸载向导", env=env)
    bare = wine_prefix.unix_path(BARE_MARKER)
    if not bare.is_file() or bare.read_bytes().strip() != b"bare":
        problems.append("cmd.exe /c echo bare did not run")
    report = probe_dir / "report.txt"
    lines = report.read_text(encoding="utf-8").splitlines() if report.is_file() else []
    if [line.split("\t")[0] for line in lines] != ["   /u /s x.dll"]:
        problems.append(f"the probe reported {lines}, expected its arguments /u /s x.dll once")
    assert not problems, "; ".join(problems)


# Long Chinese paths of files that were never there: the uninstaller walks past them.
LISTED_FILES = 40_000
RECORD_LIMIT_BEFORE = 4 << 20


@pytest.mark.display
def test_a_record_of_a_large_product_is_read_whole(installed, start_setup, wine_prefix, reg_export):
    install_dir = installed
    deep = INSTALL_DIR + "".join(f"\\第{depth}层文件夹目录" for depth in range(8))
    add_to_record(install_dir, {}, extra_file_lines=[f"{deep}\\文件{n:05}.txt" for n in range(LISTED_FILES)])
    size = (install_dir / "uninst.ini").stat().st_size
    assert size > RECORD_LIMIT_BEFORE, f"the record holds only {size} bytes"
    # The edit changed the lists the uninstall key vouches for: without its digest the key
    # stands as one of an install from before the digest, whose record is taken as it is.
    dropped = wine_prefix.wine("reg", "delete", UNINSTALL_KEY, "/v", "RemovalListsSha256", "/f")
    assert dropped.returncode == 0, f"reg delete ended with {dropped.returncode}"
    # The page names the product only when the record's settings were read.
    problems, _ = uninstall_as_a_user(start_setup, install_dir, f"^{SAMPLE_PRODUCT}\\.exe$",
                                      f"{SAMPLE_PRODUCT}{SAMPLE_VERSION} 卸载向导", removal_wait_s=180)
    for relative in ("hello.txt", "文档/深层/说明.txt", "uninst.exe", "uninst.ini"):
        if (install_dir / relative).exists():
            problems.append(f"{relative} is left")
    if reg_export(UNINSTALL_KEY) is not None:
        problems.append("the uninstall key is left")
    assert not problems, "; ".join(problems)
