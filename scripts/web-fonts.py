#!/usr/bin/env python3
"""Cuts the two faces the browser build draws with (DejaVu Sans and its bold) down to the
characters the game can show, so the page does not download thousands of glyphs it never draws.

Kept: every printable ASCII character (labels the code builds from numbers and words, and texts
added later, need nothing more), a few typographic marks a designer may reach for, and every other
character found in the data folder or in the program's sources. Kerning stays; hinting, glyph
names and substitutions go (the rasteriser uses none of them).

Usage: web-fonts.py SOURCE_DIR FONT_DIR OUT_DIR"""
import os
import re
import subprocess
import sys

FACES = ["DejaVuSans.ttf", "DejaVuSans-Bold.ttf"]
# Marks a text may use beyond ASCII: dashes, quotes, ellipsis, bullet, arrows, times, degree,
# plus-minus, currency, the no-break space, and the replacement box for anything else.
EXTRA = "\u00a0\u2013\u2014\u2018\u2019\u201c\u201d\u2026\u2022\u00b7\u2190\u2191\u2192\u2193\u00d7\u00f7" \
        "\u00b0\u00b1\u20ac\u00a3\u00a5\u00a2\u2122\u00a9\u00ae\u2713\u2605\u2606\u25b6\u25c0\u2764\ufffd"
SCANNED = [("data", (".json", ".txt")),
           ("game", (".cpp", ".h")), ("framework", (".cpp", ".h")), ("app", (".cpp", ".h")),
           ("platform", (".cpp", ".h"))]
ESCAPE = re.compile(r"\\u([0-9a-fA-F]{4})|\\U([0-9a-fA-F]{8})")


def characters(source):
    chars = {chr(c) for c in range(0x20, 0x7f)} | set(EXTRA)
    for folder, suffixes in SCANNED:
        for top, _, files in os.walk(os.path.join(source, folder)):
            for name in files:
                if not name.endswith(suffixes):
                    continue
                with open(os.path.join(top, name), encoding="utf-8") as f:
                    text = f.read()
                chars.update(c for c in text if ord(c) > 0x7f)
                for short, long in ESCAPE.findall(text):
                    code = int(short or long, 16)
                    if code >= 0x20 and not 0xd800 <= code < 0xe000:
                        chars.add(chr(code))
    return "".join(sorted(chars))


def main():
    if len(sys.argv) != 4:
        sys.exit("usage: web-fonts.py SOURCE_DIR FONT_DIR OUT_DIR")
    source, fonts, out = sys.argv[1:]
    os.makedirs(out, exist_ok=True)
    chars_file = os.path.join(out, "characters.txt")
    with open(chars_file, "w", encoding="utf-8") as f:
        f.write(characters(source))
    for face in FACES:
        result = subprocess.run(
            ["pyftsubset", os.path.join(fonts, face), "--text-file=" + chars_file,
             "--output-file=" + os.path.join(out, face), "--layout-features=kern", "--no-hinting",
             "--notdef-outline", "--name-IDs=0,1,2,3,4,5,6,13,14", "--drop-tables+=FFTM,GSUB,MATH",
             "--no-glyph-names"],
            capture_output=True, text=True)
        if result.returncode != 0:
            sys.exit(f"web-fonts: cannot cut {face}: {result.stderr.strip().splitlines()[-1:]}")


if __name__ == "__main__":
    try:
        main()
    except FileNotFoundError as error:
        sys.exit(f"web-fonts: {error.filename} is missing (scripts/install-deps.sh installs fonttools)")
