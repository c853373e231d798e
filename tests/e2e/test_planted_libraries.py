"""A DLL planted where anyone may write - the temp folder (where 7-zip32.dll is written and
loaded) and the folder beside setup.exe (a Downloads folder) - is never loaded, on any
start-up road and in the extraction of the configuration archive.

The planted DLL is tools/planted_library: on load it writes "<its own path>.loaded". Wine is
told to prefer native DLLs of the planted names ("name=n,b"), as Windows loads them, so a
search that reaches the planting folder loads the plant.
"""

import re
import shutil

import pytest

from conftest import BUILD, WINE_DLL_OVERRIDES

PLANTED_LIBRARY = BUILD / "tools" / "planted_library" / "planted_library.dll"
MARKER_SUFFIX = ".loaded"

# Windows maps these from its KnownDLLs section and never searches for them (Windows 10's
# list; ntdll and kernelbase are mapped by the system before any program code). Wine has no
# KnownDLLs: its own imm32 delay-loads ole32 along the default path whatever the program
# set, so planting KnownDLL names would test Wine, not the program.
KNOWN_DLLS = {
    "advapi32", "clbcatq", "combase", "comdlg32", "coml2", "difxapi", "gdi32", "gdiplus",
    "imagehlp", "imm32", "kernel32", "msctf", "msvcrt", "normaliz", "nsi", "ole32",
    "oleaut32", "psapi", "rpcrt4", "sechost", "setupapi", "shcore", "shell32", "shlwapi",
    "user32", "wldap32", "ws2_32", "ntdll", "kernelbase",
}

# Every name outside KNOWN_DLLS that setup.exe or 7-zip32.dll loads under Wine, directly or
# through a system library (found with WINEDEBUG=+loaddll on the roads below):
#   bcrypt    imported by 7-zip32.dll (7zAES through CNG)
#   uxtheme   loaded by user32 for the window's theme
#   version   loaded by shell32's chain
#   win32u    user32's and gdi32's kernel side
#   ucrtbase  the C runtime under Wine's system libraries
#   zlib1     a Wine-internal library of its system libraries
#   shcore    loaded by shell32; a KnownDLL only since Windows 8.1, so planted as well
# Not planted: combase. Only Wine's ole32 loads it here, and that ole32 is itself loaded by
# Wine's imm32 along Wine's default path (see KNOWN_DLLS); on Windows both are KnownDLLs
# (Windows 7's ole32 does not import combase at all).
# Wine's display driver, no Windows library: loaded by Wine's win32u by its full path.
WINE_DRIVERS = {"winex11.drv"}
PLANTED = ["bcrypt", "uxtheme", "version", "win32u", "ucrtbase", "zlib1", "shcore"]

BOTH, TEMP_ONLY = "both", "temp"
ROADS = [
    # case                   args       window  planted into
    ("install",              (),        True,   BOTH),
    ("background",           ("-hp",),  False,  BOTH),
    ("preview",              ("test",), True,   BOTH),
    # Beside setup.exe nothing is planted, so the program surely gets as far as binding
    # 7-zip32.dll and its bcrypt.dll.
    ("extraction_temp_only", ("-hp",),  False,  TEMP_ONLY),
]

# With +pid every line starts with the process and the thread id.
LOADED = re.compile(r'^([0-9a-f]+):(?:[0-9a-f]+:)?trace:loaddll:build_module Loaded L"(.*)" at \S+: (\w+)$')


def loaded_by_program(stderr: str, exe_name: str) -> list[str]:
    """Windows paths of the DLLs loaded by the program's own process, in order."""
    pid, paths = None, []
    for line in stderr.splitlines():
        match = LOADED.match(line.strip())
        if not match:
            continue
        line_pid, path = match.group(1), match.group(2).replace("\\\\", "\\")
        if pid is None and path.lower().endswith("\\" + exe_name.lower()):
            pid = line_pid
        if line_pid == pid:
            paths.append(path)
    return paths


def base_name(path: str) -> str:
    name = path.rsplit("\\", 1)[-1].lower()
    return name[:-4] if name.endswith(".dll") else name


@pytest.fixture
def planted(wine_prefix):
    """Plants the library under every PLANTED name into the given folders; returns the
    markers found afterwards."""
    folders = []

    def plant(*targets):
        for folder in targets:
            folder.mkdir(parents=True, exist_ok=True)
            for name in PLANTED:
                shutil.copy(PLANTED_LIBRARY, folder / f"{name}.dll")
            folders.append(folder)

    def markers():
        return sorted(str(m) for folder in folders for m in folder.glob(f"*{MARKER_SUFFIX}"))

    plant.markers = markers
    return plant


@pytest.mark.display
@pytest.mark.parametrize("case,args,window,folders", ROADS, ids=[r[0] for r in ROADS])
def test_planted_libraries_are_never_loaded(case, args, window, folders, make_package, sample_folders,
                                            run_setup, wine_prefix, planted):
    assert PLANTED_LIBRARY.is_file(), f"no planted library at {PLANTED_LIBRARY} (is the build complete?)"
    config, payload = sample_folders
    package = make_package("installer", config=config, payload=payload)
    planted(wine_prefix.temp_dir, *([package.dir] if folders == BOTH else []))
    overrides = WINE_DLL_OVERRIDES + ";" + ",".join(PLANTED) + "=n,b"
    result = run_setup(package, *args, env={"WINEDLLOVERRIDES": overrides, "WINEDEBUG": "+pid,+loaddll"})

    problems = []
    markers = planted.markers()
    if markers:
        problems.append(f"planted libraries were loaded: {markers}")
    if result.exit_code != 0:
        problems.append(f"exit code {result.exit_code}")
    if result.shown != window:
        problems.append(f"window shown: {result.shown}, expected {window}")

    loaded = loaded_by_program(result.stderr, package.exe.name)
    if not loaded:
        problems.append("no library loads traced for the program")
    temp = wine_prefix.temp_windows.lower() + "\\"
    system = ("c:\\windows\\system32\\", "c:\\windows\\syswow64\\")
    archiver = [p for p in loaded if p.lower() == temp + "7-zip32.dll"]
    if not archiver:
        problems.append("7-zip32.dll was not loaded from the temp folder: the configuration was not extracted")
    foreign = [p for p in loaded[1:] if not p.lower().startswith(system) and p not in archiver]
    if foreign:
        problems.append(f"libraries loaded from outside System32: {foreign}")
    # A name the program newly loads must be planted too, or this test stops covering it.
    unlisted = sorted({base_name(p) for p in loaded[1:]} - KNOWN_DLLS - WINE_DRIVERS - set(PLANTED) - {"7-zip32"})
    if unlisted:
        problems.append(f"loaded but neither a KnownDLL nor in PLANTED (add them, with why): {unlisted}")

    assert not problems, "; ".join(problems)
