"""The program inside GBK text: its own folder or the temp folder named with letters that
code page 936 lacks (as in C:\\Users\\Jörg\\Downloads). Converted with best fit, "ö" would
become "o" and the program would work on paths that name other files; instead it uses the
short (8.3) form of such a path, and where there is none it ends at once: with a message box,
or under -hp with exit code 2, having written nothing.

Wine makes short names for every existing path on drive C:, so a folder outside GBK always has
one here; the road without a short form is taken with a temp folder that does not exist.
"""

import re
import shutil

import pytest

from conftest import EXIT, SAMPLE_PRODUCT, SAMPLE_VERSION, decode_debugstr

CREATE_FILE = re.compile(r'trace:file:CreateFileW L"((?:[^"\\]|\\.)*)"(.*)')

ARCHIVER_LIBRARY = "7-zip32.dll"
# Made in the temp folder at every start for the packaged DLLs; no work directory.
PLUGIN_FOLDER = "vuq_dll"
TEMPLATE_CAPTION = "安装程序"
# The configuration was unpacked and read: the window is named after the sample product.
PRODUCT_CAPTION = SAMPLE_PRODUCT + SAMPLE_VERSION
UNUSABLE_PATHS_EXIT_CODE = EXIT["unusable_paths"]
OUTSIDE_GBK_DOWNLOADS = r"C:\users\Jörg\Downloads"
OUTSIDE_GBK_TEMP = r"C:\users\Jörg\Temp"
MISSING_OUTSIDE_GBK_TEMP = r"C:\Jörg-missing\Temp"


def set_temp_folder(wine_prefix, folder):
    """Wine takes TMP and TEMP from the user's registry environment, not from the Unix one."""
    for name in ("TMP", "TEMP"):
        done = wine_prefix.wine("reg", "add", r"HKCU\Environment", "/v", name, "/t", "REG_EXPAND_SZ",
                                "/d", folder, "/f")
        assert done.returncode == 0, f"reg add {name}: {done.stdout} {done.stderr}"


@pytest.fixture
def installer(make_package, sample_folders):
    config, payload = sample_folders
    return make_package("installer", config=config, payload=payload)


def copied_to(package, wine_prefix, windows_folder):
    """The package's setup.exe copied into a folder of the prefix; its Unix path."""
    folder = wine_prefix.unix_path(windows_folder)
    folder.mkdir(parents=True, exist_ok=True)
    return shutil.copy(package.exe, folder / "setup.exe")


def work_directory_problems(result, temp_windows):
    """The configuration unpacked into one work directory of that temp folder, gone at the end."""
    made = [d for d in (result.trace.directories_made_in(temp_windows) if result.trace else [])
            if d.rsplit("\\", 1)[-1].lower() != PLUGIN_FOLDER]
    if len(made) != 1:
        return [f"work directories made in {temp_windows}: {made}, expected 1"]
    problems = []
    if not result.trace.file_made(made[0] + "\\data.ini"):
        problems.append(f"data.ini not extracted into {made[0]}")
    return problems


def temp_folder_used(result):
    """The spelling of the temp folder the program wrote 7-zip32.dll into (its short form
    here, as GBK cannot spell the long one)."""
    for line in result.trace.lines:
        match = CREATE_FILE.search(line)
        if match and "GENERIC_WRITE" in match.group(2):
            path = decode_debugstr(match.group(1))
            if path.lower().endswith("\\" + ARCHIVER_LIBRARY.lower()):
                return path.rsplit("\\", 1)[0]
    return None


# (case, args, window expected)
ROADS = [("background", ("-hp",), False), ("install", (), True)]


@pytest.mark.display
@pytest.mark.parametrize("case,args,window", ROADS, ids=[r[0] for r in ROADS])
def test_program_folder_outside_gbk(case, args, window, installer, run_setup, wine_prefix):
    exe = copied_to(installer, wine_prefix, OUTSIDE_GBK_DOWNLOADS)
    result = run_setup(exe, *args, trace=True)
    problems = []
    if result.exit_code != 0:
        problems.append(f"exit code {result.exit_code} (None: did not end by itself)")
    if result.shown != window:
        problems.append(f"window shown: {result.shown}, expected {window}")
    if window and result.caption != PRODUCT_CAPTION:
        problems.append(f"caption {result.caption!r}, expected {PRODUCT_CAPTION!r}")
    # The mode field was read from the program's own file: the configuration was unpacked.
    problems += work_directory_problems(result, wine_prefix.temp_windows)
    left = result.temp_after - result.temp_before - {ARCHIVER_LIBRARY, PLUGIN_FOLDER}
    if left:
        problems.append(f"left in the temp folder: {sorted(left)}")
    assert not problems, "; ".join(problems)


@pytest.mark.display
def test_temp_folder_outside_gbk(installer, run_setup, wine_prefix):
    temp = wine_prefix.unix_path(OUTSIDE_GBK_TEMP)
    temp.mkdir(parents=True)
    set_temp_folder(wine_prefix, OUTSIDE_GBK_TEMP)
    result = run_setup(installer, "-hp", trace=True)
    problems = []
    if result.exit_code != 0:
        problems.append(f"exit code {result.exit_code} (None: did not end by itself)")
    if result.shown:
        problems.append("a window was shown")
    if not (temp / ARCHIVER_LIBRARY).is_file():
        problems.append(f"{ARCHIVER_LIBRARY} not written to {OUTSIDE_GBK_TEMP}")
    used = temp_folder_used(result)
    if used is None:
        problems.append(f"no write of {ARCHIVER_LIBRARY} traced")
    else:
        problems += work_directory_problems(result, used)
    left = sorted(p.name for p in temp.iterdir() if p.name not in (ARCHIVER_LIBRARY, PLUGIN_FOLDER))
    if left:
        problems.append(f"left in {OUTSIDE_GBK_TEMP}: {left}")
    stray = [p for p in ("C:\\data.7z", "C:\\data.ini") if wine_prefix.unix_path(p).exists()]
    if stray:
        problems.append(f"written outside the temp folder: {stray}")
    assert not problems, "; ".join(problems)


# (case, args, window expected): the user is told, unless nobody is there to read it.
REFUSALS = [("background", ("-hp",), False), ("install", (), True)]


@pytest.mark.display
@pytest.mark.parametrize("case,args,window", REFUSALS, ids=[r[0] for r in REFUSALS])
def test_temp_folder_outside_gbk_without_short_form(case, args, window, installer, run_setup,
                                                    wine_prefix):
    set_temp_folder(wine_prefix, MISSING_OUTSIDE_GBK_TEMP)
    before = set(wine_prefix.written_files())
    result = run_setup(installer, *args)
    problems = []
    if result.exit_code != UNUSABLE_PATHS_EXIT_CODE:
        problems.append(f"exit code {result.exit_code}, expected {UNUSABLE_PATHS_EXIT_CODE} "
                        "(None: did not end by itself)")
    if result.shown != window:
        what = "a message box" if window else "no window"
        problems.append(f"window shown: {result.shown}, expected {what}")
    if window and result.caption != TEMPLATE_CAPTION:
        problems.append(f"message box caption {result.caption!r}, expected {TEMPLATE_CAPTION!r}")
    written = sorted(set(wine_prefix.written_files()) - before)
    if written:
        problems.append(f"files written: {written}")
    if wine_prefix.unix_path(MISSING_OUTSIDE_GBK_TEMP).exists():
        problems.append(f"{MISSING_OUTSIDE_GBK_TEMP} was made")
    assert not problems, "; ".join(problems)
