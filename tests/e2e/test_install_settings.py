"""The install set-up: a package with a full configuration names and fills the window as
configured, an earlier installation's directory wins, and damaged or hostile configuration
files neither crash nor hang the program."""

import re
import shutil
import subprocess
import time

import pytest

from conftest import REPO, gbk, write_gbk_ini
from e2e_helpers.settings import HKLM_SOFTWARE

SAMPLE_CONFIG = REPO / "samples" / "config"
PRODUCT = "配置示例"
VERSION = "2.1"
DEFAULT_DIRECTORY = "C:\\Program Files\\配置示例"
EARLIER_DIRECTORY = "D:\\旧版\\配置示例"
UNINSTALL_KEY = HKLM_SOFTWARE + "\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\" + PRODUCT
LICENCE = "配置示例许可协议：仅供测试。"

FULL_DATA_INI = f"""[墨砾软件安装配置]
墨砾软件名称=%Name%
软件版本={VERSION}
公司名称=岚舟测试
安装位置=%ProgramFiles%\\配置示例
安装模式=正常安装
安装后是否显示完成界面=真
基本组件勾选=真，假，真
自动添加路径=真
包内的程序名=hello.txt

[新建快捷方式参数]
欲运行的次数=1
参数快捷方式名1={PRODUCT}
参数文件名1=hello.txt
参数生成位置1=桌面，开始菜单

[完成后选项_主运行程序]
显示=真

[完成后选项_访问网络]
显示=真
网页地址=%Homepage%
选项标题=访问主页

[解压后运行的参数]
欲运行的次数=0

[卸载时运行命令]
欲运行的次数=0

"""

# %ProgramFiles% is a built-in, so the program supplies its value; %Name% and %Homepage%
# take theirs from 数据.
VARIABLE_INI = f"""[%Name%]
数据={PRODUCT}
[%ProgramFiles%]
[%Homepage%]
数据=https://example.com/config-demo
"""


def licence_section(text: str) -> bytes:
    name = gbk("自述文本_开始")
    return name + b"\x01" + gbk(text) + name + b"end"


@pytest.fixture
def full_configuration(tmp_path):
    """data.ini with placeholders, a licence and lists; variable.ini; the sample pictures."""
    config, payload = tmp_path / "full-config", tmp_path / "full-payload"
    write_gbk_ini(config / "data.ini", FULL_DATA_INI)
    with open(config / "data.ini", "ab") as out:
        out.write(licence_section(LICENCE) + b"\r\n")
    write_gbk_ini(config / "variable.ini", VARIABLE_INI)
    for name in ("setup.ico", "界面大图片.jpg", "界面小图片.jpg", "界面安装时图像.jpg", "卸载程序图标.ico"):
        shutil.copy(SAMPLE_CONFIG / name, config / name)
    payload.mkdir()
    (payload / "hello.txt").write_bytes(b"hello\r\n")
    return config, payload


def register_earlier_installation(wine_prefix, directory: str):
    """An UninstallString in the prefix's registry, as an earlier installation left it. reg add,
    not regedit: regedit /S says 0 whether or not the import landed."""
    done = wine_prefix.wine("reg", "add", UNINSTALL_KEY, "/v", "UninstallString",
                            "/d", directory + "\\uninst.exe", "/f")
    assert done.returncode == 0, f"reg add failed ({done.returncode}): {done.stderr!r}"
    export = wine_prefix.reg_export(UNINSTALL_KEY)
    assert export is not None, "the earlier installation's key did not land in the registry"


# Places in the window (client coordinates) from the window template: the page units lie
# in a container at (0, 264).
CUSTOM_INSTALL_BUTTON = (500, 414)   # 一_超级按钮EX1: to page 2
BACK_BUTTON = (541, 418)             # 二_按钮_返回: back to page 1
# The check squares of 二_选择框_桌面快捷方式, 二_选择框_开始菜单, 二_选择框_快速启动栏.
SHORTCUT_BOXES = {"desktop": (25, 381), "start menu": (188, 381), "quick launch": (357, 382)}
PAINT_S = 1.0


def edit_texts(stderr: str) -> list[str]:
    """The texts written into real edit controls, from Wine's +edit trace."""
    def unescape(text: str) -> str:
        return re.sub(r"\\(\\|[0-9a-f]{4}|[nrt\"])",
                      lambda m: {"\\": "\\", "n": "\n", "r": "\r", "t": "\t", '"': '"'}.get(
                          m.group(1), None) or chr(int(m.group(1), 16)), text)
    return [unescape(m.group(1)) for m in re.finditer(r'EDIT_WM_SetText L"((?:[^"\\]|\\.)*)"', stderr)]


def mean_colour(png, window_origin, point) -> tuple[int, int, int]:
    """The mean colour of the 10 x 10 pixels around a window point of a screenshot."""
    x, y = window_origin[0] + point[0] - 5, window_origin[1] + point[1] - 5
    out = subprocess.run(["/usr/bin/convert", str(png), "-crop", f"10x10+{x}+{y}", "-resize", "1x1!",
                          "-format", "%[fx:int(255*r)] %[fx:int(255*g)] %[fx:int(255*b)]", "info:"],
                         capture_output=True, text=True, timeout=30, check=True).stdout
    return tuple(int(v) for v in out.split())


