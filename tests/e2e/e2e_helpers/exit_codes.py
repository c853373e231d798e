"""The program's exit codes as src/platform/exit_codes.h defines them, so that a case
names the meaning it expects and never a bare number."""

import re

from .settings import REPO

EXIT_CODES_HEADER = REPO / "src" / "platform" / "exit_codes.h"


def read_exit_codes(header=EXIT_CODES_HEADER) -> dict[str, int]:
    """{"success": 0, "internal_fault": 1, ...}: each `constexpr int exit_NAME = N;`."""
    found = re.findall(r"^constexpr int exit_(\w+) = (\d+);", header.read_text(), re.MULTILINE)
    return {name: int(value) for name, value in found}


EXIT = read_exit_codes()
