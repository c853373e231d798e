"""The VM tier's report: what counts as passed, failed and skipped, and what it prints."""
import subprocess
import sys
from pathlib import Path

import pytest

REPORT = Path(__file__).with_name("report.py")

GTEST_PASS = """<?xml version="1.0" encoding="UTF-8"?>
<testsuites tests="2" failures="0" name="AllTests">
  <testsuite name="Bridge" tests="2">
    <testcase name="Extracts" status="run" result="completed" classname="Bridge" />
    <testcase name="Later" status="run" result="skipped" classname="Bridge"><skipped message="not yet"/></testcase>
  </testsuite>
</testsuites>
"""

GTEST_FAIL = """<?xml version="1.0" encoding="UTF-8"?>
<testsuites tests="2" failures="1" name="AllTests">
  <testsuite name="Layout" tests="2">
    <testcase name="StartupInfo" status="run" result="completed" classname="Layout">
      <failure message="size 104 != 68"><![CDATA[layout_test.cpp:12
Expected equality of these values:
  sizeof(STARTUPINFOA)
    Which is: 104
  68]]></failure>
    </testcase>
    <testcase name="ProcessEntry" status="run" result="completed" classname="Layout" />
  </testsuite>
</testsuites>
"""

PYTEST_JUNIT = """<?xml version="1.0" encoding="utf-8"?>
<testsuites><testsuite name="pytest" tests="3">
  <testcase classname="tests.e2e.test_startup" name="test_background_install" />
  <testcase classname="tests.e2e.test_startup" name="test_planted_dll"><failure message="loaded">planted DLL was loaded</failure></testcase>
  <testcase classname="tests.e2e.test_startup" name="test_wizard"><skipped message="no display"/></testcase>
</testsuite></testsuites>
"""


def unit(results, name, rc, reports=(), log="ctest log line\n", **markers):
    folder = results / "units" / name
    folder.mkdir(parents=True)
    if rc is not None:
        (folder / "rc").write_text(f"{rc}\n")
    (folder / "ctest.log").write_text(log)
    for index, text in enumerate(reports):
        (folder / f"{name}-{index}.xml").write_text(text)
    for marker, value in markers.items():  # timed_out=LIMIT, not_run=BUDGET
        (folder / marker).write_text(f"{value}\n")


# ctest's output of a GoogleTest run cut off while its second case ran.
GTEST_CUT_OFF_LOG = """[ RUN      ] Wait.EndsAtOnce
[       OK ] Wait.EndsAtOnce (3 ms)
[ RUN      ] Wait.PumpsMessages
1/1 Test #7: package_windows_tests ......***Timeout 300.01 sec
"""


def run_report(tmp_path, expected):
    listed = tmp_path / "expected.txt"
    listed.write_text("".join(f"{name}\n" for name in expected))
    done = subprocess.run([sys.executable, str(REPORT), str(tmp_path / "results"), str(listed)],
                          capture_output=True, text=True, check=False)
    return done.returncode, done.stdout


@pytest.mark.parametrize("setup, expected, closing, code, printed", [
    # every case passed; a skipped case is counted apart
    (lambda r: unit(r, "bridge", 0, [GTEST_PASS]), ["bridge"],
     "vm: 1 passed, 0 failed, 1 skipped", 0, []),
    # a failed case is printed in full
    (lambda r: unit(r, "layout", 8, [GTEST_FAIL]), ["layout"],
     "vm: 1 passed, 1 failed, 0 skipped", 1, ["FAILED unit layout: Layout.StartupInfo", "Which is: 104"]),
    # a crash leaves the report mktemp made empty: one failure, with the log's end
    (lambda r: unit(r, "crash", 139, [""], log="wine: Unhandled page fault\n"), ["crash"],
     "vm: 0 passed, 1 failed, 0 skipped", 1, ["ended with 139", "Unhandled page fault"]),
    # a test that never finished wrote no exit code
    (lambda r: unit(r, "hung", None, []), ["hung"],
     "vm: 0 passed, 1 failed, 0 skipped", 1, ["never ended"]),
    # an expected test that never ran in the VM
    (lambda r: unit(r, "bridge", 0, [GTEST_PASS]), ["bridge", "missing"],
     "vm: 1 passed, 1 failed, 1 skipped", 1, ["unit missing: it never ran"]),
    # cut off at its limit: the case that was running is named, and nothing of it counts as passed
    (lambda r: unit(r, "waits", 8, [""], log=GTEST_CUT_OFF_LOG, timed_out=300), ["waits"],
     "vm: 0 passed, 1 failed, 0 skipped", 1, ["unit waits: cut off in Wait.PumpsMessages at its time limit of 300 s"]),
    # the budget was spent before the test could start
    (lambda r: unit(r, "late", None, [], not_run=600), ["late"],
     "vm: 0 passed, 1 failed, 0 skipped", 1, ["unit late: not run, the VM's time budget of 600 s was spent"]),
    # exit code 0 with no case at all is no pass
    (lambda r: unit(r, "empty", 0, []), ["empty"],
     "vm: 0 passed, 1 failed, 0 skipped", 1, ["without running a single case"]),
    # reports of two runs of one executable add up
    (lambda r: unit(r, "twice", 0, [GTEST_PASS, GTEST_PASS]), ["twice"],
     "vm: 2 passed, 0 failed, 2 skipped", 0, []),
])
def test_units(tmp_path, setup, expected, closing, code, printed):
    setup(tmp_path / "results")
    returncode, output = run_report(tmp_path, expected)
    lines = output.splitlines()
    assert lines[-1] == closing, output
    assert returncode == code, output
    for text in printed:
        assert text in output, f"{text!r} missing from:\n{output}"


