#!/usr/bin/env python3
"""Draws the sample protocol template's logo, a round count-rate gauge, as logo.png.

The picture is sampled 4 x 4 times per pixel for smooth edges and written as an RGBA PNG
with the standard library alone.

    host/sample_template/make_logo.py            rewrites host/sample_template/logo.png
"""

import math
import os
import struct
import zlib

SIZE = 96
SAMPLES = 4
CENTRE = SIZE / 2.0

DISC = (31, 78, 121)        # dark blue face
RIM = (200, 212, 224)       # light rim
TICK = (255, 255, 255)
NEEDLE = (232, 120, 30)     # orange
HUB = (255, 255, 255)


def gauge_colour(x, y):
    """The colour at (x, y), or None outside the gauge."""
    dx, dy = x - CENTRE, y - CENTRE
    r = math.hypot(dx, dy)
    if r > 46:
        return None
    if r > 42:
        return RIM
    # Angle measured from straight down, clockwise; the scale spans 45 .. 315 degrees.
    angle = (math.degrees(math.atan2(-dx, dy)) + 360.0) % 360.0
    if r < 5:
        return HUB
    needle_angle = math.radians(230.0)
    nx, ny = -math.sin(needle_angle), math.cos(needle_angle)
    along = dx * nx + dy * ny
    across = abs(dx * ny - dy * nx)
    if -6 < along < 34 and across < 2.2 - along * 0.04:
        return NEEDLE
    if 45 <= angle <= 315:
        if 33 <= r <= 38:
            step = (angle - 45) % 27.0
            if step < 2.5 or step > 24.5:
                return TICK
        if 36.5 <= r <= 38 and angle >= 250:
            return NEEDLE
    return DISC


def render():
    rows = []
    for py in range(SIZE):
        row = bytearray([0])  # filter type: none
        for px in range(SIZE):
            rs = gs = bs = covered = 0
            for sy in range(SAMPLES):
                for sx in range(SAMPLES):
                    colour = gauge_colour(px + (sx + 0.5) / SAMPLES, py + (sy + 0.5) / SAMPLES)
                    if colour is not None:
                        rs += colour[0]
                        gs += colour[1]
                        bs += colour[2]
                        covered += 1
            if covered:
                row += bytes([rs // covered, gs // covered, bs // covered,
                              covered * 255 // (SAMPLES * SAMPLES)])
            else:
                row += bytes([255, 255, 255, 0])
        rows.append(bytes(row))
    return b"".join(rows)


def chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)


def main():
    header = struct.pack(">IIBBBBB", SIZE, SIZE, 8, 6, 0, 0, 0)
    png = (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) +
           chunk(b"IDAT", zlib.compress(render(), 9)) + chunk(b"IEND", b""))
    path = os.path.join(os.path.dirname(os.path.abspath(__file__)), "logo.png")
    with open(path, "wb") as out:
        out.write(png)


if __name__ == "__main__":
    main()
