"""Hostile trees and packages at install time, with background installs (-hp): links planted
in the install folder and in the temp folder (made as Unix symbolic links on the Wine drive,
which Wine reads as links), a shortcut name that climbs out of its folder, install directories
that are cut inside a double-byte character or relative, hostile counts. Each row says what is
planted and what must hold afterwards; every canary outside the product is checked byte for
byte. Two background installs of one product at once never mix their records."""

import os
import shutil
from dataclasses import dataclass, field
from pathlib import Path
from typing import Callable

import pytest

from conftest import SAMPLE_DATA_INI, SAMPLE_PAYLOAD_TEXT, SAMPLE_PRODUCT, gbk, write_gbk_ini
from e2e_helpers.settings import BUILD, RUN_LIMIT_S

INSTALL_DIR = "C:\\Program Files\\" + SAMPLE_PRODUCT
OUTSIDE = "C:\\outside"
CANARY = b"canary bytes, not the product's\r\n"
INSTALL_FAILED, INSTALL_REFUSED = 2, 3
RECORDING_DLL = BUILD / "tests" / "windows" / "recording_dll" / "recording_dll.dll"
DLL_PIECE_HEAD = b"head of the builder DLLparam_end"
CONCURRENT_TRIALS = 5


def named_section(name: bytes, content: bytes) -> bytes:
    return name + b"\x01" + content + name + b"end"


def data_ini_with(lines: str) -> str:
    return SAMPLE_DATA_INI + lines


def data_ini_bytes_with_install_dir(directory: bytes) -> bytes:
    """data.ini whose 安装位置 holds these exact bytes (which need not be whole GBK)."""
    text = gbk(SAMPLE_DATA_INI.replace("\n", "\r\n"))
    start = text.index(gbk("安装位置=")) + len(gbk("安装位置="))
    end = text.index(b"\r\n", start)
    return text[:start] + directory + text[end:]


@dataclass
class Tree:
    """The test's prefix and package folders, and the canaries planted outside the product."""
    prefix: object
    config: Path
    payload: Path
    log: Path  # where the recording DLL writes its calls
    canaries: dict = field(default_factory=dict)  # unix path -> bytes
    package_dir: Path | None = None

    def path(self, windows_path: str) -> Path:
        return self.prefix.unix_path(windows_path)

    def canary(self, windows_path: str, data: bytes = CANARY) -> Path:
        where = self.path(windows_path)
        where.parent.mkdir(parents=True, exist_ok=True)
        where.write_bytes(data)
        self.canaries[where] = data
        return where

    def link(self, windows_link: str, windows_target: str) -> Path:
        link = self.path(windows_link)
        link.parent.mkdir(parents=True, exist_ok=True)
        os.symlink(self.path(windows_target), link)
        return link

    def outside(self) -> list:
        root = self.path(OUTSIDE)
        return sorted(str(p.relative_to(root)) for p in root.rglob("*")) if root.exists() else []


# --- the rows ---------------------------------------------------------------------------

def plant_folder_link_in_the_install_folder(tree: Tree):
    (tree.payload / "工具" / "bin").mkdir(parents=True)
    (tree.payload / "工具" / "bin" / "tool.dll").write_bytes(b"MZ the product's tool")
    tree.canary(OUTSIDE + "\\tool.dll")
    tree.canary(OUTSIDE + "\\用户的文件.txt")
    tree.path(INSTALL_DIR + "\\工具").mkdir(parents=True)
    tree.link(INSTALL_DIR + "\\工具\\bin", OUTSIDE)


def plant_archiver_link(tree: Tree):
    tree.canary(OUTSIDE + "\\target.dll")
    tree.link(tree.prefix.temp_windows + "\\7-zip32.dll", OUTSIDE + "\\target.dll")


def plant_plugin_folder_link(tree: Tree):
    (tree.config / "VUQDLL.db").write_bytes(DLL_PIECE_HEAD + RECORDING_DLL.read_bytes())
    (tree.config / "VUQDLL_s.ini").write_bytes(
        gbk("DLLnamerecord_callDLLname_end\r\nDLLparam参数，整数型，7DLLparam_end\r\n"))
    tree.canary(OUTSIDE + "\\kept.txt")
    tree.link(tree.prefix.temp_windows + "\\vuq_dll", OUTSIDE)


