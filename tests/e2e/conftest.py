"""The one fixture module of the end-to-end tier: setup.exe run under Wine on Xvfb.

Configuration (environment), so that another machine or loader can run the same cases:
  SETUP_E2E_BUILD        build folder holding src/app/setup.exe (default: build/win64 of the repo)
  SETUP_E2E_TOOLS_BUILD  x86_64 build folder holding tools/resource_writer/resource_writer.exe
                         (default: build/win64 of the repo)
  SETUP_WINE             the loader that runs setup.exe (default /usr/lib/wine/wine64)
  SETUP_E2E_ARTIFACTS    where screenshots go (default artifacts/e2e of the repo)
  SETUP_E2E_TIME_SCALE   factor for the waits and limits of a run (default 1; the emulated VM
                         of the 32-bit tier uses more)
  SETUP_E2E_CACHE        where the prefix template and the working prefixes are kept (default
                         ${XDG_CACHE_HOME:-~/.cache}/lanzhou-e2e; must be writable)

Markers: `display` marks cases that need a real X display (screenshots, clicks, typing);
select with `-m display` or `-m "not display"`.

Fixtures
  display        (session) a private Xvfb display: `.name` (":N"), `.env` (DISPLAY for tools).
  wine_prefix    a fresh Wine prefix for the test, copied from a template that is booted once
                 per machine and cached under SETUP_E2E_CACHE (keyed by the Wine version and the
                 boot recipe; Windows font names mapped to WenQuanYi Micro Hei as in
                 tools/wine_fonts.reg). A WinePrefix:
                   .path, .env (the environment Wine runs with), .user
                   .unix_path(r"C:\\x\\y") -> Path, .windows_path(Path) -> "Z:\\..." or "C:\\..."
                   .temp_dir (Path of the user's temp folder), .temp_windows ("C:\\users\\me\\Temp")
                   .list_temp() -> set of names in the temp folder
                   .written_files() -> sorted Windows paths of files under C: added or changed
                                       since the template (what the test's runs wrote)
                   .wine(*args, timeout=60) -> CompletedProcess of a Wine tool (reg, regedit, ...)
                   .reg_export(key) -> RegistryExport or None when the key does not exist
                   .stop() ends the prefix's wineserver (done after every test)
  sample_folders a (config, payload) pair of folders in tmp_path: data.ini (GBK, CRLF) of the
                 product "E2E示例" 1.0 and setup.ico, and a payload holding hello.txt. Edit them
                 before make_package; write_gbk_ini() writes further INI files.
  make_package   make_package(name="installer", config=DIR|None, payload=DIR|FILE.7z|None,
                 mode="vuq-1", switches=("-psecret", ...), tail=True, install_password=None)
                 -> Package made by tools/package_maker/make_package.sh as
                 tmp_path/packages/NAME/setup.exe; with install_password the payload is
                 enciphered with the archive password the program derives from it (data.ini's
                 安装密码 must then hold install_password_digest(install_password)).
                 Package: .exe, .dir, .name, .config_resource_size() (bytes of the configuration
                 resource as 7-Zip reads it from the PE resources; 0 when none).
  start_setup    start_setup(package, *args, env=None, cwd=None, trace=False, limit=60,
                 window_class=None) -> SetupRun (the program running; use it to drive a window;
                 its windows are found by X class, by default the program file's name):
                   .wait_for_window(timeout=20, caption=None, window_class=None) -> id or None
                   .windows() -> [(id, caption)] of the program's visible windows
                   .click(x, y, window=None)   window-relative (default: the first window)
                   .type_text(text, window=None), .press(*keys, window=None) (xdotool key
                                               names, e.g. "Return", "alt+n"): into the window
                                               if given, else into the one with the focus
                   .close_window(window=None)  Alt+F4 into the window (default: the first)
                   .wait_for_second_window(timeout=5) -> id of another visible window or None
                   .answer_close_question("yes"|"no") clicks the answer in the close question
                                               that Alt+F4 or the close button opens
                   .screenshot(label="")       the whole screen as artifacts/e2e/<test>[.label].png
                                               (a test's old pictures are removed when it starts;
                                               a second run of a test saves as <test>.2.png)
                   .wait_end(timeout) -> exit code or None, .finish() -> RunResult
  run_setup      run_setup(package, *args, env=None, cwd=None, trace=False, limit=60,
                 show_wait=20, close=True, interact=None, window_class=None) -> RunResult:
                 starts the program, waits
                 for its window or its end (a window later than show_wait is still taken, up to
                 the limit); when a window shows: caption read, screenshot taken,
                 interact(run, window) called if given, then the window closed with Alt+F4 and Yes
                 to the close question (unless close=False) and the end awaited; killed at the
                 limit.
                 RunResult: .exit_code (None when killed), .shown (a top-level window was mapped
                 at any time, however briefly), .caption, .window, .stdout, .stderr (text),
                 .trace (WineTrace when trace=True), .temp_before/.temp_after (temp folder names),
                 .screenshot (Path or None), .shown_after_s (seconds from the start to the first
                 window a wait saw, or None), .run_dir (the run's stdout and stderr, with the
                 trace in it; named in the report of a failed case; pytest keeps the folders
                 of the last three sessions).
                 `package` is a Package or the Path of an exe; the program starts from cwd
                 (default the exe's folder); env entries are added to the prefix's environment
                 (e.g. {"WINEDLLOVERRIDES": wine_prefix.env["WINEDLLOVERRIDES"] + ";x=n,b"}).
  built_library  Path of the 7-zip32.dll that setup.exe embeds (SETUP_E2E_BUILD's).
  reg_export     reg_export(key) of the test's prefix (wine_prefix.reg_export).

Plain helpers (in e2e_helpers/, one file each), imported by the cases from here
(`from conftest import gbk, read_uninst_ini`; pytest.ini makes this folder the root): gbk(text) -> bytes, from_gbk(bytes) -> str,
write_gbk_ini(path, text) (GBK, CRLF), read_uninst_ini(path) -> IniFile (GBK, the Windows profile
API's rules: case-insensitive names, first match wins, trimmed, one pair of quotes stripped),
EXIT (the exit codes of src/platform/exit_codes.h by
meaning: EXIT["success"], EXIT["extraction_failed"], ...), parse_reg_export(bytes) -> RegistryExport (values by key path, then by value name; the names
compare case-insensitively), install_password_digest(text) -> the digest data.ini stores (md5 of
the GBK bytes, lower-case hex), read_shell_link(path, code_page="cp1252") / parse_shell_link(bytes)
-> ShellLink of a .lnk file (.target, .arguments, .working_directory, .description,
.relative_path, .icon_location; None where the link has none; .target from the Unicode
LocalBasePath, else the item list's long names, else the ANSI LocalBasePath: Wine writes
Chinese only into the item list; ShellLinkError for damaged bytes), pixel(png, x, y) -> (r, g, b),
near(colour, wanted, tolerance=16), window_origin(display, window) -> (x, y) on the screen, WineTrace,
uninstall_as_a_user(start_setup, install_dir, window_class, caption, gone=None) -> (problems,
screenshots): uninst.exe started as a user starts it, 立即卸载 clicked, the completion and the done
button awaited; the constants (SAMPLE_PRODUCT, CONFIG_RESOURCE_TYPE, ...).

Message boxes: run with env=MESSAGE_BOX_TRACE (WINEDEBUG=-all,+msgbox) and
message_box_texts(result.stderr) gives the text of every box the program opened, in order.

WineTrace (run_setup(..., trace=True)): WINEDEBUG=+pid,+file of the program's own process, for
what exists only during a run: .temp_folder(), .directories_made_in(folder),
.bytes_written_by_creator(path), .file_made(path). Prefer reading results back from the prefix.
"""

