#!/usr/bin/env python3
"""Paints the browser build's home-screen icons (we ship no art): the tube on its pink road under
the sky, at 192 and 512 pixels. Usage: web-icons.py OUTDIR"""
import math
import struct
import sys
import zlib

SKY = (135, 200, 234)
ROAD = (240, 150, 190)
EDGE = (180, 60, 120)
WHITE = (245, 245, 245)
RED = (220, 40, 60)
BLUE = (30, 90, 200)


def colour(u, v):
    """The icon at (u, v) in 0..1, v down."""
    # The road narrows towards the horizon.
    half = 0.12 + 0.38 * max(0.0, (v - 0.25) / 0.75)
    if v > 0.25 and abs(u - 0.5) < half:
        c = EDGE if abs(u - 0.5) > half - 0.035 else ROAD
    else:
        c = SKY
    # The tube: a rounded body, a red band, a blue cap.
    if 0.36 < u < 0.64 and 0.30 < v < 0.78:
        c = RED if 0.46 < v < 0.54 else WHITE
    if 0.43 < u < 0.57 and 0.78 <= v < 0.88:
        c = BLUE
    return c


def png(size):
    rows = []
    for y in range(size):
        row = bytearray([0])
        for x in range(size):
            # Four samples a pixel, for smooth edges.
            acc = [0, 0, 0]
            for sx, sy in ((0.25, 0.25), (0.75, 0.25), (0.25, 0.75), (0.75, 0.75)):
                c = colour((x + sx) / size, (y + sy) / size)
                acc = [a + b for a, b in zip(acc, c)]
            row += bytes(a // 4 for a in acc)
        rows.append(bytes(row))
    raw = zlib.compress(b"".join(rows), 9)

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", size, size, 8, 2, 0, 0, 0)) +
            chunk(b"IDAT", raw) + chunk(b"IEND", b""))


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: web-icons.py OUTDIR")
    for size in (192, 512):
        with open(f"{sys.argv[1]}/icon-{size}.png", "wb") as out:
            out.write(png(size))


if __name__ == "__main__":
    main()
