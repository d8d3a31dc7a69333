#!/usr/bin/env python3
"""Draws Quorvil's artwork and writes it as Windows files, by hand, with the standard library only.

  logo.bmp     90 x 30, 8 bits with a 256-colour palette: "QUORVIL" in small capitals, gold on a
               dark blue ground inside a thin gold frame.
  quorvil.ico  32 x 32, 16 colours: two faces of a solid meeting along one shared edge.

Run from anywhere: python3 res/make_art.py  (the files are written next to this script).
"""

import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))

# ---------------------------------------------------------------------------------------------
# Letters: a full capital 5 x 7 for the first letter, 5 x 5 capitals for the rest, each drawn
# twice as large.

CAPITAL = {
    "Q": [".XXX.",
          "X...X",
          "X...X",
          "X...X",
          "X.X.X",
          "X..X.",
          ".XX.X"],
}

SMALL = {
    "U": ["X...X",
          "X...X",
          "X...X",
          "X...X",
          ".XXX."],
    "O": [".XXX.",
          "X...X",
          "X...X",
          "X...X",
          ".XXX."],
    "R": ["XXXX.",
          "X...X",
          "XXXX.",
          "X..X.",
          "X...X"],
    "V": ["X...X",
          "X...X",
          "X...X",
          ".X.X.",
          "..X.."],
    "I": [".XXX.",
          "..X..",
          "..X..",
          "..X..",
          ".XXX."],
    "L": ["X....",
          "X....",
          "X....",
          "X....",
          "XXXXX"],
}

LOGO_W, LOGO_H = 90, 30
SCALE = 2
GAP = 2
BASELINE = 22  # first row below the letters

# Palette of the logo: a 32-step ground gradient, the letter colours, then a grey ramp to fill 256.
GROUND_STEPS = 32
GOLD, GOLD_LIGHT, SHADOW, FRAME = 32, 33, 34, 35


def logo_palette():
    colours = []
    top, bottom = (24, 36, 96), (4, 6, 32)
    for i in range(GROUND_STEPS):
        t = i / (GROUND_STEPS - 1)
        colours.append(tuple(round(a + (b - a) * t) for a, b in zip(top, bottom)))
    colours += [(255, 204, 0), (255, 236, 128), (0, 0, 0), (200, 160, 40)]
    while len(colours) < 256:
        g = round((len(colours) - 36) * 255 / (256 - 37))
        colours.append((g, g, g))
    return colours


def draw_logo():
    pixels = [[0] * LOGO_W for _ in range(LOGO_H)]
    for y in range(LOGO_H):
        step = min(GROUND_STEPS - 1, y * GROUND_STEPS // LOGO_H)
        for x in range(LOGO_W):
            pixels[y][x] = step
    for x in range(LOGO_W):
        pixels[0][x] = pixels[LOGO_H - 1][x] = FRAME
    for y in range(LOGO_H):
        pixels[y][0] = pixels[y][LOGO_W - 1] = FRAME

    word = "QUORVIL"
    glyphs = [CAPITAL[word[0]]] + [SMALL[c] for c in word[1:]]
    total = sum(len(g[0]) * SCALE for g in glyphs) + GAP * (len(glyphs) - 1)
    left = (LOGO_W - total) // 2

    def plot(glyph, x0, colour, dx=0, dy=0):
        top = BASELINE - len(glyph) * SCALE
        for gy, row in enumerate(glyph):
            for gx, cell in enumerate(row):
                if cell != "X":
                    continue
                for sy in range(SCALE):
                    for sx in range(SCALE):
                        y = top + gy * SCALE + sy + dy
                        x = x0 + gx * SCALE + sx + dx
                        if 0 < x < LOGO_W - 1 and 0 < y < LOGO_H - 1:
                            # The top row of every stroke is lit.
                            pixels[y][x] = GOLD_LIGHT if colour == GOLD and sy == 0 and gy == 0 else colour

    x = left
    for glyph in glyphs:
        plot(glyph, x, SHADOW, 1, 1)
        x += len(glyph[0]) * SCALE + GAP
    x = left
    for glyph in glyphs:
        plot(glyph, x, GOLD)
        x += len(glyph[0]) * SCALE + GAP
    return pixels


def write_bmp8(path, pixels, palette):
    height, width = len(pixels), len(pixels[0])
    stride = (width + 3) & ~3
    rows = b"".join(bytes(row) + b"\0" * (stride - width) for row in reversed(pixels))
    colours = b"".join(struct.pack("<BBBB", b, g, r, 0) for r, g, b in palette)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 8, 0, len(rows), 3780, 3780, 256, 0)
    offset = 14 + len(info) + len(colours)
    header = struct.pack("<2sIHHI", b"BM", offset + len(rows), 0, 0, offset)
    with open(path, "wb") as f:
        f.write(header + info + colours + rows)


