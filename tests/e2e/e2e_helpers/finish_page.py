"""Page 4: as a direct install shows it first, and as a wizard run reaches it. Its finish
button is on screen and ends the program with the run's code; message boxes in the way are
closed by their one button."""

import time

from .polling import wait_until
from .screen_pixels import near, pixel, window_origin
from .settings import END_WAIT_S, TIME_SCALE

FINISH_BUTTON = (474, 396)      # 四_按钮_完成安装, window-relative
PLAIN_BUTTON = (30, 136, 229)   # the unskinned button
PAGE_WAIT_S = 30.0 * TIME_SCALE  # from the last box of a run to page 4 on a loaded machine


def finish_page_first_problems(setup, window, shot) -> list[str]:
    """Checks the screenshot shows page 4's finish button, clicks it and checks the end."""
    problems = []
    left, top = window_origin(setup.display, window)
    colour = pixel(shot, left + FINISH_BUTTON[0], top + FINISH_BUTTON[1])
    if not near(colour, PLAIN_BUTTON):
        problems.append(f"the first page seen is not page 4: pixel {colour} at the finish button ({shot.name})")
    setup.click(*FINISH_BUTTON)
    code = setup.wait_end(END_WAIT_S)
    if code != 0:
        problems.append(f"the finish button ended the program with {code}, expected 0")
    return problems


def close_message_box(setup, box):
    """Clicks the box's one button, centred near its bottom edge; a first click may only activate it."""
    geometry = dict(line.split("=", 1) for line in
                    setup.display.xdotool("getwindowgeometry", "--shell", box).splitlines() if "=" in line)
    for _ in range(3):
        if box not in [w for w, _ in setup.windows()]:
            return
        setup.click(int(geometry["WIDTH"]) // 2, int(geometry["HEIGHT"]) - 22, window=box)
        time.sleep(0.5)


def finish_when_shown(setup, window, label="finish_page"):
    """Waits for page 4's finish button, keeps that screenshot, clicks the button and returns
    the exit code (None: the program did not end)."""
    left, top = window_origin(setup.display, window)

    def finish_button_shown():
        shot = setup.screenshot(label)
        return near(pixel(shot, left + FINISH_BUTTON[0], top + FINISH_BUTTON[1]), PLAIN_BUTTON)

    wait_until(finish_button_shown, PAGE_WAIT_S)
    setup.click(*FINISH_BUTTON)
    return setup.wait_end(END_WAIT_S)
