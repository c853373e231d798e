#!/usr/bin/env python3
"""Splits the i686 build's ctest tests into those that run a Windows executable (they go
into the VM) and those that run on the build host (checks of the built files, such as the
import tables). Fails unless every Windows executable is an i386 PE file: a tier that ran
64-bit executables by mistake would pass and prove nothing.

    split_tests.py BUILD VM_LIST HOST_LIST
"""
import json
import struct
import subprocess
import sys
from pathlib import Path

I386_MACHINE = 0x14C
PE_OFFSET_FIELD = 0x3C
EMULATOR = "wine-run.sh"


def pe_machine(path):
    try:
        data = Path(path).read_bytes()
    except OSError:
        return None
    if data[:2] != b"MZ" or len(data) < PE_OFFSET_FIELD + 4:
        return None
    (offset,) = struct.unpack_from("<I", data, PE_OFFSET_FIELD)
    if data[offset:offset + 4] != b"PE\0\0":
        return None
    (machine,) = struct.unpack_from("<H", data, offset + 4)
    return machine


def ctest_tests(build):
    listing = subprocess.run(["ctest", "--test-dir", build, "--show-only=json-v1"],
                             capture_output=True, text=True, check=True).stdout
    for test in json.loads(listing)["tests"]:
        # ctest puts the Wine wrapper (the toolchain's emulator) before a Windows executable;
        # any other command is a check that runs on the build host.
        command = test.get("command", [])
        runs_windows_exe = len(command) >= 2 and Path(command[0]).name == EMULATOR
        yield test["name"], command[1] if runs_windows_exe else None


def main():
    build, vm_list, host_list = sys.argv[1:4]
    in_vm, on_host, problems = [], [], []
    for name, exe in ctest_tests(build):
        if exe is None:
            on_host.append(name)
            continue
        machine = pe_machine(exe)
        if machine != I386_MACHINE:
            shown = "no PE file" if machine is None else f"machine 0x{machine:04x}"
            problems.append(f"test {name}: {exe} is {shown}, not i386")
        in_vm.append(name)
    if not in_vm:
        problems.append("ctest lists no test of a Windows executable")
    Path(vm_list).write_text("".join(f"{name}\n" for name in in_vm))
    Path(host_list).write_text("".join(f"{name}\n" for name in on_host))
    for problem in problems:
        print(problem)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
