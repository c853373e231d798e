#!/usr/bin/env python3
"""Prints the archive password of a payload for an install password (GBK bytes digested).

The program derives it as: D = md5 of the password's GBK bytes (32 lower-case hex digits),
N = the low 64 bits of D as a signed integer, then D followed by the text of N times the
multiplier, written as the window runtime writes a double ("%.13g" with a three-digit
exponent, rounded first to 17 digits, then half up to 13). The multiplier is read from the
program's own header, so the two never differ.

usage: archive_password.py PASSWORD        (the password as UTF-8 on the command line)
       archive_password.py --digest PASSWORD
"""
import hashlib
import re
import sys
from pathlib import Path

MULTIPLIER_HEADER = Path(__file__).resolve().parents[2] / "src" / "engine" / "password_multiplier.h"


def password_multiplier() -> float:
    text = MULTIPLIER_HEADER.read_text()
    found = re.search(r"password_multiplier\s*=\s*([-+]?0x[0-9a-fA-F.]+p[-+]?\d+)", text)
    if not found:
        raise SystemExit(f"no hexadecimal password_multiplier in {MULTIPLIER_HEADER}")
    return float.fromhex(found.group(1))


def number_text(value: float) -> str:
    if value == 0:
        return "-0" if str(value).startswith("-") else "0"
    sign = "-" if value < 0 else ""
    mantissa, exponent = f"{abs(value):.16e}".split("e")
    digits = [int(c) for c in mantissa.replace(".", "")]
    e = int(exponent)
    kept = digits[:13]
    if digits[13] >= 5:
        i = 12
        while i >= 0:
            kept[i] += 1
            if kept[i] < 10:
                break
            kept[i] = 0
            i -= 1
        if i < 0:
            kept[0] = 1
            e += 1
    text = "".join(map(str, kept))
    if e < -4 or e >= 13:
        body = (text[0] + "." + text[1:]).rstrip("0").rstrip(".")
        return f"{sign}{body}e{'-' if e < 0 else '+'}{abs(e):03d}"
    body = text[:e + 1] + "." + text[e + 1:] if e >= 0 else "0." + "0" * (-e - 1) + text
    return sign + body.rstrip("0").rstrip(".")


def digest(password: str) -> str:
    return hashlib.md5(password.encode("gbk")).hexdigest()


def archive_password(password: str) -> str:
    d = digest(password)
    n = int(d[-16:], 16)
    if n >= 1 << 63:
        n -= 1 << 64
    return d + number_text(float(n) * password_multiplier())


if __name__ == "__main__":
    if len(sys.argv) == 3 and sys.argv[1] == "--digest":
        print(digest(sys.argv[2]))
    elif len(sys.argv) == 2:
        print(archive_password(sys.argv[1]))
    else:
        raise SystemExit(__doc__)
