#!/usr/bin/env python3
"""Makes a built test executable look like a setup program: appends the zero byte, the
mode field with the install mode word and a few payload bytes behind its image."""
import sys

MARK_A = "VUQ-mark=配置包A".encode("gbk")
MARK_B = "VUQ-mark=配置包B".encode("gbk")

with open(sys.argv[1], "ab") as exe:
    exe.write(b"\x00" + MARK_A + b"\x01" + b"vuq-1" + MARK_B + b"\x01" + b"payload behind the field")
