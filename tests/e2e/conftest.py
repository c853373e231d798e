"""The one fixture module of the end-to-end tier: setup.exe run under Wine on Xvfb.

Configuration (environment), so that another machine or loader can run the same cases:
  SETUP_E2E_BUILD        build folder holding src/app/setup.exe (default: build/win64 of the repo)
  SETUP_E2E_TOOLS_BUILD  x86_64 build folder holding tools/resource_writer/resource_writer.exe
                         (default: build/win64 of the repo)
  SETUP_WINE             the loader that runs setup.exe (default /usr/lib/wine/wine64)
  SETUP_E2E_ARTIFACTS    where screenshots go (default artifacts/e2e of the repo)
  SETUP_E2E_CACHE        where the prefix template and the working prefixes are kept (default
                         ${XDG_CACHE_HOME:-~/.cache}/lanzhou-e2e; must be writable)

Markers: `display` marks cases that need a real X display (screenshots, clicks, typing);
select with `-m display` or `-m "not display"`.

Fixtures
  display        (session) a private Xvfb display: `.name` (":N"), `.env` (DISPLAY for tools).
  wine_prefix    a fresh Wine prefix for the test, copied from a template that is booted once
                 per machine and cached under SETUP_E2E_CACHE (keyed by
                 the Wine version and the boot recipe; Windows font names mapped to WenQuanYi
                 Micro Hei). A WinePrefix:
                   .path, .env (the environment Wine runs with), .user
                   .unix_path(r"C:\\x\\y") -> Path, .windows_path(Path) -> "Z:\\..." or "C:\\..."
                   .temp_dir (Path of the user's temp folder), .temp_windows ("C:\\users\\me\\Temp")
                   .list_temp() -> set of names in the temp folder
                   .written_files() -> sorted Windows paths of files under C: added or changed
                                       since the template (what the test's runs wrote)
                   .wine(*args, timeout=60) -> CompletedProcess of a Wine tool (reg, regedit, ...)
                   .reg_export(key) -> RegistryExport or None when the key does not exist
                   .stop() ends the prefix's wineserver (done after every test)
  sample_folders a (config, payload) pair of folders in tmp_path: data.ini (GBK, CRLF) of the
                 product "E2E示例" 1.0 and setup.ico, and a payload holding hello.txt. Edit them
                 before make_package; write_gbk_ini() writes further INI files.
  make_package   make_package(name="installer", config=DIR|None, payload=DIR|FILE.7z|None,
                 mode="vuq-1", switches=("-psecret", ...), tail=True) -> Package made by
                 tools/package_maker/make_package.sh as tmp_path/packages/NAME/setup.exe.
                 Package: .exe, .dir, .name, .config_resource_size() (bytes of the configuration
                 resource as 7-Zip reads it from the PE resources; 0 when none).
  start_setup    start_setup(package, *args, env=None, cwd=None, trace=False, limit=60,
                 window_class=None) -> SetupRun (the program running; use it to drive a window;
                 its windows are found by X class, by default the program file's name):
                   .wait_for_window(timeout=20, caption=None, window_class=None) -> id or None
                   .windows() -> [(id, caption)] of the program's visible windows
                   .click(x, y, window=None)   window-relative (default: the first window)
                   .type_text(text, window=None), .press(*keys, window=None) (xdotool key
                                               names, e.g. "Return", "alt+n"): into the window
                                               if given, else into the one with the focus
                   .close_window(window=None)  Alt+F4 into the window (default: the first)
                   .screenshot(label="")       the whole screen as artifacts/e2e/<test>[.label].png
                                               (a test's old pictures are removed when it starts;
                                               a second run of a test saves as <test>.2.png)
                   .wait_end(timeout) -> exit code or None, .finish() -> RunResult
  run_setup      run_setup(package, *args, env=None, cwd=None, trace=False, limit=60,
                 show_wait=20, close=True, interact=None, window_class=None) -> RunResult:
                 starts the program, waits
                 for its window or its end; when a window shows: caption read, screenshot taken,
                 interact(run, window) called if given, then the window closed with Alt+F4 (unless
                 close=False) and the end awaited; killed at the limit.
                 RunResult: .exit_code (None when killed), .shown (a top-level window was mapped
                 at any time, however briefly), .caption, .window, .stdout, .stderr (text),
                 .trace (WineTrace when trace=True), .temp_before/.temp_after (temp folder names),
                 .screenshot (Path or None), .run_dir (the run's files).
                 `package` is a Package or the Path of an exe; the program starts from cwd
                 (default the exe's folder); env entries are added to the prefix's environment
                 (e.g. {"WINEDLLOVERRIDES": wine_prefix.env["WINEDLLOVERRIDES"] + ";x=n,b"}).
  built_library  Path of the 7-zip32.dll that setup.exe embeds (SETUP_E2E_BUILD's).

Plain helpers, imported by the cases (`from conftest import gbk, read_uninst_ini`; pytest.ini
makes this folder the root, so conftest is importable): gbk(text) -> bytes, from_gbk(bytes) -> str,
write_gbk_ini(path, text) (GBK, CRLF), read_uninst_ini(path) -> IniFile (GBK, the Windows profile
API's rules: case-insensitive names, first match wins, trimmed, one pair of quotes stripped),
parse_reg_export(bytes) -> RegistryExport (values by key path, then by value name; the names
compare case-insensitively), WineTrace, the constants (SAMPLE_PRODUCT, CONFIG_RESOURCE_TYPE, ...).

WineTrace (run_setup(..., trace=True)): WINEDEBUG=+pid,+file of the program's own process, for
what exists only during a run: .temp_folder(), .directories_made_in(folder),
.bytes_written_by_creator(path), .file_made(path). Prefer reading results back from the prefix.
"""

