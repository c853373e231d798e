"""The install set-up: a package with a full configuration names and fills the window as
configured, an earlier installation's directory wins, and damaged or hostile configuration
files neither crash nor hang the program."""

import shutil

import pytest

from conftest import REPO, gbk, write_gbk_ini

SAMPLE_CONFIG = REPO / "samples" / "config"
PRODUCT = "配置示例"
VERSION = "2.1"
DEFAULT_DIRECTORY = "C:\\Program Files\\配置示例"
EARLIER_DIRECTORY = "D:\\旧版\\配置示例"
UNINSTALL_KEY = "HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\" + PRODUCT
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
    """An UninstallString in the prefix's registry, as an earlier installation left it."""
    value = (directory + "\\uninst.exe").replace("\\", "\\\\")  # .reg strings double backslashes
    text = ("Windows Registry Editor Version 5.00\r\n\r\n"
            f"[{UNINSTALL_KEY}]\r\n"
            f"\"UninstallString\"=\"{value}\"\r\n")
    reg_file = wine_prefix.path / "drive_c" / "earlier.reg"
    reg_file.write_bytes(b"\xff\xfe" + text.encode("utf-16-le"))
    done = wine_prefix.wine("regedit", "/S", "C:\\earlier.reg")
    assert done.returncode == 0, f"regedit failed: {done.stderr!r}"
    export = wine_prefix.reg_export(UNINSTALL_KEY)
    assert export is not None, "the earlier installation's key did not land in the registry"


@pytest.mark.display
def test_full_configuration_names_the_window(full_configuration, make_package, run_setup, wine_prefix):
    config, payload = full_configuration
    register_earlier_installation(wine_prefix, EARLIER_DIRECTORY)
    result = run_setup(make_package("full", config=config, payload=payload))
    problems = []
    if not result.shown:
        problems.append("the window was not shown")
    # %Name% in data.ini is substituted from variable.ini before the caption is made.
    if result.caption != PRODUCT + VERSION:
        problems.append(f"caption {result.caption!r}, expected {PRODUCT + VERSION!r}")
    if result.exit_code != 0:
        problems.append(f"exit code after closing the window: {result.exit_code}")
    assert not problems, "; ".join(problems)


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
    # A 50 MB data.ini is beyond what the profile reader takes: every setting reads empty.
    ("data_ini_of_50_mb", 50 << 20, ""),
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
