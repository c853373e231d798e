#!/usr/bin/env python3
"""Reads the results that the test VM left on its job disk and prints them: every
failure in full, then one closing line with the counts.

    report.py RESULTS_DIR EXPECTED_UNITS_FILE [HOST_DIR]

RESULTS_DIR/units/<test>/ holds one ctest run (rc, ctest.log, GoogleTest XML reports);
RESULTS_DIR/e2e/<session>/ holds one pytest run of end-to-end roads (rc, run.log,
junit.xml; or RESULTS_DIR/e2e/ itself, for a single run);
either may hold timed_out (the limit, in seconds, that the run was cut off at) or
not_run (the VM's time budget, spent before the run could start);
HOST_DIR holds the ctest run of the build's checks that run on the host (rc, ctest.log,
junit.xml from ctest --output-junit).
A test that ended badly without a failed case in its reports (a crash, a time-out, no
report at all) counts as one failure, and so does an expected test that never ran.
Exits 1 when anything failed or nothing ran.
"""
import re
import sys
import xml.etree.ElementTree as ElementTree
from pathlib import Path

LOG_TAIL_LINES = 60
GTEST_RUN = re.compile(r"^\[ RUN      \] (\S+)")
GTEST_END = re.compile(r"^\[ +(OK|FAILED|SKIPPED) +\] ")
PYTEST_OUTCOME = re.compile(r"\b(PASSED|FAILED|ERROR|SKIPPED|XFAIL|XPASS)\b")


class Tally:
    def __init__(self):
        self.passed = 0
        self.failed = 0
        self.skipped = 0

    def add(self, other):
        self.passed += other.passed
        self.failed += other.failed
        self.skipped += other.skipped


def read_text(path):
    try:
        return path.read_text(encoding="utf-8", errors="replace")
    except OSError:
        return ""


def tail(text, lines=LOG_TAIL_LINES):
    return "\n".join(text.splitlines()[-lines:])


def case_outcome(case):
    """'failed', 'skipped' or 'passed' for one <testcase> of GoogleTest or pytest."""
    if case.find("failure") is not None or case.find("error") is not None:
        return "failed"
    if (case.find("skipped") is not None or case.get("result") == "skipped"
            or case.get("status") == "notrun"):
        return "skipped"
    return "passed"


def failure_text(case):
    parts = []
    for kind in ("failure", "error"):
        for element in case.findall(kind):
            parts.append((element.text or element.get("message") or "").strip())
    # ctest's report says only "Failed"; what the test printed is in its output.
    for element in case.findall("system-out"):
        parts.append((element.text or "").strip())
    return "\n".join(p for p in parts if p)


def read_reports(folder, label, pattern):
    """Tally of the XML reports in folder; prints each failed case in full."""
    tally = Tally()
    for report in sorted(folder.glob(pattern)):
        try:
            root = ElementTree.parse(report).getroot()
        except (ElementTree.ParseError, OSError):
            continue  # left empty by a process that died; the exit code tells
        for case in root.iter("testcase"):
            outcome = case_outcome(case)
            name = case.get("name", "")
            if case.get("classname") not in (None, "", name):
                name = f"{case.get('classname')}.{name}"
            if outcome == "failed":
                tally.failed += 1
                print(f"--- FAILED {label}: {name}")
                print(failure_text(case) or "(no message)")
            elif outcome == "skipped":
                tally.skipped += 1
            else:
                tally.passed += 1
    return tally


def exit_code(folder):
    text = read_text(folder / "rc").strip()
    return int(text) if text.lstrip("-").isdigit() else None


def case_in_progress(log):
    """The case that a run had started but not finished (a GoogleTest "[ RUN      ]"
    line or a verbose pytest node id without its outcome), or None."""
    last = None
    for line in log.splitlines():
        started = GTEST_RUN.match(line)
        if started:
            last = started.group(1)
        elif GTEST_END.match(line):
            last = None
        else:
            node = line.split(" ", 1)[0]
            if "::" in node:
                last = None if PYTEST_OUTCOME.search(line) else node
    return last


def read_run(folder, label, pattern, log_name):
    """One run (a unit test or the e2e roads): its cases, plus one failure when it
    ended badly without saying which case failed."""
    budget = read_text(folder / "not_run").strip()
    if budget:
        print(f"--- FAILED {label}: not run, the VM's time budget of {budget} s was spent before it")
        tally = Tally()
        tally.failed = 1
        return tally
    tally = read_reports(folder, label, pattern)
    rc = exit_code(folder)
    limit = read_text(folder / "timed_out").strip()
    if limit:
        log = read_text(folder / log_name)
        running = case_in_progress(log)
        where = f" in {running}" if running else ""
        tally.failed += 1
        print(f"--- FAILED {label}: cut off{where} at its time limit of {limit} s; its log ends:")
        print(tail(log))
    elif rc != 0 and tally.failed == 0:
        tally.failed += 1
        ended = "never ended" if rc is None else f"ended with {rc}"
        print(f"--- FAILED {label}: {ended} and no failed case was reported; its log ends:")
        print(tail(read_text(folder / log_name)))
    elif rc == 0 and tally.passed + tally.skipped + tally.failed == 0:
        tally.failed += 1
        print(f"--- FAILED {label}: passed without running a single case")
        print(tail(read_text(folder / log_name)))
    return tally


def main():
    results = Path(sys.argv[1])
    expected = [line.strip() for line in read_text(Path(sys.argv[2])).splitlines() if line.strip()]
    total = Tally()
    for name in expected:
        folder = results / "units" / name
        if not folder.is_dir():
            total.failed += 1
            print(f"--- FAILED unit {name}: it never ran in the VM")
            continue
        total.add(read_run(folder, f"unit {name}", "*.xml", "ctest.log"))
    if len(sys.argv) > 3:
        total.add(read_run(Path(sys.argv[3]), "host check", "junit.xml", "ctest.log"))
    e2e = results / "e2e"
    if (e2e / "rc").exists() or (e2e / "not_run").exists():
        total.add(read_run(e2e, "e2e", "junit.xml", "run.log"))
    elif e2e.is_dir():  # one folder per pytest session
        for session in sorted(path for path in e2e.iterdir() if path.is_dir()):
            total.add(read_run(session, f"e2e {session.name}", "junit.xml", "run.log"))
    if total.passed + total.failed + total.skipped == 0:
        total.failed += 1
        print("--- FAILED: no test ran in the VM")
    print(f"vm: {total.passed} passed, {total.failed} failed, {total.skipped} skipped")
    return 0 if total.failed == 0 else 1


if __name__ == "__main__":
    sys.exit(main())