from __future__ import annotations

import ctypes
import ctypes.util
import fcntl
import hashlib
import os
import pwd
import re
import shutil
import signal
import stat
import subprocess
import threading
import time
from dataclasses import dataclass, field
from pathlib import Path, PureWindowsPath

import pytest

REPO = Path(__file__).resolve().parents[2]
BUILD = Path(os.environ.get("SETUP_E2E_BUILD", REPO / "build" / "win64")).resolve()
TOOLS_BUILD = Path(os.environ.get("SETUP_E2E_TOOLS_BUILD", REPO / "build" / "win64")).resolve()
WINE = os.environ.get("SETUP_WINE", "/usr/lib/wine/wine64")
ARTIFACTS = Path(os.environ.get("SETUP_E2E_ARTIFACTS", REPO / "artifacts" / "e2e")).resolve()

SETUP_EXE = BUILD / "src" / "app" / "setup.exe"
BUILT_LIBRARY = BUILD / "archiver" / "command" / "7-zip32.dll"
RESOURCE_WRITER = TOOLS_BUILD / "tools" / "resource_writer" / "resource_writer.exe"
MAKE_PACKAGE = REPO / "tools" / "package_maker" / "make_package.sh"
SAMPLE_ICON = REPO / "samples" / "config" / "setup.ico"
# Prefixes are booted by the 64-bit loader: a 64-bit prefix runs 32-bit programs too.
BOOT_WINE = "/usr/lib/wine/wine64" if os.path.exists("/usr/lib/wine/wine64") else WINE
WINESERVER = shutil.which("wineserver") or "/usr/lib/wine/wineserver"

CONFIG_RESOURCE_TYPE = "岚舟安装包配置"
CONFIG_RESOURCE_ID = 100
WINE_DLL_OVERRIDES = "mscoree,mshtml=;winemenubuilder.exe=d"

SHOW_WAIT_S = 20.0   # start-up of a shown window, Wine's first window of the prefix included
END_WAIT_S = 10.0    # from closing the window to the end of the process
RUN_LIMIT_S = 60.0   # hard limit of one run
PAINT_WAIT_S = 1.0   # start-up ends right after the window is shown; let it paint
TOOL_TIMEOUT_S = 60.0

# GDI+ under Wine sees only fontconfig fonts: the Windows font names are mapped to the CJK font.
FONT_REPLACEMENTS = (REPO / "tools" / "wine_fonts.reg").read_text()

