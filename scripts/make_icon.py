#!/usr/bin/env python3
"""Draws the plug-in's 32 x 32 toolbar icon, a printer seen from the front, and writes it
as the XPM line table of plugin/icon_xpm.cpp.

The host builds its toolbar bitmap from an XPM line table of a fixed form: the header
"32 32 371 2", 371 colours ("Qt c None" first, then 370 "#rrggbb"), 32 rows of 32
two-character keys, and exactly 209 transparent pixels. The drawing is made at 8 x 8
samples per pixel, so the edges and the shading give the many colours; the result is then
brought to that exact form: the 209 least covered pixels become transparent, and the
opaque colours are merged, nearest first, until 370 remain.

    scripts/make_icon.py                         rewrites plugin/icon_xpm.cpp
    scripts/make_icon.py --preview out.png       also writes an enlarged preview
"""

import argparse
import math
import os
import struct
import zlib

SIZE = 32
SAMPLES = 8
TRANSPARENT_PIXELS = 209
# Edge pixels covered up to this fraction may be cut to reach that count exactly.
MAX_CUT_COVERAGE = 0.2
OPAQUE_COLOURS = 370
TRANSPARENT_KEY = "Qt"
# XPM key characters: printable, and none that needs escaping in a C string.
KEY_CHARS = (".+@#$%&*=-;>,')!~{]^/(_:<[}|1234567890"
             "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ`")


# ---- colours ---------------------------------------------------------------------------

def hex_colour(text):
    return tuple(int(text[i:i + 2], 16) for i in (1, 3, 5))


def mix(a, b, t):
    t = min(1.0, max(0.0, t))
    return tuple(a[i] + (b[i] - a[i]) * t for i in range(3))


def vertical(top, bottom, y0, y1):
    """A fill whose colour runs from top at y0 to bottom at y1."""
    top, bottom = hex_colour(top), hex_colour(bottom)
    return lambda x, y: mix(top, bottom, (y - y0) / (y1 - y0))


def lit(fill, x0, x1, strength):
    """Light from the left: the fill brightens towards x0 and darkens towards x1."""
    def shaded(x, y):
        c = fill(x, y)
        t = (x - x0) / (x1 - x0) - 0.5
        return tuple(v * (1.0 - strength * t) for v in c)
    return shaded


def solid(text):
    c = hex_colour(text)
    return lambda x, y: c


# ---- shapes: functions of a sample point, true inside ------------------------------------

def rect(x0, y0, x1, y1):
    return lambda x, y: x0 <= x < x1 and y0 <= y < y1


def rounded(x0, y0, x1, y1, r):
    def inside(x, y):
        if not (x0 <= x < x1 and y0 <= y < y1):
            return False
        cx = min(max(x, x0 + r), x1 - r)
        cy = min(max(y, y0 + r), y1 - r)
        return (x - cx) ** 2 + (y - cy) ** 2 <= r * r
    return inside


def circle(cx, cy, r):
    return lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def trapezoid(y0, y1, top_x0, top_x1, bottom_x0, bottom_x1):
    def inside(x, y):
        if not (y0 <= y < y1):
            return False
        t = (y - y0) / (y1 - y0)
        return top_x0 + (bottom_x0 - top_x0) * t <= x < top_x1 + (bottom_x1 - top_x1) * t
    return inside


def radial(cx, cy, r, centre, edge):
    centre, edge = hex_colour(centre), hex_colour(edge)
    return lambda x, y: mix(centre, edge, math.hypot(x - cx, y - cy) / r)


# ---- the printer -----------------------------------------------------------------------