import hashlib
import os
import shutil
import subprocess
import time
from pathlib import Path

import pytest

from e2e_helpers.case_insensitive import CaseInsensitiveDict
from e2e_helpers.exit_codes import EXIT
from e2e_helpers.gbk_ini import IniFile, from_gbk, gbk, parse_ini_gbk, read_uninst_ini, write_gbk_ini
from e2e_helpers.prefix_copy import changed_files, copy_tree_changes
from e2e_helpers.registry_export import RegistryExport, parse_reg_export
from e2e_helpers.settings import (ARTIFACTS, BUILT_LIBRARY, CONFIG_RESOURCE_ID, CONFIG_RESOURCE_TYPE,
                                  END_WAIT_S, MAKE_PACKAGE, PAINT_WAIT_S, REPO, RESOURCE_WRITER,
                                  RUN_LIMIT_S, SAMPLE_ICON, SETUP_EXE, SHOW_WAIT_S, WINE)
from e2e_helpers.shell_links import ShellLink, ShellLinkError, parse_shell_link, read_shell_link
from e2e_helpers.screen_pixels import near, pixel, window_origin
from e2e_helpers.setup_run import Package, RunResult, SetupRun, artifact_name
from e2e_helpers.uninstall_run import uninstall_as_a_user
from e2e_helpers.wine_prefix import TemplateError, WinePrefix, claim_prefix_slot, prefix_template as _template
from e2e_helpers.wine_trace import MESSAGE_BOX_TRACE, WineTrace, debugstr_a, decode_debugstr, message_box_texts
from e2e_helpers.x_display import Display, MapWatch, start_xvfb, stop_xvfb

