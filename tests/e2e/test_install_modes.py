"""Roads that data.ini chooses rather than an option: 安装模式 直接安装 and 后台安装, an
安装后是否显示完成界面 other than 真 or "-hideend" ending the program after the install, and
the wait for the registry editor's imports at the end of an install, which is bounded."""

import shutil
import time

import pytest

from conftest import EXIT, SAMPLE_DATA_INI, SAMPLE_PAYLOAD_TEXT, SAMPLE_PRODUCT, gbk, write_gbk_ini
from e2e_helpers.finish_page import finish_page_first_problems
from e2e_helpers.settings import BUILD, TIME_SCALE

INSTALL_DIR = "C:\\Program Files\\" + SAMPLE_PRODUCT
INSTALL_BUTTON = (200, 330)     # 一_按钮_立即安装, window-relative
PAINT_WAIT_S = 1.0
INSTALL_WAIT_S = 30.0 * TIME_SCALE
# The registry editor's imports are waited for this long at most (src/engine/install_routine.cpp).
IMPORT_WAIT_S = 30.0
SLOW_EDITOR_MS = 120_000
PROBE = BUILD / "tests" / "windows" / "engine" / "command_probe.exe"


def data_ini(**settings) -> str:
    """The sample data.ini with some keys of [墨砾软件安装配置] set otherwise."""
    lines = []
    for line in SAMPLE_DATA_INI.splitlines():
        key = line.split("=", 1)[0]
        lines.append(f"{key}={settings.pop(key)}" if key in settings else line)
    assert not settings, f"no such keys in the sample: {settings}"
    return "\n".join(lines) + "\n"


@pytest.fixture
def package_with(sample_folders, make_package):
    def make(**settings):
        config, payload = sample_folders
        write_gbk_ini(config / "data.ini", data_ini(**settings))
        return make_package(config=config, payload=payload)
    return make


def installed_problems(wine_prefix) -> list[str]:
    install_dir = wine_prefix.unix_path(INSTALL_DIR)
    problems = []
    hello = install_dir / "hello.txt"
    if not hello.is_file() or hello.read_bytes() != SAMPLE_PAYLOAD_TEXT:
        problems.append("hello.txt not installed")
    record = install_dir / "uninst.ini"
    if not record.is_file() or gbk("卸载路径") + b"\x01" not in record.read_bytes():
        problems.append("no uninst.ini with its file list: the install did not reach its end")
    return problems


@pytest.mark.display
def test_direct_install_from_data_ini_shows_the_finish_page_first(package_with, start_setup, wine_prefix):
    setup = start_setup(package_with(安装模式="直接安装"))
    window = setup.wait_for_window()
    assert window, "the window did not show"
    problems = installed_problems(wine_prefix)  # before the window showed
    time.sleep(PAINT_WAIT_S)
    shot = setup.screenshot()
    problems += finish_page_first_problems(setup, window, shot)
    setup.finish()
    assert not problems, "; ".join(problems)


@pytest.mark.display
def test_background_install_from_data_ini_shows_nothing_and_ends(package_with, run_setup, wine_prefix):
    result = run_setup(package_with(安装模式="后台安装"))
    problems = installed_problems(wine_prefix)
    if result.shown:
        problems.append("a window was shown")
    if result.exit_code != EXIT["success"]:
        problems.append(f"exit code {result.exit_code}, expected {EXIT['success']} (None: it did not end)")
    assert not problems, "; ".join(problems)


# (case, 安装后是否显示完成界面, arguments): each ends the program once the install is done.
ENDINGS = [
    ("finish_page_false", "假", ()),
    ("finish_page_other_word", "1", ()),
    ("hideend_over_true", "真", ("-hideend",)),
]


@pytest.mark.display
@pytest.mark.parametrize("case,finish_page,args", ENDINGS, ids=[e[0] for e in ENDINGS])
def test_an_install_without_finish_page_ends_the_program(case, finish_page, args, package_with, start_setup,
                                                         wine_prefix):
    setup = start_setup(package_with(安装后是否显示完成界面=finish_page), *args)
    window = setup.wait_for_window()
    assert window, "the window did not show"
    time.sleep(PAINT_WAIT_S)
    setup.click(*INSTALL_BUTTON)
    code = setup.wait_end(INSTALL_WAIT_S)
    problems = []
    if code is None:
        setup.screenshot("still_running")
        problems.append(f"the program still runs {INSTALL_WAIT_S:.0f} s after the install click")
    elif code != EXIT["success"]:
        problems.append(f"exit code {code}, expected {EXIT['success']}")
    setup.finish()
    problems += installed_problems(wine_prefix)
    assert not problems, "; ".join(problems)


def named_section(name: bytes, content: bytes) -> bytes:
    return name + b"\x01" + content + name + b"end"


def registry_list_with_one_import() -> bytes:
    """A VUQREG.db of one "file" entry: a .reg text the registry editor imports."""
    reg = "Windows Registry Editor Version 5.00\r\n\r\n[HKEY_CURRENT_USER\\Software\\E2E导入]\r\n\"v\"=\"x\"\r\n"
    data = named_section(b"num", b"1")
    for section, content in (("REGpath", b""), ("REGtype", b"file"),
                             ("REGdata", b"\xff\xfe" + reg.encode("utf-16-le")),
                             ("REGoff", gbk("假")), ("REGname", b"")):
        data += named_section(f"{section}1".encode(), content or b"\x01\x02\x03")
    return data


@pytest.mark.display
def test_the_wait_for_registry_imports_ends_after_30_seconds(sample_folders, make_package, run_setup, wine_prefix):
    config, payload = sample_folders
    (config / "VUQREG.db").write_bytes(registry_list_with_one_import())
    package = make_package(config=config, payload=payload)
    # A registry editor that takes two minutes: the probe program, sleeping, in its place.
    assert PROBE.is_file(), f"no {PROBE} (the win64 build's engine tests make it)"
    for folder in ("system32", "syswow64"):
        editor = wine_prefix.path / "drive_c" / "windows" / folder / "regedit.exe"
        if editor.parent.is_dir():
            shutil.copy(PROBE, editor)
    report = wine_prefix.unix_path("C:\\editor.txt")
    # Wine prefers its own regedit to a file in the system folder unless told otherwise.
    env = {"PROBE_SLEEP_MS": str(SLOW_EDITOR_MS), "PROBE_OUTPUT": "C:\\editor.txt",
           "WINEDLLOVERRIDES": wine_prefix.env["WINEDLLOVERRIDES"] + ";regedit.exe=n"}

    started = time.monotonic()
    result = run_setup(package, "-hp", env=env, limit=IMPORT_WAIT_S + 60 * TIME_SCALE)
    took = time.monotonic() - started
    problems = installed_problems(wine_prefix)
    if result.exit_code != EXIT["success"]:
        problems.append(f"exit code {result.exit_code}, expected {EXIT['success']} (None: killed after {took:.0f} s)")
    # It waited (start-up and the install come on top), but not for the editor's two minutes.
    if took < IMPORT_WAIT_S - 1:
        problems.append(f"the install ended after {took:.1f} s, before the {IMPORT_WAIT_S:.0f} s wait for the import")
    if report.exists():
        problems.append("the slow registry editor ended before the install: the wait proves nothing")
    assert not problems, "; ".join(problems)
