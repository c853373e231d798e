#!/usr/bin/env python3
"""Draws the sample skin and writes it as a zof.skn: the install button's three looks
(normal, pointer over it, pressed), the progress bar's track, fill and head, and the
custom-install button's picture, each a named section holding a PNG.

  make_sample_skin.py OUTPUT.skn [--colours normal,hover,pressed]

--colours takes three flat #RRGGBB colours for the button looks instead of the gradients,
so that a test can tell the looks apart by a pixel. Needs ImageMagick's convert and the
WenQuanYi Micro Hei font.
"""

import argparse
import subprocess
import sys
import tempfile
from pathlib import Path

FONT = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc"
BUTTON_SIZE = (220, 67)
BAR_SIZE = (532, 14)
HEAD_SIZE = (14, 14)
CUSTOM_SIZE = (128, 29)


def section(name: str, content: bytes) -> bytes:
    key = name.encode("gbk")
    return key + b"\x01" + content + key + b"end"


def draw(out: Path, size, *steps) -> bytes:
    width, height = size
    subprocess.run(["convert", "-size", f"{width}x{height}", *steps, f"PNG32:{out}"], check=True)
    return out.read_bytes()


def rounded(size, fill_args, radius):
    width, height = size
    return [*fill_args, "(", "-size", f"{width}x{height}", "xc:none", "-fill", "white", "-draw",
            f"roundrectangle 0,0 {width - 1},{height - 1} {radius},{radius}", ")",
            "-compose", "DstIn", "-composite"]


def button(out: Path, top: str, bottom: str) -> bytes:
    return draw(out, BUTTON_SIZE, *rounded(BUTTON_SIZE, [f"gradient:{top}-{bottom}"], 8))


def main() -> int:
    parser = argparse.ArgumentParser()
    parser.add_argument("output")
    parser.add_argument("--colours")
    args = parser.parse_args()
    with tempfile.TemporaryDirectory() as work:
        w = Path(work)
        if args.colours:
            normal, hover, pressed = args.colours.split(",")
            looks = [button(w / f"b{i}.png", c, c) for i, c in enumerate((normal, hover, pressed), 1)]
        else:
            looks = [button(w / "b1.png", "#3A8DFF", "#1B5FD1"),
                     button(w / "b2.png", "#5CA4FF", "#2F7BEA"),
                     button(w / "b3.png", "#1B5FD1", "#154AA6")]
        track = draw(w / "track.png", BAR_SIZE, *rounded(BAR_SIZE, ["xc:#DDE5EE"], 7))
        fill = draw(w / "fill.png", BAR_SIZE, *rounded(BAR_SIZE, ["-define", "gradient:direction=east",
                                                                  "gradient:#20C997-#1E90FF"], 7))
        head = draw(w / "head.png", HEAD_SIZE, "xc:none", "-fill", "white", "-stroke", "#1E90FF",
                    "-strokewidth", "2", "-draw", "circle 7,7 7,2")
        width, height = CUSTOM_SIZE
        custom = draw(w / "custom.png", CUSTOM_SIZE, "xc:none", "-fill", "none", "-stroke", "#2F80ED",
                      "-draw", f"roundrectangle 0,0 {width - 1},{height - 1} 14,14", "-stroke", "none",
                      "-fill", "#2F80ED", "-font", FONT, "-pointsize", "13", "-gravity", "center",
                      "-annotate", "+0+0", "自定义安装 ›")
    skin = b"".join([
        section("按钮_立即安装1", looks[0]), section("按钮_立即安装2", looks[1]),
        section("按钮_立即安装3", looks[2]),
        section("进度条_进度皮肤1", track), section("进度条_进度皮肤2", head),
        section("进度条_进度皮肤3", fill),
        section("按钮_自定义安装1", custom),
    ])
    Path(args.output).write_bytes(skin)
    return 0


if __name__ == "__main__":
    sys.exit(main())