SAMPLE_PRODUCT = "E2E示例"
SAMPLE_VERSION = "1.0"
SAMPLE_DATA_INI = f"""[墨砾软件安装配置]
墨砾软件名称={SAMPLE_PRODUCT}
软件版本={SAMPLE_VERSION}
公司名称=岚舟测试
安装位置=C:\\Program Files\\E2E示例
安装模式=正常安装
安装后是否显示完成界面=真
基本组件勾选=真，假，真
自动添加路径=真
包内的程序名=hello.txt
"""
SAMPLE_PAYLOAD_TEXT = b"hello from the e2e payload\r\n"


def pytest_configure(config):
    config.addinivalue_line("markers", "display: needs a real X display (screenshots, clicks, typing)")


# --- text -----------------------------------------------------------------------------

def gbk(text: str) -> bytes:
    return text.encode("gbk")


def from_gbk(data: bytes) -> str:
    return data.decode("gbk")


def write_gbk_ini(path: Path, text: str) -> Path:
    """Writes INI text as the package builder does: GBK with CRLF lines."""
    path = Path(path)
    path.parent.mkdir(parents=True, exist_ok=True)
    lines = text.replace("\r\n", "\n").split("\n")
    path.write_bytes(gbk("\r\n".join(lines)))
    return path


class CaseInsensitiveDict(dict):
    """ASCII case-insensitive keys, as Windows compares section, key and value names;
    the first name stored wins, as the profile API's first match does."""

    def __init__(self):
        super().__init__()
        self._names = {}

    def _fold(self, key):
        return key.lower() if isinstance(key, str) else key

    def __setitem__(self, key, value):
        folded = self._fold(key)
        name = self._names.setdefault(folded, key)
        super().__setitem__(name, value)

    def __getitem__(self, key):
        return super().__getitem__(self._names[self._fold(key)])

    def __contains__(self, key):
        return self._fold(key) in self._names

    def get(self, key, default=None):
        return self[key] if key in self else default


class IniFile(CaseInsensitiveDict):
    """Sections mapping to CaseInsensitiveDicts of values (text)."""


def parse_ini_gbk(data: bytes) -> IniFile:
    """GBK INI text read with the Windows profile API's rules."""
    ini = IniFile()
    section = None
    for raw in from_gbk(data).replace("\r\n", "\n").replace("\r", "\n").split("\n"):
        line = raw.strip()
        if not line:
            continue  # ";" starts no comment: the profile API reads such a line as a key
        if line.startswith("["):
            end = line.find("]")
            name = (line[1:end] if end > 0 else line[1:]).strip()
            # Only the first section of a name is ever searched: a later one is dead text.
            section = CaseInsensitiveDict()
            if name not in ini:
                ini[name] = section
            continue
        if section is None or "=" not in line:
            continue
        key, value = line.split("=", 1)
        key, value = key.strip(), value.strip()
        if len(value) >= 2 and value[0] == value[-1] and value[0] in "\"'":
            value = value[1:-1]
        if key not in section:
            section[key] = value
    return ini


def read_uninst_ini(path) -> IniFile:
    return parse_ini_gbk(Path(path).read_bytes())


# --- registry export ------------------------------------------------------------------

class RegistryExport(CaseInsensitiveDict):
    """Key paths (as exported, e.g. "HKEY_CURRENT_USER\\Software\\X") mapping to their
    values: name ("" for the default value) -> str (REG_SZ, REG_EXPAND_SZ), int (REG_DWORD,
    REG_QWORD), list of str (REG_MULTI_SZ) or bytes (REG_BINARY and other types)."""


def _reg_unquote(text: str) -> tuple[str, str]:
    """Reads a quoted .reg string from the start of text; returns it and the rest."""
    assert text.startswith('"'), text
    out, i = [], 1
    while i < len(text):
        c = text[i]
        if c == "\\" and i + 1 < len(text):
            out.append({"n": "\n", "r": "\r", "0": "\0"}.get(text[i + 1], text[i + 1]))
            i += 2
            continue
        if c == '"':
            return "".join(out), text[i + 1:]
        out.append(c)
        i += 1
    raise ValueError(f"unterminated string in .reg line: {text!r}")


