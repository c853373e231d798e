"""A DLL planted where anyone may write - the temp folder (where 7-zip32.dll is written and
loaded) and the folder beside setup.exe (a Downloads folder) - is never loaded, on any
start-up road and in the extraction of the configuration archive.

The planted DLL is tools/planted_library: on load it writes "<its own path>.loaded". Wine is
told to prefer native DLLs of the planted names ("name=n,b"), as Windows loads them, so a
search that reaches the planting folder loads the plant.
"""

import re
import shutil
import time

import pytest

from conftest import REPO, SAMPLE_PRODUCT, decode_debugstr
from e2e_helpers.polling import wait_until
from e2e_helpers.settings import BUILD, PAINT_WAIT_S, TIME_SCALE, WINE_DLL_OVERRIDES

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
#   comctl32  the version 6 common controls the manifest asks for, bound from the
#             side-by-side store (WinSxS) when the window's first edit control or a message
#             box is made
#   msimg32   loaded by those common controls for their drawing
#   windowscodecs  GDI+'s image codecs, delay-loaded by name when the first picture is drawn:
#             under Wine that delay import searches the default order (the program's folder
#             first) whatever the program set, so the program binds it from System32 first
#   propsys   imported by windowscodecs
# Not planted: combase. Only Wine's ole32 loads it here, and that ole32 is itself loaded by
# Wine's imm32 along Wine's default path (see KNOWN_DLLS); on Windows both are KnownDLLs
# (Windows 7's ole32 does not import combase at all).
# Wine's display driver, no Windows library: loaded by Wine's win32u by its full path.
WINE_DRIVERS = {"winex11.drv"}
# Also planted: the system libraries setup.exe itself delay-loads (cmake/system_libraries.cmake).
# KnownDLLs on Windows, but Wine has none, so here a plant of theirs is found unless mingw's
# delay-load helper really binds them from System32 once WinMain has limited the search.
DELAY_LOADED = ["user32", "shell32"]
PLANTED = ["bcrypt", "uxtheme", "version", "win32u", "ucrtbase", "zlib1", "shcore", "comctl32", "msimg32",
           "windowscodecs", "propsys", *DELAY_LOADED]

BOTH, TEMP_ONLY = "both", "temp"
ROADS = [
    # case                   args       window  planted into  pictures
    ("install",              (),        True,   BOTH,         False),
    ("background",           ("-hp",),  False,  BOTH,         False),
    ("preview",              ("test",), True,   BOTH,         False),
    # Beside setup.exe nothing is planted, so the program surely gets as far as binding
    # 7-zip32.dll and its bcrypt.dll.
    ("extraction_temp_only", ("-hp",),  False,  TEMP_ONLY,    False),
    # The wizard draws the package's JPEG pictures at start: GDI+ needs its codecs.
    ("wizard_with_pictures", (),        True,   BOTH,         True),
]
PICTURES = ("界面大图片.jpg", "界面小图片.jpg", "界面安装时图像.jpg")

# With +pid every line starts with the process and the thread id.
LOADED = re.compile(r'^([0-9a-f]+):(?:[0-9a-f]+:)?trace:loaddll:build_module Loaded L"(.*)" at \S+: (\w+)$')


def loaded_by_program(stderr: str, exe_name: str) -> list[str]:
    """Windows paths of the DLLs loaded by the program's own process, in order."""
    pid, paths = None, []
    for line in stderr.splitlines():
        match = LOADED.match(line.strip())
        if not match:
            continue
        line_pid, path = match.group(1), decode_debugstr(match.group(2))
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


def with_pictures(config):
    for name in PICTURES:
        shutil.copy(REPO / "samples" / "config" / name, config / name)


@pytest.mark.display
@pytest.mark.parametrize("case,args,window,folders,pictures", ROADS, ids=[r[0] for r in ROADS])
def test_planted_libraries_are_never_loaded(case, args, window, folders, pictures, make_package, sample_folders,
                                            run_setup, wine_prefix, planted):
    assert PLANTED_LIBRARY.is_file(), f"no planted library at {PLANTED_LIBRARY} (is the build complete?)"
    config, payload = sample_folders
    if pictures:
        with_pictures(config)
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
    # The side-by-side store is the system's own: manifest-bound assemblies load from it.
    system = ("c:\\windows\\system32\\", "c:\\windows\\syswow64\\", "c:\\windows\\winsxs\\")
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


# uninst.exe starts, writes its copy and starts that, which draws the page: two start-ups.
COPY_WAIT_S = 30 * TIME_SCALE


@pytest.mark.display
def test_the_uninstallers_copy_in_the_temp_folder_loads_no_planted_library(make_package, sample_folders,
                                                                         run_setup, start_setup, wine_prefix,
                                                                         planted):
    """The copy runs from the temp folder, its own folder: the uninstall page draws the
    product's picture, and GDI+'s codecs must come from System32, not from beside it."""
    assert PLANTED_LIBRARY.is_file(), f"no planted library at {PLANTED_LIBRARY} (is the build complete?)"
    config, payload = sample_folders
    with_pictures(config)
    installed = run_setup(make_package("installer", config=config, payload=payload), "-hp")
    assert installed.exit_code == 0, f"the install ended with {installed.exit_code}"
    uninstaller = wine_prefix.unix_path(f"C:\\Program Files\\{SAMPLE_PRODUCT}\\uninst.exe")
    planted(wine_prefix.temp_dir)
    overrides = WINE_DLL_OVERRIDES + ";" + ",".join(PLANTED) + "=n,b"
    copy_name = f"{SAMPLE_PRODUCT}.exe"
    copy_class = f"^{re.escape(copy_name)}$"
    run = start_setup(uninstaller, env={"WINEDLLOVERRIDES": overrides, "WINEDEBUG": "+pid,+loaddll"},
                      window_class=copy_class)
    problems = []
    # uninst.exe ends once its copy runs, and under emulation the copy's page may show only
    # after that: watched on the display, not for as long as uninst.exe lives.
    if not wait_until(lambda: run.display.visible_windows(copy_class), COPY_WAIT_S):
        problems.append("the copy's uninstall page did not show")
    else:
        time.sleep(PAINT_WAIT_S)
        run.screenshot("uninstall page")
    result = run.finish()

    markers = planted.markers()
    if markers:
        problems.append(f"planted libraries were loaded: {markers}")
    loaded = loaded_by_program(result.stderr, copy_name)
    if not loaded:
        problems.append("no library loads traced for the copy")
    temp = wine_prefix.temp_windows.lower() + "\\"
    system = ("c:\\windows\\system32\\", "c:\\windows\\syswow64\\", "c:\\windows\\winsxs\\")
    foreign = [p for p in loaded[1:] if not p.lower().startswith(system) and p.lower() != temp + "7-zip32.dll"]
    if foreign:
        problems.append(f"libraries loaded from outside System32: {foreign}")
    if "windowscodecs" not in {base_name(p) for p in loaded}:
        problems.append("no picture was decoded: the case no longer covers GDI+'s codecs")
    assert not problems, "; ".join(problems)
