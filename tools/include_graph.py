#!/usr/bin/env python3
"""The include graph of src/ between its subsystems, from the `#include "..."` lines.

Prints how often each subsystem includes each other one, then every include that goes
against the layers (a lower layer including a higher one, or a subsystem reaching past
the platform's interfaces into its Win32 implementation), and every CMake library of a
lower layer that links one of a higher layer. Exit code 1 when there is any.

    tools/include_graph.py [SRC_DIR]
"""
import pathlib
import re
import sys

# Each subsystem with the subsystems it may include (besides itself). The order reads
# from the top: app -> wizard -> engine -> package -> platform; the platform's Win32
# implementation and its renderer are reached only from app.
ALLOWED = {
    "app": {"wizard", "engine", "package", "platform", "platform/ui", "platform/win32", "platform/win32/ui"},
    "wizard": {"engine", "package", "platform", "platform/ui"},
    "engine": {"package", "platform", "platform/ui"},
    "package": {"platform", "platform/ui"},
    "platform/win32/ui": {"platform/win32", "platform/ui", "platform"},
    "platform/win32": {"platform"},
    "platform/ui": {"platform"},
    "platform": set(),
}
ORDER = ["app", "wizard", "engine", "package", "platform/win32/ui", "platform/win32", "platform/ui", "platform"]
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')
TARGET = re.compile(r'\badd_(?:library|executable)\(\s*(\w+)')
LINK = re.compile(r'\btarget_link_libraries\(\s*(\w+)([^)]*)\)', re.S)


def subsystem_of(relative):
    """The subsystem a path below src/ belongs to, or None outside the known ones."""
    parts = pathlib.PurePosixPath(relative).parts[:-1]
    for depth in (3, 2, 1):
        name = "/".join(parts[:depth])
        if len(parts) >= depth and name in ALLOWED:
            return name
    return None


def resolve(src, including, target):
    """The included file below src/, as a relative path, or None for one outside it."""
    for base in (src, including.parent):
        candidate = (base / target).resolve()
        if candidate.is_file():
            try:
                return candidate.relative_to(src.resolve()).as_posix()
            except ValueError:
                return None
    return None


def is_higher(upper, lower):
    """True when upper may reach lower, directly or through the layers between."""
    seen, todo = set(), [upper]
    while todo:
        layer = todo.pop()
        for below in ALLOWED[layer]:
            if below == lower:
                return True
            if below not in seen:
                seen.add(below)
                todo.append(below)
    return False


def link_faults(src):
    """Links from a library of a lower layer to one of a higher layer, from the CMake files."""
    owner, links = {}, []
    for path in sorted(src.rglob("CMakeLists.txt")):
        layer = subsystem_of(path.relative_to(src).as_posix())
        if layer is None:
            continue
        text = re.sub(r"#[^\n]*", "", path.read_text(encoding="utf-8"))
        for name in TARGET.findall(text):
            owner[name] = layer
        for name, rest in LINK.findall(text):
            links.append((path.relative_to(src).as_posix(), name, rest.split()))
    faults = []
    for where, name, linked in links:
        source = owner.get(name)
        for target_name in linked:
            target = owner.get(target_name)
            if source and target and target != source and is_higher(target, source):
                faults.append(f"{where}: {name} ({source}) links {target_name} ({target})")
    return faults


def report(faults, kind):
    if not faults:
        print(f"no {kind} against the layers")
        return
    print(f"{len(faults)} {kind}(s) against the layers:")
    for fault in faults:
        print("  " + fault)


def main():
    src = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else pathlib.Path(__file__).parent.parent / "src")
    counts, faults = {}, []
    for path in sorted(src.rglob("*")):
        if path.suffix not in (".h", ".cpp", ".c", ".rc") or not path.is_file():
            continue
        relative = path.relative_to(src).as_posix()
        source = subsystem_of(relative)
        if source is None:
            continue
        for number, line in enumerate(path.read_text(encoding="latin-1").splitlines(), 1):
            match = INCLUDE.match(line)
            if not match:
                continue
            included = resolve(src, path, match.group(1))
            target = subsystem_of(included) if included else None
            if target is None:
                continue
            counts[(source, target)] = counts.get((source, target), 0) + 1
            if target != source and target not in ALLOWED[source]:
                kind = "upward" if is_higher(target, source) else "past the door"
                faults.append(f"{relative}:{number}: {source} -> {target} ({kind}): {match.group(1)}")

    print("includes between subsystems (from -> to: count):")
    for source in ORDER:
        for target in ORDER:
            if source != target and (source, target) in counts:
                print(f"  {source} -> {target}: {counts[(source, target)]}")
    links = link_faults(src)
    report(faults, "include")
    report(links, "link")
    return 1 if faults or links else 0


if __name__ == "__main__":
    sys.exit(main())
