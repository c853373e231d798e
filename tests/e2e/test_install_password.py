"""The password package: the payload is enciphered with the archive password derived from
the install password (tools/package_maker -w). Cancelling the prompt or giving a wrong
password leaves the window on its page with nothing written; the right one installs. In the
preview ("test" alone) the program ends before it would ask."""

import time

import pytest

from conftest import SAMPLE_DATA_INI, SAMPLE_PRODUCT, install_password_digest, write_gbk_ini
from e2e_helpers.finish_page import finish_when_shown
from e2e_helpers.settings import END_WAIT_S

PASSWORD = "Open Sesame 7"
INSTALL_BUTTON = (200, 330)     # 一_按钮_立即安装
PROMPT_ENTRY = (120, 28)        # the entry of the password prompt (no caption: no window manager)
INSTALL_DIR = "C:\\Program Files\\" + SAMPLE_PRODUCT
STEP_WAIT_S = 0.8
INSTALL_WAIT_S = 30.0


@pytest.fixture
def password_package(make_package, sample_folders):
    config, payload = sample_folders
    write_gbk_ini(config / "data.ini", SAMPLE_DATA_INI.replace(
        "公司名称=", f"安装密码={install_password_digest(PASSWORD)}\n公司名称="))
    package = make_package("password", config=config, payload=payload, install_password=PASSWORD)
    # With its header enciphered, the payload shows no file name.
    assert "hello.txt".encode("utf-16-le") not in package.exe.read_bytes(), "the payload's names are readable"
    return package, payload


def answer_prompt(setup, answer):
    """Types the answer into the prompt and confirms it (None: cancels); False when no prompt opened."""
    prompt = setup.wait_for_second_window()
    if prompt is None:
        return False
    setup.screenshot("prompt")
    if answer is None:
        setup.press("Escape", window=prompt)
    else:
        setup.click(*PROMPT_ENTRY, window=prompt)
        setup.type_text(answer, window=prompt)
        setup.press("Return", window=prompt)
    deadline = time.monotonic() + 5
    while prompt in [w for w, _ in setup.windows()] and time.monotonic() < deadline:
        time.sleep(0.1)
    return True


@pytest.mark.display
def test_password_prompt_cancel_wrong_then_right(start_setup, password_package, wine_prefix):
    package, payload = password_package
    setup = start_setup(package)
    window = setup.wait_for_window()
    assert window, "the window did not show"
    install_dir = wine_prefix.unix_path(INSTALL_DIR)
    problems = []

    for step, answer in (("cancel", None), ("wrong", "open sesame 7")):
        setup.click(*INSTALL_BUTTON)
        if not answer_prompt(setup, answer):
            problems.append(f"{step}: no password prompt opened")
            continue
        time.sleep(STEP_WAIT_S)
        setup.screenshot(step)
        if not setup.running():
            problems.append(f"{step}: the program ended")
            break
        if install_dir.exists():
            problems.append(f"{step}: {INSTALL_DIR} was made: {sorted(p.name for p in install_dir.iterdir())}")

    if setup.running():
        setup.click(*INSTALL_BUTTON)
        if not answer_prompt(setup, PASSWORD):
            problems.append("right: no password prompt opened")
        record = install_dir / "uninst.ini"
        deadline = time.monotonic() + INSTALL_WAIT_S
        while not (record.is_file() and b"end" in record.read_bytes()) and time.monotonic() < deadline:
            time.sleep(0.2)
        code = finish_when_shown(setup, window, "installed")
        installed = install_dir / "hello.txt"
        if not installed.is_file() or installed.read_bytes() != (payload / "hello.txt").read_bytes():
            problems.append("right password: hello.txt not installed as in the payload")
        if code != 0:
            problems.append(f"the finish button ended the program with {code}, expected 0")
    setup.finish()
    assert not problems, "; ".join(problems)


@pytest.mark.display
def test_preview_ends_before_the_password_prompt(start_setup, password_package, wine_prefix):
    package, _ = password_package
    setup = start_setup(package, "test")
    window = setup.wait_for_window()
    assert window, "the window did not show"
    setup.click(*INSTALL_BUTTON)
    code = setup.wait_end(END_WAIT_S)
    prompt_shown = len(setup.windows()) > 1
    setup.finish()
    problems = []
    if code != 0:
        problems.append(f"exit code {code}, expected 0 (None: it did not end)")
    if prompt_shown:
        problems.append("a password prompt opened")
    if wine_prefix.unix_path(INSTALL_DIR).exists():
        problems.append(f"{INSTALL_DIR} was made")
    assert not problems, "; ".join(problems)