def write_climbing_shortcut(tree: Tree):
    write_gbk_ini(tree.config / "variable.ini", "[%Desktop%]\n")
    write_gbk_ini(tree.config / "data.ini", data_ini_with(
        "[新建快捷方式参数]\n欲运行的次数=2\n"
        "参数快捷方式名1=..\\..\\..\\..\\evil\n参数文件名1=hello.txt\n参数生成位置1=%Desktop%\n参数是否卸载1=真\n"
        "参数快捷方式名2=好\n参数文件名2=hello.txt\n参数生成位置2=%Desktop%\n参数是否卸载2=真\n"))


def install_dir_bytes(directory: bytes) -> Callable[[Tree], None]:
    def write(tree: Tree):
        (tree.config / "data.ini").write_bytes(data_ini_bytes_with_install_dir(directory))
    return write


def write_hostile_registry_count(tree: Tree):
    (tree.config / "VUQREG.db").write_bytes(named_section(b"num", b"2147483647"))


def write_hostile_command_count(tree: Tree):
    write_gbk_ini(tree.config / "data.ini", data_ini_with("[解压后运行的参数]\n欲运行的次数=2147483647\n"))


def installed(tree: Tree, result) -> list:
    got = tree.path(INSTALL_DIR + "\\hello.txt")
    if not got.is_file() or got.read_bytes() != SAMPLE_PAYLOAD_TEXT:
        return ["hello.txt was not installed"]
    return []


def nothing_installed(tree: Tree, result) -> list:
    problems = []
    written = [p for p in tree.prefix.written_files() if "uninst" in p.lower() or p.lower().endswith("hello.txt")]
    if written:
        problems.append(f"installed anyway: {written}")
    beside = sorted(p.name for p in tree.package_dir.iterdir())
    if beside != ["setup.exe"]:
        problems.append(f"written beside setup.exe: {beside}")
    return problems


def folder_link_refused(tree: Tree, result) -> list:
    problems = installed(tree, result)
    link = tree.path(INSTALL_DIR + "\\工具\\bin")
    if not link.is_symlink():
        problems.append("the planted link is gone")
    if not tree.path(INSTALL_DIR + "\\uninst.ini").is_file():
        problems.append("no uninst.ini: the steps after the failed extraction did not run")
    return problems


def archiver_link_left_alone(tree: Tree, result) -> list:
    problems = installed(tree, result)
    if not tree.path(tree.prefix.temp_windows + "\\7-zip32.dll").is_symlink():
        problems.append("the planted link was replaced")
    left = sorted(result.temp_after - result.temp_before - {"vuq_dll"})
    if left:
        problems.append(f"left in the temp folder: {left}")
    return problems


def plugin_dll_ran_elsewhere(tree: Tree, result) -> list:
    problems = installed(tree, result)
    log = tree.log.read_text(encoding="utf-8") if tree.log.exists() else ""
    calls = [line.split("\t") for line in log.splitlines() if line.startswith("call\t")]
    if len(calls) != 1:
        problems.append(f"the packaged DLL was called {len(calls)} times, expected once")
    else:
        module = calls[0][2].lower()
        if not module.startswith(tree.prefix.temp_windows.lower() + "\\") or "outside" in module:
            problems.append(f"the packaged DLL ran from {calls[0][2]}")
    return problems


def no_climbing_shortcut(tree: Tree, result) -> list:
    problems = installed(tree, result)
    evil = [p for p in tree.prefix.written_files() if "evil" in p.lower()]
    if evil:
        problems.append(f"the climbing shortcut was written: {evil}")
    record = tree.path(INSTALL_DIR + "\\uninst.ini").read_bytes()
    if b"evil" in record:
        problems.append("uninst.ini lists the climbing shortcut")
    if not tree.path(f"C:\\users\\{tree.prefix.user}\\Desktop\\好.lnk").is_file():
        problems.append("the plain shortcut beside it was not made")
    return problems


def nothing_run(tree: Tree, result) -> list:
    problems = installed(tree, result)
    if result.shown:
        problems.append("a window was shown (a command entry opened something)")
    return problems


