"""The fixture's window helpers drive a real program as a user would: Wine's Notepad, run as
setup.exe so that it is found like ours. Typing, keys, a click at window coordinates, a second
window and closing are read back from the file Notepad saves."""

import shutil
import time

import pytest

from e2e_helpers.settings import END_WAIT_S

SAVED = "C:\\typed.txt"
SAVE_WAIT_S = 10.0
TEXT_AREA_START = (3, 30)  # left of the first character, under the menu bar
# Long enough for Notepad to start and close; the old fixture waited all of it.
LATE_WINDOW_LIMIT_S = 40.0


def wait_for_file(path, timeout):
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        if path.exists() and path.stat().st_size > 0:
            return path.read_bytes()
        time.sleep(0.2)
    return None


@pytest.mark.display
def test_type_press_click_and_close(start_setup, wine_prefix, tmp_path):
    exe = tmp_path / "notepad" / "setup.exe"
    exe.parent.mkdir()
    shutil.copy(wine_prefix.unix_path("C:\\windows\\system32\\notepad.exe"), exe)

    run = start_setup(exe)
    window = run.wait_for_window()
    assert window, "no window shown"
    time.sleep(1)  # let it take input
    run.type_text("hello typed 123", window=window)
    run.click(*TEXT_AREA_START)
    run.type_text("X")
    run.press("ctrl+s")
    dialog = run.wait_for_window(caption="Save As")
    assert dialog, f"no save dialog; windows: {run.windows()}"
    run.type_text(SAVED)
    run.press("Return")
    saved = wait_for_file(wine_prefix.unix_path(SAVED), SAVE_WAIT_S)
    run.screenshot()
    run.close_window()
    code = run.wait_end(END_WAIT_S)
    result = run.finish()

    assert saved == b"Xhello typed 123", f"saved text {saved!r}"
    assert code == 0 and result.exit_code == 0, f"exit code {result.exit_code} after closing"
    assert result.shown
    assert SAVED in wine_prefix.written_files()


@pytest.mark.display
def test_a_window_later_than_the_show_wait_is_still_closed(run_setup, wine_prefix, tmp_path):
    """A start-up slower than the show wait must end by the close, not by the kill at the
    limit, so that a slow road is not reported as one that never ends."""
    exe = tmp_path / "notepad" / "setup.exe"
    exe.parent.mkdir()
    shutil.copy(wine_prefix.unix_path("C:\\windows\\system32\\notepad.exe"), exe)
    show_wait = 0.01  # no Wine program maps a window this soon
    result = run_setup(exe, show_wait=show_wait, limit=LATE_WINDOW_LIMIT_S)
    assert result.shown and result.window, "no window seen"
    assert result.shown_after_s is not None and result.shown_after_s > show_wait, \
        f"window seen after {result.shown_after_s} s, expected later than {show_wait} s"
    assert result.screenshot is not None, "the late window was not photographed"
    assert result.exit_code == 0, f"exit code {result.exit_code} (None: killed at the limit, never closed)"
