"""The work directory when none can be made: with TMP and TEMP at a folder that does not
exist, the program writes nothing anywhere (no data.7z in the drive root, no folder made on
the way) and goes on as with a package without configuration."""

import shutil

import pytest

from conftest import EXIT

MISSING_TEMP = r"C:\missing-temp"
# On drive C: of the prefix, so that "\data.7z" (the drive root) lies where the check looks.
PROGRAM_FOLDER = r"C:\Downloads"
# Without a temp folder nothing is unpacked, so no data.ini is found (the bare name is
# looked for in the Windows directory): the install set-up names the window with nothing.
NO_SETTINGS_CAPTION = ""


def set_temp_folder(wine_prefix, folder):
    """Wine takes TMP and TEMP from the user's registry environment, not from the Unix one."""
    for name in ("TMP", "TEMP"):
        done = wine_prefix.wine("reg", "add", r"HKCU\Environment", "/v", name, "/t", "REG_EXPAND_SZ",
                                "/d", folder, "/f")
        assert done.returncode == 0, f"reg add {name}: {done.stdout} {done.stderr}"


# A background install without settings has no install directory: it stops on that check
# without a word and says so by its exit code.
INSTALL_REFUSED = EXIT["install_refused"]

# (case, args, window expected, exit code)
ROADS = [("background", ("-hp",), False, INSTALL_REFUSED), ("install", (), True, 0),
         ("preview", ("test",), True, 0)]


@pytest.mark.display
@pytest.mark.parametrize("case,args,window,exit_code", ROADS, ids=[r[0] for r in ROADS])
def test_missing_temp_folder_writes_nothing(case, args, window, exit_code, make_package, sample_folders,
                                            run_setup, wine_prefix):
    config, payload = sample_folders
    package = make_package("installer", config=config, payload=payload)
    folder = wine_prefix.unix_path(PROGRAM_FOLDER)
    folder.mkdir(parents=True)
    exe = shutil.copy(package.exe, folder / "setup.exe")
    set_temp_folder(wine_prefix, MISSING_TEMP)
    before = set(wine_prefix.written_files())
    package_files = sorted(p.name for p in folder.iterdir())
    result = run_setup(exe, *args)

    problems = []
    if result.exit_code != exit_code:
        problems.append(f"exit code {result.exit_code}, expected {exit_code} (None: did not end by itself)")
    if result.shown != window:
        problems.append(f"window shown: {result.shown}, expected {window}")
    if window and result.caption != NO_SETTINGS_CAPTION:
        problems.append(f"caption {result.caption!r}, expected {NO_SETTINGS_CAPTION!r}")
    written = sorted(set(wine_prefix.written_files()) - before)
    if written:
        problems.append(f"files written: {written}")
    if wine_prefix.unix_path(MISSING_TEMP).exists():
        problems.append(f"{MISSING_TEMP} was made")
    beside = sorted(p.name for p in folder.iterdir())
    if beside != package_files:
        problems.append(f"the program's folder changed: {package_files} before, {beside} after")
    assert not problems, "; ".join(problems)
