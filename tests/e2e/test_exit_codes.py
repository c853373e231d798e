"""The exit codes: one meaning per code, the README's table the same as the header's, and
each code that a package or its environment can bring about reached by its road. Elsewhere:
2, a failed extraction (test_install_failures.py), and 5, unusable paths
(test_paths_outside_gbk.py). 1, a fault of the program itself, and 7, no window, have no road
from outside; 4 belongs to the close question during the extraction."""

import re

import pytest

from conftest import EXIT, REPO, SAMPLE_DATA_INI, SAMPLE_PRODUCT, gbk, write_gbk_ini

INSTALL_DIR = "C:\\Program Files\\" + SAMPLE_PRODUCT


def readme_codes() -> dict[int, str]:
    section = REPO.joinpath("README.md").read_text().split("## Exit codes", 1)[1].split("\n## ", 1)[0]
    return {int(code): meaning.strip() for code, meaning in re.findall(r"^\| (\d+) \| (.+) \|$", section, re.M)}


def test_the_readme_lists_every_code_once_with_its_meaning():
    header = EXIT
    assert len(set(header.values())) == len(header), f"a code has two names in the header: {header}"
    listed = readme_codes()
    assert sorted(listed) == sorted(header.values()), \
        f"the README lists codes {sorted(listed)}, the header defines {sorted(header.values())}"
    assert header["success"] == 0 and header["install_refused"] == 3, "0 and 3 keep their documented meanings"


# (case, what the package or the environment does, the code's name). Background installs:
# nobody answers a box, the code alone tells.
ROADS = [
    ("installed", "sound", "success"),
    ("no_install_directory", "no_directory", "install_refused"),
    # 7-zip32.dll imports bcrypt.dll: with that disabled the library cannot be loaded.
    ("archiver_not_bound", "unbindable", "archiver_unbound"),
]


@pytest.mark.display
@pytest.mark.parametrize("case,kind,code", ROADS, ids=[r[0] for r in ROADS])
def test_each_road_ends_with_its_code(case, kind, code, sample_folders, make_package, run_setup, wine_prefix):
    config, payload = sample_folders
    env = None
    if kind == "no_directory":
        write_gbk_ini(config / "data.ini", SAMPLE_DATA_INI.replace(f"安装位置={INSTALL_DIR}\n", "安装位置=\n"))
    elif kind == "unbindable":
        env = {"WINEDLLOVERRIDES": wine_prefix.env["WINEDLLOVERRIDES"] + ";bcrypt=d"}
    result = run_setup(make_package(config=config, payload=payload), "-hp", env=env)
    problems = []
    if result.exit_code != EXIT[code]:
        problems.append(f"exit code {result.exit_code}, expected {EXIT[code]} ({code}; None: it did not end)")
    if result.shown:
        problems.append("a window or box was shown")
    record = wine_prefix.unix_path(INSTALL_DIR) / "uninst.ini"
    written = record.is_file() and gbk("卸载路径") + b"\x01" in record.read_bytes()
    if written != (code == "success"):
        problems.append(f"uninst.ini with its file list {'written' if written else 'missing'}")
    assert not problems, "; ".join(problems)
