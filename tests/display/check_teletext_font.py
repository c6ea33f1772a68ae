#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Checks the built teletext font against what the display asks of it.

The listing program prints every character that the national sets, the decided
pages (header included), the control-code markers, the supplementary sets and
the diacritical marks produce. The font must carry each of them, every glyph
must be one cell (the advance and height of "A", no ink outside the cell), and
the markers must be distinct, visible symbols. The characters with marks must
be the ones Unicode composes (or the font's own compositions where it has
none), with the mark in sight, and each smooth mosaic of the G3 set must fill
exactly what its counterpart in the set leaves.
"""

import argparse
import os
import subprocess
import sys
import tempfile

from fontTools.pens.recordingPen import RecordingPen
from fontTools.ttLib import TTFont

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "fonts"))
import mark_composition  # noqa: E402

# The full block of the G3 set fills the cell; the square of code 0x7F lies
# inside the character matrix, clear of the spacing column and row.
BLOCK = 0x2588
SQUARE = 0xE65F
# The markers of the spacing attributes, as the page display draws them.
MARKERS = [0x03B1, 0x00AC, 0x003F, 0x0063, 0x0073, 0x0062, 0x006E, 0x0068, 0x0072,
           0xE6F6, 0xEF56, 0xEF57, 0xEF5D, 0xEF5E, 0xEFC6, 0xEFC9]


# G3 codes whose glyphs fill exactly what the glyph of the code 0x40 above leaves.
G3_COUNTERPARTS = list(range(0x20, 0x2E)) + list(range(0x30, 0x3E)) + [0x3F]
# A low line with an underline is the low line, an i with a dot above is an i.
MARK_ALREADY_THERE = {(0x5F, 12), (0x69, 7)}


def listed_characters(program):
    with tempfile.TemporaryDirectory() as folder:
        path = os.path.join(folder, "characters.txt")
        subprocess.run([program, path], check=True)
        listed, markers, g3, compositions = {}, set(), {}, []
        with open(path, encoding="utf-8") as f:
            for line in f:
                code, _, where = line.rstrip("\n").partition(" ")
                cp = int(code[2:], 16)
                words = where.split()
                if words[0] == "g3":
                    g3[int(words[1], 16)] = cp
                    continue
                if words[0] == "composition":
                    compositions.append((cp, int(words[1][2:], 16), int(words[2])))
                    continue
                listed.setdefault(cp, where)
                if where.startswith("marker"):
                    markers.add(cp)
    return listed, markers, g3, compositions


def expected_composition(base, mark):
    if mark not in mark_composition.MARKS:
        return base
    composed = mark_composition.composed_code_point(base, mark)
    return base if composed is None else composed


def check_compositions(compositions, cmap, glyph_set):
    problems = []
    for composed, base, mark in compositions:
        expected = expected_composition(base, mark)
        if composed != expected:
            problems.append("U+%04X with mark %d gives U+%04X, not U+%04X" % (base, mark, composed, expected))
            continue
        if composed == base or composed not in cmap or base not in cmap or (base, mark) in MARK_ALREADY_THERE:
            continue
        if outline(glyph_set, cmap[composed]) == outline(glyph_set, cmap[base]):
            problems.append("U+%04X (U+%04X with mark %d) looks like U+%04X" % (composed, base, mark, base))
    return problems


def covers(polygons, x, y):
    """Whether the point lies inside the glyph (non-zero winding)."""
    winding = 0
    for poly in polygons:
        for (x0, y0), (x1, y1) in zip(poly, poly[1:] + poly[:1]):
            if (y0 <= y < y1) or (y1 <= y < y0):
                if x < x0 + (y - y0) * (x1 - x0) / (y1 - y0):
                    winding += 1 if y1 > y0 else -1
    return winding != 0


def polygons_of(glyph_set, name):
    pen = RecordingPen()
    glyph_set[name].draw(pen)
    polygons, current = [], []
    for op, args in pen.value:
        if op == "moveTo":
            current = [args[0]]
        elif op == "lineTo":
            current.append(args[0])
        elif op in ("closePath", "endPath"):
            polygons.append(current)
    return polygons


def check_g3_counterparts(g3, cmap, glyph_set, advance, ascent, descent):
    problems = []
    # Sample points off every line of the sextant grid and of the half-dot grid.
    samples = [((i + 0.37) * advance / 17, ascent - (j + 0.41) * (ascent + descent) / 29)
               for i in range(17) for j in range(29)]
    for code in G3_COUNTERPARTS:
        lower, upper = g3.get(code), g3.get(code + 0x40)
        if lower not in cmap or upper not in cmap:
            continue
        a = polygons_of(glyph_set, cmap[lower])
        b = polygons_of(glyph_set, cmap[upper])
        wrong = sum(covers(a, x, y) == covers(b, x, y) for x, y in samples)
        if wrong:
            problems.append("G3 0x%02X (U+%04X) and 0x%02X (U+%04X) do not fill the cell between them: "
                            "%d of %d points are in both or neither" % (code, lower, code + 0x40, upper, wrong,
                                                                          len(samples)))
    return problems


def outline(glyph_set, name):
    pen = RecordingPen()
    glyph_set[name].draw(pen)
    return tuple((op, tuple(args)) for op, args in pen.value)


def is_blank_character(cp):
    # Control codes and spaces: the Arabic set's too.
    return cp <= 0x20 or 0xE5E0 <= cp <= 0xE600


def check(font_path, program):
    problems = []
    listed, listed_markers, g3, compositions = listed_characters(program)
    font = TTFont(font_path)
    cmap = font.getBestCmap()
    hmtx = font["hmtx"]
    glyf = font["glyf"]
    glyph_set = font.getGlyphSet()

    missing = sorted(cp for cp in listed if cp not in cmap)
    for cp in missing:
        problems.append("U+%04X (%s) is not in the font" % (cp, listed[cp]))

    advance = hmtx[cmap[ord("A")]][0]
    for letter in "BCD":
        if hmtx[cmap[ord(letter)]][0] != advance:
            problems.append("%s is not as wide as A" % letter)
    for name in font.getGlyphOrder():
        width = hmtx[name][0]
        if width != advance:
            problems.append("glyph %s advances %d, not %d as A" % (name, width, advance))

    hhea, os2, head = font["hhea"], font["OS/2"], font["head"]
    ascent, descent = hhea.ascent, -hhea.descent
    cell = ascent + descent
    heights = {
        "typographic": os2.sTypoAscender - os2.sTypoDescender,
        "Windows": os2.usWinAscent + os2.usWinDescent,
    }
    for what, height in heights.items():
        if height != cell:
            problems.append("%s ascent plus descent is %d, the line is %d" % (what, height, cell))
    if hhea.lineGap or os2.sTypoLineGap:
        problems.append("a line gap would leave rows between the cells")
    if os2.sTypoAscender != ascent or os2.usWinAscent != ascent:
        problems.append("the ascents differ, so the baseline moves between systems")
    if font["post"].isFixedPitch != 1:
        problems.append("the font is not marked as fixed pitch")

    for name in font.getGlyphOrder():
        glyph = glyf[name]
        if glyph.numberOfContours == 0:
            continue
        glyph.recalcBounds(glyf)
        if glyph.xMin < 0 or glyph.xMax > advance or glyph.yMin < -descent or glyph.yMax > ascent:
            problems.append("glyph %s leaves its cell: %d..%d x %d..%d" % (
                name, glyph.xMin, glyph.xMax, glyph.yMin, glyph.yMax))

    block = glyf[cmap[BLOCK]] if BLOCK in cmap else None
    if block is not None:
        block.recalcBounds(glyf)
        if (block.numberOfContours != 1 or (block.xMin, block.xMax, block.yMin, block.yMax) !=
                (0, advance, -descent, ascent)):
            problems.append("the block U+2588 does not fill the cell exactly")

    square = glyf[cmap[SQUARE]] if SQUARE in cmap else None
    if square is not None:
        square.recalcBounds(glyf)
        dot = advance // 6
        width, height = square.xMax - square.xMin, square.yMax - square.yMin
        if (square.numberOfContours != 1 or square.xMax > 5 * dot or square.yMax > ascent - dot or
                width != height):
            problems.append("the square U+E65F of code 0x7F is not a small square inside the character matrix")

    space = cmap.get(0x20)
    for cp in sorted(listed):
        if cp in cmap and not is_blank_character(cp) and glyf[cmap[cp]].numberOfContours == 0:
            problems.append("U+%04X (%s) has an empty glyph" % (cp, listed[cp]))
        if cp in cmap and is_blank_character(cp) and cmap[cp] != space:
            problems.append("U+%04X should show as a space" % cp)

    for cp in MARKERS:
        if cp not in listed_markers:
            problems.append("marker U+%04X is no longer drawn by the display" % cp)
    shapes = {}
    for cp in MARKERS:
        if cp not in cmap:
            continue
        shape = outline(glyph_set, cmap[cp])
        if not shape:
            problems.append("marker U+%04X is blank" % cp)
        if shape in shapes:
            problems.append("markers U+%04X and U+%04X look the same" % (shapes[shape], cp))
        shapes.setdefault(shape, cp)
    for cp in sorted(listed_markers - set(MARKERS)):
        problems.append("the display draws a marker U+%04X that this check does not know" % cp)

    problems += check_compositions(compositions, cmap, glyph_set)
    problems += check_g3_counterparts(g3, cmap, glyph_set, advance, ascent, descent)
    return problems, len(listed)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--font", required=True)
    parser.add_argument("--listing-program", required=True)
    args = parser.parse_args()
    problems, count = check(args.font, args.listing_program)
    for problem in problems:
        print("FAIL: " + problem)
    if problems:
        print("%d problems with %s" % (len(problems), args.font))
        return 1
    print("%s carries all %d characters the display asks for, one cell each" % (args.font, count))
    return 0


if __name__ == "__main__":
    sys.exit(main())
