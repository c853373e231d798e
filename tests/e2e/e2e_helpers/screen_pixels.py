"""Colours of a screenshot at a point, and a tolerant comparison."""

import subprocess
import time

from .polling import wait_until

TOLERANCE = 16


def pixel(path, x, y) -> tuple[int, int, int]:
    out = subprocess.run(["convert", str(path), "-format", f"%[fx:int(255*p{{{x},{y}}}.r)],"
                          f"%[fx:int(255*p{{{x},{y}}}.g)],%[fx:int(255*p{{{x},{y}}}.b)]", "info:"],
                         capture_output=True, text=True, check=True).stdout
    return tuple(int(v) for v in out.split(","))


def near(colour, wanted, tolerance=TOLERANCE) -> bool:
    return all(abs(a - b) <= tolerance for a, b in zip(colour, wanted))


def window_origin(display, window) -> tuple[int, int]:
    """Where the window's top left lies on the screen."""
    geometry = dict(line.split("=", 1) for line in display.xdotool(
        "getwindowgeometry", "--shell", window).splitlines() if "=" in line)
    return int(geometry["X"]), int(geometry["Y"])


class WindowScreen:
    """Screenshots of a run, read and pointed at window-relative points."""

    def __init__(self, setup, window, step_wait):
        self.setup, self.window, self.step_wait = setup, window, step_wait
        self.left, self.top = window_origin(setup.display, window)
        self.path = None

    def shot(self, label):
        time.sleep(self.step_wait)  # let the last click or move repaint
        self.path = self.setup.screenshot(label)
        return self

    def shot_showing(self, label, point, wanted, timeout):
        """A shot once `point` shows about `wanted`, or the last one after timeout seconds: a
        loaded machine repaints late, and the next click must meet the state this one made."""
        def shows_it():
            self.path = self.setup.screenshot(label)
            return near(self.at(point), wanted)

        time.sleep(self.step_wait)
        wait_until(shows_it, timeout)
        return self

    def at(self, point):
        return pixel(self.path, self.left + point[0], self.top + point[1])

    def move(self, point):
        self.setup.display.xdotool("mousemove", "--sync", str(self.left + point[0]),
                                   str(self.top + point[1]), check=True)


def row(path, x, y, width) -> list[tuple[int, int, int]]:
    """The colours of `width` pixels from (x, y) rightwards, read in one call."""
    raw = subprocess.run(["convert", str(path), "-crop", f"{width}x1+{x}+{y}", "+repage", "-depth", "8", "rgb:-"],
                         capture_output=True, check=True).stdout
    return [tuple(raw[i:i + 3]) for i in range(0, len(raw) - 2, 3)]


def region_digest(path, x, y, width, height) -> str:
    """A digest of a rectangle's pixels: two equal digests, the same picture there."""
    return subprocess.run(["convert", str(path), "-crop", f"{width}x{height}+{x}+{y}", "+repage", "-format", "%#",
                           "info:"], capture_output=True, text=True, check=True).stdout.strip()