def _reg_value(data: str):
    if data.startswith('"'):
        return _reg_unquote(data)[0]
    if data.startswith("dword:"):
        return int(data[6:], 16)
    match = re.match(r"hex(?:\(([0-9a-fA-F]+)\))?:(.*)", data, re.S)
    if not match:
        raise ValueError(f"unknown .reg value: {data!r}")
    kind = int(match.group(1), 16) if match.group(1) else 3
    digits = re.sub(r"[\s\\,]", "", match.group(2))
    raw = bytes.fromhex(digits)
    if kind in (1, 2):  # REG_SZ, REG_EXPAND_SZ
        return raw.decode("utf-16-le").rstrip("\0")
    if kind == 7:  # REG_MULTI_SZ
        return [s for s in raw.decode("utf-16-le").split("\0") if s]
    if kind == 4 and len(raw) == 4:
        return int.from_bytes(raw, "little")
    if kind == 11 and len(raw) == 8:
        return int.from_bytes(raw, "little")
    return raw


def parse_reg_export(data: bytes) -> RegistryExport:
    """A .reg file as `reg export` writes it: UTF-16LE with BOM, "Windows Registry Editor
    Version 5.00", continued hex lines ending in a backslash."""
    if data.startswith(b"\xff\xfe"):
        text = data[2:].decode("utf-16-le")
    else:
        text = data.decode("utf-8-sig")
    logical, pending = [], ""
    for line in text.replace("\r\n", "\n").split("\n"):
        if pending:
            line = pending + line.lstrip()
            pending = ""
        if line.endswith("\\") and not line.lstrip().startswith("["):
            pending = line[:-1]
            continue
        logical.append(line)
    export = RegistryExport()
    values = None
    for line in logical:
        if line.startswith("[") and line.endswith("]"):
            values = CaseInsensitiveDict()
            export[line[1:-1]] = values
        elif values is not None and (line.startswith('"') or line.startswith("@=")):
            if line.startswith("@="):
                name, rest = "", line[1:]
            else:
                name, rest = _reg_unquote(line)
            assert rest.startswith("="), line
            values[name] = _reg_value(rest[1:])
    return export


# --- Wine trace -----------------------------------------------------------------------

def decode_debugstr(text: str) -> str:
    """Undoes Wine's debugstr_w quoting: \\\\, \\", \\n, \\r, \\t and \\XXXX (hex code unit)."""
    out, i = [], 0
    while i < len(text):
        c = text[i]
        if c != "\\" or i + 1 >= len(text):
            out.append(c)
            i += 1
            continue
        nxt = text[i + 1]
        simple = {"\\": "\\", '"': '"', "n": "\n", "r": "\r", "t": "\t"}
        if nxt in simple:
            out.append(simple[nxt])
            i += 2
        elif re.match(r"[0-9a-fA-F]{4}", text[i + 1:i + 5]):
            out.append(chr(int(text[i + 1:i + 5], 16)))
            i += 5
        else:
            out.append(nxt)
            i += 2
    return "".join(out)


def debugstr_a(text: str) -> str:
    """A Unix path as Wine's debugstr_a prints it (bytes above 0x7e as \\xNN)."""
    out = []
    for b in text.encode():
        if b == 0x5C:
            out.append("\\\\")
        elif 0x20 <= b < 0x7F:
            out.append(chr(b))
        else:
            out.append(f"\\x{b:02x}")
    return "".join(out)


_WIDE = r'L"((?:[^"\\]|\\.)*)"'


def _folded(path: str) -> str:
    path = path[4:] if path.startswith("\\\\?\\") else path
    return path.rstrip("\\").lower()


