"""The progress page while a large payload extracts, as a user sees it: after 立即安装 page 3
is on screen and its bar and status line move before the extraction ends; Yes to the close
question during the extraction stops it, leaves no half-written file, lists the files
written so far in uninst.ini and ends the program as a cancelled install.

The payload (thousands of small incompressible files, stored) is made at test time: file
creation under Wine makes its extraction last several seconds. Places are window-relative:
the page units lie in a holder at (0, 264)."""

import random
import shutil
import subprocess
import time

import pytest

from conftest import SAMPLE_PRODUCT, gbk, near
from e2e_helpers.polling import wait_until
from e2e_helpers.screen_pixels import pixel, region_digest, row, window_origin
from e2e_helpers.settings import END_WAIT_S, PAINT_WAIT_S, TIME_SCALE

INSTALL_DIR = "C:\\Program Files\\" + SAMPLE_PRODUCT
INSTALL_BUTTON = (296, 337)        # 一_按钮_立即安装, its middle
BELOW_THE_BAR = (296, 366)         # the install button on page 1, bare page on page 3
BAR_LEFT, BAR_ROW, BAR_WIDTH = 23, 351, 532   # the middle row of 三_进度条
BAR_END = (548, 351)               # the bar's far end: its track until the very end
STATUS_LINE = (23, 304, 532, 24)   # 三_标签
PLAIN_BUTTON = (30, 136, 229)      # the unskinned button, and the bar's fill
TRACK = (227, 232, 239)            # the bar's empty track
CANCELLED_EXIT_CODE = 4
FILE_LIST_SECTION = gbk("卸载路径")

PAYLOAD_FILES = 8000
FILE_SIZE = 16_000
FOLDERS = 40
EXTRACTION_LIMIT_S = 180.0 * TIME_SCALE
FIRST_FILE_WAIT_S = 60.0 * TIME_SCALE
RUN_LIMIT_S = 300.0 * TIME_SCALE


def relative_path(index: int) -> str:
    return f"d{index % FOLDERS:02d}/f{index:05d}.bin"


def content(index: int) -> bytes:
    """Incompressible and the same at every call, so the payload need not be kept."""
    return random.Random(index).randbytes(FILE_SIZE)


@pytest.fixture
def large_package(make_package, sample_folders, tmp_path):
    config, payload = sample_folders
    for index in range(PAYLOAD_FILES):
        path = payload / relative_path(index)
        path.parent.mkdir(exist_ok=True)
        path.write_bytes(content(index))
    archive = tmp_path / "payload.7z"
    subprocess.run(["7zz", "a", "-t7z", "-bso0", "-bsp0", "-mx=0", str(archive), "."], cwd=payload, check=True,
                   timeout=300)
    package = make_package("large", config=config, payload=archive)
    # Hundreds of MB otherwise stay behind in the kept test folders.
    archive.unlink()
    shutil.rmtree(payload)
    return package


def bar_position(shot, left, top) -> int:
    """Pixels of the bar's middle row in its fill colour."""
    return sum(near(colour, PLAIN_BUTTON, 40) for colour in row(shot, left + BAR_LEFT, top + BAR_ROW, BAR_WIDTH))


def on_page3(shot, left, top) -> bool:
    """The install button gone, the bar's track or fill at its far end."""
    below = pixel(shot, left + BELOW_THE_BAR[0], top + BELOW_THE_BAR[1])
    end = pixel(shot, left + BAR_END[0], top + BAR_END[1])
    return not near(below, PLAIN_BUTTON) and (near(end, TRACK) or near(end, PLAIN_BUTTON))


def installed_files(install_dir) -> dict[str, bytes]:
    return {path.relative_to(install_dir).as_posix(): path.read_bytes()
            for path in install_dir.rglob("*") if path.is_file()}


def listed_files(record: bytes) -> list[str] | None:
    start = record.find(FILE_LIST_SECTION + b"\x01")
    end = record.find(FILE_LIST_SECTION + b"end", start + 1)
    if start < 0 or end < 0:
        return None
    return record[start + len(FILE_LIST_SECTION) + 1:end].decode("gbk").split("\r\n")


