"""The install road through the wizard, clicked as a user would: page 1 (licence ticked),
page 2 (directory typed, shortcut boxes unticked), page 3 while an after-extraction command
holds the install, page 4 with two finish options: the main program's, unticked by a click,
is not started; the run-file option's box is hidden, stays ticked, and its target is opened.

Places are window-relative: the page units lie in a holder at (0, 264)."""


import pytest

from conftest import SAMPLE_DATA_INI, gbk, near, write_gbk_ini
from e2e_helpers.polling import wait_until
from e2e_helpers.screen_pixels import WindowScreen
from e2e_helpers.settings import END_WAIT_S

LICENCE_BOX = (32, 411)         # the tick of 一_选择框_许可协议
CUSTOM_INSTALL = (504, 414)     # 一_超级按钮EX1
DIRECTORY_FIELD = (200, 341)    # 二_编辑框_安装位置
DESKTOP_BOX = (25, 381)         # the ticks of 二_选择框_桌面快捷方式,
QUICK_LAUNCH_BOX = (357, 383)   # ... and 二_选择框_快速启动栏
PAGE2_INSTALL = (450, 417)      # 二_按钮_立即安装
FINISH_BUTTON = (474, 396)      # 四_按钮_完成安装
FIRST_FINISH_BOX = (39, 324)    # the tick of the first copy of 初始化的选择框
PLAIN_BUTTON = (30, 136, 229)   # the unskinned button and a ticked box
WHITE = (255, 255, 255)
STEP_WAIT_S = 0.6
INSTALL_WAIT_S = 30.0

TYPED_DIRECTORY = "C:\\Typed\\Dir"

# Holds the install on page 3 until the test lets it go (go.txt); gives up by itself. Only a
# program given by its full path is waited for while the window keeps handling its events,
# so cmd.exe runs it.
HOLD_BAT = """@echo off
echo held> "%~dp0held.txt"
set n=0
:wait
if exist "%~dp0go.txt" goto done
set /a n+=1
if %n% gtr 2000 goto done
ping -n 1 -w 50 127.0.0.1 >nul
goto wait
:done
"""
MARK_BAT = '@echo off\r\necho opened> "%~dp0opened.txt"\r\n'
MAIN_BAT = '@echo off\r\necho started> "%~dp0main.txt"\r\n'

WIZARD_SETTINGS = """
[解压后运行的参数]
欲运行的次数=1
是否外部运行1=真
参数运行文件名1=C:\\windows\\system32\\cmd.exe /c C:\\Typed\\Dir\\hold.bat
是否隐藏窗口1=真
是否等待返回1=真

[完成后选项_主运行程序]
显示=真

[完成后选项_执行程序]
显示=假
文件路径=mark.bat
选项标题=留下标记
"""


@pytest.fixture
def wizard_package(make_package, sample_folders):
    config, payload = sample_folders
    write_gbk_ini(config / "data.ini", SAMPLE_DATA_INI.replace("包内的程序名=hello.txt", "包内的程序名=main.bat")
                  + WIZARD_SETTINGS)
    with open(config / "data.ini", "ab") as out:
        name = gbk("自述文本_开始")
        out.write(name + b"\x01" + gbk("测试许可协议。") + name + b"end\r\n")
    (payload / "hold.bat").write_bytes(HOLD_BAT.replace("\n", "\r\n").encode())
    (payload / "mark.bat").write_bytes(MARK_BAT.encode())
    (payload / "main.bat").write_bytes(MAIN_BAT.encode())
    return make_package("wizard", config=config, payload=payload), payload


@pytest.mark.display
def test_wizard_installs_from_page1_to_page4_and_opens_the_ticked_finish_options(start_setup, wizard_package,
                                                                         wine_prefix):
    package, payload = wizard_package
    setup = start_setup(package)
    window = setup.wait_for_window()
    assert window, "the window did not show"
    screen = WindowScreen(setup, window, STEP_WAIT_S)
    problems = []

    def expect(what, point, wanted):
        colour = screen.at(point)
        if not near(colour, wanted):
            problems.append(f"{what}: pixel {colour}, expected about {wanted} ({screen.path.name})")

    screen.shot("page1")
    expect("page 1: licence box ticked", LICENCE_BOX, PLAIN_BUTTON)
    setup.click(*CUSTOM_INSTALL)
    setup.click(*DIRECTORY_FIELD)
    setup.press("End", "shift+Home", "BackSpace", window=window)
    setup.type_text(TYPED_DIRECTORY, window=window)
    setup.click(*DESKTOP_BOX)
    setup.click(*QUICK_LAUNCH_BOX)
    screen.shot("page2")
    expect("page 2: desktop box unticked", DESKTOP_BOX, WHITE)
    expect("page 2: quick-launch box unticked", QUICK_LAUNCH_BOX, WHITE)

    install_dir = wine_prefix.unix_path(TYPED_DIRECTORY)
    setup.click(*PAGE2_INSTALL)
    if not wait_until(lambda: (install_dir / "held.txt").is_file(), INSTALL_WAIT_S):
        setup.screenshot("no_page3")
        pytest.fail(f"the after-extraction command never ran in {TYPED_DIRECTORY}; problems so far: {problems}")
    screen.shot("page3")
    if near(screen.at(PAGE2_INSTALL), PLAIN_BUTTON):
        problems.append(f"page 3: page 2's install button still shows ({screen.path.name})")
    (install_dir / "go.txt").write_text("go")

    record = install_dir / "uninst.ini"
    if not wait_until(lambda: record.is_file() and gbk("卸载路径") + b"end" in record.read_bytes(), INSTALL_WAIT_S):
        problems.append("the install did not reach its end (no file list in uninst.ini)")
    screen.shot("page4")
    expect("page 4: finish button shown", FINISH_BUTTON, PLAIN_BUTTON)
    expect("page 4: the main program's box ticked", FIRST_FINISH_BOX, PLAIN_BUTTON)
    setup.click(*FIRST_FINISH_BOX)
    screen.shot("page4.unticked")
    expect("page 4: the main program's box unticked by the click", FIRST_FINISH_BOX, WHITE)

    for name in ("hello.txt", "hold.bat", "mark.bat", "main.bat"):
        installed = install_dir / name
        if not installed.is_file() or installed.read_bytes() != (payload / name).read_bytes():
            problems.append(f"{name} not installed as in the payload into {TYPED_DIRECTORY}")

    setup.click(*FINISH_BUTTON)
    code = setup.wait_end(END_WAIT_S)
    if code != 0:
        problems.append(f"the finish button ended the program with {code}, expected 0")
    if not wait_until(lambda: (install_dir / "opened.txt").is_file(), 10):
        problems.append("the hidden finish option's target (mark.bat) was not opened")
    if (install_dir / "main.txt").exists():
        problems.append("the unticked main program (main.bat) was started")
    setup.finish()
    assert not problems, "; ".join(problems)