class WineTrace:
    """The file trace (WINEDEBUG=+pid,+file) of the program's own process: the first
    process whose trace names the program's folder (Wine's helper processes trace too)."""

    def __init__(self, text: str, program_folder: Path):
        self.text = text
        marker = debugstr_a(str(program_folder))
        pid = None
        for line in text.splitlines():
            if marker in line:
                pid = line.split(":", 1)[0]
                break
        self.lines = [l for l in text.splitlines() if pid and l.startswith(pid + ":")]

    def _calls(self, name: str):
        tag = f"trace:file:{name} "
        for line in self.lines:
            at = line.find(tag)
            if at >= 0:
                yield line[at + len(tag):]

    def temp_folder(self) -> str | None:
        """The temp folder as the program's GetTempPathW gave it, e.g. C:\\users\\me\\Temp\\."""
        for rest in self._calls("GetTempPathW"):
            match = re.search(_WIDE, rest)
            if match:
                return decode_debugstr(match.group(1))
        return None

    def directories_made_in(self, folder: str) -> list[str]:
        """Directories the program asked to create directly inside folder."""
        made = []
        parent = _folded(folder)
        for rest in self._calls("CreateDirectoryW"):
            match = re.match(_WIDE, rest)
            if not match:
                continue
            path = decode_debugstr(match.group(1)).rstrip("\\")
            if str(PureWindowsPath(path).parent).lower().rstrip("\\") == parent and path not in made:
                made.append(path)
        return made

    def bytes_written_by_creator(self, path: str) -> int:
        """Bytes written to path through the handle that created it (CREATE_ALWAYS)."""
        target = _folded(path)
        handle, opening, pending, total = None, False, None, 0
        for line in self.lines:
            if "trace:file:CreateFileW " in line and " returning " not in line:
                match = re.search(r"CreateFileW " + _WIDE + r"(.*)", line)
                if match and _folded(decode_debugstr(match.group(1))) == target \
                        and "GENERIC_WRITE" in match.group(2) and " creation 2 " in match.group(2):
                    opening = True
                continue
            if "trace:file:CreateFileW returning " in line:
                returned = line.rsplit(" ", 1)[1].strip()
                if opening:
                    opening = False
                    handle = None if set(returned.lower()) == {"f"} else int(returned, 16)
                elif handle is not None and int(returned, 16) == handle:
                    handle = None  # the handle value was closed and given out again
                continue
            if handle is None:
                continue
            match = re.search(r"trace:file:WriteFile ([0-9A-Fa-f]+) ", line)
            if match:
                pending = int(match.group(1), 16) == handle
                continue
            match = re.search(r"trace:file:NtWriteFile = SUCCESS \((\d+)\)", line)
            if match and pending:
                total += int(match.group(1))
                pending = False
        return total

    def file_made(self, path: str) -> bool:
        """Did path come into being: created (any disposition but open-existing), or
        renamed into place (a writer that extracts to a temporary name first)?"""
        target = _folded(path)
        for rest in self._calls("NtCreateFile"):
            match = re.search(r"name=" + _WIDE, rest)
            if match and " disp=1 " not in rest:
                name = decode_debugstr(match.group(1))
                if name.startswith("\\??\\") and _folded(name[4:]) == target:
                    return True
        for rest in self._calls("MoveFileWithProgressW"):
            names = re.findall(_WIDE, rest)
            if len(names) >= 2 and _folded(decode_debugstr(names[1])) == target:
                return True
        return False


# --- X display ------------------------------------------------------------------------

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


@pytest.fixture(scope="session")
def display():
    for tool in ("Xvfb", "xdotool", "import"):
        if not shutil.which(tool):
            pytest.fail(f"{tool} is not installed")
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
        pytest.fail("Xvfb did not start")
    yield Display(":" + number.decode().strip())
    server.terminate()
    try:
        server.wait(10)
    except subprocess.TimeoutExpired:
        server.kill()


# --- Wine prefix ----------------------------------------------------------------------

def _wine_base_env() -> dict:
    env = dict(os.environ)
    env.update(LANG="C.UTF-8", WINEDEBUG="-all", WINEDLLOVERRIDES=WINE_DLL_OVERRIDES)
    env.pop("WINESERVER", None)
    return env


def _wine_version() -> str:
    done = subprocess.run([BOOT_WINE, "--version"], capture_output=True, text=True, timeout=TOOL_TIMEOUT_S)
    return done.stdout.strip() or "unknown"


def _cache_root() -> Path:
    base = os.environ.get("SETUP_E2E_CACHE") or os.path.join(
        os.environ.get("XDG_CACHE_HOME") or os.path.join(os.path.expanduser("~"), ".cache"), "lanzhou-e2e")
    recipe = "\n".join([_wine_version(), BOOT_WINE, WINE_DLL_OVERRIDES, FONT_REPLACEMENTS])
    key = hashlib.sha256(recipe.encode()).hexdigest()[:16]
    version = re.sub(r"[^A-Za-z0-9.]+", "-", _wine_version())
    return Path(base) / f"{version}-{key}"


