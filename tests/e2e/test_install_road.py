"""The install road: a background install (-hp) leaves the product's files, shortcuts, the
uninstall record and uninst.exe in the prefix and ends with code 0; a failed extraction does
not pass for a success."""

import time

import pytest

from conftest import SAMPLE_DATA_INI, SAMPLE_PRODUCT, gbk, read_shell_link, read_uninst_ini, write_gbk_ini
from e2e_helpers.finish_page import finish_page_first_problems

INSTALL_DIR = "C:\\Program Files\\" + SAMPLE_PRODUCT
FILE_LIST_SECTION = gbk("卸载路径")
PAINT_WAIT_S = 1.0

# Desktop and start menu chosen, quick launch not; a record whose target is missing.
SHORTCUT_DATA_INI = SAMPLE_DATA_INI.replace("基本组件勾选=真，假，真", "基本组件勾选=真，真，假") + f"""
[新建快捷方式参数]
欲运行的次数=3
参数快捷方式名1={SAMPLE_PRODUCT}
参数文件名1=hello.txt
参数命令行1=/greet 你好
参数生成位置1=%Desktop%，%MenuDir%\\{SAMPLE_PRODUCT}
参数是否卸载1=真
参数快捷方式名2=说明 2.0
参数文件名2=文档\\说明.txt
参数生成位置2=%MenuDir%\\{SAMPLE_PRODUCT}\\
参数是否卸载2=真
参数快捷方式名3=缺少
参数文件名3=missing.txt
参数生成位置3=%Desktop%
参数是否卸载3=真
"""
VARIABLE_INI = "[%Desktop%]\n[%MenuDir%]\n"


def named_section(data: bytes, name: bytes) -> bytes | None:
    """The bytes between the name followed by 01 and the next name followed by "end"."""
    start = data.find(name + b"\x01")
    if start < 0:
        return None
    start += len(name) + 1
    end = data.find(name + b"end", start)
    return None if end < 0 else data[start:end]


def file_list_problems(record: bytes, expected_files: list[str]) -> list[str]:
    content = named_section(record, FILE_LIST_SECTION)
    if content is None:
        return ["uninst.ini holds no 卸载路径 section"]
    expected = b"\r\n".join(gbk(path) for path in expected_files)
    if content != expected:
        return [f"卸载路径 holds {content!r}, expected {expected!r}"]
    return []


def link_problems(wine_prefix) -> list[str]:
    desktop = f"C:\\users\\{wine_prefix.user}\\Desktop"
    menu = (f"C:\\users\\{wine_prefix.user}\\AppData\\Roaming\\Microsoft\\Windows\\Start Menu\\Programs\\"
            + SAMPLE_PRODUCT)
    expected = {
        # link                                  target, arguments, working directory
        f"{desktop}\\{SAMPLE_PRODUCT}.lnk": (INSTALL_DIR + "\\hello.txt", "/greet 你好", INSTALL_DIR),
        f"{menu}\\{SAMPLE_PRODUCT}.lnk": (INSTALL_DIR + "\\hello.txt", "/greet 你好", INSTALL_DIR),
        f"{menu}\\说明 2.0.lnk": (INSTALL_DIR + "\\文档\\说明.txt", "", INSTALL_DIR + "\\文档"),
        f"{menu}\\{SAMPLE_PRODUCT} 卸载程序.lnk": (INSTALL_DIR + "\\uninst.exe", "", INSTALL_DIR),
    }
    problems = []
    for link, want in expected.items():
        path = wine_prefix.unix_path(link)
        if not path.is_file():
            problems.append(f"no shortcut {link}")
            continue
        read = read_shell_link(path)
        got = (read.target, read.arguments or "", read.working_directory or "")
        if got != want:
            problems.append(f"{link} holds {got}, expected {want}")
    if wine_prefix.unix_path(f"{desktop}\\缺少.lnk").exists():
        problems.append("a shortcut was made for a missing target")
    return problems


@pytest.fixture
def nested_payload(sample_folders):
    """The sample package with shortcut records, a sub-folder and a Chinese file name."""
    config, payload = sample_folders
    write_gbk_ini(config / "data.ini", SHORTCUT_DATA_INI)
    write_gbk_ini(config / "variable.ini", VARIABLE_INI)
    (payload / "文档").mkdir()
    (payload / "文档" / "说明.txt").write_bytes("说明文字\r\n".encode("gbk"))
    return config, payload


@pytest.mark.display
def test_background_install_leaves_files_shortcuts_record_and_uninstaller(nested_payload, make_package, run_setup,
                                                                 wine_prefix):
    config, payload = nested_payload
    package = make_package(config=config, payload=payload)
    result = run_setup(package, "-hp")
    problems = []
    if result.shown:
        problems.append("a window was shown")
    if result.exit_code != 0:
        problems.append(f"exit code {result.exit_code}, expected 0")

    install_dir = wine_prefix.unix_path(INSTALL_DIR)
    for relative in ("hello.txt", "文档/说明.txt"):
        installed = install_dir / relative
        if not installed.is_file():
            problems.append(f"{relative} not installed")
        elif installed.read_bytes() != (payload / relative).read_bytes():
            problems.append(f"{relative} differs from the payload")
    uninstaller = install_dir / "uninst.exe"
    if not uninstaller.is_file():
        problems.append("no uninst.exe")
    record_path = install_dir / "uninst.ini"
    if not record_path.is_file():
        problems.append("no uninst.ini")
    else:
        record = record_path.read_bytes()
        problems += file_list_problems(record, [
            INSTALL_DIR + "\\hello.txt", INSTALL_DIR + "\\文档\\说明.txt",
            INSTALL_DIR + "\\uninst.ini", INSTALL_DIR + "\\uninst.exe"])
        name = read_uninst_ini(record_path).get("墨砾软件卸载配置", {}).get("软件名称")
        if name != SAMPLE_PRODUCT:
            problems.append(f"uninst.ini names the product {name!r}, expected {SAMPLE_PRODUCT!r}")
    problems += link_problems(wine_prefix)
    assert not problems, "; ".join(problems)


@pytest.mark.display
def test_direct_install_shows_the_finish_page_first(sample_folders, make_package, start_setup, wine_prefix):
    config, payload = sample_folders
    setup = start_setup(make_package(config=config, payload=payload), "-jp")
    window = setup.wait_for_window()
    assert window, "the window did not show"
    time.sleep(PAINT_WAIT_S)
    shot = setup.screenshot()
    problems = []
    installed = wine_prefix.unix_path(INSTALL_DIR) / "hello.txt"
    if not installed.is_file() or installed.read_bytes() != (payload / "hello.txt").read_bytes():
        problems.append("hello.txt not installed before the window showed")
    problems += finish_page_first_problems(setup, window, shot)
    setup.finish()
    assert not problems, "; ".join(problems)
