#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The font generator's own steps: reading grids, character rounding, outlines, bitmaps,
shapes drawn from Unicode names and letters composed with marks."""

import os
import sys
import tempfile
import unicodedata
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "fonts"))
import build_teletext_font as gen  # noqa: E402
import mark_composition as marks  # noqa: E402
import teletext_shapes as shapes  # noqa: E402

GLYPHS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "fonts", "glyphs")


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

    def test_reads_half_dot_grids_and_glyphs_from_elsewhere(self):
        half = "\n".join(["#" * 12] + ["." * 12] * 19)
        glyphs = self.parse("U+2500 BOX DRAWINGS LIGHT HORIZONTAL\n@\nU+0660 ARABIC-INDIC DIGIT ZERO\n< none\n"
                            "U+2592 MEDIUM SHADE\n%s\n" % half)
        self.assertIsInstance(glyphs[0x2500], gen.FromName)
        self.assertEqual(glyphs[0x0660].joins, "none")
        self.assertIsInstance(glyphs[0x2592], gen.HalfDots)
        self.assertEqual((len(glyphs[0x2592]), len(glyphs[0x2592][0])), (20, 12))
        short = "\n".join(["#" * 12] * 19)
        with self.assertRaises(gen.GlyphError):
            self.parse("U+2592 MEDIUM SHADE\n%s\n" % short)
        with self.assertRaises(gen.GlyphError):
            self.parse("U+0660 ARABIC-INDIC DIGIT ZERO\n< sideways\n")

    def test_a_letter_may_come_again_where_repeats_are_asked_for(self):
        grid = "\n".join(["#....."] * 10)
        text = "U+0053 LATIN CAPITAL LETTER S\n%s\nU+0053 LATIN CAPITAL LETTER S\n%s\n" % (grid, grid)
        with tempfile.NamedTemporaryFile("w", suffix=".txt", delete=False, encoding="utf-8") as f:
            f.write(text)
        try:
            self.assertEqual(len(gen.parse_glyph_file(f.name, repeats=True)[0x53]), 2)
            with self.assertRaises(gen.GlyphError):
                gen.parse_glyph_file(f.name)
        finally:
            os.unlink(f.name)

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


def polygon_area(polygon):
    return abs(sum(x0 * y1 - x1 * y0 for (x0, y0), (x1, y1) in zip(polygon, polygon[1:] + polygon[:1]))) / 2


class ShapeTest(unittest.TestCase):
    def test_smooth_mosaics_fill_the_part_their_names_give(self):
        cases = [
            (0x1FB3C, 1 / 12),  # lower left, from a third up the side to the bottom's centre
            (0x1FB52, 11 / 12),  # what that one leaves
            (0x1FB46, 1 / 2),  # below a line from two thirds down on the left to a third on the right
            (0x25E3, 1 / 2),
            (0x1FB68, 3 / 4),
            (0x1FB6C, 1 / 4),
        ]
        for cp, area in cases:
            kind, polygons = shapes.shape(cp)
            self.assertEqual(kind, "polygons")
            self.assertAlmostEqual(sum(map(polygon_area, polygons)), area, msg="U+%04X" % cp)
        _, (lower_left,) = shapes.shape(0x25E3)
        self.assertEqual(set(lower_left), {(0.0, 0.0), (0.0, 1.0), (1.0, 1.0)})

    def test_box_drawings_reach_the_edges_their_arms_name(self):
        def edges(cp):
            kind, half = shapes.shape(cp)
            self.assertEqual(kind, "half-dots")
            return {
                "left": [y for y in range(20) if half[y][0]],
                "right": [y for y in range(20) if half[y][11]],
                "up": [x for x in range(12) if half[0][x]],
                "down": [x for x in range(12) if half[19][x]],
            }

        light_row, heavy_rows, light_column = [9, 10], [8, 9, 10, 11], [5, 6]
        self.assertEqual(edges(0x250C), {"left": [], "right": light_row, "up": [], "down": light_column})
        self.assertEqual(edges(0x2537), {"left": heavy_rows, "right": heavy_rows, "up": light_column, "down": []})
        self.assertEqual(edges(0x253C), {"left": light_row, "right": light_row, "up": light_column,
                                         "down": light_column})
        self.assertEqual(shapes.box_arms("VERTICAL LIGHT AND LEFT HEAVY"),
                         {"UP": "LIGHT", "DOWN": "LIGHT", "LEFT": "HEAVY"})

    def test_light_diagonals_end_flush_with_the_edges_they_meet(self):
        kind, strokes = shapes.shape(0x1FBA4)  # "<": upper centre to middle left to lower centre
        self.assertEqual(kind, "polygons")
        self.assertEqual(len(strokes), 2)
        for stroke in strokes:
            on_edges = [p for p in stroke if p[0] in (0.0, 1.0) or p[1] in (0.0, 1.0)]
            self.assertEqual(len(on_edges), 4)
            self.assertGreater(polygon_area(stroke), 0)

    def test_names_without_a_shape_are_refused(self):
        for cp in (0x0041, 0x1FB70, 0x2592):
            with self.assertRaises(shapes.ShapeError, msg="U+%04X" % cp):
                shapes.shape(cp)


def grid_of(rows):
    rows = [r.ljust(6, ".") for r in rows] + ["......"] * (10 - len(rows))
    return [[c == "#" for c in r] for r in rows]


class CompositionTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.glyphs = {}
        for name in os.listdir(GLYPHS):
            if name.endswith(".txt") and name != "lowered_letters.txt":
                cls.glyphs.update(gen.parse_glyph_file(os.path.join(GLYPHS, name)))
        cls.lowered = gen.parse_glyph_file(os.path.join(GLYPHS, "lowered_letters.txt"), repeats=True)

    def grid(self, cp):
        glyph = self.glyphs[cp]
        while isinstance(glyph, int):
            glyph = self.glyphs[glyph]
        return glyph

    def composed(self, base, mark):
        letter = marks.base_for(base, mark)
        return marks.compose(self.grid(letter), self.grid(marks.MARKS[mark][0]), mark, self.lowered.get(letter, ()))

    def test_composing_gives_the_letters_drawn_by_hand(self):
        # Letters of the national sets, drawn by hand: the marks and the way
        # they are set over small letters and capitals reproduce them.
        for letter in "àáâäåçèéêëìíîïñòóôöùúûüýăąćčėęěğįńřśşšūůųźżž" "ÂÄÇÉËÎÖÜĂĆČĞİŚŞŠŢŽ":
            base, mark = letter_and_mark(letter)
            self.assertEqual(self.composed(base, mark), self.grid(ord(letter)), letter)

    def test_letters_are_lowered_by_taking_out_repeated_rows_first(self):
        letter = grid_of(["", "#####", "#....", "#....", "####.", "#....", "#....", "#####"])
        kept = marks.squeeze(letter[1:8], 2)
        self.assertEqual(["".join("#" if v else "." for v in row) for row in kept],
                         ["#####.", "#.....", "####..", "#.....", "#####."])
        self.assertEqual(marks.squeeze(letter[1:8], 9)[0], letter[1], "the first and last rows stay")

    def test_a_mark_below_moves_out_of_a_descender(self):
        dotted = self.composed(ord("y"), 9)  # y with a dot below
        self.assertNotEqual(dotted, self.grid(ord("y")))
        self.assertEqual(dotted[9], self.grid(ord("y"))[9], "the tail stays as it is")

    def test_code_points_of_compositions(self):
        self.assertEqual(marks.composed_code_point(ord("e"), 2), 0xE9)
        self.assertEqual(marks.composed_code_point(ord("q"), 2), 0xE800 + 0x60 + 0x51)
        self.assertEqual(marks.composed_code_point(0x20, 9), 0xEB00, "the dot below standing alone")
        self.assertIsNone(marks.composed_code_point(0xE9, 1), "a letter that has a mark")
        self.assertIsNone(marks.composed_code_point(0xA3, 1), "a sign outside basic Latin")


def letter_and_mark(letter):
    base, combining = unicodedata.normalize("NFD", letter)
    mark = next(n for n, (_, c) in marks.MARKS.items() if c == ord(combining))
    return ord(base), mark


if __name__ == "__main__":
    unittest.main()
