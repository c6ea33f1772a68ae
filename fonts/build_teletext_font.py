#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Builds the teletext display font from the glyph grids of this folder.

Each hand-drawn glyph is a grid of 6 x 10 dots (one character cell, a 5 x 9
character in the style of a teletext character generator). The generator
doubles the grid to 12 x 20 half-dots and applies character rounding: where
two dots meet only at a corner, the two half-dots beside that corner are
filled, as a teletext decoder smooths diagonals. The Arabic set is too large
to draw here; its glyphs come from the public-domain misc-fixed 10x20 bitmap
font (xfonts-base), which already has the 20-row resolution of the doubled
grid, so they are used as they are.

Every glyph has the same advance and the cell's full height as ascent plus
descent, so that text drawn with a solid background tiles the 40 x 25 page.
"""

import argparse
import os
import re
import subprocess
import sys
import unicodedata

from fontTools.fontBuilder import FontBuilder
from fontTools.pens.ttGlyphPen import TTGlyphPen
from fontTools.ttLib.tables.O_S_2f_2 import Panose

import mark_composition
import teletext_shapes

FAMILY = "teletext2"
DOT_COLUMNS = 6
DOT_ROWS = 10
COLUMNS = DOT_COLUMNS * 2  # half-dots across the cell
ROWS = DOT_ROWS * 2  # half-dots down the cell
UNIT = 100  # font units per half-dot
ASCENT_ROWS = 16  # half-dot rows above the baseline; the dot rows 8 and 9 hang below it
ADVANCE = COLUMNS * UNIT
ASCENT = ASCENT_ROWS * UNIT
DESCENT = (ROWS - ASCENT_ROWS) * UNIT
UNITS_PER_EM = ASCENT + DESCENT
# Fixed, so that the same sources always give the same file: 2024-01-01 in font time
# (seconds since 1904).
TIMESTAMP = 2082844800 + 1704067200

PRIVATE_USE = range(0xE000, 0xF900)
ARABIC_FIRST = 0xE5E0
ARABIC_LAST = 0xE65E

HEADER = re.compile(r"^U\+([0-9A-F]{4,5})\s+(\S.*?)\s*$")
ALIAS = re.compile(r"^=\s*U\+([0-9A-F]{4,5})\s*$")
FROM_NAME = re.compile(r"^@\s*$")
FROM_BITMAP = re.compile(r"^<\s*(none|left|right|both)\s*$")
GRID_ROW = re.compile(r"^[#.]{%d}$" % DOT_COLUMNS)
HALF_DOT_ROW = re.compile(r"^[#.]{%d}$" % COLUMNS)


class GlyphError(Exception):
    pass


class HalfDots(list):
    """A grid of 12 x 20 half-dots, used as it stands (no character rounding)."""


class FromName:
    """A glyph drawn from the geometry that the character's Unicode name describes."""


class FromBitmap:
    """A glyph taken from the bitmap font's character of the same code point."""

    def __init__(self, joins):
        self.joins = joins


def read_glyph(lines, i, where, cp):
    """The glyph whose lines start at lines[i], and the index of the line after it."""
    directive = lines[i].strip() if i < len(lines) else ""
    alias = ALIAS.match(directive)
    if alias:
        return int(alias.group(1), 16), i + 1
    bitmap = FROM_BITMAP.match(directive)
    if bitmap:
        return FromBitmap(bitmap.group(1)), i + 1
    if FROM_NAME.match(directive):
        return FromName(), i + 1
    if HALF_DOT_ROW.match(directive):
        rows = [r.rstrip() for r in lines[i : i + ROWS]]
        if len(rows) != ROWS or not all(HALF_DOT_ROW.match(r) for r in rows):
            raise GlyphError("%s: U+%04X needs %d rows of %d '#'/'.' half-dots" % (where, cp, ROWS, COLUMNS))
        return HalfDots([[ch == "#" for ch in r] for r in rows]), i + ROWS
    rows = [r.rstrip() for r in lines[i : i + DOT_ROWS]]
    if len(rows) != DOT_ROWS or not all(GRID_ROW.match(r) for r in rows):
        raise GlyphError("%s: U+%04X needs %d rows of %d '#'/'.' dots" % (where, cp, DOT_ROWS, DOT_COLUMNS))
    return [[ch == "#" for ch in r] for r in rows], i + DOT_ROWS