def test_e2e_roads_count_with_the_units(tmp_path):
    results = tmp_path / "results"
    unit(results, "bridge", 0, [GTEST_PASS])
    (results / "e2e").mkdir()
    (results / "e2e" / "rc").write_text("1\n")
    (results / "e2e" / "junit.xml").write_text(PYTEST_JUNIT)
    returncode, output = run_report(tmp_path, ["bridge"])
    assert output.splitlines()[-1] == "vm: 2 passed, 1 failed, 2 skipped", output
    assert "FAILED e2e: tests.e2e.test_startup.test_planted_dll" in output
    assert "planted DLL was loaded" in output
    assert returncode == 1


def test_e2e_run_that_broke_before_any_case(tmp_path):
    results = tmp_path / "results"
    unit(results, "bridge", 0, [GTEST_PASS])
    (results / "e2e").mkdir()
    (results / "e2e" / "rc").write_text("4\n")
    (results / "e2e" / "run.log").write_text("ERROR: file or directory not found: tests/e2e\n")
    returncode, output = run_report(tmp_path, ["bridge"])
    assert output.splitlines()[-1] == "vm: 1 passed, 1 failed, 1 skipped", output
    assert "file or directory not found" in output
    assert returncode == 1


def test_nothing_ran_at_all(tmp_path):
    (tmp_path / "results").mkdir()
    returncode, output = run_report(tmp_path, [])
    assert output.splitlines()[-1] == "vm: 0 passed, 1 failed, 0 skipped", output
    assert returncode == 1


CTEST_JUNIT_FAIL = """<?xml version="1.0" encoding="UTF-8"?>
<testsuite name="(empty)" tests="2" failures="1">
  <testcase name="import_table_setup" classname="import_table_setup" status="run">
    <system-out>setup.exe imports only: kernel32.dll msvcrt.dll</system-out>
  </testcase>
  <testcase name="import_table_archiver" classname="import_table_archiver" status="fail">
    <failure message="Failed"/>
    <system-out>7-zip32.dll imports version.dll, which is no KnownDLL</system-out>
  </testcase>
</testsuite>
"""


def test_host_checks_count_with_what_ran_in_the_vm(tmp_path):
    results = tmp_path / "results"
    unit(results, "bridge", 0, [GTEST_PASS])
    host = tmp_path / "host"
    host.mkdir()
    (host / "rc").write_text("8\n")
    (host / "junit.xml").write_text(CTEST_JUNIT_FAIL)
    listed = tmp_path / "expected.txt"
    listed.write_text("bridge\n")
    done = subprocess.run([sys.executable, str(REPORT), str(results), str(listed), str(host)],
                          capture_output=True, text=True, check=False)
    assert done.stdout.splitlines()[-1] == "vm: 2 passed, 1 failed, 1 skipped", done.stdout
    assert "FAILED host check: import_table_archiver" in done.stdout
    assert "which is no KnownDLL" in done.stdout, "the test's output is its failure text"
    assert done.returncode == 1


def test_e2e_run_cut_off_names_the_case_it_was_in(tmp_path):
    results = tmp_path / "results"
    unit(results, "bridge", 0, [GTEST_PASS])
    e2e = results / "e2e"
    e2e.mkdir()
    (e2e / "rc").write_text("124\n")
    (e2e / "timed_out").write_text("900\n")
    (e2e / "run.log").write_text(
        "test_startup_roads.py::test_startup_road[installer] PASSED                [ 10%]\n"
        "test_startup_roads.py::test_startup_road[uninstaller] ")
    returncode, output = run_report(tmp_path, ["bridge"])
    assert output.splitlines()[-1] == "vm: 1 passed, 1 failed, 1 skipped", output
    assert "e2e: cut off in test_startup_roads.py::test_startup_road[uninstaller] at its time limit of 900 s" in output
    assert returncode == 1


def test_e2e_sessions_each_count(tmp_path):
    results = tmp_path / "results"
    unit(results, "bridge", 0, [GTEST_PASS])
    for session, rc in (("1", 0), ("2", 1)):
        folder = results / "e2e" / session
        folder.mkdir(parents=True)
        (folder / "rc").write_text(f"{rc}\n")
        (folder / "junit.xml").write_text(PYTEST_JUNIT)
    returncode, output = run_report(tmp_path, ["bridge"])
    assert output.splitlines()[-1] == "vm: 3 passed, 2 failed, 3 skipped", output
    assert "FAILED e2e 2: tests.e2e.test_startup.test_planted_dll" in output
    assert returncode == 1
