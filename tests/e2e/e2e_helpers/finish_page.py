"""Page 4 as a direct install shows it first: the finish button is on screen and ends the
program with code 0."""

from .screen_pixels import near, pixel, window_origin

FINISH_BUTTON = (474, 396)      # 四_按钮_完成安装, window-relative
PLAIN_BUTTON = (30, 136, 229)   # the unskinned button


def finish_page_first_problems(setup, window, shot) -> list[str]:
    """Checks the screenshot shows page 4's finish button, clicks it and checks the end."""
    problems = []
    left, top = window_origin(setup.display, window)
    colour = pixel(shot, left + FINISH_BUTTON[0], top + FINISH_BUTTON[1])
    if not near(colour, PLAIN_BUTTON):
        problems.append(f"the first page seen is not page 4: pixel {colour} at the finish button ({shot.name})")
    setup.click(*FINISH_BUTTON)
    code = setup.wait_end(10)
    if code != 0:
        problems.append(f"the finish button ended the program with {code}, expected 0")
    return problems