__all__ = [
    "CaseInsensitiveDict", "Display", "EXIT", "IniFile", "MESSAGE_BOX_TRACE", "message_box_texts", "MapWatch", "Package", "RegistryExport",
    "RunResult", "SetupRun", "WinePrefix", "WineTrace", "changed_files", "copy_tree_changes",
    "debugstr_a", "decode_debugstr", "from_gbk", "gbk", "parse_ini_gbk", "parse_reg_export",
    "read_uninst_ini", "write_gbk_ini", "install_password_digest", "ShellLink", "ShellLinkError",
    "parse_shell_link", "read_shell_link", "near", "pixel", "window_origin", "uninstall_as_a_user",
    "CONFIG_RESOURCE_ID", "CONFIG_RESOURCE_TYPE", "REPO",
    "SAMPLE_PRODUCT", "SAMPLE_VERSION", "SAMPLE_DATA_INI", "SAMPLE_PAYLOAD_TEXT", "WINE",
]

SAMPLE_PRODUCT = "E2E示例"
SAMPLE_VERSION = "1.0"
SAMPLE_DATA_INI = f"""[墨砾软件安装配置]
墨砾软件名称={SAMPLE_PRODUCT}
软件版本={SAMPLE_VERSION}
公司名称=岚舟测试
安装位置=C:\\Program Files\\E2E示例
安装模式=正常安装
安装后是否显示完成界面=真
基本组件勾选=真，假，真
自动添加路径=真
包内的程序名=hello.txt
"""
SAMPLE_PAYLOAD_TEXT = b"hello from the e2e payload\r\n"


def install_password_digest(password: str) -> str:
    return hashlib.md5(password.encode("gbk")).hexdigest()


def pytest_configure(config):
    config.addinivalue_line("markers", "display: needs a real X display (screenshots, clicks, typing)")


@pytest.hookimpl(hookwrapper=True)
def pytest_runtest_makereport(item, call):
    # Kept on the test, so that its fixtures can tell at teardown whether it failed.
    outcome = yield
    report = outcome.get_result()
    setattr(item, f"report_{report.when}", report)


@pytest.fixture(scope="session")
def display():
    for tool in ("Xvfb", "xdotool", "import"):
        if not shutil.which(tool):
            pytest.fail(f"{tool} is not installed")
    started = start_xvfb()
    if started is None:
        pytest.fail("Xvfb did not start")
    server, screen = started
    yield screen
    stop_xvfb(server)


@pytest.fixture(scope="session")
def prefix_template():
    try:
        return _template()
    except TemplateError as error:
        pytest.fail(str(error))


@pytest.fixture(scope="session")
def _prefix_slot(prefix_template):
    slot, lock = claim_prefix_slot(prefix_template.parent)
    yield slot
    lock.close()


@pytest.fixture
def wine_prefix(_prefix_slot, prefix_template, display):
    prefix = WinePrefix(_prefix_slot, prefix_template, display)
    prefix.stop()  # a server left by an interrupted session would write into the copy
    copy_tree_changes(prefix_template, _prefix_slot)
    prefix.start_server()
    yield prefix
    prefix.stop()


@pytest.fixture
def sample_folders(tmp_path):
    config, payload = tmp_path / "config", tmp_path / "payload"
    write_gbk_ini(config / "data.ini", SAMPLE_DATA_INI)
    shutil.copy(SAMPLE_ICON, config / "setup.ico")
    payload.mkdir()
    (payload / "hello.txt").write_bytes(SAMPLE_PAYLOAD_TEXT)
    return config, payload


