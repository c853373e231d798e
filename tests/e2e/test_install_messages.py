"""What the user reads when an install cannot be done: every box in Chinese, in the
product's words, naming the file or folder that failed (the archiver's English text only
in brackets behind, where it says more). Read from Wine's message-box trace."""

import time

import pytest

from conftest import (EXIT, MESSAGE_BOX_TRACE, SAMPLE_DATA_INI, SAMPLE_PRODUCT, install_password_digest,
                      message_box_texts, write_gbk_ini)
from test_install_password import answer_prompt
from e2e_helpers.settings import END_WAIT_S
from e2e_helpers.finish_page import close_message_box, finish_when_shown
from e2e_helpers.package_files import damaged_payload

INSTALL_DIR = "C:\\Program Files\\" + SAMPLE_PRODUCT
INSTALL_BUTTON = (200, 330)     # 一_按钮_立即安装
BOX_WAIT_S = 30.0
STEP_WAIT_S = 0.8
LEAD = "解压安装文件失败，安装没有完成："
BLOCKING_FILE = "C:\\占用"


# (case, what the package or the prefix does, the answer to the password prompt, the box's text
# or its beginning and end)
CASES = [
    ("damaged_payload", "damaged", None, (LEAD + "安装文件已损坏（", "）")),
    ("target_below_a_file", "blocked_target", None, LEAD + f"无法创建安装目录“{BLOCKING_FILE}\\{SAMPLE_PRODUCT}”"),
    ("folder_in_the_way", "folder_in_the_way", None, LEAD + f"无法写入文件“{INSTALL_DIR}\\hello.txt”：已有同名的文件夹"),
    ("wrong_archive_password", "wrong_password", "right one", LEAD + "安装文件的密码不正确"),
]


@pytest.mark.display
@pytest.mark.parametrize("case,kind,answer,expected", CASES, ids=[c[0] for c in CASES])
def test_a_failed_install_says_what_failed_in_chinese(case, kind, answer, expected, sample_folders, make_package,
                                                      start_setup, wine_prefix, tmp_path):
    config, payload = sample_folders
    data_ini = SAMPLE_DATA_INI
    password = None
    if kind == "damaged":
        payload = damaged_payload(payload, tmp_path / "damaged.7z")
    elif kind == "blocked_target":
        wine_prefix.unix_path(BLOCKING_FILE).write_bytes(b"a file, not a folder")
        data_ini = data_ini.replace(f"安装位置={INSTALL_DIR}", f"安装位置={BLOCKING_FILE}\\{SAMPLE_PRODUCT}")
    elif kind == "folder_in_the_way":
        (wine_prefix.unix_path(INSTALL_DIR) / "hello.txt").mkdir(parents=True)
    elif kind == "wrong_password":
        # The digest takes the answer, but the payload was enciphered for another password.
        data_ini = data_ini.replace("公司名称=", f"安装密码={install_password_digest(answer)}\n公司名称=")
        password = "another one"
    write_gbk_ini(config / "data.ini", data_ini)
    package = make_package(config=config, payload=payload, install_password=password)

    setup = start_setup(package, env=MESSAGE_BOX_TRACE)
    window = setup.wait_for_window()
    assert window, "the window did not show"
    time.sleep(STEP_WAIT_S)
    setup.click(*INSTALL_BUTTON)
    problems = []
    if answer is not None and not answer_prompt(setup, answer):
        problems.append("no password prompt opened")
    box = setup.wait_for_second_window(BOX_WAIT_S)
    if box is None:
        problems.append("no error box opened")
    else:
        time.sleep(STEP_WAIT_S)
        setup.screenshot("error_box")
        close_message_box(setup, box)
    code = finish_when_shown(setup, window)
    result = setup.finish()
    if code != EXIT["extraction_failed"]:
        problems.append(f"the finish button ended the program with {code}, expected {EXIT['extraction_failed']}")
    texts = message_box_texts(result.stderr)
    if len(texts) != 1:
        problems.append(f"boxes shown: {texts}, expected one")
    elif isinstance(expected, tuple):
        if not (texts[0].startswith(expected[0]) and texts[0].endswith(expected[1])):
            problems.append(f"the box says {texts[0]!r}, expected {expected[0]!r}…{expected[1]!r}")
    elif texts[0] != expected:
        problems.append(f"the box says {texts[0]!r}, expected {expected!r}")
    assert not problems, "; ".join(problems)


@pytest.mark.display
def test_an_archiver_that_cannot_be_bound_is_named_and_ends_the_program(sample_folders, make_package, start_setup,
                                                                       wine_prefix):
    config, payload = sample_folders
    # 7-zip32.dll imports bcrypt.dll: with that disabled the library cannot be loaded.
    env = dict(MESSAGE_BOX_TRACE, WINEDLLOVERRIDES=wine_prefix.env["WINEDLLOVERRIDES"] + ";bcrypt=d")
    setup = start_setup(make_package(config=config, payload=payload), env=env)
    box = setup.wait_for_window()
    problems = []
    if box is None:
        problems.append("no box showed")
    else:
        caption = setup.display.window_name(box)
        if caption != "安装程序":
            problems.append(f"the first window is {caption!r}, expected the box 安装程序")
        close_message_box(setup, box)
    code = setup.wait_end(END_WAIT_S)
    result = setup.finish()
    if code != EXIT["archiver_unbound"]:
        problems.append(f"exit code {code}, expected {EXIT['archiver_unbound']} (None: it did not end)")
    library = wine_prefix.temp_windows.rstrip("\\") + "\\7-zip32.dll"
    expected = f"无法找到指定DLL库文件“{library}”中的输出命令“SevenZipSetOwnerWindowEx”"
    texts = message_box_texts(result.stderr)
    if texts != [expected]:
        problems.append(f"boxes shown: {texts}, expected [{expected!r}]")
    left = result.temp_after - result.temp_before - {"7-zip32.dll", "vuq_dll"}
    if left:
        problems.append(f"left in the temp folder: {sorted(left)}")
    assert not problems, "; ".join(problems)
