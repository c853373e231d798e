"""An uninstall as a user runs one: uninst.exe started without arguments, the relaunched
copy's page, 立即卸载 clicked, the completion awaited, the done button clicked.

Places are window-relative: the page units lie in a holder at (0, 264)."""

import time

from .polling import wait_until
from .screen_pixels import near, pixel, window_origin
from .settings import TIME_SCALE

PLAIN_BUTTON = (30, 136, 229)   # the unskinned button look
INSTALL_BUTTON = (200, 330)     # inside 一_按钮_立即安装, left of its caption
DONE_BUTTON = (470, 390)        # inside 卸载完成按钮, left of its caption
RELAUNCH_WAIT_S = 30 * TIME_SCALE
REMOVAL_WAIT_S = 60
COMPLETION_WAIT_S = 15 * TIME_SCALE
PAINT_WAIT_S = 1.0
UNPAINTED = (0, 0, 0)


def uninstall_as_a_user(start_setup, install_dir, window_class, caption, gone=None, env=None,
                        removal_wait_s=REMOVAL_WAIT_S):
    """Starts uninst.exe without arguments, finds the relaunched copy's window, checks its
    caption, clicks 立即卸载, waits for the completion and clicks the done button. `gone`
    is a path the removal deletes early (default the sample's hello.txt), or False when the
    removal need delete nothing: then only the done button tells the end. `env` is added
    to uninst.exe's environment; `removal_wait_s` bounds the removal (times the fixture
    module's time scale). Gives the
    problems found and the two screenshots ("page", "done") with the window's "origin"."""
    if gone is None:
        gone = install_dir / "hello.txt"
    problems = []
    first = start_setup(install_dir / "uninst.exe", env=env)
    display = first.display
    shown_by_first = False
    deadline = time.monotonic() + RELAUNCH_WAIT_S
    while first.running() and time.monotonic() < deadline:
        shown_by_first = shown_by_first or bool(first.windows())
        time.sleep(0.05)
    code = first.wait_end(1)
    if code != 0:
        return [f"uninst.exe ended with {code}, expected 0 right after the relaunch"], {}
    if shown_by_first:
        problems.append("uninst.exe itself showed a window")
    windows = []
    wait_until(lambda: windows.extend(display.visible_windows(window_class)) or windows, RELAUNCH_WAIT_S)
    if not windows:
        return problems + [f"no window of the relaunched copy ({window_class})"], {}
    window = windows[0]
    time.sleep(PAINT_WAIT_S)
    left, top = window_origin(display, window)
    shots = {"origin": (left, top)}

    # On a loaded machine the window maps well before it paints: until then its button's
    # place shows the screen's black.
    def page_painted():
        shots["page"] = first.screenshot("uninstall page")
        return pixel(shots["page"], left + INSTALL_BUTTON[0], top + INSTALL_BUTTON[1]) != UNPAINTED

    wait_until(page_painted, COMPLETION_WAIT_S)
    shown_caption = display.window_name(window)
    if shown_caption != caption:
        problems.append(f"the copy's caption is {shown_caption!r}, expected {caption!r}")

    first.click(*INSTALL_BUTTON, window=window)
    completion_wait = COMPLETION_WAIT_S
    if gone:
        if not wait_until(lambda: not gone.exists(), removal_wait_s * TIME_SCALE):
            return problems + [f"{gone.name} still there after clicking 立即卸载"], shots
    else:
        completion_wait += removal_wait_s * TIME_SCALE

    # The completion follows the last file within moments; the screen shows it once painted.
    def done_button_shown():
        shots["done"] = first.screenshot("uninstall complete")
        return near(pixel(shots["done"], left + DONE_BUTTON[0], top + DONE_BUTTON[1]), PLAIN_BUTTON)

    if not wait_until(done_button_shown, completion_wait):
        done_colour = pixel(shots["done"], left + DONE_BUTTON[0], top + DONE_BUTTON[1])
        problems.append(f"no done button at {DONE_BUTTON}: {done_colour}")
    first.click(*DONE_BUTTON, window=window)
    if not wait_until(lambda: window not in display.visible_windows(window_class), 10 * TIME_SCALE):
        problems.append("the copy's window stays after the done button")
    return problems, shots
