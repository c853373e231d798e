"""A package, and one run of a program under Wine: started, driven, ended, read back."""

import os
import re
import signal
import subprocess
import time
from dataclasses import dataclass, field
from pathlib import Path

from .settings import (ARTIFACTS, CONFIG_RESOURCE_ID, CONFIG_RESOURCE_TYPE, SHOW_WAIT_S, TIME_SCALE,
                       TOOL_TIMEOUT_S, WINE)
from .wine_prefix import WinePrefix
from .wine_trace import WineTrace
from .x_display import Display, MapWatch

# A message box the program opens on a click or a close request.
SECOND_WINDOW_WAIT_S = 5.0 * TIME_SCALE


@dataclass
class Package:
    name: str
    exe: Path

    @property
    def dir(self) -> Path:
        return self.exe.parent

    def config_resource_size(self) -> int:
        """The resource's size as 7-Zip reads it from the PE resources (listed as
        .rsrc/TYPE/ID, or .rsrc/LANGUAGE/TYPE/ID when the image has several languages)."""
        done = subprocess.run(["7zz", "l", "-tPE", "-slt", str(self.exe)], capture_output=True,
                              timeout=TOOL_TIMEOUT_S, env=dict(os.environ, LANG="C.UTF-8"))
        wanted = re.compile(rf"^\.rsrc/([^/]+/)?{CONFIG_RESOURCE_TYPE}/{CONFIG_RESOURCE_ID}$")
        path = None
        for line in done.stdout.decode("utf-8", "replace").splitlines():
            if line.startswith("Path = "):
                path = line[7:]
            elif line.startswith("Size = ") and path and wanted.match(path):
                return int(line[7:])
        return 0


@dataclass
class RunResult:
    exit_code: int | None
    shown: bool
    caption: str | None
    window: str | None
    # Left out of the record's repr: a failed assert must not print a whole trace.
    stdout: str = field(repr=False)
    stderr: str = field(repr=False)
    trace: WineTrace | None = field(repr=False)
    temp_before: set = field(default_factory=set)
    temp_after: set = field(default_factory=set)
    screenshot: Path | None = None
    run_dir: Path | None = None
    # Seconds from the start to the first window a wait saw; None when none was seen.
    shown_after_s: float | None = None


def artifact_name(node_name: str) -> str:
    return re.sub(r"[^A-Za-z0-9_.-]+", "-", node_name).strip("-")