@pytest.mark.display
def test_page3_is_on_screen_and_its_bar_moves_while_the_payload_extracts(large_package, start_setup, wine_prefix,
                                                                        tmp_path):
    setup = start_setup(large_package, limit=RUN_LIMIT_S)
    window = setup.wait_for_window()
    assert window, "the window did not show"
    time.sleep(PAINT_WAIT_S)
    left, top = window_origin(setup.display, window)
    install_dir = wine_prefix.unix_path(INSTALL_DIR)
    uninstaller = install_dir / "uninst.exe"

    setup.click(*INSTALL_BUTTON)
    # The steps after the extraction start with the uninstaller's file: every picture taken
    # before it exists shows the window during the extraction (or just after it, with the
    # bar frozen by then).
    samples = []
    deadline = time.monotonic() + EXTRACTION_LIMIT_S
    while time.monotonic() < deadline and setup.running():
        shot = setup.display.screenshot(tmp_path / "samples" / f"{len(samples):03d}.png")
        if uninstaller.exists():
            break
        samples.append((on_page3(shot, left, top), bar_position(shot, left, top),
                        region_digest(shot, left + STATUS_LINE[0], top + STATUS_LINE[1], *STATUS_LINE[2:]), shot))
    page3 = [sample for sample in samples if sample[0]]
    if page3:
        shutil.copy(page3[len(page3) // 2][3], setup.screenshot("extracting"))
    positions = sorted({position for _, position, _, _ in page3})
    statuses = {status for _, _, status, _ in page3}
    print(f"pictures during the extraction: {len(samples)}, of page 3: {len(page3)}, bar positions: {positions}, "
          f"status lines: {len(statuses)}")

    problems = []
    if not page3:
        problems.append(f"page 3 never showed during the extraction ({len(samples)} pictures taken)")
    # Three positions at least; on a loaded machine a picture may take longer than a third
    # of the extraction, and then each of the fewer pictures must show the bar moved on.
    if len(page3) < 2 or len(positions) < min(3, len(page3)):
        problems.append(f"the bar took {len(positions)} positions during the extraction: {positions} "
                        f"({len(page3)} pictures of page 3)")
    if len(statuses) < 2:
        problems.append("the status line never changed during the extraction")
    record = install_dir / "uninst.ini"
    if not wait_until(lambda: record.is_file() and FILE_LIST_SECTION + b"end" in record.read_bytes(),
                      EXTRACTION_LIMIT_S):
        problems.append("the install did not reach its end (no file list in uninst.ini)")
    files = installed_files(install_dir)
    wrong = [relative_path(i) for i in range(PAYLOAD_FILES) if files.get(relative_path(i)) != content(i)]
    if wrong:
        problems.append(f"{len(wrong)} payload files missing or different, e.g. {wrong[:3]}")
    setup.finish()
    assert not problems, "; ".join(problems)


@pytest.mark.display
def test_yes_to_the_close_question_during_the_extraction_ends_it_as_cancelled(large_package, start_setup,
                                                                             wine_prefix):
    setup = start_setup(large_package, limit=RUN_LIMIT_S)
    window = setup.wait_for_window()
    assert window, "the window did not show"
    time.sleep(PAINT_WAIT_S)
    install_dir = wine_prefix.unix_path(INSTALL_DIR)

    setup.click(*INSTALL_BUTTON)
    if not wait_until(lambda: any(install_dir.glob("d*/*.bin")), FIRST_FILE_WAIT_S):
        setup.screenshot("no_extraction")
        pytest.fail("the extraction never started")
    box = None
    # A loaded machine may drop the first key press before the window has the focus.
    for _ in range(3):
        setup.close_window(window)
        box = setup.answer_close_question("yes")
        if box is not None or not setup.running():
            break
    written_then = sum(1 for _ in install_dir.glob("d*/*.bin"))
    code = setup.wait_end(END_WAIT_S + 30 * TIME_SCALE)
    if code is None:
        setup.screenshot("not_ended")
    setup.finish()

    problems = []
    if box is None:
        problems.append("no close question showed during the extraction")
    if code != CANCELLED_EXIT_CODE:
        problems.append(f"the program ended with {code}, expected {CANCELLED_EXIT_CODE} (cancelled install)")
    files = installed_files(install_dir)
    record = files.pop("uninst.ini", None)
    expected = {relative_path(i): content(i) for i in range(PAYLOAD_FILES)}
    strays = sorted(name for name in files if name not in expected and name != "hello.txt")
    if strays:
        problems.append(f"files that are no payload files were left: {strays[:5]}")
    partial = sorted(name for name, data in files.items() if name in expected and data != expected[name])
    if partial:
        problems.append(f"half-written files were left: {partial[:5]}")
    written = [name for name in files if name in expected]
    if len(written) == len(expected):
        problems.append(f"the extraction went on to the end instead of stopping ({written_then} files written "
                        f"when the question was answered)")
    if "uninst.exe" in files:
        problems.append("the steps after the extraction ran (uninst.exe was written)")
    listed = listed_files(record) if record is not None else None
    if listed is None:
        problems.append("uninst.ini holds no 卸载路径 section")
    else:
        unlisted = sorted(name for name in files
                          if f"{INSTALL_DIR}\\{name.replace('/', chr(92))}" not in set(listed))
        if unlisted:
            problems.append(f"{len(unlisted)} files written but not listed in 卸载路径, e.g. {unlisted[:3]}")
        if f"{INSTALL_DIR}\\uninst.ini" not in listed:
            problems.append("卸载路径 does not list uninst.ini")
    assert not problems, "; ".join(problems)