# ---------------------------------------------------------------------------------------------
# The icon: the 16 standard colours; index 0 with the mask set is transparent.

VGA = [(0, 0, 0), (128, 0, 0), (0, 128, 0), (128, 128, 0), (0, 0, 128), (128, 0, 128), (0, 128, 128),
       (192, 192, 192), (128, 128, 128), (255, 0, 0), (0, 255, 0), (255, 255, 0), (0, 0, 255),
       (255, 0, 255), (0, 255, 255), (255, 255, 255)]
BLACK, MAROON, YELLOW, FUCHSIA, WHITE = 0, 1, 11, 13, 15
ICON = 32

LEFT_FACE = [(2.5, 8.5), (16.0, 3.5), (16.0, 28.5), (2.5, 23.5)]
RIGHT_FACE = [(16.0, 3.5), (29.5, 8.5), (29.5, 23.5), (16.0, 28.5)]


def inside(polygon, x, y):
    hit = False
    for (x1, y1), (x2, y2) in zip(polygon, polygon[1:] + polygon[:1]):
        if (y1 > y) != (y2 > y) and x < x1 + (y - y1) * (x2 - x1) / (y2 - y1):
            hit = not hit
    return hit


def near_edge(polygon, x, y, reach):
    for (x1, y1), (x2, y2) in zip(polygon, polygon[1:] + polygon[:1]):
        dx, dy = x2 - x1, y2 - y1
        t = max(0.0, min(1.0, ((x - x1) * dx + (y - y1) * dy) / (dx * dx + dy * dy)))
        if (x - x1 - t * dx) ** 2 + (y - y1 - t * dy) ** 2 <= reach * reach:
            return True
    return False


def draw_icon():
    colour = [[BLACK] * ICON for _ in range(ICON)]
    opaque = [[False] * ICON for _ in range(ICON)]
    for y in range(ICON):
        for x in range(ICON):
            cx, cy = x + 0.5, y + 0.5
            for face, fill in ((LEFT_FACE, YELLOW), (RIGHT_FACE, FUCHSIA)):
                if inside(face, cx, cy) or near_edge(face, cx, cy, 0.75):
                    opaque[y][x] = True
                    colour[y][x] = BLACK if near_edge(face, cx, cy, 0.75) else fill
            # The shared edge, where the two faces meet.
            if abs(cx - 16.0) < 1.0 and 5 <= y <= 26:
                colour[y][x] = WHITE
                opaque[y][x] = True
            # A maroon shade on the lower part of each face gives them depth.
            if opaque[y][x] and colour[y][x] in (YELLOW, FUCHSIA) and cy > 21 + abs(cx - 16.0) * 0.1:
                colour[y][x] = MAROON if colour[y][x] == FUCHSIA else 3  # olive under yellow
    return colour, opaque


def write_ico4(path, colour, opaque):
    size = len(colour)
    xor = bytearray()
    for row in reversed(colour):
        for x in range(0, size, 2):
            xor.append((row[x] << 4) | row[x + 1])
    mask = bytearray()
    for row in reversed(opaque):
        bits = 0
        for x in range(size):
            bits = (bits << 1) | (0 if row[x] else 1)
        mask += bits.to_bytes(size // 8, "big")
        mask += b"\0" * ((-(size // 8)) % 4)
    palette = b"".join(struct.pack("<BBBB", b, g, r, 0) for r, g, b in VGA)
    info = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 4, 0, len(xor) + len(mask), 0, 0, 16, 0)
    image = info + palette + bytes(xor) + bytes(mask)
    directory = struct.pack("<HHH", 0, 1, 1)
    entry = struct.pack("<BBBBHHII", size, size, 16, 0, 1, 4, len(image), 6 + 16)
    with open(path, "wb") as f:
        f.write(directory + entry + image)


def main():
    write_bmp8(os.path.join(HERE, "logo.bmp"), draw_logo(), logo_palette())
    colour, opaque = draw_icon()
    write_ico4(os.path.join(HERE, "quorvil.ico"), colour, opaque)


if __name__ == "__main__":
    main()