def _boot_template(target: Path):
    env = _wine_base_env()
    env["WINEPREFIX"] = str(target)
    def step(args, limit):
        subprocess.run(["timeout", str(limit), *args], env=env, stdin=subprocess.DEVNULL,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=True)
    step([BOOT_WINE, "wineboot", "--init"], 180)
    step([WINESERVER, "-w"], 60)
    (target / "drive_c" / "fonts.reg").write_text(FONT_REPLACEMENTS)
    step([BOOT_WINE, "regedit", "/S", "C:\\fonts.reg"], 60)
    (target / "drive_c" / "fonts.reg").unlink()
    step([WINESERVER, "-w"], 60)


@pytest.fixture(scope="session")
def prefix_template() -> Path:
    """The booted prefix every test's prefix is copied from; made once per machine."""
    root = _cache_root()
    root.mkdir(parents=True, exist_ok=True)
    template = root / "template"
    with open(root / "template.lock", "w") as lock:
        fcntl.flock(lock, fcntl.LOCK_EX)
        if not (template / "system.reg").is_file():
            building = root / f"template.{os.getpid()}"
            shutil.rmtree(building, ignore_errors=True)
            try:
                _boot_template(building)
            except subprocess.CalledProcessError as error:
                shutil.rmtree(building, ignore_errors=True)
                pytest.fail(f"the Wine prefix template could not be booted: {error}")
            shutil.rmtree(template, ignore_errors=True)
            building.rename(template)  # whole or not at all
    return template


def _remove(path):
    path = Path(path)
    if path.is_dir() and not path.is_symlink():
        shutil.rmtree(path)
    elif path.exists() or path.is_symlink():
        path.unlink()


def _same_file(a, b) -> bool:
    """Both regular files of the same size and time: a copy that no run has touched."""
    try:
        first, second = os.lstat(a), os.lstat(b)
    except FileNotFoundError:
        return False
    regular = stat.S_ISREG
    return (regular(first.st_mode) and regular(second.st_mode) and first.st_size == second.st_size
            and first.st_mtime_ns == second.st_mtime_ns)


def copy_tree_changes(source: Path, target: Path):
    """Makes target an exact copy of source, copying only the entries that differ: a prefix
    copy after a test costs what the test's runs changed, not the prefix's 700 MB."""
    target.mkdir(exist_ok=True)
    wanted = {entry.name: entry for entry in os.scandir(source)}
    for entry in os.scandir(target):
        if entry.name not in wanted:
            _remove(entry.path)
    for name, entry in wanted.items():
        there = target / name
        if entry.is_symlink():
            link = os.readlink(entry.path)
            if not (there.is_symlink() and os.readlink(there) == link):
                _remove(there)
                os.symlink(link, there)
        elif entry.is_dir(follow_symlinks=False):
            if there.is_symlink() or (there.exists() and not there.is_dir()):
                _remove(there)
            copy_tree_changes(Path(entry.path), there)
        elif not _same_file(entry.path, there):
            _remove(there)
            shutil.copy2(entry.path, there, follow_symlinks=False)


def changed_files(source: Path, target: Path) -> list[str]:
    """Relative paths (with /) of the regular files in target that source lacks or holds
    otherwise."""
    changed = []
    for folder, _, names in os.walk(target):
        for name in names:
            path = Path(folder) / name
            relative = path.relative_to(target)
            if not path.is_symlink() and not _same_file(source / relative, path):
                changed.append(relative.as_posix())
    return sorted(changed)


