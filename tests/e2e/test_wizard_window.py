"""The wizard window as a user sees it: page 1 with a skinned install button, the licence
view, page 2 and back, a check box ticked by a click, and the close button answered No,
then Yes (Alt+F4 with Yes ends every other case, through run_setup). Each step is checked by pixels of the screen and kept as a
screenshot.

Places are window-relative: the page units lie in a holder at (0, 264)."""

import subprocess
import time

import pytest

from conftest import REPO, gbk
from e2e_helpers.settings import END_WAIT_S, TIME_SCALE
from e2e_helpers.screen_pixels import WindowScreen, near

MAKE_SKIN = REPO / "tools" / "sample_skin" / "make_sample_skin.py"
# Flat colours for the install button's three looks, told apart by one pixel.
NORMAL, HOVER, PRESSED = (32, 160, 96), (240, 128, 32), (192, 32, 64)
PLAIN_BUTTON = (30, 136, 229)   # the unskinned button look
WHITE = (255, 255, 255)

INSTALL_BUTTON = (200, 330)     # inside 一_按钮_立即安装, left of its caption
LICENCE_LABEL = (179, 415)      # 一_标签_许可协议
LICENCE_BOX = (32, 411)         # inside the tick mark of 一_选择框_许可协议
LICENCE_BACK = (284, 428)       # 许可_按钮EX1 "确定"
CUSTOM_INSTALL = (504, 414)     # 一_超级按钮EX1
BROWSE_BUTTON = (494, 331)      # inside 二_按钮_浏览, left of its caption
BACK_BUTTON = (541, 417)        # 二_按钮_返回
CLOSE_BUTTON = (572, 9)         # 图片按钮EX1
AWAY = (300, 100)               # the surface: no unit takes the pointer there
STEP_WAIT_S = 0.6
REPAINT_WAIT_S = 10.0 * TIME_SCALE  # the longest a step may take to show on a loaded machine


def hex_colour(rgb):
    return "#%02X%02X%02X" % rgb


@pytest.fixture
def skinned_package(make_package, sample_folders):
    config, payload = sample_folders
    # Without a licence the start-up moves the licence box and its label out of view.
    name = gbk("自述文本_开始")
    with open(config / "data.ini", "ab") as out:
        out.write(name + b"\x01" + gbk("测试许可协议。") + name + b"end\r\n")
    subprocess.run([str(MAKE_SKIN), str(config / "zof.skn"), "--colours",
                    ",".join(hex_colour(c) for c in (NORMAL, HOVER, PRESSED))], check=True)
    return make_package("skinned", config=config, payload=payload)


@pytest.mark.display
def test_pages_skins_and_close_question_as_a_user_clicks(start_setup, skinned_package):
    setup = start_setup(skinned_package)
    window = setup.wait_for_window()
    assert window, "the window did not show"
    screen = WindowScreen(setup, window, STEP_WAIT_S)
    problems = []

    def expect(what, colour, wanted):
        if not near(colour, wanted):
            problems.append(f"{what}: pixel {colour}, expected about {wanted} ({screen.path.name})")

    screen.move(AWAY)
    screen.shot("page1")
    expect("page 1: install button in its normal skin", screen.at(INSTALL_BUTTON), NORMAL)
    expect("page 1: licence box ticked", screen.at(LICENCE_BOX), PLAIN_BUTTON)

    screen.move(INSTALL_BUTTON)
    screen.shot("page1.hover")
    expect("pointer over the install button: hover skin", screen.at(INSTALL_BUTTON), HOVER)
    setup.display.xdotool("mousedown", "1")
    screen.shot("page1.pressed")
    expect("install button held down: pressed skin", screen.at(INSTALL_BUTTON), PRESSED)
    # Released off the button, so the press is no click: a click would install.
    screen.move(AWAY)
    setup.display.xdotool("mouseup", "1")

    setup.click(*LICENCE_BOX)
    screen.move(AWAY)
    screen.shot_showing("page1.unticked", LICENCE_BOX, WHITE, REPAINT_WAIT_S)
    expect("licence box after a click: unticked", screen.at(LICENCE_BOX), WHITE)
    setup.click(*LICENCE_BOX)

    setup.click(*LICENCE_LABEL)
    screen.shot_showing("licence", (300, 200), WHITE, REPAINT_WAIT_S)
    if near(screen.at(INSTALL_BUTTON), NORMAL):
        problems.append("licence view: the install button is still shown")
    expect("licence view: its viewer covers page 1", screen.at((300, 200)), WHITE)
    setup.click(*LICENCE_BACK)
    screen.move(AWAY)
    screen.shot_showing("licence.closed", INSTALL_BUTTON, NORMAL, REPAINT_WAIT_S)
    expect("licence view closed: install button back", screen.at(INSTALL_BUTTON), NORMAL)

    setup.click(*CUSTOM_INSTALL)
    screen.move(AWAY)
    screen.shot_showing("page2", BROWSE_BUTTON, PLAIN_BUTTON, REPAINT_WAIT_S)
    expect("page 2: browse button in the plain look", screen.at(BROWSE_BUTTON), PLAIN_BUTTON)
    if near(screen.at(INSTALL_BUTTON), NORMAL):
        problems.append("page 2: the install button of page 1 is still shown")
    setup.click(*BACK_BUTTON)
    screen.move(AWAY)
    screen.shot_showing("page1.again", INSTALL_BUTTON, NORMAL, REPAINT_WAIT_S)
    expect("back to page 1: install button shown", screen.at(INSTALL_BUTTON), NORMAL)

    setup.click(*CLOSE_BUTTON)
    box = setup.wait_for_second_window()
    if box is None:
        problems.append("the close button asked nothing")
    else:
        screen.shot("close_question")
        setup.answer_close_question("no")
        time.sleep(STEP_WAIT_S)
        if not setup.running():
            problems.append("answering No ended the program")
        elif setup.wait_for_second_window(1.0) is not None:
            problems.append("the question stayed open after No")

    if setup.running():
        setup.click(*CLOSE_BUTTON)
        if setup.answer_close_question("yes") is None:
            problems.append("the close button asked nothing the second time")
    code = setup.wait_end(END_WAIT_S)
    if code != 0:
        problems.append(f"after Yes the program ended with {code}, expected 0")
    setup.finish()
    assert not problems, "; ".join(problems)
