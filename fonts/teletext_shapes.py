# SPDX-License-Identifier: GPL-3.0-or-later
"""Glyphs drawn from the geometry that a character's Unicode name describes.

The smooth mosaics of the G3 set cut the cell along a line between points of
the sextant grid, on which block mosaics also lie, so that they join the block
mosaics and each other in neighbouring cells. Box drawings run light or heavy
lines from the middle of the cell's edges to its centre, so that they join the
lines in the neighbouring cells.

Shapes are given in cell fractions, x from the left edge (0) to the right (1)
and y from the top (0) to the bottom (1); box drawing arms are rows and
columns of the 12 x 20 half-dot grid.
"""

import re
import unicodedata

# The points where smooth mosaic edges meet the cell's outline, clockwise from
# the top left corner. The sides are cut in thirds, as the sextants are.
OUTLINE = [
    ("UPPER LEFT", (0.0, 0.0)),
    ("UPPER CENTRE", (0.5, 0.0)),
    ("UPPER RIGHT", (1.0, 0.0)),
    ("UPPER MIDDLE RIGHT", (1.0, 1 / 3)),
    ("LOWER MIDDLE RIGHT", (1.0, 2 / 3)),
    ("LOWER RIGHT", (1.0, 1.0)),
    ("LOWER CENTRE", (0.5, 1.0)),
    ("LOWER LEFT", (0.0, 1.0)),
    ("LOWER MIDDLE LEFT", (0.0, 2 / 3)),
    ("UPPER MIDDLE LEFT", (0.0, 1 / 3)),
]
POINTS = dict(OUTLINE)
CENTRE = (0.5, 0.5)
CORNERS = {"UPPER LEFT": (0.0, 0.0), "UPPER RIGHT": (1.0, 0.0), "LOWER RIGHT": (1.0, 1.0), "LOWER LEFT": (0.0, 1.0)}
# The triangles between the centre and each side.
QUARTERS = {
    "LEFT": [(0.0, 0.0), CENTRE, (0.0, 1.0)],
    "UPPER": [(0.0, 0.0), (1.0, 0.0), CENTRE],
    "RIGHT": [(1.0, 0.0), (1.0, 1.0), CENTRE],
    "LOWER": [(1.0, 1.0), (0.0, 1.0), CENTRE],
}

# Box drawing lines in half-dots: light lines two half-dots thick, heavy four,
# centred on the cell's middle column and row.
HALF_COLUMNS = 12
HALF_ROWS = 20
LINE_SPAN = {"LIGHT": (5, 7), "HEAVY": (4, 8)}  # columns of a vertical line
ROW_SPAN = {"LIGHT": (9, 11), "HEAVY": (8, 12)}  # rows of a horizontal line
# Light diagonals: the ends are cut along the edge they meet, as wide as a
# light line there, so that the stroke goes on in the next cell.
DIAGONAL_POINTS = {
    "UPPER CENTRE": (0.5, 0.0),
    "LOWER CENTRE": (0.5, 1.0),
    "MIDDLE LEFT": (0.0, 0.5),
    "MIDDLE RIGHT": (1.0, 0.5),
}
STROKE_X = 1.0 / HALF_COLUMNS  # half the width of a light line, in cell fractions
STROKE_Y = 1.0 / HALF_ROWS

WEDGE = re.compile(r"^(LOWER|UPPER) (LEFT|RIGHT) BLOCK DIAGONAL (.+) TO (.+)$")
THREE_QUARTERS = re.compile(r"^(\w+) AND (\w+) AND (\w+) TRIANGULAR THREE QUARTERS BLOCK$")
ONE_QUARTER = re.compile(r"^(LEFT|UPPER|RIGHT|LOWER) TRIANGULAR ONE QUARTER BLOCK$")
TRIANGLE = re.compile(r"^BLACK (LOWER|UPPER) (LEFT|RIGHT) TRIANGLE$")
DIAGONAL = re.compile(r"^BOX DRAWINGS LIGHT DIAGONAL (.+)$")
BOX = re.compile(r"^BOX DRAWINGS (.+)$")


class ShapeError(Exception):
    pass


def wedge(corner, start, end):
    """The part of the cell on the side of the line start-end that holds the corner."""
    names = [name for name, _ in OUTLINE]
    if start not in names or end not in names or corner in (start, end):
        raise ShapeError("no wedge from %s to %s around the %s corner" % (start, end, corner))
    n = len(names)
    i, j = names.index(start), names.index(end)
    arc = [names[(i + k) % n] for k in range((j - i) % n + 1)]
    if corner not in arc:
        arc = [names[(j + k) % n] for k in range((i - j) % n + 1)]
    return [[POINTS[name] for name in arc]]


def three_quarters(sides):
    missing = [side for side in QUARTERS if side not in sides]
    if len(missing) != 1:
        raise ShapeError("three quarters need three different sides, not %s" % ", ".join(sides))
    outline = [(0.0, 0.0), (1.0, 0.0), (1.0, 1.0), (0.0, 1.0)]
    gap = {"UPPER": 1, "RIGHT": 2, "LOWER": 3, "LEFT": 4}[missing[0]]
    return [outline[:gap] + [CENTRE] + outline[gap:]]


