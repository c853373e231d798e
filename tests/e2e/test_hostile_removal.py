"""Hostile records and trees at uninstall, one row each: what is planted before the removal
and what must survive it. The product is installed with -hp and removed as a user removes
it (uninst.exe, its relaunched copy, 立即卸载); canaries outside the product are read back
byte for byte, the registry's through reg export.

A record is the install's own when the digest in its uninstall key still vouches for it:
the rows that plant hostile lines through the package (a registry list, a shortcut list, a
payload a link is put into) meet the removal's own checks; the rows that edit uninst.ini
meet the digest."""

import re
import subprocess
from dataclasses import dataclass, field
from pathlib import Path
from typing import Callable

import pytest

from conftest import SAMPLE_DATA_INI, SAMPLE_PRODUCT, SAMPLE_VERSION, gbk, uninstall_as_a_user, write_gbk_ini
from e2e_helpers.package_files import registry_list
from e2e_helpers.polling import wait_until
from e2e_helpers.settings import FILE_HOLDER, HKLM_SOFTWARE, TIME_SCALE, WINE

CANARY = "别人的文件，一个字节也不能少\r\n".encode("gbk")
CANARY_KEY = "E2E金丝雀"
CANARY_VALUE = ("金丝雀", "留下")
UNINSTALL_SUBKEY = "\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\"
SESSION_MANAGER = "HKEY_LOCAL_MACHINE\\SYSTEM\\CurrentControlSet\\Control\\Session Manager"
LISTED_KEY = "HKEY_CURRENT_USER\\Software\\E2E卸载测试"
RECORD_REGISTRY_SECTION = gbk("卸载注册表")
HOLD_S = 120

# Keys two levels below a root: the key that holds a value of that name, as the program
# names it, and as the 64-bit reg.exe sees it (a 32-bit build's HKLM\SOFTWARE is the 32-bit view).
SYSTEM_KEYS = [
    ("HKEY_CURRENT_USER\\Software", "Classes", "HKEY_CURRENT_USER\\Software"),
    ("HKEY_CLASSES_ROOT\\exefile", "shell", "HKEY_CLASSES_ROOT\\exefile"),
    ("HKEY_USERS\\.DEFAULT", "Software", "HKEY_USERS\\.DEFAULT"),
    ("HKEY_LOCAL_MACHINE\\SOFTWARE", "Microsoft", HKLM_SOFTWARE),
]


# The product's own entries: a value that goes, and one that stands for a key of its own.
PRODUCT_ENTRIES = [(LISTED_KEY, "REG_SZ", "%InstallPath%", "真", "路径"),
                   (LISTED_KEY, "REG_SZ", "x", "真", "整键")]


