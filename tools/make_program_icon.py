#!/usr/bin/env python3
"""Writes the setup program's icon: one 64 x 64 32-bit image stored as a bitmap, whose
image (header, colours, mask) is exactly 16,936 bytes, the size the uninstaller's icon
is patched into. Usage: make_program_icon.py OUTPUT.ico"""
import struct
import sys

SIZE = 64


def pixel(x, y):
    """A rounded blue tile with a white boat-like shape: (b, g, r, a)."""
    r = 12
    cx = min(max(x, r), SIZE - 1 - r)
    cy = min(max(y, r), SIZE - 1 - r)
    if (x - cx) ** 2 + (y - cy) ** 2 > r * r:
        return (0, 0, 0, 0)
    t = y / (SIZE - 1)
    blue = (int(200 - 80 * t), int(120 - 50 * t), int(30 - 20 * t), 255)
    # Hull: a trapezoid; sail: a triangle above it. y grows downwards here.
    if 40 <= y <= 48 and 14 + (y - 40) <= x <= 50 - (y - 40):
        return (255, 255, 255, 255)
    if 12 <= y <= 37 and 32 <= x <= 32 + (y - 12):
        return (255, 255, 255, 255)
    return blue


def main():
    pixels = bytearray()
    for row in range(SIZE - 1, -1, -1):  # bitmaps run bottom-up
        for x in range(SIZE):
            pixels += bytes(pixel(x, row))
    mask = bytes(SIZE * SIZE // 8)  # the alpha channel carries the shape
    header = struct.pack("<IiiHHIIiiII", 40, SIZE, SIZE * 2, 1, 32, 0, len(pixels) + len(mask), 0, 0, 0, 0)
    image = header + pixels + mask
    assert len(image) == 16936, len(image)
    directory = struct.pack("<HHH", 0, 1, 1)
    entry = struct.pack("<BBBBHHII", SIZE, SIZE, 0, 0, 1, 32, len(image), 6 + 16)
    with open(sys.argv[1], "wb") as out:
        out.write(directory + entry + image)


if __name__ == "__main__":
    main()
