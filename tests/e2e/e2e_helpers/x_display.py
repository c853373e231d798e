"""The X display the programs run on: a private Xvfb, xdotool and screenshots, and a
watch on the windows mapped."""

import ctypes
import ctypes.util
import os
import subprocess
import threading
from pathlib import Path

from .settings import TOOL_TIMEOUT_S


class Display:
    def __init__(self, name: str):
        self.name = name
        self.env = dict(os.environ, DISPLAY=name)

    def xdotool(self, *args, check=False) -> str:
        done = subprocess.run(["xdotool", *args], env=self.env, capture_output=True,
                              text=True, timeout=TOOL_TIMEOUT_S)
        if check and done.returncode != 0:
            raise AssertionError(f"xdotool {' '.join(args)} failed: {done.stderr.strip()}")
        return done.stdout.strip()

    def visible_windows(self, class_pattern: str) -> list[str]:
        out = self.xdotool("search", "--onlyvisible", "--class", class_pattern)
        return [w for w in out.split() if w]

    def window_name(self, window: str) -> str:
        return self.xdotool("getwindowname", window)

    def screenshot(self, path: Path) -> Path:
        path.parent.mkdir(parents=True, exist_ok=True)
        subprocess.run(["import", "-window", "root", str(path)], env=self.env,
                       capture_output=True, timeout=TOOL_TIMEOUT_S)
        return path


class _XMapEvent(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("event", ctypes.c_ulong), ("window", ctypes.c_ulong),
                ("override_redirect", ctypes.c_int)]


class _XEvent(ctypes.Union):
    _fields_ = [("type", ctypes.c_int), ("xmap", _XMapEvent), ("pad", ctypes.c_long * 24)]


class MapWatch:
    """Records every top-level window mapped on the display while it runs: a window shown
    and hidden between two polls still counts as shown."""

    _MAP_NOTIFY = 19
    _SUBSTRUCTURE_NOTIFY_MASK = 1 << 19

    def __init__(self, display_name: str):
        self.mapped: list[int] = []
        self._stop = threading.Event()
        self._x = ctypes.CDLL(ctypes.util.find_library("X11") or "libX11.so.6")
        self._x.XOpenDisplay.restype = ctypes.c_void_p
        self._x.XOpenDisplay.argtypes = [ctypes.c_char_p]
        self._x.XDefaultRootWindow.restype = ctypes.c_ulong
        self._x.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
        self._x.XSelectInput.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_long]
        self._x.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
        self._x.XPending.argtypes = [ctypes.c_void_p]
        self._x.XNextEvent.argtypes = [ctypes.c_void_p, ctypes.POINTER(_XEvent)]
        self._x.XCloseDisplay.argtypes = [ctypes.c_void_p]
        self._dpy = self._x.XOpenDisplay(display_name.encode())
        if not self._dpy:
            raise RuntimeError(f"cannot open X display {display_name}")
        root = self._x.XDefaultRootWindow(self._dpy)
        self._x.XSelectInput(self._dpy, root, self._SUBSTRUCTURE_NOTIFY_MASK)
        self._x.XSync(self._dpy, 0)  # selected before the program starts
        self._thread = threading.Thread(target=self._run, daemon=True)
        self._thread.start()

    def _run(self):
        event = _XEvent()
        while not self._stop.is_set():
            while self._x.XPending(self._dpy):
                self._x.XNextEvent(self._dpy, ctypes.byref(event))
                if event.type == self._MAP_NOTIFY:
                    self.mapped.append(event.xmap.window)
            self._stop.wait(0.02)

    def stop(self) -> list[int]:
        self._stop.set()
        self._thread.join()
        self._x.XCloseDisplay(self._dpy)
        return self.mapped


def start_xvfb():
    """A private Xvfb server: (its process, the Display); None when it does not come up."""
    read_end, write_end = os.pipe()
    # -displayfd: Xvfb takes the first free display itself, so parallel sessions never race.
    server = subprocess.Popen(
        ["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1024x768x24", "-nolisten", "tcp"],
        pass_fds=(write_end,), stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
        stderr=subprocess.DEVNULL, start_new_session=True)
    os.close(write_end)
    number = b""
    with os.fdopen(read_end, "rb") as reader:
        while not number.endswith(b"\n"):
            chunk = reader.read(1)
            if not chunk:
                break
            number += chunk
    if not number.strip():
        server.kill()
        return None
    return server, Display(":" + number.decode().strip())


def stop_xvfb(server):
    server.terminate()
    try:
        server.wait(10)
    except subprocess.TimeoutExpired:
        server.kill()
