#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Draws every glyph of a built TrueType font on one PNG sheet, for a person to look at.

Glyphs are filled from the font's own outlines (so the sheet shows what the file
holds), white on blue cells like a receiver's text, a grey line between cells so
that a glyph that leaves its cell stands out. Each row of the sheet is labelled
with the code point of its first glyph, written in the font itself.
"""

import argparse
import struct
import sys
import zlib

from fontTools.pens.recordingPen import RecordingPen
from fontTools.ttLib import TTFont

PER_ROW = 32
BACKGROUND = (96, 96, 96)
CELL = (0, 0, 160)
INK = (255, 255, 255)
LABEL_INK = (255, 255, 0)


def glyph_polygons(glyph_set, name):
    pen = RecordingPen()
    glyph_set[name].draw(pen)
    polygons, current = [], []
    for op, args in pen.value:
        if op == "moveTo":
            current = [args[0]]
        elif op == "lineTo":
            current.append(args[0])
        elif op in ("qCurveTo", "curveTo"):
            current.extend(args)  # this font has straight edges only; good enough for others
        elif op in ("closePath", "endPath"):
            if len(current) > 2:
                polygons.append(current)
            current = []
    return polygons


class Canvas:
    def __init__(self, width, height, colour):
        self.width, self.height = width, height
        self.pixels = [bytearray(bytes(colour) * width) for _ in range(height)]

    def fill_rect(self, x0, y0, w, h, colour):
        for y in range(max(0, y0), min(self.height, y0 + h)):
            row = self.pixels[y]
            for x in range(max(0, x0), min(self.width, x0 + w)):
                row[3 * x : 3 * x + 3] = bytes(colour)

    def fill_polygons(self, polygons, to_pixel, colour):
        """Non-zero winding fill, sampled at pixel centres."""
        edges = []
        for poly in polygons:
            pts = [to_pixel(p) for p in poly]
            for (x0, y0), (x1, y1) in zip(pts, pts[1:] + pts[:1]):
                if y0 != y1:
                    edges.append((x0, y0, x1, y1))
        if not edges:
            return
        top = max(0, int(min(min(e[1], e[3]) for e in edges)))
        bottom = min(self.height, int(max(max(e[1], e[3]) for e in edges)) + 1)
        for y in range(top, bottom):
            cy = y + 0.5
            crossings = []
            for x0, y0, x1, y1 in edges:
                if (y0 <= cy < y1) or (y1 <= cy < y0):
                    x = x0 + (cy - y0) * (x1 - x0) / (y1 - y0)
                    crossings.append((x, 1 if y1 > y0 else -1))
            crossings.sort()
            winding = 0
            for (x, d), nxt in zip(crossings, crossings[1:] + [(None, 0)]):
                winding += d
                if winding != 0 and nxt[0] is not None:
                    start, end = int(x + 0.5), int(nxt[0] + 0.5)
                    row = self.pixels[y]
                    for px in range(max(0, start), min(self.width, end)):
                        row[3 * px : 3 * px + 3] = bytes(colour)

    def save_png(self, path):
        raw = b"".join(b"\x00" + bytes(row) for row in self.pixels)

        def chunk(kind, data):
            body = kind + data
            return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

        with open(path, "wb") as f:
            f.write(b"\x89PNG\r\n\x1a\n")
            f.write(chunk(b"IHDR", struct.pack(">IIBBBBB", self.width, self.height, 8, 2, 0, 0, 0)))
            f.write(chunk(b"IDAT", zlib.compress(raw, 9)))
            f.write(chunk(b"IEND", b""))


def render(font_path, output, scale, only=None):
    font = TTFont(font_path)
    glyph_set = font.getGlyphSet()
    cmap = font.getBestCmap()
    units_per_em = font["head"].unitsPerEm
    ascent = font["hhea"].ascent
    descent = -font["hhea"].descent
    advance = font["hmtx"][".notdef"][0]
    px_per_unit = scale * 20.0 / units_per_em  # 'scale' pixels per half-dot of a 20-row cell
    cell_w = round(advance * px_per_unit)
    cell_h = round((ascent + descent) * px_per_unit)
    label_unit = 20.0 / units_per_em  # labels at one pixel per half-dot
    label_w = round(advance * label_unit)
    label_h = round((ascent + descent) * label_unit)

    codes = sorted(cp for cp in cmap if cp >= 0x20)
    if only:
        codes = [ord(ch) for ch in only if ord(ch) in cmap]
    per_row = max(1, min(PER_ROW, len(codes)))
    rows = (len(codes) + per_row - 1) // per_row
    gap = 2
    label_cells = 7  # "U+E5E0 "
    left = gap + label_cells * label_w
    width = left + per_row * (cell_w + gap)
    height = gap + rows * (cell_h + gap)
    canvas = Canvas(width, height, BACKGROUND)

    def draw(cp, x, y, px_unit, ink):
        def to_pixel(p):
            return (x + p[0] * px_unit, y + (ascent - p[1]) * px_unit)

        canvas.fill_polygons(glyph_polygons(glyph_set, cmap[cp]), to_pixel, ink)

    for i, cp in enumerate(codes):
        r, c = divmod(i, per_row)
        y = gap + r * (cell_h + gap)
        if c == 0:
            label = "U+%04X" % cp
            ly = y + (cell_h - label_h) // 2
            for k, ch in enumerate(label):
                if ord(ch) in cmap:
                    draw(ord(ch), gap + k * label_w, ly, label_unit, LABEL_INK)
        x = left + c * (cell_w + gap)
        canvas.fill_rect(x, y, cell_w, cell_h, CELL)
        draw(cp, x, y, px_per_unit, INK)
    canvas.save_png(output)
    return len(codes)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("font")
    parser.add_argument("output")
    parser.add_argument("--scale", type=int, default=2, help="pixels per half-dot (default 2)")
    parser.add_argument("--only", help="draw just these characters, in this order")
    args = parser.parse_args()
    count = render(args.font, args.output, args.scale, args.only)
    print("%s: %d glyphs" % (args.output, count))
    return 0


if __name__ == "__main__":
    sys.exit(main())