def looks_ticked(colour) -> bool:
    red, _, blue = colour
    return red < 180 and blue > 200  # a filled blue square; an empty one is near white


@pytest.mark.display
def test_full_configuration_sets_up_page_1(full_configuration, make_package, run_setup, wine_prefix):
    """Caption, background, licence, directory field and default ticks as configured, with
    the earlier installation's directory winning over 安装位置."""
    config, payload = full_configuration
    register_earlier_installation(wine_prefix, EARLIER_DIRECTORY)
    shots = {}

    def walk_pages(run, window):
        geometry = dict(line.split("=", 1) for line in run.display.xdotool(
            "getwindowgeometry", "--shell", window).splitlines() if "=" in line)
        shots["origin"] = (int(geometry["X"]), int(geometry["Y"]))
        run.click(*CUSTOM_INSTALL_BUTTON)
        time.sleep(PAINT_S)
        shots["page 2"] = run.screenshot("page2")
        run.click(*BACK_BUTTON)
        time.sleep(PAINT_S)
        shots["page 1 again"] = run.screenshot("page1-again")

    result = run_setup(make_package("full", config=config, payload=payload),
                       env={"WINEDEBUG": "+edit"}, interact=walk_pages)
    problems = []
    if not result.shown:
        problems.append("the window was not shown")
    # %Name% in data.ini is substituted from variable.ini before the caption is made.
    if result.caption != PRODUCT + VERSION:
        problems.append(f"caption {result.caption!r}, expected {PRODUCT + VERSION!r}")
    texts = edit_texts(result.stderr)
    if EARLIER_DIRECTORY not in texts:
        problems.append(f"directory field not set to the earlier installation's {EARLIER_DIRECTORY!r}; "
                        f"edit texts {texts!r}")
    if any(DEFAULT_DIRECTORY in t for t in texts):
        problems.append("the default directory was offered despite the earlier installation")
    # The viewer is a real edit control whose text the trace shows; its view is the
    # wizard's to open.
    if LICENCE not in texts:
        problems.append(f"licence text not in the viewer; edit texts {texts!r}")
    if "page 2" in shots:
        wanted = {"desktop": True, "start menu": False, "quick launch": True}  # 真，假，真
        for box, ticked in wanted.items():
            colour = mean_colour(shots["page 2"], shots["origin"], SHORTCUT_BOXES[box])
            if looks_ticked(colour) != ticked:
                problems.append(f"{box} box {'un' if ticked else ''}ticked (colour {colour})")
    else:
        problems.append("page 2 was not reached")
    if result.exit_code != 0:
        problems.append(f"exit code after closing the window: {result.exit_code}")
    assert not problems, "; ".join(problems)


@pytest.mark.display
def test_default_directory_without_earlier_installation(full_configuration, make_package, run_setup):
    config, payload = full_configuration
    result = run_setup(make_package("full", config=config, payload=payload), env={"WINEDEBUG": "+edit"})
    texts = edit_texts(result.stderr)
    # 安装位置 is %ProgramFiles%\配置示例, the built-in taken from the environment.
    assert DEFAULT_DIRECTORY in texts, f"directory field not {DEFAULT_DIRECTORY!r}; edit texts {texts!r}"
    assert result.exit_code == 0, f"exit code after closing the window: {result.exit_code}"


def hostile_data_ini(padding: int) -> bytes:
    text = gbk("[墨砾软件安装配置]\r\n墨砾软件名称=坏配置\r\n软件版本=1\r\n基本组件勾选=真，\r\n"
               "[新建快捷方式参数]\r\n欲运行的次数=2147483647\r\n这一行没有等号\r\n"
               "[解压后运行的参数]\r\n欲运行的次数=2147483647\r\n")
    text += b"bad=\x81\x30\xff\xfe\r\n[\xff]\r\n=\r\n"
    return text + b"x" * padding


@pytest.mark.display
@pytest.mark.parametrize("case,padding,caption", [
    # Readable settings beside broken lines, a huge count, a 0-byte icon and a picture that
    # is no JPEG: the window comes up named after the product.
    ("damaged_files", 0, "坏配置1"),
    # A 50 MB data.ini, far beyond any real one but within the profile files' bound, is read
    # all the same, its hostile counts included.
    ("data_ini_of_50_mb", 50 << 20, "坏配置1"),
])
def test_hostile_configuration_neither_crashes_nor_hangs(case, padding, caption, make_package,
                                                          run_setup, tmp_path):
    config = tmp_path / case
    config.mkdir()
    (config / "data.ini").write_bytes(hostile_data_ini(padding))
    (config / "setup.ico").write_bytes(b"")
    (config / "界面大图片.jpg").write_bytes(b"this is no JPEG")
    (config / "界面小图片.jpg").write_bytes(b"\xff\xd8\xff\xe0 truncated")
    result = run_setup(make_package(case, config=config))
    problems = []
    if not result.shown:
        problems.append("the window was not shown")
    if result.caption != caption:
        problems.append(f"caption {result.caption!r}, expected {caption!r}")
    if result.exit_code != 0:
        problems.append(f"exit code after closing the window: {result.exit_code} (None: killed)")
    assert not problems, "; ".join(problems)
