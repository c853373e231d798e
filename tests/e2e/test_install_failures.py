"""A failed extraction is no success: with a damaged payload the wizard tells the user in an
error box and its finish page says that the installation failed, and a background install
ends with a non-zero exit code. The uninstall record and uninst.exe are still written, so
the uninstaller can remove what there is."""

import time

import pytest

from conftest import EXIT, SAMPLE_PRODUCT, gbk
from e2e_helpers.finish_page import close_message_box, finish_when_shown
from e2e_helpers.package_files import damaged_payload

INSTALL_BUTTON = (200, 330)     # 一_按钮_立即安装
INSTALL_DIR = "C:\\Program Files\\" + SAMPLE_PRODUCT
INSTALL_FAILED = EXIT["extraction_failed"]
STEP_WAIT_S = 0.8


@pytest.fixture
def damaged_package(make_package, sample_folders, tmp_path):
    config, payload = sample_folders
    archive = damaged_payload(payload, tmp_path / "damaged.7z")
    return make_package("damaged", config=config, payload=archive)


def record_problems(install_dir):
    problems = []
    for name in ("uninst.ini", "uninst.exe"):
        if not (install_dir / name).is_file():
            problems.append(f"no {name} after the failed extraction")
    record = install_dir / "uninst.ini"
    if record.is_file() and gbk("卸载路径") + b"\x01" not in record.read_bytes():
        problems.append("uninst.ini holds no file list")
    return problems


@pytest.mark.display
def test_background_install_of_a_damaged_payload_ends_non_zero(damaged_package, run_setup, wine_prefix):
    result = run_setup(damaged_package, "-hp")
    problems = []
    if result.shown:
        problems.append("a window or box was shown")
    if result.exit_code != INSTALL_FAILED:
        problems.append(f"exit code {result.exit_code}, expected {INSTALL_FAILED} (None: it did not end)")
    problems += record_problems(wine_prefix.unix_path(INSTALL_DIR))
    assert not problems, "; ".join(problems)


@pytest.mark.display
def test_wizard_tells_a_damaged_payload_and_its_finish_page_says_so(damaged_package, start_setup, wine_prefix):
    setup = start_setup(damaged_package)
    window = setup.wait_for_window()
    assert window, "the window did not show"
    setup.click(*INSTALL_BUTTON)
    problems = []
    box = setup.wait_for_second_window(15)
    if box is None:
        problems.append("no error box opened")
    else:
        time.sleep(STEP_WAIT_S)
        setup.screenshot("error_box")
        close_message_box(setup, box)
    code = finish_when_shown(setup, window)
    problems += record_problems(wine_prefix.unix_path(INSTALL_DIR))
    if code != INSTALL_FAILED:
        problems.append(f"the finish button ended the program with {code}, expected {INSTALL_FAILED}")
    setup.finish()
    assert not problems, "; ".join(problems)