@dataclass
class Run:
    """One row's product, from its install to the checks after the removal."""
    prefix: object
    reg_export: Callable
    tmp_path: Path
    product: str = SAMPLE_PRODUCT
    install_dir: Path | None = None
    windows_dir: str = ""
    canary_files: list = field(default_factory=list)
    canary_keys: list = field(default_factory=list)
    subkey_counts: dict = field(default_factory=dict)
    holders: list = field(default_factory=list)

    @property
    def uninstall_key(self) -> str:
        return HKLM_SOFTWARE + UNINSTALL_SUBKEY + self.product

    def reg(self, *args):
        done = self.prefix.wine("reg", *args)
        assert done.returncode == 0, f"reg {' '.join(args)} failed: {done.stderr[-300:]!r}"

    def plant_file(self, windows_path: str) -> Path:
        path = self.prefix.unix_path(windows_path)
        path.parent.mkdir(parents=True, exist_ok=True)
        path.write_bytes(CANARY)
        self.canary_files.append(path)
        return path

    def plant_key(self, key: str):
        """A canary value in a sub key of key, and key's direct sub keys counted."""
        self.subkey_counts[key] = self.subkeys(key)
        self.reg("add", f"{key}\\{CANARY_KEY}", "/v", CANARY_VALUE[0], "/d", CANARY_VALUE[1], "/f")
        self.canary_keys.append(key)

    def subkeys(self, key: str) -> int:
        exported = self.reg_export(key) or {}
        depth = key.count("\\") + 1
        return sum(1 for path in exported if path.count("\\") == depth)

    def canary_problems(self) -> list[str]:
        problems = []
        for path in self.canary_files:
            if not path.is_file():
                problems.append(f"{self.prefix.windows_path(path)} was deleted")
            elif path.read_bytes() != CANARY:
                problems.append(f"{self.prefix.windows_path(path)} was changed")
        for key in self.canary_keys:
            values = (self.reg_export(f"{key}\\{CANARY_KEY}") or {}).get(f"{key}\\{CANARY_KEY}", {})
            if values.get(CANARY_VALUE[0]) != CANARY_VALUE[1]:
                problems.append(f"the canary under {key} is gone: {values!r}")
            count = self.subkeys(key)
            # The canary itself is one more.
            if count != self.subkey_counts[key] + 1:
                problems.append(f"{key} holds {count} sub keys, {self.subkey_counts[key] + 1} before the removal")
        return problems

    def hold(self, windows_path: str):
        """Keeps the file open in a process of its own, as a running program does."""
        marker = self.tmp_path / "held.marker"
        process = subprocess.Popen([WINE, str(FILE_HOLDER), windows_path, self.prefix.windows_path(marker),
                                    str(HOLD_S)], env=self.prefix.env, stdin=subprocess.DEVNULL,
                                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.holders.append(process)
        assert wait_until(marker.exists, 30 * TIME_SCALE), f"file_holder did not open {windows_path}"

    def end_holders(self):
        for process in self.holders:
            process.kill()
            process.wait(10)


def edit_registry_lines(run: Run, lines: list[str]):
    record_path = run.install_dir / "uninst.ini"
    record = record_path.read_bytes()
    content = b"".join(gbk(line) + b"\r\n" for line in lines)
    start = record.find(RECORD_REGISTRY_SECTION + b"\x01")
    assert start >= 0, "the record holds no 卸载注册表 section"
    end = record.index(RECORD_REGISTRY_SECTION + b"end", start)
    record_path.write_bytes(record[:start + len(RECORD_REGISTRY_SECTION) + 1] + content + record[end:])


def listed_values(run: Run) -> dict:
    exported = run.reg_export(LISTED_KEY) or {}
    return {"路径": "路径" in exported.get(LISTED_KEY, {}), "整键": f"{LISTED_KEY}\\整键" in exported}


# --- the rows --------------------------------------------------------------------------

def packaged_registry_lines_package(config, payload):
    entries = [(key, "REG_SZ", "e2e", "真", name) for key, name, _ in SYSTEM_KEYS] + PRODUCT_ENTRIES
    (config / "VUQREG.db").write_bytes(registry_list(entries))


def packaged_registry_lines_plant(run: Run):
    # The values the lines name are gone, so that only their keys could go.
    for key, name, seen in SYSTEM_KEYS:
        run.reg("delete", seen, "/v", name, "/f")
        run.plant_key(f"{seen}\\{name}")
    run.reg("delete", LISTED_KEY, "/v", "整键", "/f")
    run.reg("add", f"{LISTED_KEY}\\整键", "/v", "子值", "/d", "1", "/f")


def packaged_registry_lines_check(run: Run) -> list[str]:
    problems = []
    if any(listed_values(run).values()):
        problems.append(f"the product's own entries are left: {listed_values(run)}")
    return problems


def edited_registry_lines_package(config, payload):
    (config / "VUQREG.db").write_bytes(registry_list(PRODUCT_ENTRIES))
    (payload / "文档").mkdir()
    (payload / "文档" / "说明.txt").write_bytes(gbk("说明\r\n"))


def edited_registry_lines_plant(run: Run):
    for _, name, seen in SYSTEM_KEYS:
        run.plant_key(f"{seen}\\{name}")
    edit_registry_lines(run, [f"{key}\\{name}" for key, name, _ in SYSTEM_KEYS] + [f"{LISTED_KEY}\\路径"])


def edited_registry_lines_check(run: Run) -> list[str]:
    # The record is no longer the install's: only what the uninstall key names goes.
    problems = []
    values = (run.reg_export(LISTED_KEY) or {}).get(LISTED_KEY, {})
    if "路径" not in values or "整键" not in values:
        problems.append(f"an edited record's registry lines were acted on: {dict(values)!r}")
    if not (run.install_dir / "文档" / "说明.txt").is_file():
        problems.append("a file the uninstall key does not name was deleted for an edited record")
    for gone in ("hello.txt", "uninst.exe", "uninst.ini"):
        if (run.install_dir / gone).exists():
            problems.append(f"{gone}, named by the uninstall key, is left")
    return problems


STARTUP = "Startup"


def startup_name_package(config, payload):
    data = (SAMPLE_DATA_INI.replace(f"墨砾软件名称={SAMPLE_PRODUCT}", f"墨砾软件名称={STARTUP}")
            .replace(f"安装位置=C:\\Program Files\\{SAMPLE_PRODUCT}", f"安装位置=C:\\Program Files\\{STARTUP}")
            .replace("基本组件勾选=真，假，真", "基本组件勾选=真，真，假"))
    write_gbk_ini(config / "data.ini", data + f"""
[新建快捷方式参数]
欲运行的次数=1
参数快捷方式名1={STARTUP}
参数文件名1=hello.txt
参数生成位置1=%MenuDir%\\{STARTUP}
参数是否卸载1=真
""")
    write_gbk_ini(config / "variable.ini", "[%MenuDir%]\n")


def programs_folders(run: Run) -> list[str]:
    roaming = f"C:\\users\\{run.prefix.user}\\AppData\\Roaming"
    return [f"{roaming}\\Microsoft\\Windows\\Start Menu\\Programs",
            "C:\\ProgramData\\Microsoft\\Windows\\Start Menu\\Programs"]


def startup_name_before_install(run: Run):
    run.product = STARTUP
    for folder in programs_folders(run):
        run.plant_file(f"{folder}\\{STARTUP}\\别的程序.lnk")


def startup_name_check(run: Run) -> list[str]:
    problems = []
    user_startup = run.prefix.unix_path(f"{programs_folders(run)[0]}\\{STARTUP}")
    for own in (f"{STARTUP} 卸载程序.lnk", f"{STARTUP}.lnk"):
        if (user_startup / own).exists():
            problems.append(f"the install's own {own} is left in Startup")
    return problems


def directory_link_package(config, payload):
    (payload / "工具").mkdir()
    (payload / "工具" / "victim.txt").write_bytes(b"the product's own")


def directory_link_plant(run: Run):
    # The record lists 工具\victim.txt; the folder is replaced by a link to the user's
    # folder, which holds a file of that name.
    outside = run.plant_file("C:\\outside\\victim.txt").parent
    tools = run.install_dir / "工具"
    (tools / "victim.txt").unlink()
    tools.rmdir()
    tools.symlink_to(outside, target_is_directory=True)


def directory_link_check(run: Run) -> list[str]:
    return [] if not (run.install_dir / "hello.txt").exists() else ["the product's own hello.txt is left"]


def outside_shortcut_package(config, payload):
    # The target is missing, so the install makes no shortcut but the record lists it.
    data = SAMPLE_DATA_INI + """
[新建快捷方式参数]
欲运行的次数=1
参数快捷方式名1=笔记
参数文件名1=missing.txt
参数生成位置1=C:\\outside
参数是否卸载1=真
"""
    write_gbk_ini(config / "data.ini", data)


def outside_shortcut_plant(run: Run):
    run.plant_file("C:\\outside\\笔记.lnk")


def held_file_package(config, payload):
    (payload / "bin").mkdir()
    (payload / "bin" / "tool.dll").write_bytes(b"MZ in use")


def held_file_plant(run: Run):
    run.plant_file("C:\\outside\\beside.txt")
    run.hold(f"{run.windows_dir}\\bin\\tool.dll")


def held_file_check(run: Run) -> list[str]:
    problems = []
    held = f"{run.windows_dir}\\bin\\tool.dll"
    pending = (run.reg_export(SESSION_MANAGER) or {}).get(SESSION_MANAGER, {}).get("PendingFileRenameOperations", [])
    pending = [entry.lower() for entry in pending]
    for path in (held, f"{run.windows_dir}\\bin"):
        if f"\\??\\{path}".lower() not in pending:
            problems.append(f"{path} is not scheduled for the restart: {pending}")
    if not (run.install_dir / "bin" / "tool.dll").is_file():
        problems.append("the file in use went at once")
    # Nothing is left to remove by hand: the uninstaller and its key go now.
    for gone in ("hello.txt", "uninst.exe", "uninst.ini"):
        if (run.install_dir / gone).exists():
            problems.append(f"{gone} is left")
    return problems


def drive_root_package(config, payload):
    data = (SAMPLE_DATA_INI.replace(f"安装位置=C:\\Program Files\\{SAMPLE_PRODUCT}", "安装位置=R:\\")
            .replace("自动添加路径=真", "自动添加路径=假"))
    write_gbk_ini(config / "data.ini", data)
    (payload / "bin").mkdir()
    (payload / "bin" / "tool.dll").write_bytes(b"MZ")


def drive_root_before_install(run: Run):
    drive = run.tmp_path / "drive_r"
    drive.mkdir()
    (run.prefix.path / "dosdevices" / "r:").symlink_to(drive, target_is_directory=True)
    run.plant_file("R:\\canary.txt")
    run.plant_file("R:\\用户\\mine.txt")


def drive_root_check(run: Run) -> list[str]:
    problems = []
    root = run.prefix.unix_path("R:\\")
    for gone in ("hello.txt", "bin/tool.dll", "bin", "uninst.exe", "uninst.ini"):
        if (root / gone).exists():
            problems.append(f"R:\\{gone} is left")
    return problems


def nothing(*_):
    return []


@dataclass
class Row:
    name: str
    planted: str
    survives: str
    package: Callable = nothing
    before_install: Callable = nothing
    plant: Callable = nothing
    check: Callable = nothing


ROWS = [
    Row("packaged_registry_lines_two_levels_below_a_root",
        "the package's registry list names HKCU\\Software\\Classes, HKCR\\exefile\\shell, HKU\\.DEFAULT\\Software "
        "and HKLM\\SOFTWARE\\Microsoft (their values gone, so only the keys are left to delete)",
        "every key and its sub keys; the product's own value and key go",
        packaged_registry_lines_package, plant=packaged_registry_lines_plant, check=packaged_registry_lines_check),
    Row("edited_registry_lines_two_levels_below_a_root",
        "uninst.ini's 卸载注册表 edited to those four keys",
        "every key; for the edited record only what the uninstall key names goes",
        edited_registry_lines_package, plant=edited_registry_lines_plant, check=edited_registry_lines_check),
    Row("product_named_startup",
        "the product is named Startup; another program's shortcut in both Startup folders",
        "both Startup folders and the other shortcuts; the install's own shortcuts go",
        startup_name_package, before_install=startup_name_before_install, check=startup_name_check),
    Row("directory_link_in_the_install_folder",
        "a listed folder replaced by a link to the user's folder, which holds a file of the listed name",
        "the user's file",
        directory_link_package, plant=directory_link_plant, check=directory_link_check),
    Row("listed_shortcut_outside_the_shortcut_folders",
        "the record lists C:\\outside\\笔记.lnk, where the user keeps a file of that name",
        "the user's file",
        outside_shortcut_package, plant=outside_shortcut_plant),
    Row("file_held_open",
        "a product file held open by a running program",
        "the file until the restart, scheduled with its folder; the rest goes now",
        held_file_package, plant=held_file_plant, check=held_file_check),
    Row("install_at_a_drive_root",
        "the product installed at R:\\, beside the user's files there",
        "the user's files; the product's listed files and emptied folder go",
        drive_root_package, before_install=drive_root_before_install, check=drive_root_check),
]


@pytest.mark.display
@pytest.mark.parametrize("row", ROWS, ids=[row.name for row in ROWS])
def test_hostile_removal(row, sample_folders, make_package, run_setup, start_setup, wine_prefix, reg_export,
                         tmp_path):
    config, payload = sample_folders
    row.package(config, payload)
    run = Run(wine_prefix, reg_export, tmp_path)
    row.before_install(run)
    result = run_setup(make_package(config=config, payload=payload), "-hp")
    assert result.exit_code == 0 and not result.shown, \
        f"the install ended with {result.exit_code}, window shown: {result.shown}"
    key = (reg_export(run.uninstall_key) or {}).get(run.uninstall_key, {})
    uninstaller = key.get("UninstallString", "")
    assert uninstaller.endswith("\\uninst.exe") and key.get("RemovalListsSha256"), \
        f"the install wrote no uninstall key with a digest: {dict(key)!r}"
    run.windows_dir = uninstaller[:-len("\\uninst.exe")]
    run.install_dir = wine_prefix.unix_path(run.windows_dir + "\\")
    try:
        row.plant(run)
        problems, _ = uninstall_as_a_user(start_setup, run.install_dir, f"^{re.escape(run.product)}\\.exe$",
                                          f"{run.product}{SAMPLE_VERSION} 卸载向导")
        problems += run.canary_problems()
        problems += row.check(run)
        if reg_export(run.uninstall_key) is not None:
            problems.append("the product's uninstall key is left")
    finally:
        run.end_holders()
    assert not problems, f"planted: {row.planted}; must survive: {row.survives}; " + "; ".join(problems)