@pytest.fixture(scope="session")
def _built_programs():
    # Once per session, before any prefix is copied: a missing build fails every case at once.
    for path, what in ((SETUP_EXE, "SETUP_E2E_BUILD"), (RESOURCE_WRITER, "SETUP_E2E_TOOLS_BUILD")):
        if not path.is_file():
            pytest.fail(f"no {path.name} at {path} (is the build complete? {what} names the folder)")
    if not os.access(WINE, os.X_OK):
        pytest.fail(f"no Wine loader at {WINE} (SETUP_WINE names it)")


@pytest.fixture
def make_package(_built_programs, tmp_path, wine_prefix):
    def make(name="installer", config=None, payload=None, mode="vuq-1", switches=(), tail=True,
             install_password=None):
        exe = tmp_path / "packages" / name / "setup.exe"
        exe.parent.mkdir(parents=True, exist_ok=True)
        args = [str(MAKE_PACKAGE), "-s", str(SETUP_EXE), "-r", str(RESOURCE_WRITER), "-o", str(exe),
                "-m", mode]
        if config is not None:
            args += ["-c", str(config)]
        if payload is not None:
            args += ["-p", str(payload)]
        for switch in switches:
            args += ["-x", switch]
        if not tail:
            args.append("--no-tail")
        if install_password is not None:
            args += ["-w", install_password]
        log = tmp_path / "packages" / f"{name}.log"
        with open(log, "w+b") as out:
            done = subprocess.run(args, env=wine_prefix.env, stdin=subprocess.DEVNULL, stdout=out,
                                  stderr=subprocess.STDOUT, timeout=300)
            out.seek(0)
            output = out.read().decode("utf-8", "replace")
        assert done.returncode == 0, f"the package maker failed for {name}:\n{output}"
        return Package(name, exe)

    return make


@pytest.fixture
def start_setup(wine_prefix, display, tmp_path, request):
    runs: list[SetupRun] = []
    test_artifact = artifact_name(request.node.name)
    # An old picture of this test must not pass for a new one.
    for old in [*ARTIFACTS.glob(f"{test_artifact}.png"), *ARTIFACTS.glob(f"{test_artifact}.*.png")]:
        old.unlink()

    def start(package, *args, env=None, cwd=None, trace=False, limit=RUN_LIMIT_S,
              window_class=None) -> SetupRun:
        exe = package.exe if isinstance(package, Package) else Path(package)
        artifact = test_artifact + (f".{len(runs) + 1}" if runs else "")
        run = SetupRun(wine_prefix, display, exe, args, env, cwd, trace, limit,
                       tmp_path / "runs" / str(len(runs) + 1), artifact, window_class)
        runs.append(run)
        return run

    yield start
    for run in runs:
        run.finish()
    report = getattr(request.node, "report_call", None)
    if report is not None and report.failed:
        for number, run in enumerate(runs, 1):
            print(f"run {number}: {run.exe.name} in {run.cwd}; stdout, stderr (and trace) in {run.run_dir}")


@pytest.fixture
def run_setup(start_setup):
    def run(package, *args, env=None, cwd=None, trace=False, limit=RUN_LIMIT_S,
            show_wait=SHOW_WAIT_S, close=True, interact=None, window_class=None) -> RunResult:
        setup = start_setup(package, *args, env=env, cwd=cwd, trace=trace, limit=limit,
                            window_class=window_class)
        window = setup.wait_for_window(show_wait)
        if window is None and setup.running():
            # A window later than the show wait is still closed: left open, the run would end
            # by the kill at the limit, and a slow start-up would pass for one that never ends.
            window = setup.wait_for_window(max(0.0, limit - show_wait))
        if window is not None:
            time.sleep(PAINT_WAIT_S)
            setup.caption = setup.display.window_name(window)
            setup.screenshot()
            if interact is not None:
                interact(setup, window)
            if close and setup.running():
                setup.close_window(window)
                # A loaded machine may take as long to open the question as to show a window.
                setup.answer_close_question("yes", timeout=SHOW_WAIT_S)
            setup.wait_end(END_WAIT_S)
        return setup.finish()

    return run


@pytest.fixture
def built_library() -> Path:
    return BUILT_LIBRARY


@pytest.fixture
def reg_export(wine_prefix):
    return wine_prefix.reg_export
