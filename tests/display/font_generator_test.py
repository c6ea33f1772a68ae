#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The font generator's own steps: reading grids, character rounding, outlines, bitmaps."""

import os
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "fonts"))
import build_teletext_font as gen  # noqa: E402


def dots(*rows):
    """A 6 x 10 grid from the given top rows, the rest dark."""
    rows = [r.ljust(6, ".") for r in rows] + ["......"] * (10 - len(rows))
    return [[c == "#" for c in r] for r in rows]


def lit_half_dots(half):
    return {(x, y) for y, row in enumerate(half) for x, v in enumerate(row) if v}


def signed_area(contour):
    return sum(x0 * y1 - x1 * y0 for (x0, y0), (x1, y1) in zip(contour, contour[1:] + contour[:1])) / 2


class RoundingTest(unittest.TestCase):
    def test_diagonals_get_the_two_half_dots_beside_the_corner(self):
        cases = [
            # (dots, half-dots added beside the corner)
            (dots("#.", ".#"), {(2, 1), (1, 2)}),  # "\"
            (dots(".#", "#."), {(1, 1), (2, 2)}),  # "/"
            (dots("##", ".#"), set()),  # a corner with a side neighbour: already joined
            (dots("#.", "..", "#."), set()),  # no diagonal
        ]
        for grid, added in cases:
            half = gen.round_characters(grid)
            plain = {(2 * x + dx, 2 * y + dy) for y, row in enumerate(grid) for x, v in enumerate(row) if v
                     for dx in (0, 1) for dy in (0, 1)}
            self.assertEqual(lit_half_dots(half) - plain, added)

    def test_the_block_fills_the_cell(self):
        half = gen.round_characters([[True] * 6 for _ in range(10)])
        contours = gen.trace_outline(half)
        self.assertEqual(len(contours), 1)
        xs = [p[0] for p in contours[0]]
        ys = [p[1] for p in contours[0]]
        self.assertEqual((min(xs), max(xs), min(ys), max(ys)), (0, gen.ADVANCE, -gen.DESCENT, gen.ASCENT))


class OutlineTest(unittest.TestCase):
    def test_ink_is_clockwise_and_holes_run_the_other_way(self):
        ring = gen.round_characters(dots(".##.", "#..#", ".##."))
        contours = gen.trace_outline(ring)
        self.assertEqual(len(contours), 2)
        areas = sorted(signed_area(c) for c in contours)
        self.assertLess(areas[0], 0)  # the outer edge, clockwise (y up)
        self.assertGreater(areas[1], 0)  # the hole
        self.assertLess(abs(areas[1]), abs(areas[0]))

    def test_dots_meeting_at_a_corner_stay_separate_contours(self):
        half = [[False] * gen.COLUMNS for _ in range(gen.ROWS)]
        half[0][0] = half[1][1] = True
        contours = gen.trace_outline(half)
        self.assertEqual(sorted(len(c) for c in contours), [4, 4])
        self.assertTrue(all(signed_area(c) == -gen.UNIT * gen.UNIT for c in contours))


class GlyphFileTest(unittest.TestCase):
    def parse(self, text):
        with tempfile.NamedTemporaryFile("w", suffix=".txt", delete=False, encoding="utf-8") as f:
            f.write(text)
        try:
            return gen.parse_glyph_file(f.name)
        finally:
            os.unlink(f.name)

    def test_reads_grids_and_aliases(self):
        grid = "\n".join(["..#..."] + ["......"] * 9)
        glyphs = self.parse("; comment\nU+0041 LATIN CAPITAL LETTER A\n%s\n\nU+0391 GREEK CAPITAL LETTER ALPHA\n"
                            "= U+0041\nU+E65F the block\n%s\n" % (grid, grid))
        self.assertEqual(glyphs[0x0391], 0x41)
        self.assertTrue(glyphs[0x41][0][2])
        self.assertIn(0xE65F, glyphs)

    def test_rejects_mistakes(self):
        grid = "\n".join(["......"] * 10)
        for text in [
            "U+0041 LATIN CAPITAL LETTER B\n%s\n" % grid,  # the name of another letter
            "U+0041 LATIN CAPITAL LETTER A\n%s\n" % "\n".join(["......"] * 9),  # a row short
            "U+0041 LATIN CAPITAL LETTER A\n%s\n" % grid.replace("......", "..x...", 1),
            "U+0041 LATIN CAPITAL LETTER A\n%s\nU+0041 LATIN CAPITAL LETTER A\n%s\n" % (grid, grid),
            "A\n%s\n" % grid,  # no label
        ]:
            with self.assertRaises(gen.GlyphError, msg=text.splitlines()[0]):
                self.parse(text)


class BitmapTest(unittest.TestCase):
    def test_joining_strokes_reach_the_cell_edge_on_the_joining_side_only(self):
        # A 10 x 20 bitmap with a baseline stroke across its full width in row 15.
        rows = [0] * 20
        rows[15] = 0xFFC0
        bitmap = (10, 20, 0, -4, rows)
        for joins, left, right in [("none", False, False), ("left", True, False), ("right", False, True),
                                   ("both", True, True)]:
            half = gen.bitmap_to_half_dots(bitmap, joins)
            self.assertEqual(half[15][1:11], [True] * 10, joins)
            self.assertEqual((half[15][0], half[15][11]), (left, right), joins)
            self.assertEqual(sum(map(sum, half)), 10 + left + right, joins)


if __name__ == "__main__":
    unittest.main()