def printer():
    """The drawing, back to front: (shape, fill) pairs in icon pixel units."""
    layers = []

    def add(shape, fill):
        layers.append((shape, fill))

    # The sheet standing up out of the paper feed at the top, behind the body.
    add(rect(8.9, 1.0, 23.1, 11.0), solid("#8e949a"))
    add(rect(9.5, 1.6, 22.5, 11.0), lit(vertical("#ffffff", "#e6e9ec", 1.6, 11.0), 9, 23, 0.05))
    # The lid that the sheet stands in.
    add(rounded(4.2, 7.2, 27.8, 11.6, 1.2), solid("#6f747a"))
    add(rounded(4.8, 7.8, 27.2, 11.6, 0.8), lit(vertical("#d9dcdf", "#c3c7cb", 7.8, 11.6), 5, 27, 0.12))
    add(rect(8.9, 7.8, 23.1, 9.2), solid("#4b5056"))
    add(rect(9.5, 5.0, 22.5, 8.6), lit(vertical("#f3f5f7", "#dde1e5", 5.0, 8.6), 9, 23, 0.05))

    # The body: light grey and white, lit from the upper left.
    add(rounded(0.4, 10.4, 31.6, 27.6, 3.2), solid("#6c7177"))
    add(rounded(1.0, 11.0, 31.0, 27.0, 2.6),
        lit(vertical("#fbfbfc", "#aeb3b8", 11.0, 27.0), 1, 31, 0.10))
    add(rect(2.0, 11.6, 30.0, 13.0), lit(vertical("#ffffff", "#eceef0", 11.6, 13.0), 2, 30, 0.06))

    # The blue front panel with its display strip.
    add(rounded(3.6, 14.0, 21.4, 21.2, 1.2), solid("#173b6c"))
    add(rounded(4.2, 14.6, 20.8, 20.6, 0.8),
        lit(vertical("#6ea8e0", "#1d4f93", 14.6, 20.6), 4, 21, 0.15))
    add(rect(5.6, 15.6, 13.4, 17.4), vertical("#d7ecff", "#9ec8f0", 15.6, 17.4))

    # The green indicator light at the right, in a dark ring.
    add(circle(26.0, 16.6, 2.3), radial(26.0, 16.6, 2.3, "#4a4f55", "#2a2e33"))
    add(circle(26.0, 16.6, 1.6), radial(25.5, 16.1, 2.0, "#e4ffd6", "#1c8f27"))
    # A small button under it.
    add(circle(26.0, 20.6, 1.3), radial(25.6, 20.2, 1.6, "#f2f3f4", "#8c9197"))

    # The output slot and the sheet coming out of it.
    add(rounded(4.4, 22.2, 27.6, 24.6, 0.8), vertical("#2c3035", "#55595f", 22.2, 24.6))
    add(trapezoid(23.4, 31.9, 6.4, 25.6, 4.6, 27.4), solid("#8e949a"))
    add(trapezoid(23.4, 31.3, 7.0, 25.0, 5.3, 26.7),
        lit(vertical("#e2e6ea", "#ffffff", 23.4, 31.3), 5, 27, 0.06))
    for line_y, x1 in ((25.6, 22.6), (27.5, 24.0), (29.4, 19.8)):
        add(rect(8.6, line_y, x1, line_y + 0.7), solid("#8f969e"))
    return layers


def render(layers):
    """Per pixel: the average colour of the covered samples and the covered fraction."""
    pixels = []
    for py in range(SIZE):
        row = []
        for px in range(SIZE):
            total = [0.0, 0.0, 0.0]
            covered = 0
            for sy in range(SAMPLES):
                for sx in range(SAMPLES):
                    x = px + (sx + 0.5) / SAMPLES
                    y = py + (sy + 0.5) / SAMPLES
                    colour = None
                    for shape, fill in layers:
                        if shape(x, y):
                            colour = fill(x, y)
                    if colour is not None:
                        covered += 1
                        for i in range(3):
                            total[i] += colour[i]
            if covered:
                colour = tuple(min(255, max(0, round(v / covered))) for v in total)
            else:
                colour = None
            row.append((colour, covered / (SAMPLES * SAMPLES)))
        pixels.append(row)
    return pixels


# ---- bringing the picture to the table's exact form --------------------------------------

def cut_background(pixels):
    """Makes exactly TRANSPARENT_PIXELS pixels transparent: the least covered ones."""
    centre = (SIZE - 1) / 2.0
    # Among equally covered pixels the ones farther out go first, which keeps the
    # outline symmetric.
    order = sorted((cov, -math.hypot(x - centre, y - centre), y, x)
                   for y, row in enumerate(pixels) for x, (_, cov) in enumerate(row))
    empty = sum(1 for entry in order if entry[0] == 0.0)
    if empty > TRANSPARENT_PIXELS:
        raise SystemExit(f"the drawing leaves {empty} empty pixels, more than {TRANSPARENT_PIXELS}")
    if order[TRANSPARENT_PIXELS - 1][0] > MAX_CUT_COVERAGE:
        raise SystemExit("the drawing is too small: the cut would take away visible edge pixels")
    image = [[colour for colour, _ in row] for row in pixels]
    for _, _, y, x in order[:TRANSPARENT_PIXELS]:
        image[y][x] = None
    return image


