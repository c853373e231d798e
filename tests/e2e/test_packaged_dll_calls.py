"""Packaged DLL calls at start-up: the DLLs of VUQDLL.db are written to the plug-in folder
vuq_dll of the temp folder, loaded and called with the arguments of VUQDLL_s.ini, in every
mode, and nothing that goes wrong with one of them stops the start-up.

The packaged DLL is tests/windows/recording_dll: it appends to the file named by
RECORDING_DLL_LOG an "attach" line when it is loaded and a "call" line with every argument
it receives (the value in hex, and the bytes at that address when it is readable memory).
"""

import shutil
from dataclasses import dataclass, field

import pytest

from conftest import SAMPLE_PRODUCT, SAMPLE_VERSION, gbk
from e2e_helpers.settings import BUILD

RECORDING_DLL = BUILD / "tests" / "windows" / "recording_dll" / "recording_dll.dll"
PLUGIN_FOLDER = "vuq_dll"
PIECE_MARKER = gbk("墨砾DLL分割标记")
PRODUCT_CAPTION = SAMPLE_PRODUCT + SAMPLE_VERSION
TEMPLATE_CAPTION = "安装程序"
ARGUMENTS = 15


@dataclass
class Argument:
    value: int
    memory: bytes  # the bytes at the value as an address, when readable

    def as_int32(self) -> int:
        low = self.value & 0xFFFFFFFF
        return low - (1 << 32) if low & 0x80000000 else low


@dataclass
class Event:
    kind: str
    module: str
    function: str = ""
    arguments: list = field(default_factory=list)


def read_log(path) -> list:
    if not path.exists():
        return []
    events = []
    for line in path.read_text(encoding="utf-8").splitlines():
        fields = line.split("\t")
        if fields[0] == "attach":
            events.append(Event("attach", fields[1]))
        elif fields[0] == "call":
            arguments = []
            for item in fields[3:]:
                value, _, memory = item.partition(":")
                arguments.append(Argument(int(value, 16), bytes.fromhex(memory)))
            events.append(Event("call", fields[2], fields[1], arguments))
    return events


def image_piece(image: bytes) -> bytes:
    """A piece of VUQDLL.db: the builder's head, then the DLL's image."""
    return b"head of the builder DLLparam_end" + image


def settings_piece(function: str, *lines: str) -> bytes:
    """A piece of VUQDLL_s.ini: the function's name and the parameter lines."""
    return gbk(f"DLLname{function}DLLname_end\r\nDLLparam" + "\r\n".join(lines) + "DLLparam_end\r\n")


def line(type_word: str, value: str) -> str:
    return f"参数，{type_word}，{value}"


def joined(pieces) -> bytes:
    return PIECE_MARKER.join(pieces)


def dll() -> bytes:
    return image_piece(RECORDING_DLL.read_bytes())


@pytest.fixture
def dll_run(make_package, sample_folders, run_setup, wine_prefix, tmp_path):
    """dll_run(images, settings, mode="vuq-1", beside=False, args=()) -> (RunResult, events):
    the two files packed into the configuration, or (beside=True) a package without one and
    the two files with data.ini beside setup.exe."""
    if not RECORDING_DLL.is_file():
        pytest.fail(f"no recording DLL at {RECORDING_DLL} (is the win64 build complete?)")
    config, payload = sample_folders
    log = tmp_path / "dll_calls.log"

    def run(images: bytes, settings: bytes, mode="vuq-1", beside=False, args=()):
        folder = tmp_path / "dll_files"
        folder.mkdir(exist_ok=True)
        (folder / "VUQDLL.db").write_bytes(images)
        (folder / "VUQDLL_s.ini").write_bytes(settings)
        if not beside:
            for name in ("VUQDLL.db", "VUQDLL_s.ini"):
                shutil.copy(folder / name, config / name)
        package = make_package(config=None if beside else config, payload=payload, mode=mode)
        if beside:
            shutil.copy(config / "data.ini", package.dir / "data.ini")
            for name in ("VUQDLL.db", "VUQDLL_s.ini"):
                shutil.copy(folder / name, package.dir / name)
        result = run_setup(package, *args, env={"RECORDING_DLL_LOG": wine_prefix.windows_path(log)})
        return result, read_log(log)

    return run