class SetupRun:
    _TIMEOUT_EXIT = 124

    def __init__(self, prefix: WinePrefix, display: Display, exe: Path, args, env, cwd, trace,
                 limit, run_dir: Path, artifact: str, window_class: str | None):
        self.prefix, self.display, self.exe = prefix, display, exe
        # Wine names a window's X class after the program file.
        self.window_class = window_class or f"^{re.escape(exe.name)}$"
        self.cwd = Path(cwd) if cwd else exe.parent
        self.run_dir, self.artifact, self.traced = run_dir, artifact, trace
        self.window: str | None = None
        self.shown_after_s: float | None = None
        self.caption: str | None = None
        self.screenshot_path: Path | None = None
        self.temp_before = prefix.list_temp()
        run_dir.mkdir(parents=True, exist_ok=True)
        run_env = dict(prefix.env)
        if trace:
            run_env["WINEDEBUG"] = "+pid,+file"
        run_env.update(env or {})
        program = exe.name if self.cwd == exe.parent else str(exe)
        self._out = open(run_dir / "stdout", "wb")
        self._err = open(run_dir / "stderr", "wb")
        self._watch = MapWatch(display.name)
        self._process = subprocess.Popen(
            ["timeout", "--kill-after=5", str(limit), WINE, program, *args], cwd=self.cwd,
            env=run_env, stdin=subprocess.DEVNULL, stdout=self._out, stderr=self._err,
            start_new_session=True)
        self._started = time.monotonic()
        self._killed = False
        self._mapped: list[int] | None = None

    def running(self) -> bool:
        return self._process.poll() is None

    def wait_for_window(self, timeout=SHOW_WAIT_S, caption=None, window_class=None) -> str | None:
        """The program's first visible window (with that caption, if given); None when none
        shows within the time or the program ends first."""
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            for window in self.display.visible_windows(window_class or self.window_class):
                if caption is None or self.display.window_name(window) == caption:
                    if self.window is None:
                        self.window = window
                        self.shown_after_s = time.monotonic() - self._started
                    return window
            if not self.running():
                return None
            time.sleep(0.1)
        return None

    def windows(self) -> list[tuple[str, str]]:
        return [(w, self.display.window_name(w)) for w in self.display.visible_windows(self.window_class)]

    def _target(self, window):
        target = window or self.window
        assert target, "no window to act on"
        return target

    def click(self, x: int, y: int, window=None):
        self.display.xdotool("mousemove", "--sync", "--window", self._target(window), str(x), str(y),
                             "click", "1", check=True)

    def focus(self, window=None):
        self.display.xdotool("windowfocus", "--sync", self._target(window))

    def type_text(self, text: str, window=None):
        """Types into the given window, else into the one that has the focus."""
        if window is not None:
            self.focus(window)
        self.display.xdotool("type", "--delay", "30", text, check=True)

    def press(self, *keys: str, window=None):
        """Presses keys in the given window, else in the one that has the focus."""
        if window is not None:
            self.focus(window)
        self.display.xdotool("key", *keys, check=True)

    def close_window(self, window=None):
        """Alt+F4 into the window (default: the program's first), as a user closes it."""
        self.press("alt+F4", window=self._target(window))

    def wait_for_second_window(self, timeout=SECOND_WINDOW_WAIT_S) -> str | None:
        """A visible window of the program besides its first (a message box, a dialog)."""
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            others = [w for w in self.display.visible_windows(self.window_class) if w != self.window]
            if others:
                return others[-1]
            if not self.running():
                return None
            time.sleep(0.1)
        return None

    def answer_close_question(self, answer: str = "yes", timeout=SECOND_WINDOW_WAIT_S) -> str | None:
        """Clicks Yes or No in the message box that the close request opens; the box's id,
        or None when none opened. There is no window manager, so no keyboard focus to rely
        on: the two buttons lie centred near the box's bottom edge, Yes left of No."""
        box = self.wait_for_second_window(timeout)
        if box is None:
            return None
        geometry = dict(line.split("=", 1) for line in
                        self.display.xdotool("getwindowgeometry", "--shell", box).splitlines() if "=" in line)
        x, y = int(geometry["X"]), int(geometry["Y"])
        width, height = int(geometry["WIDTH"]), int(geometry["HEIGHT"])
        offset = {"yes": -32, "no": 37}[answer]
        # Without a window manager the box is not active when it appears, and a click that
        # activates it may be spent on that: click again while the same box stays open.
        for _ in range(3):
            self.display.xdotool("mousemove", str(x + width // 2 + offset), str(y + height - 22),
                                 "click", "1", check=True)
            time.sleep(0.5)
            if box not in self.display.visible_windows(self.window_class):
                break
        return box

    def screenshot(self, label: str = "") -> Path:
        name = self.artifact + (f".{artifact_name(label)}" if label else "")
        path = self.display.screenshot(ARTIFACTS / f"{name}.png")
        if not label:
            self.screenshot_path = path
        return path

    def wait_end(self, timeout: float) -> int | None:
        try:
            return self._process.wait(timeout)
        except subprocess.TimeoutExpired:
            return None

    def kill(self):
        if self.running():
            self._killed = True
            try:
                os.killpg(self._process.pid, signal.SIGKILL)
            except ProcessLookupError:
                pass
            self._process.wait(10)

    def finish(self) -> RunResult:
        """Ends the run (killing the program if it still runs) and gathers the results."""
        self.kill()
        if self._mapped is None:
            self._mapped = self._watch.stop()
        self._out.close()
        self._err.close()
        code = self._process.returncode
        if self._killed or code == self._TIMEOUT_EXIT or code == -signal.SIGKILL:
            code = None  # ended by the limit, not by itself
        stderr = (self.run_dir / "stderr").read_text("utf-8", "replace")
        trace = WineTrace(stderr, self.exe.parent) if self.traced else None
        return RunResult(
            exit_code=code, shown=bool(self._mapped) or self.window is not None,
            caption=self.caption, window=self.window,
            stdout=(self.run_dir / "stdout").read_text("utf-8", "replace"), stderr=stderr,
            trace=trace, temp_before=self.temp_before, temp_after=self.prefix.list_temp(),
            screenshot=self.screenshot_path, run_dir=self.run_dir, shown_after_s=self.shown_after_s)