def parse_glyph_file(path, repeats=False):
    """Reads a file of labelled glyphs. Returns {code point: glyph}: a dot grid (rows of
    booleans), a HalfDots grid, the code point of another glyph (an alias), FromName or
    FromBitmap. With `repeats`, a code point may come more than once: {code point: [glyph]}."""
    glyphs = {}
    with open(path, encoding="utf-8") as f:
        lines = f.read().splitlines()
    i = 0
    while i < len(lines):
        line = lines[i].rstrip()
        i += 1
        if not line or line.startswith(";"):
            continue
        m = HEADER.match(line)
        if not m:
            raise GlyphError("%s:%d: expected a glyph label 'U+XXXX NAME', got %r" % (path, i, line))
        cp = int(m.group(1), 16)
        name = m.group(2)
        where = "%s:%d" % (path, i)
        if cp not in PRIVATE_USE:
            expected = unicodedata.name(chr(cp), "")
            if name != expected:
                raise GlyphError("%s: U+%04X is %r, not %r" % (where, cp, expected, name))
        if cp in glyphs and not repeats:
            raise GlyphError("%s: U+%04X is drawn twice" % (where, cp))
        glyph, i = read_glyph(lines, i, where, cp)
        if repeats:
            glyphs.setdefault(cp, []).append(glyph)
        else:
            glyphs[cp] = glyph
    return glyphs


def round_characters(dots):
    """Doubles a dot grid to half-dots and fills the half-dots at diagonal joins."""

    def lit(x, y):
        return 0 <= y < DOT_ROWS and 0 <= x < DOT_COLUMNS and dots[y][x]

    half = [[False] * COLUMNS for _ in range(ROWS)]
    for y in range(DOT_ROWS):
        for x in range(DOT_COLUMNS):
            if dots[y][x]:
                for dy in (0, 1):
                    for dx in (0, 1):
                        half[2 * y + dy][2 * x + dx] = True
    for y in range(DOT_ROWS - 1):
        for x in range(DOT_COLUMNS - 1):
            # "\" join: upper-left and lower-right dots with both others dark.
            if lit(x, y) and lit(x + 1, y + 1) and not lit(x + 1, y) and not lit(x, y + 1):
                half[2 * y + 1][2 * x + 2] = True
                half[2 * y + 2][2 * x + 1] = True
            # "/" join: upper-right and lower-left dots with both others dark.
            if lit(x + 1, y) and lit(x, y + 1) and not lit(x, y) and not lit(x + 1, y + 1):
                half[2 * y + 1][2 * x + 1] = True
                half[2 * y + 2][2 * x + 2] = True
    return half


def read_bdf(path):
    """Reads the bitmaps of a BDF font: {code point: (width, height, x offset, y offset, rows)}."""
    chars = {}
    with open(path, encoding="latin-1") as f:
        lines = f.read().splitlines()
    i = 0
    while i < len(lines):
        if not lines[i].startswith("STARTCHAR"):
            i += 1
            continue
        encoding = None
        bbx = None
        i += 1
        while i < len(lines) and lines[i] != "BITMAP":
            fields = lines[i].split()
            if fields and fields[0] == "ENCODING" and len(fields) > 1:
                encoding = int(fields[1])
            elif fields and fields[0] == "BBX" and len(fields) == 5:
                bbx = tuple(int(v) for v in fields[1:])
            i += 1
        i += 1
        rows = []
        while i < len(lines) and lines[i] != "ENDCHAR":
            rows.append(int(lines[i], 16) if lines[i] else 0)
            i += 1
        if encoding is not None and encoding >= 0 and bbx:
            chars[encoding] = bbx + (rows,)
    return chars


def load_bdf_source(path):
    """A BDF file is read as it is; a PCF (optionally gzipped) goes through pcf2bdf."""
    if path.endswith(".bdf"):
        return read_bdf(path)
    try:
        result = subprocess.run(["pcf2bdf", path], check=True, capture_output=True)
    except (OSError, subprocess.CalledProcessError) as e:
        raise GlyphError("cannot convert %s with pcf2bdf (package pcf2bdf): %s" % (path, e))
    tmp = os.path.join(os.environ.get("TMPDIR", "/tmp"), "teletext-font-%d.bdf" % os.getpid())
    try:
        with open(tmp, "wb") as f:
            f.write(result.stdout)
        return read_bdf(tmp)
    finally:
        os.unlink(tmp)


