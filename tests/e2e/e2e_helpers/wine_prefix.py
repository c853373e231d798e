"""Wine prefixes for the tests: a template booted once per machine, working copies of it,
and what a test reads back from one."""

import fcntl
import hashlib
import os
import pwd
import re
import shutil
import subprocess
from pathlib import Path, PureWindowsPath

from .prefix_copy import changed_files
from .registry_export import RegistryExport, parse_reg_export
from .settings import (BOOT_WINE, FONT_REPLACEMENTS, TOOL_TIMEOUT_S, WINE_DLL_OVERRIDES,
                       WINESERVER)
from .x_display import Display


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
    recipe = "\n".join([_wine_version(), BOOT_WINE, WINE_DLL_OVERRIDES, FONT_REPLACEMENTS, USER_FOLDERS_RECIPE])
    key = hashlib.sha256(recipe.encode()).hexdigest()[:16]
    version = re.sub(r"[^A-Za-z0-9.]+", "-", _wine_version())
    return Path(base) / f"{version}-{key}"


# Wine links the user's Desktop, Documents, ... to the Unix home folder; a shortcut an install
# puts on the desktop would land in the home of whoever runs the tests. The template gets
# real folders instead, so everything a test writes stays in its prefix.
USER_FOLDERS_RECIPE = "user folders inside the prefix"


def _unlink_user_folders(target: Path):
    users = target / "drive_c" / "users"
    for user in users.iterdir() if users.is_dir() else ():
        for entry in user.iterdir():
            if entry.is_symlink():
                entry.unlink()
                entry.mkdir()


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
    _unlink_user_folders(target)


class TemplateError(Exception):
    pass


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
            except (subprocess.CalledProcessError, subprocess.TimeoutExpired) as error:
                shutil.rmtree(building, ignore_errors=True)
                raise TemplateError(f"the Wine prefix template could not be booted: {error}") from error
            shutil.rmtree(template, ignore_errors=True)
            building.rename(template)  # whole or not at all
    return template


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


def claim_prefix_slot(root: Path):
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