def reduce_colours(image):
    """Merges the nearest opaque colours until OPAQUE_COLOURS remain; each group of merged
    colours takes the colour of its most frequent member."""
    counts = {}
    for row in image:
        for colour in row:
            if colour is not None:
                counts[colour] = counts.get(colour, 0) + 1
    colours = sorted(counts)
    if len(colours) < OPAQUE_COLOURS:
        raise SystemExit(f"the drawing has only {len(colours)} colours, fewer than {OPAQUE_COLOURS}")
    parent = list(range(len(colours)))

    def find(i):
        while parent[i] != i:
            parent[i] = parent[parent[i]]
            i = parent[i]
        return i

    pairs = sorted((sum((a[k] - b[k]) ** 2 for k in range(3)), i, j)
                   for i, a in enumerate(colours) for j, b in enumerate(colours) if i < j)
    groups = len(colours)
    for _, i, j in pairs:
        if groups == OPAQUE_COLOURS:
            break
        ri, rj = find(i), find(j)
        if ri != rj:
            parent[rj] = ri
            groups -= 1
    members = {}
    for i, colour in enumerate(colours):
        members.setdefault(find(i), []).append(colour)
    replacement = {}
    for group in members.values():
        chosen = max(group, key=lambda c: (counts[c], c))
        for colour in group:
            replacement[colour] = chosen
    return [[None if c is None else replacement[c] for c in row] for row in image]


def keys():
    for first in KEY_CHARS:
        for second in KEY_CHARS:
            key = first + second
            if key != TRANSPARENT_KEY:
                yield key


def xpm_lines(image):
    palette = {}
    key_source = keys()
    for row in image:
        for colour in row:
            if colour is not None and colour not in palette:
                palette[colour] = next(key_source)
    assert len(palette) == OPAQUE_COLOURS
    lines = [f"{SIZE} {SIZE} {OPAQUE_COLOURS + 1} 2", f"{TRANSPARENT_KEY} c None"]
    lines += [f"{key} c #{r:02x}{g:02x}{b:02x}" for (r, g, b), key in palette.items()]
    lines += ["".join(TRANSPARENT_KEY if c is None else palette[c] for c in row) for row in image]
    return lines


def cpp_source(lines):
    body = "\n".join(f'    "{line}",' for line in lines)
    return (
        "// The plug-in's toolbar icon, a 32 x 32 printer seen from the front, as XPM lines.\n"
        "// Generated by scripts/make_icon.py from its drawing: change the drawing there and\n"
        "// run it again rather than editing these lines.\n"
        '#include "plugin/icon_xpm.h"\n'
        "\n"
        f"const char* const icon_xpm[ICON_XPM_LINES] = {{\n{body}\n}};\n")


# ---- preview ---------------------------------------------------------------------------

def write_png(path, image, scale):
    """An enlarged RGBA picture of the icon, on a checkerboard so transparency shows."""
    raw = bytearray()
    for y in range(SIZE * scale):
        raw.append(0)
        for x in range(SIZE * scale):
            colour = image[y // scale][x // scale]
            if colour is None:
                shade = 200 if ((x // 8) + (y // 8)) % 2 else 235
                colour = (shade, shade, shade)
            raw += bytes(colour) + b"\xff"

    def chunk(kind, data):
        return (struct.pack(">I", len(data)) + kind + data +
                struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF))

    side = SIZE * scale
    png = (b"\x89PNG\r\n\x1a\n" +
           chunk(b"IHDR", struct.pack(">IIBBBBB", side, side, 8, 6, 0, 0, 0)) +
           chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + chunk(b"IEND", b""))
    with open(path, "wb") as out:
        out.write(png)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--output", default=os.path.join(here, "..", "plugin", "icon_xpm.cpp"))
    parser.add_argument("--preview", help="also write an enlarged PNG of the icon here")
    parser.add_argument("--scale", type=int, default=16)
    args = parser.parse_args()

    image = reduce_colours(cut_background(render(printer())))
    lines = xpm_lines(image)
    with open(args.output, "w") as out:
        out.write(cpp_source(lines))
    if args.preview:
        write_png(args.preview, image, args.scale)


if __name__ == "__main__":
    main()