def bitmap_to_half_dots(bitmap, joins):
    """Places a 10 x 20 bitmap in the 12 x 20 cell, one half-dot per pixel, one column of
    margin each side. A letter that joins its neighbour has its joining stroke carried to
    the cell edge, so that joined letters in neighbouring cells touch."""
    width, height, xoff, yoff, rows = bitmap
    half = [[False] * COLUMNS for _ in range(ROWS)]
    top = ASCENT_ROWS - (yoff + height)
    row_bits = max(8, (width + 7) // 8 * 8)
    for j, bits in enumerate(rows):
        y = top + j
        if not 0 <= y < ROWS:
            continue
        for i in range(width):
            if bits & (1 << (row_bits - 1 - i)):
                x = 1 + xoff + i
                if 0 <= x < COLUMNS:
                    half[y][x] = True
        # Right to left: the following letter stands in the cell to the left.
        if joins in ("left", "both") and half[y][1]:
            half[y][0] = True
        if joins in ("right", "both") and half[y][COLUMNS - 2]:
            half[y][COLUMNS - 1] = True
    return half


def parse_arabic_map(path):
    """Lines 'U+E5E0+code  U+FExx  joins': the Arabic set's code point, the character of the
    bitmap font that stands for it, and the sides it joins on (none, left, right, both)."""
    entries = {}
    with open(path, encoding="utf-8") as f:
        for n, line in enumerate(f, 1):
            line = line.split(";", 1)[0].strip()
            if not line:
                continue
            fields = line.split()
            if len(fields) < 3 or fields[2] not in ("none", "left", "right", "both"):
                raise GlyphError("%s:%d: expected 'U+XXXX U+YYYY none|left|right|both'" % (path, n))
            cp = int(fields[0][2:], 16)
            source = int(fields[1][2:], 16)
            if cp in entries:
                raise GlyphError("%s:%d: U+%04X listed twice" % (path, n, cp))
            entries[cp] = (source, fields[2])
    return entries


def trace_outline(half):
    """Turns lit half-dots into closed contours of font coordinates, clockwise around ink."""
    edges = {}

    def corner(col, row):
        return (col * UNIT, (ASCENT_ROWS - row) * UNIT)

    for row in range(ROWS):
        for col in range(COLUMNS):
            if not half[row][col]:
                continue
            tl, tr = corner(col, row), corner(col + 1, row)
            bl, br = corner(col, row + 1), corner(col + 1, row + 1)
            for a, b in ((tl, tr), (tr, br), (br, bl), (bl, tl)):
                # An edge shared with a lit neighbour runs the other way there: both go.
                if b in edges and a in edges[b]:
                    edges[b].remove(a)
                    if not edges[b]:
                        del edges[b]
                else:
                    edges.setdefault(a, []).append(b)

    def turn(prev, here, nxt):
        # Cross product of the incoming and outgoing directions; negative is a right turn.
        return (here[0] - prev[0]) * (nxt[1] - here[1]) - (here[1] - prev[1]) * (nxt[0] - here[0])

    contours = []
    while edges:
        start = min(edges)
        points = [start]
        here = edges[start].pop()
        if not edges[start]:
            del edges[start]
        prev = start
        while here != start:
            points.append(here)
            choices = edges[here]
            # Two ways on at a corner where ink touches ink only diagonally: turn right,
            # which keeps the two dots as separate contours.
            nxt = min(choices, key=lambda p: turn(prev, here, p))
            choices.remove(nxt)
            if not choices:
                del edges[here]
            prev, here = here, nxt
        simplified = []
        n = len(points)
        for k in range(n):
            a, b, c = points[k - 1], points[k], points[(k + 1) % n]
            if turn(a, b, c) != 0:
                simplified.append(b)
        contours.append(simplified)
    return contours


def draw_glyph(half):
    pen = TTGlyphPen(None)
    for contour in trace_outline(half):
        pen.moveTo(contour[0])
        for p in contour[1:]:
            pen.lineTo(p)
        pen.closePath()
    return pen.glyph()


def notdef_half_dots():
    """A hollow box: what a code point outside the font shows."""
    half = [[False] * COLUMNS for _ in range(ROWS)]
    for y in range(2, 16):
        for x in range(1, 10):
            if y in (2, 3, 14, 15) or x in (1, 2, 8, 9):
                half[y][x] = True
    return half


def draw_polygons(polygons):
    """Polygons in cell fractions (y down) as a glyph, each contour clockwise around ink."""
    pen = TTGlyphPen(None)
    for polygon in polygons:
        points = [(round(x * ADVANCE), round(ASCENT - y * UNITS_PER_EM)) for x, y in polygon]
        area = sum(x0 * y1 - x1 * y0 for (x0, y0), (x1, y1) in zip(points, points[1:] + points[:1]))
        if area > 0:
            points.reverse()
        pen.moveTo(points[0])
        for p in points[1:]:
            pen.lineTo(p)
        pen.closePath()
    return pen.glyph()


def resolve_alias(cp, aliases):
    seen = {cp}
    target = aliases[cp]
    while target in aliases:
        if target in seen:
            raise GlyphError("U+%04X: aliases form a loop" % cp)
        seen.add(target)
        target = aliases[target]
    return target


def add_compositions(drawn, dots, half_dots, aliases, lowered):
    """Composes every letter with a mark that the display can ask for and that is not
    drawn by hand, from the dot grids of the letter and of the mark; `lowered` holds
    letters drawn by hand at smaller heights, {code point: [dot grid]}."""
    def dot_grid(cp):
        if cp in aliases:
            cp = resolve_alias(cp, aliases)
        return dots.get(cp)

    for cp, (base, mark) in mark_composition.compositions(dots.keys() | aliases.keys()).items():
        if cp in drawn:
            continue
        letter_cp = mark_composition.base_for(base, mark)
        letter = dot_grid(letter_cp)
        mark_grid = dot_grid(mark_composition.MARKS[mark][0])
        if letter is None or mark_grid is None:
            raise GlyphError("U+%04X: no dot grid for U+%04X with mark %d" % (cp, base, mark))
        composed = mark_composition.compose(letter, mark_grid, mark, lowered.get(letter_cp, ()))
        dots[cp] = composed
        half_dots[cp] = round_characters(composed)


def build(glyph_files, arabic_map_path, arabic_source, output, lowered_path=None):
    drawn = {}
    for path in glyph_files:
        for cp, glyph in parse_glyph_file(path).items():
            if cp in drawn:
                raise GlyphError("U+%04X is drawn in more than one file (again in %s)" % (cp, path))
            drawn[cp] = glyph

    dots = {}  # code point -> dot grid of a hand-drawn glyph
    half_dots = {}  # code point -> half-dot grid of its own glyph
    polygons = {}  # code point -> polygons of a glyph drawn from its name
    aliases = {}  # code point -> code point whose glyph it shares
    from_bitmap = {}  # code point -> (bitmap font character, joins)
    for cp, glyph in drawn.items():
        if isinstance(glyph, int):
            aliases[cp] = glyph
        elif isinstance(glyph, HalfDots):
            half_dots[cp] = glyph
        elif isinstance(glyph, FromBitmap):
            from_bitmap[cp] = (cp, glyph.joins)
        elif isinstance(glyph, FromName):
            try:
                kind, drawing = teletext_shapes.shape(cp)
            except teletext_shapes.ShapeError as e:
                raise GlyphError(str(e))
            if kind == "polygons":
                polygons[cp] = drawing
            else:
                half_dots[cp] = drawing
        else:
            dots[cp] = glyph
            half_dots[cp] = round_characters(glyph)

    # Control codes reach the font only as the escape code, which a receiver shows as a space.
    for cp in range(0x20):
        if cp not in drawn:
            aliases[cp] = 0x20

    arabic = parse_arabic_map(arabic_map_path)
    bitmaps = load_bdf_source(arabic_source)
    for cp, (source, joins) in arabic.items():
        if cp in drawn:
            raise GlyphError("U+%04X is both drawn and taken from the bitmap font" % cp)
        if source < 0x600:
            # Codes of the Arabic set that keep their ordinary meaning look as drawn here.
            aliases[cp] = source
            continue
        from_bitmap[cp] = (source, joins)
    for cp, (source, joins) in from_bitmap.items():
        if source not in bitmaps:
            raise GlyphError("U+%04X: the bitmap font has no U+%04X" % (cp, source))
        half_dots[cp] = bitmap_to_half_dots(bitmaps[source], joins)

    for cp in aliases:
        target = resolve_alias(cp, aliases)
        if target not in half_dots and target not in polygons:
            raise GlyphError("U+%04X shares the glyph of U+%04X, which is not drawn" % (cp, target))
        aliases[cp] = target

    lowered = parse_glyph_file(lowered_path, repeats=True) if lowered_path else {}
    for cp, grids in lowered.items():
        if not all(isinstance(grid, list) for grid in grids):
            raise GlyphError("U+%04X: a lowered letter must be a dot grid" % cp)
    add_compositions(drawn, dots, half_dots, aliases, lowered)

    def glyph_name(cp):
        return "uni%04X" % cp if cp <= 0xFFFF else "u%05X" % cp

    own = sorted(half_dots.keys() | polygons.keys())
    order = [".notdef"] + [glyph_name(cp) for cp in own]
    cmap = {cp: glyph_name(cp) for cp in own}
    cmap.update({cp: glyph_name(target) for cp, target in aliases.items()})

    glyphs = {".notdef": draw_glyph(notdef_half_dots())}
    for cp, half in half_dots.items():
        glyphs[glyph_name(cp)] = draw_glyph(half)
    for cp, drawing in polygons.items():
        glyphs[glyph_name(cp)] = draw_polygons(drawing)

    fb = FontBuilder(UNITS_PER_EM, isTTF=True)
    fb.font.recalcTimestamp = False
    fb.setupGlyphOrder(order)
    fb.setupCharacterMap(cmap)
    fb.setupGlyf(glyphs)
    metrics = {}
    for name in order:
        glyph = fb.font["glyf"][name]
        metrics[name] = (ADVANCE, getattr(glyph, "xMin", 0))
    fb.setupHorizontalMetrics(metrics)
    fb.setupHorizontalHeader(ascent=ASCENT, descent=-DESCENT, lineGap=0)
    fb.setupNameTable(
        {
            "copyright": "Glyphs drawn for wxMIV; the Arabic letters and digits from the "
            "public-domain misc-fixed 10x20 font",
            "familyName": FAMILY,
            "styleName": "Regular",
            "uniqueFontIdentifier": FAMILY + " Regular",
            "fullName": FAMILY,
            "psName": FAMILY,
            "version": "Version 1.000",
        }
    )
    fb.setupOS2(
        sTypoAscender=ASCENT,
        sTypoDescender=-DESCENT,
        sTypoLineGap=0,
        usWinAscent=ASCENT,
        usWinDescent=DESCENT,
        sxHeight=(ASCENT_ROWS - 6) * UNIT,
        sCapHeight=(ASCENT_ROWS - 2) * UNIT,
        xAvgCharWidth=ADVANCE,
        achVendID="WXMV",
        fsType=0,
        # Regular, and line spacing from the typographic ascender and descender.
        fsSelection=0x40 | 0x80,
    )
    os2 = fb.font["OS/2"]
    os2.recalcUnicodeRanges(fb.font)
    os2.version = 4
    panose = Panose()
    for field in ("bFamilyType", "bSerifStyle", "bWeight", "bProportion", "bContrast", "bStrokeVariation",
                  "bArmStyle", "bLetterForm", "bMidline", "bXHeight"):
        setattr(panose, field, 0)
    panose.bFamilyType = 2  # text
    panose.bWeight = 5  # book
    panose.bProportion = 9  # monospaced
    os2.panose = panose
    fb.setupPost(isFixedPitch=1, underlinePosition=-DESCENT + UNIT, underlineThickness=UNIT)
    fb.setupHead(unitsPerEm=UNITS_PER_EM, created=TIMESTAMP, modified=TIMESTAMP)
    fb.font["head"].created = TIMESTAMP
    fb.font["head"].modified = TIMESTAMP
    os.makedirs(os.path.dirname(os.path.abspath(output)), exist_ok=True)
    tmp = output + ".tmp"
    fb.save(tmp)
    os.replace(tmp, output)
    return len(order), len(cmap)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--arabic-map", required=True, help="which bitmap character each Arabic code shows")
    parser.add_argument("--arabic-source", required=True, help="misc-fixed 10x20 font (.pcf, .pcf.gz or .bdf)")
    parser.add_argument("--lowered", help="letters drawn lower, for composing them under marks")
    parser.add_argument("--output", required=True)
    parser.add_argument("glyph_files", nargs="+")
    args = parser.parse_args()
    try:
        glyph_count, char_count = build(args.glyph_files, args.arabic_map, args.arabic_source, args.output,
                                       args.lowered)
    except (GlyphError, OSError) as e:
        print("build_teletext_font: %s" % e, file=sys.stderr)
        return 1
    print("%s: %d glyphs for %d characters" % (args.output, glyph_count, char_count))
    return 0


if __name__ == "__main__":
    sys.exit(main())