def start_up_problems(result, caption=PRODUCT_CAPTION) -> list:
    """The start-up went on as without packaged DLLs: window shown with its caption, exit 0."""
    problems = []
    if not result.shown:
        problems.append("the window was never shown")
    elif result.caption != caption:
        problems.append(f"caption {result.caption!r}, expected {caption!r}")
    if result.exit_code != 0:
        problems.append(f"exit code {result.exit_code}, expected 0")
    return problems


def kinds(events) -> list:
    return [e.kind if e.kind == "attach" else f"call {e.function}" for e in events]


def plugin_file(wine_prefix, module: str):
    return wine_prefix.unix_path(module)


@pytest.mark.display
def test_two_pieces_are_loaded_and_called_in_order_each_from_its_own_file(dll_run, wine_prefix):
    result, events = dll_run(joined([dll(), dll()]),
                             joined([settings_piece("record_call", line("整数型", "1")),
                                     settings_piece("record_call_cdecl", line("整数型", "2"))]))
    problems = start_up_problems(result)
    want = ["attach", "call record_call", "attach", "call record_call_cdecl"]
    if kinds(events) != want:
        problems.append(f"log {kinds(events)}, expected {want}")
    else:
        first, second = events[1], events[3]
        if [first.arguments[0].value, second.arguments[0].value] != [1, 2]:
            problems.append(f"first arguments {first.arguments[0].value}, {second.arguments[0].value}; expected 1, 2")
        if first.module.lower() == second.module.lower():
            problems.append(f"both DLLs loaded from {first.module}: the second needs a new file name")
        folder = (wine_prefix.temp_windows + "\\" + PLUGIN_FOLDER + "\\").lower()
        for event in (first, second):
            if not event.module.lower().startswith(folder) or not event.module.lower().endswith(".tmp"):
                problems.append(f"DLL loaded from {event.module}, expected a .tmp file in {folder}")
            elif not plugin_file(wine_prefix, event.module).is_file():
                problems.append(f"{event.module} is gone after the run; a loaded DLL's file stays")
    assert not problems, "; ".join(problems)


@pytest.mark.display
@pytest.mark.parametrize("case,settings", [
    ("empty_parameter_text", settings_piece("record_call")),
    ("no_parameter_markers", gbk("DLLnamerecord_callDLLname_end")),
    ("only_unknown_types", settings_piece("record_call", line("字符串", "5"), line("逻辑型", "真"))),
], ids=lambda v: v if isinstance(v, str) else "")
def test_nothing_to_pass_gives_fifteen_zeros(case, settings, dll_run):
    result, events = dll_run(dll(), settings)
    problems = start_up_problems(result)
    calls = [e for e in events if e.kind == "call"]
    if len(calls) != 1:
        problems.append(f"{len(calls)} calls, expected 1 (log {kinds(events)})")
    else:
        values = [a.value for a in calls[0].arguments]
        if values != [0] * ARGUMENTS:
            problems.append(f"arguments {values}, expected fifteen zeros")
    assert not problems, "; ".join(problems)