@dataclass
class Row:
    id: str
    plant: Callable[[Tree], None]
    check: Callable[[Tree, object], list]
    exit_code: int = 0


ROWS = [
    Row("folder_link_in_the_install_folder", plant_folder_link_in_the_install_folder, folder_link_refused,
        INSTALL_FAILED),
    Row("temp_archiver_library_is_a_link", plant_archiver_link, archiver_link_left_alone),
    Row("temp_plugin_folder_is_a_link", plant_plugin_folder_link, plugin_dll_ran_elsewhere),
    Row("shortcut_name_climbs_out", write_climbing_shortcut, no_climbing_shortcut),
    Row("install_dir_ends_in_a_lone_lead_byte", install_dir_bytes(b"C:\\Program Files\\E2E\x81"),
        nothing_installed, INSTALL_REFUSED),
    # 乗 is 81 5C: stripping its "trailing backslash" leaves the lead byte alone.
    Row("install_dir_cut_by_the_strip", install_dir_bytes(b"C:\\Program Files\\E2E" + gbk("乗")),
        nothing_installed, INSTALL_REFUSED),
    Row("install_dir_relative", install_dir_bytes(gbk(SAMPLE_PRODUCT)), nothing_installed, INSTALL_REFUSED),
    Row("registry_list_count_2147483647", write_hostile_registry_count, installed),
    Row("command_count_2147483647_without_entries", write_hostile_command_count, nothing_run),
]


@pytest.mark.display
@pytest.mark.parametrize("row", ROWS, ids=[r.id for r in ROWS])
def test_hostile_tree_or_package(row, sample_folders, make_package, run_setup, wine_prefix, tmp_path):
    if row.plant is plant_plugin_folder_link and not RECORDING_DLL.is_file():
        pytest.fail(f"no recording DLL at {RECORDING_DLL} (is the win64 build complete?)")
    config, payload = sample_folders
    tree = Tree(wine_prefix, config, payload, tmp_path / "dll_calls.log")
    row.plant(tree)
    package = make_package(config=config, payload=payload)
    tree.package_dir = package.dir
    outside_before = tree.outside()

    result = run_setup(package, "-hp", env={"RECORDING_DLL_LOG": wine_prefix.windows_path(tree.log)})

    problems = []
    if result.exit_code != row.exit_code:
        problems.append(f"exit code {result.exit_code}, expected {row.exit_code} (None: it did not end)")
    for where, data in tree.canaries.items():
        if not where.is_file() or where.read_bytes() != data:
            problems.append(f"canary {where} changed")
    if tree.outside() != outside_before:
        problems.append(f"written outside the product: {sorted(set(tree.outside()) - set(outside_before))}")
    problems += row.check(tree, result)
    assert not problems, "; ".join(problems)


@pytest.mark.display
def test_two_background_installs_of_one_product_never_mix_their_records(sample_folders, make_package, start_setup,
                                                                        wine_prefix):
    config, payload = sample_folders
    for n in range(20):
        (payload / f"file{n:02}.txt").write_bytes(b"x" * 2000)
    package = make_package(config=config, payload=payload)
    install_dir = wine_prefix.unix_path(INSTALL_DIR)

    solo = start_setup(package, "-hp")
    assert solo.wait_end(RUN_LIMIT_S) == 0, "a single install failed"
    expected = (install_dir / "uninst.ini").read_bytes()
    assert gbk("软件名称=" + SAMPLE_PRODUCT) in expected and gbk("卸载路径") + b"\x01" in expected

    problems = []
    for trial in range(1, CONCURRENT_TRIALS + 1):
        shutil.rmtree(install_dir)
        runs = [start_setup(package, "-hp"), start_setup(package, "-hp")]
        codes = [run.wait_end(RUN_LIMIT_S) for run in runs]
        if codes != [0, 0]:
            problems.append(f"trial {trial}: exit codes {codes}")
        record = install_dir / "uninst.ini"
        got = record.read_bytes() if record.is_file() else b""
        if got != expected:
            problems.append(f"trial {trial}: uninst.ini differs from a single install's ({len(got)} bytes, "
                            f"expected {len(expected)})")
    assert not problems, "; ".join(problems)
