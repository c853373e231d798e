"""The product's whole life under Wine: a background install (-hp), uninst.exe started as a
user starts it (no arguments), the relaunched copy's uninstall page, 立即卸载 clicked, the
completion state, the done button; afterwards nothing of the product is left but what the
user added. A hostile uninst.ini removes nothing outside the product.

Places are window-relative: the page units lie in a holder at (0, 264)."""

import subprocess

import pytest

from conftest import (REPO, SAMPLE_DATA_INI, SAMPLE_PRODUCT, SAMPLE_VERSION, gbk, near, pixel,
                      uninstall_as_a_user, write_gbk_ini)
from e2e_helpers.package_files import registry_list
from e2e_helpers.settings import HKLM_SOFTWARE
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
    config, payload = sample_folders
    write_gbk_ini(config / "data.ini", SAMPLE_DATA_INI + SHORTCUT_LIST)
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