def box_arms(description):
    """'LIGHT DOWN AND RIGHT', 'UP LIGHT AND HORIZONTAL HEAVY': {arm: weight}."""
    words = description.split()
    weight = None
    if words and words[0] in ("LIGHT", "HEAVY"):
        weight, words = words[0], words[1:]
    arms = {}
    for part in " ".join(words).split(" AND "):
        tokens = part.split()
        if not tokens:
            raise ShapeError("cannot read box drawing %r" % description)
        part_weight = tokens[1] if len(tokens) == 2 else weight
        if len(tokens) > 2 or part_weight not in ("LIGHT", "HEAVY"):
            raise ShapeError("cannot read box drawing %r" % description)
        directions = {"HORIZONTAL": ["LEFT", "RIGHT"], "VERTICAL": ["UP", "DOWN"]}.get(tokens[0], [tokens[0]])
        for direction in directions:
            if direction not in ("LEFT", "RIGHT", "UP", "DOWN"):
                raise ShapeError("cannot read box drawing %r" % description)
            arms[direction] = part_weight
    return arms


def box_half_dots(arms):
    """The arms as lit half-dots: each runs from its edge across the centre."""
    vertical = [LINE_SPAN[arms[a]] for a in ("UP", "DOWN") if a in arms]
    horizontal = [ROW_SPAN[arms[a]] for a in ("LEFT", "RIGHT") if a in arms]
    # The centre square: as wide as the widest vertical arm and as high as the
    # highest horizontal one, so that arms of any weight meet without a notch.
    x0 = min([s[0] for s in vertical] or [LINE_SPAN["LIGHT"][0]])
    x1 = max([s[1] for s in vertical] or [LINE_SPAN["LIGHT"][1]])
    y0 = min([s[0] for s in horizontal] or [ROW_SPAN["LIGHT"][0]])
    y1 = max([s[1] for s in horizontal] or [ROW_SPAN["LIGHT"][1]])
    half = [[False] * HALF_COLUMNS for _ in range(HALF_ROWS)]

    def fill(left, right, top, bottom):
        for y in range(top, bottom):
            for x in range(left, right):
                half[y][x] = True

    for arm, weight in arms.items():
        cols, rows = LINE_SPAN[weight], ROW_SPAN[weight]
        if arm == "LEFT":
            fill(0, x1, rows[0], rows[1])
        elif arm == "RIGHT":
            fill(x0, HALF_COLUMNS, rows[0], rows[1])
        elif arm == "UP":
            fill(cols[0], cols[1], 0, y1)
        else:
            fill(cols[0], cols[1], y0, HALF_ROWS)
    return half


def stroke(start, end):
    """A light line from one edge point to another, its ends cut along their edges."""

    def ends(point):
        x, y = point
        if y in (0.0, 1.0):  # on the top or bottom edge: the cut runs across
            return (x - STROKE_X, y), (x + STROKE_X, y)
        return (x, y - STROKE_Y), (x, y + STROKE_Y)

    (a0, a1), (b0, b1) = ends(start), ends(end)
    # Pair the cut ends so that the two long sides do not cross.
    return [a0, a1, b1, b0] if _sides_apart(a0, a1, b0, b1) else [a0, a1, b0, b1]


def _sides_apart(a0, a1, b0, b1):
    def cross(p, q, r, s):
        d = (q[0] - p[0]) * (s[1] - r[1]) - (q[1] - p[1]) * (s[0] - r[0])
        if d == 0:
            return False
        t = ((r[0] - p[0]) * (s[1] - r[1]) - (r[1] - p[1]) * (s[0] - r[0])) / d
        u = ((r[0] - p[0]) * (q[1] - p[1]) - (r[1] - p[1]) * (q[0] - p[0])) / d
        return 0 < t < 1 and 0 < u < 1

    return not cross(a0, b0, a1, b1)


def diagonal_strokes(description):
    names = description.split(" TO ")
    try:
        points = [DIAGONAL_POINTS[name] for name in names]
    except KeyError as e:
        raise ShapeError("no diagonal point %s" % e)
    if len(points) < 2:
        raise ShapeError("a diagonal needs two points: %r" % description)
    return [stroke(a, b) for a, b in zip(points, points[1:])]


def shape(cp):
    """Returns ('polygons', [polygon in cell fractions]) or ('half-dots', grid)."""
    name = unicodedata.name(chr(cp), "")
    m = WEDGE.match(name)
    if m:
        return "polygons", wedge("%s %s" % (m.group(1), m.group(2)), m.group(3), m.group(4))
    m = THREE_QUARTERS.match(name)
    if m:
        return "polygons", three_quarters(m.groups())
    m = ONE_QUARTER.match(name)
    if m:
        return "polygons", [QUARTERS[m.group(1)]]
    m = TRIANGLE.match(name)
    if m:
        # The half of the cell on the named corner's side of the diagonal.
        vertical, horizontal = m.groups()
        opposite = "%s %s" % ({"UPPER": "LOWER", "LOWER": "UPPER"}[vertical], {"LEFT": "RIGHT", "RIGHT": "LEFT"}[horizontal])
        return "polygons", [[point for corner, point in CORNERS.items() if corner != opposite]]
    m = DIAGONAL.match(name)
    if m:
        return "polygons", diagonal_strokes(m.group(1))
    m = BOX.match(name)
    if m:
        return "half-dots", box_half_dots(box_arms(m.group(1)))
    raise ShapeError("U+%04X %s: no shape is drawn from this name" % (cp, name or "(unnamed)"))