@pytest.mark.display
def test_integer_bytes_and_text_lines_give_a_number_and_two_addresses(dll_run):
    text = "带 空格 %InstallPath%"
    result, events = dll_run(dll(), settings_piece("record_call", line("整数型", "-5"), line("字节集", "0A 1b FF"),
                                                   line("文本型", text)))
    problems = start_up_problems(result)
    calls = [e for e in events if e.kind == "call"]
    if len(calls) != 1:
        problems.append(f"{len(calls)} calls, expected 1 (log {kinds(events)})")
    else:
        a = calls[0].arguments
        if a[0].as_int32() != -5:
            problems.append(f"argument 1 is {a[0].as_int32()}, expected -5")
        if not a[1].memory.startswith(bytes.fromhex("0A1BFF")):
            problems.append(f"argument 2 points at {a[1].memory[:3].hex()}, expected 0a1bff")
        want_text = gbk(text) + b"\0"
        if not a[2].memory.startswith(want_text):
            problems.append(f"argument 3 points at {a[2].memory[:len(want_text)]!r}, expected {want_text!r}")
        rest = [x.value for x in a[3:]]
        if rest != [0] * (ARGUMENTS - 3):
            problems.append(f"arguments 4 to 15 are {rest}, expected zeros")
    assert not problems, "; ".join(problems)


@pytest.mark.display
def test_unknown_type_word_keeps_the_positions_of_the_lines_after_it(dll_run):
    result, events = dll_run(dll(), settings_piece("record_call", line("字符串", "3"), line("整数型", "7")))
    problems = start_up_problems(result)
    calls = [e for e in events if e.kind == "call"]
    if len(calls) != 1:
        problems.append(f"{len(calls)} calls, expected 1 (log {kinds(events)})")
    elif [a.value for a in calls[0].arguments[:2]] != [0, 7]:
        problems.append(f"arguments 1 and 2 are {[a.value for a in calls[0].arguments[:2]]}, expected [0, 7]")
    assert not problems, "; ".join(problems)


@pytest.mark.display
def test_missing_function_and_image_that_is_no_dll_are_passed_over(dll_run):
    # Piece 1 names a function the DLL lacks; piece 2 is no DLL; piece 3 is called.
    result, events = dll_run(joined([dll(), image_piece(b"MZ this is no DLL" * 64), dll()]),
                             joined([settings_piece("no_such_function", line("整数型", "1")),
                                     settings_piece("record_call", line("整数型", "2")),
                                     settings_piece("record_call", line("整数型", "3"))]))
    problems = start_up_problems(result)
    want = ["attach", "attach", "call record_call"]
    if kinds(events) != want:
        problems.append(f"log {kinds(events)}, expected {want} (the first DLL loaded but not called)")
    elif events[2].arguments[0].value != 3:
        problems.append(f"the third piece got {events[2].arguments[0].value}, expected 3")
    assert not problems, "; ".join(problems)


# The calls run in every mode: from the configuration in an install run, else from the
# program's own folder.
MODES = [
    # case                       mode     beside  args       window caption
    ("install",                  "vuq-1", False,  (),        PRODUCT_CAPTION),
    ("preview_beside",           "vuq-1", True,   ("test",), PRODUCT_CAPTION),
    ("background_install",       "vuq-1", False,  ("-hp",),  None),
    ("uninstaller_one_argument", "vuq-2", True,   ("x",),    TEMPLATE_CAPTION),
    ("neither_mode",             "vuq-3", True,   (),        TEMPLATE_CAPTION),
]


@pytest.mark.display
@pytest.mark.parametrize("case,mode,beside,args,caption", MODES, ids=[m[0] for m in MODES])
def test_calls_run_in_every_mode(case, mode, beside, args, caption, dll_run, wine_prefix):
    result, events = dll_run(dll(), settings_piece("record_call", line("整数型", "7")), mode=mode, beside=beside,
                             args=args)
    if caption is None:
        problems = [] if result.exit_code == 0 else [f"exit code {result.exit_code}, expected 0"]
    else:
        problems = start_up_problems(result, caption)
    if kinds(events) != ["attach", "call record_call"]:
        problems.append(f"log {kinds(events)}, expected one DLL loaded and called")
    elif events[1].arguments[0].value != 7:
        problems.append(f"argument 1 is {events[1].arguments[0].value}, expected 7")
    if PLUGIN_FOLDER not in result.temp_after:
        problems.append(f"no {PLUGIN_FOLDER} in the temp folder")
    assert not problems, "; ".join(problems)
