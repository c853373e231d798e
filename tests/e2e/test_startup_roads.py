"""Start-up roads of setup.exe: which packages and arguments show the window, how the
program ends, and what it does with the archiver library and its work directory."""

import shutil

import pytest

from conftest import SAMPLE_PRODUCT, SAMPLE_VERSION

TEMPLATE_CAPTION = "安装程序"
# The install set-up names the window after the product: name immediately followed by version.
PRODUCT_CAPTION = SAMPLE_PRODUCT + SAMPLE_VERSION
# An installer without the resource looks for data.ini in the Windows directory, finds none,
# and so names the window with nothing.
NO_SETTINGS_CAPTION = ""
ARCHIVER_LIBRARY = "7-zip32.dll"
# Made at every start, in every mode, for the packaged DLLs; no work directory.
PLUGIN_FOLDER = "vuq_dll"

# Maker arguments of each package kind; "ini_beside" puts data.ini next to setup.exe, where
# an installer without the resource finds its settings.
PACKAGES = {
    "installer": dict(config=True, payload=True),
    "bare_installer": dict(payload=True, ini_beside=True),
    "uninstaller": dict(config=True, payload=True, mode="vuq-2"),
    "mode_vuq3": dict(config=True, payload=True, mode="vuq-3"),
    "mode_capitals": dict(config=True, payload=True, mode="VUQ-1"),
    "no_tail": dict(config=True, tail=False),
}

SHOWN, NEVER = "shown", "never"
MADE, NONE, UNCHECKED = "made", "none", None

# Install roads show the product's caption; the others keep the template's.
ROADS = [
    # case                        package           window caption              work dir   args
    ("installer_with_resource",    "installer",      SHOWN, PRODUCT_CAPTION,     MADE,      ()),
    ("installer_without_resource", "bare_installer", SHOWN, NO_SETTINGS_CAPTION, NONE,      ()),
    ("preview_with_resource",      "installer",      SHOWN, PRODUCT_CAPTION,     MADE,      ("test",)),
    ("preview_without_resource",   "bare_installer", SHOWN, PRODUCT_CAPTION,     NONE,      ("test",)),
    ("uninstaller_one_argument",   "uninstaller",    SHOWN, TEMPLATE_CAPTION, NONE,      ("x",)),
    ("mode_word_vuq3",             "mode_vuq3",      SHOWN, TEMPLATE_CAPTION, NONE,      ()),
    ("mode_word_in_capitals",      "mode_capitals",  SHOWN, TEMPLATE_CAPTION, NONE,      ()),
    ("no_tail",                    "no_tail",        SHOWN, TEMPLATE_CAPTION, NONE,      ()),
    ("background_install",         "installer",      NEVER, None,             UNCHECKED, ("-hp",)),
    ("direct_install",             "installer",      SHOWN, None,             UNCHECKED, ("-jp",)),
    ("hide_end",                   "installer",      SHOWN, PRODUCT_CAPTION,     MADE,      ("-hideend",)),
]


@pytest.fixture
def package_of_kind(make_package, sample_folders):
    config, payload = sample_folders

    def make(kind):
        kind_args = PACKAGES[kind]
        package = make_package(kind, config=config if kind_args.get("config") else None,
                               payload=payload if kind_args.get("payload") else None,
                               mode=kind_args.get("mode", "vuq-1"), tail=kind_args.get("tail", True))
        if kind_args.get("ini_beside"):
            shutil.copy(config / "data.ini", package.dir / "data.ini")
        return package

    return make


def work_directory_problems(result, package, wine_prefix, expected):
    """What differs from the expected use of the work directory (see ROADS)."""
    traced_temp = result.trace.temp_folder()
    if traced_temp is None or traced_temp.rstrip("\\").lower() != wine_prefix.temp_windows.lower():
        return [f"the trace shows the temp folder {traced_temp!r}, expected {wine_prefix.temp_windows!r}"]
    made = [d for d in result.trace.directories_made_in(wine_prefix.temp_windows)
            if d.rsplit("\\", 1)[-1].lower() != PLUGIN_FOLDER]
    if expected == NONE:
        return [f"a work directory was made: {made}"] if made else []
    if len(made) != 1:
        return [f"work directories made: {len(made)} {made}, expected 1"]
    work = made[0]
    problems = []
    want = package.config_resource_size()
    written = result.trace.bytes_written_by_creator(work + "\\data.7z")
    if want <= 0 or written != want:
        problems.append(f"data.7z: {written} bytes written, expected the resource's {want}")
    if not result.trace.file_made(work + "\\data.ini"):
        problems.append("data.ini not extracted into the work directory")
    name = work.rsplit("\\", 1)[1]
    if name in result.temp_after:
        problems.append(f"work directory {name} still in the temp folder at the end")
    return problems


@pytest.mark.display
@pytest.mark.parametrize("case,kind,window,caption,work_dir,args", ROADS, ids=[r[0] for r in ROADS])
def test_startup_road(case, kind, window, caption, work_dir, args, package_of_kind, run_setup,
                      wine_prefix, built_library):
    package = package_of_kind(kind)
    # The trace slows Wine down a lot (in the emulated VM a whole -jp install outlasts the
    # show wait): only the roads whose work directory is checked need it.
    result = run_setup(package, *args, trace=work_dir is not UNCHECKED)
    problems = []

    shown = SHOWN if result.shown else NEVER
    if shown != window:
        problems.append(f"window {shown}, expected {window}")
    if window == SHOWN and caption is not None and result.caption != caption:
        problems.append(f"caption {result.caption!r}, expected {caption!r}")
    if result.exit_code != 0:
        how = "after closing the window" if window == SHOWN else "(None: did not end by itself)"
        problems.append(f"exit code {how}: {result.exit_code}")

    library = wine_prefix.temp_dir / ARCHIVER_LIBRARY
    if not library.is_file():
        problems.append(f"{ARCHIVER_LIBRARY} not written to the temp folder")
    elif library.read_bytes() != built_library.read_bytes():
        problems.append(f"{ARCHIVER_LIBRARY} in the temp folder is not the embedded library")

    if work_dir is not UNCHECKED:
        problems += work_directory_problems(result, package, wine_prefix, work_dir)
    if PLUGIN_FOLDER not in result.temp_after:
        problems.append(f"no plug-in folder {PLUGIN_FOLDER} in the temp folder")
    left = result.temp_after - result.temp_before - {ARCHIVER_LIBRARY, PLUGIN_FOLDER}
    if left:
        problems.append(f"left in the temp folder: {sorted(left)}")

    if problems and result.shown_after_s is not None:
        # Tells a slow start-up from one that never showed or never ended.
        problems.append(f"(the window showed {result.shown_after_s:.1f} s after the start)")
    assert not problems, "; ".join(problems)


@pytest.mark.display
def test_preview_keeps_program_directory(package_of_kind, run_setup):
    """The preview reads its settings in place and must leave its own folder alone."""
    package = package_of_kind("bare_installer")
    before = {p.name: p.read_bytes() for p in package.dir.iterdir()}
    result = run_setup(package, "test")
    assert result.exit_code == 0, f"exit code {result.exit_code}"
    after = {p.name: p.read_bytes() for p in package.dir.iterdir()}
    assert after.keys() == before.keys(), \
        f"the program folder changed: {sorted(before)} before, {sorted(after)} after"
    changed = [name for name in before if before[name] != after[name]]
    assert not changed, f"files beside setup.exe changed: {changed}"