class WinePrefix:
    def __init__(self, path: Path, template: Path, display: Display):
        self.path = path
        self.template = template
        self.user = pwd.getpwuid(os.getuid()).pw_name
        self.env = _wine_base_env()
        self.env.update(WINEPREFIX=str(path), DISPLAY=display.name)
        self.temp_windows = f"C:\\users\\{self.user}\\Temp"
        self.temp_dir = self.unix_path(self.temp_windows)

    def unix_path(self, windows_path: str) -> Path:
        path = PureWindowsPath(windows_path)
        drive = path.drive.rstrip(":").lower()
        if not drive:
            raise ValueError(f"not an absolute Windows path: {windows_path}")
        base = self.path / "drive_c" if drive == "c" else self.path / "dosdevices" / f"{drive}:"
        return base.joinpath(*path.parts[1:])

    def windows_path(self, unix_path) -> str:
        absolute = Path(unix_path).resolve()
        drive_c = (self.path / "drive_c").resolve()
        if absolute == drive_c or drive_c in absolute.parents:
            rest = absolute.relative_to(drive_c)
            return "C:\\" + "\\".join(rest.parts)
        return "Z:" + str(absolute).replace("/", "\\")

    def list_temp(self) -> set[str]:
        return set(os.listdir(self.temp_dir)) if self.temp_dir.is_dir() else set()

    def written_files(self) -> list[str]:
        changed = changed_files(self.template / "drive_c", self.path / "drive_c")
        return ["C:\\" + path.replace("/", "\\") for path in changed]

    def wine(self, *args, timeout=TOOL_TIMEOUT_S, env=None) -> subprocess.CompletedProcess:
        """A Wine tool in this prefix; output goes through files, since Wine's helper
        processes may hold a pipe open long after the tool ended."""
        run_env = dict(self.env, **(env or {}))
        with open(self.path / ".tool.out", "w+b") as out, open(self.path / ".tool.err", "w+b") as err:
            done = subprocess.run(["timeout", str(timeout), BOOT_WINE, *args], env=run_env,
                                  stdin=subprocess.DEVNULL, stdout=out, stderr=err)
            out.seek(0)
            err.seek(0)
            done.stdout, done.stderr = out.read(), err.read()
        return done

    def reg_export(self, key: str) -> RegistryExport | None:
        target = self.path / "drive_c" / "reg-export.reg"
        target.unlink(missing_ok=True)
        done = self.wine("reg", "export", key, "C:\\reg-export.reg", "/y")
        if done.returncode != 0 or not target.exists():
            return None
        data = target.read_bytes()
        target.unlink()
        return parse_reg_export(data)

    def start_server(self):
        # A persistent server with its streams closed: it keeps the desktop process alive
        # between runs and holds no stream of ours open.
        subprocess.run([WINESERVER, "-p"], env=self.env, stdin=subprocess.DEVNULL,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=TOOL_TIMEOUT_S)

    def stop(self):
        for args in (["-k"], ["-w"]):
            try:
                subprocess.run([WINESERVER, *args], env=self.env, stdin=subprocess.DEVNULL,
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=30)
            except subprocess.TimeoutExpired:
                pass


def _claim_slot(root: Path):
    """A working prefix folder of the cache that no other session uses now. Slots are kept:
    the next test or session copies only what its runs changed."""
    for number in range(64):
        lock = open(root / f"slot-{number}.lock", "w")
        try:
            fcntl.flock(lock, fcntl.LOCK_EX | fcntl.LOCK_NB)
        except BlockingIOError:
            lock.close()
            continue
        return root / f"slot-{number}", lock
    raise RuntimeError("no free Wine prefix slot")


@pytest.fixture(scope="session")
def _prefix_slot(prefix_template):
    slot, lock = _claim_slot(prefix_template.parent)
    yield slot
    lock.close()


@pytest.fixture
def wine_prefix(_prefix_slot, prefix_template, display):
    prefix = WinePrefix(_prefix_slot, prefix_template, display)
    prefix.stop()  # a server left by an interrupted session would write into the copy
    copy_tree_changes(prefix_template, _prefix_slot)
    prefix.start_server()
    yield prefix
    prefix.stop()


# --- packages -------------------------------------------------------------------------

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


@pytest.fixture
def sample_folders(tmp_path):
    config, payload = tmp_path / "config", tmp_path / "payload"
    write_gbk_ini(config / "data.ini", SAMPLE_DATA_INI)
    shutil.copy(SAMPLE_ICON, config / "setup.ico")
    payload.mkdir()
    (payload / "hello.txt").write_bytes(SAMPLE_PAYLOAD_TEXT)
    return config, payload


@pytest.fixture(scope="session")
def _built_programs():
    # Once per session, before any prefix is copied: a missing build fails every case at once.
    for path, what in ((SETUP_EXE, "SETUP_E2E_BUILD"), (RESOURCE_WRITER, "SETUP_E2E_TOOLS_BUILD")):
        if not path.is_file():
            pytest.fail(f"no {path.name} at {path} (is the build complete? {what} names the folder)")


@pytest.fixture
def make_package(_built_programs, tmp_path, wine_prefix):
    def make(name="installer", config=None, payload=None, mode="vuq-1", switches=(), tail=True):
        exe = tmp_path / "packages" / name / "setup.exe"
        exe.parent.mkdir(parents=True, exist_ok=True)
        args = [str(MAKE_PACKAGE), "-s", str(SETUP_EXE), "-r", str(RESOURCE_WRITER), "-o", str(exe),
                "-m", mode]
        if config is not None:
            args += ["-c", str(config)]
        if payload is not None:
            args += ["-p", str(payload)]
        for switch in switches:
            args += ["-x", switch]
        if not tail:
            args.append("--no-tail")
        log = tmp_path / "packages" / f"{name}.log"
        with open(log, "w+b") as out:
            done = subprocess.run(args, env=wine_prefix.env, stdin=subprocess.DEVNULL, stdout=out,
                                  stderr=subprocess.STDOUT, timeout=300)
            out.seek(0)
            output = out.read().decode("utf-8", "replace")
        assert done.returncode == 0, f"the package maker failed for {name}:\n{output}"
        return Package(name, exe)

    return make


# --- runs -----------------------------------------------------------------------------

@dataclass
class RunResult:
    exit_code: int | None
    shown: bool
    caption: str | None
    window: str | None
    stdout: str
    stderr: str
    trace: WineTrace | None
    temp_before: set = field(default_factory=set)
    temp_after: set = field(default_factory=set)
    screenshot: Path | None = None
    run_dir: Path | None = None


def _artifact_name(node_name: str) -> str:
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

    def screenshot(self, label: str = "") -> Path:
        name = self.artifact + (f".{_artifact_name(label)}" if label else "")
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
        trace = WineTrace(stderr, self.cwd) if self.traced else None
        return RunResult(
            exit_code=code, shown=bool(self._mapped) or self.window is not None,
            caption=self.caption, window=self.window,
            stdout=(self.run_dir / "stdout").read_text("utf-8", "replace"), stderr=stderr,
            trace=trace, temp_before=self.temp_before, temp_after=self.prefix.list_temp(),
            screenshot=self.screenshot_path, run_dir=self.run_dir)


@pytest.fixture
def start_setup(wine_prefix, display, tmp_path, request):
    runs: list[SetupRun] = []
    test_artifact = _artifact_name(request.node.name)
    # An old picture of this test must not pass for a new one.
    for old in [*ARTIFACTS.glob(f"{test_artifact}.png"), *ARTIFACTS.glob(f"{test_artifact}.*.png")]:
        old.unlink()

    def start(package, *args, env=None, cwd=None, trace=False, limit=RUN_LIMIT_S,
              window_class=None) -> SetupRun:
        exe = package.exe if isinstance(package, Package) else Path(package)
        artifact = test_artifact + (f".{len(runs) + 1}" if runs else "")
        run = SetupRun(wine_prefix, display, exe, args, env, cwd, trace, limit,
                       tmp_path / "runs" / str(len(runs) + 1), artifact, window_class)
        runs.append(run)
        return run

    yield start
    for run in runs:
        run.finish()


@pytest.fixture
def run_setup(start_setup):
    def run(package, *args, env=None, cwd=None, trace=False, limit=RUN_LIMIT_S,
            show_wait=SHOW_WAIT_S, close=True, interact=None, window_class=None) -> RunResult:
        setup = start_setup(package, *args, env=env, cwd=cwd, trace=trace, limit=limit,
                            window_class=window_class)
        window = setup.wait_for_window(show_wait)
        if window is None and setup.running():
            setup.wait_end(max(0.0, limit - show_wait))
        if window is not None:
            time.sleep(PAINT_WAIT_S)
            setup.caption = setup.display.window_name(window)
            setup.screenshot()
            if interact is not None:
                interact(setup, window)
            if close and setup.running():
                setup.close_window(window)
            setup.wait_end(END_WAIT_S)
        return setup.finish()

    return run


@pytest.fixture
def built_library() -> Path:
    return BUILT_LIBRARY
