# SPDX-License-Identifier: GPL-3.0-or-later
"""Letters with diacritical marks, composed from the dot grids of the letter and
of the mark standing alone.

A mark is drawn once, in the glyph of its spacing character, where it sits over
a lowercase letter (or under any letter). Over a letter that is too tall for
it, such as a capital, the mark moves to the top of the cell and the letter is
drawn lower: rows are taken out of it, the ones that repeat a neighbour first,
so that it keeps its baseline and its shape. Over i and j the mark replaces the
dot. A grid drawn by hand for a composed character is used instead.
"""

import unicodedata

DOT_ROWS = 10
BASELINE_ROW = 7  # the lowest row of letters without descenders
# The fifteen marks by number, as G2 column 4 and the page's enhancement
# triplets give them: the spacing character whose glyph draws the mark, and
# Unicode's combining mark, which gives the precomposed letters.
MARKS = {
    1: (0x02CB, 0x0300),  # grave
    2: (0x00B4, 0x0301),  # acute
    3: (0x02C6, 0x0302),  # circumflex
    4: (0x02DC, 0x0303),  # tilde
    5: (0x00AF, 0x0304),  # macron
    6: (0x02D8, 0x0306),  # breve
    7: (0x02D9, 0x0307),  # dot above
    8: (0x00A8, 0x0308),  # diaeresis
    9: (0xEB00, 0x0323),  # dot below, which has no spacing character of its own
    10: (0x02DA, 0x030A),  # ring
    11: (0x00B8, 0x0327),  # cedilla
    12: (0x005F, 0x0332),  # underline
    13: (0x02DD, 0x030B),  # double acute
    14: (0x02DB, 0x0328),  # ogonek
    15: (0x02C7, 0x030C),  # caron
}
# A basic Latin character c (0x21-0x7E) with mark m, where Unicode has no
# precomposed letter: COMPOSED_BASE + (m - 1) * 0x60 + (c - 0x20).
COMPOSED_BASE = 0xE800
SET_SIZE = 0x60
# Marks that leave a clear row above the letter under them; the others touch a capital.
CLEAR_ROW_ABOVE_CAPITALS = {3, 5, 6, 7, 8, 10}
DOTLESS = {ord("i"): 0x0131, ord("j"): 0x0237}


def composed_code_point(base, mark):
    """The character of `base` with `mark`, as the display's mapping gives it, or None
    when there is none (a base that carries a mark already, or a sign outside basic Latin)."""
    if base == 0x20:
        return MARKS[mark][0]
    if len(unicodedata.normalize("NFD", chr(base))) > 1:
        return None
    nfc = unicodedata.normalize("NFC", chr(base) + chr(MARKS[mark][1]))
    if len(nfc) == 1:
        return ord(nfc)
    if 0x20 < base < 0x7F:
        return COMPOSED_BASE + (mark - 1) * SET_SIZE + (base - 0x20)
    return None


def compositions(letters):
    """{composed character: (base, mark)} for the basic Latin characters and for the
    letters among `letters` that have a precomposed form."""
    found = {}
    bases = set(range(0x21, 0x7F)) | {cp for cp in letters if unicodedata.category(chr(cp)).startswith("L")}
    for base in sorted(bases):
        for mark in MARKS:
            cp = composed_code_point(base, mark)
            if cp is not None and cp not in found and cp != MARKS[mark][0]:
                found[cp] = (base, mark)
    return found


def _ink_rows(grid):
    rows = [y for y, row in enumerate(grid) if any(row)]
    return (rows[0], rows[-1]) if rows else (None, None)


def squeeze(rows, count):
    """Takes `count` rows out of a letter's rows, never its first or last: a row that
    repeats a neighbour first, else the one most like a neighbour; nearest the middle."""
    rows = [tuple(r) for r in rows]
    for _ in range(count):
        if len(rows) <= 2:
            break
        middle = (len(rows) - 1) / 2

        def likeness(i):
            above = sum(a != b for a, b in zip(rows[i], rows[i - 1]))
            below = sum(a != b for a, b in zip(rows[i], rows[i + 1]))
            return (min(above, below), abs(i - middle))

        rows.pop(min(range(1, len(rows) - 1), key=likeness))
    return [list(r) for r in rows]


def compose(base_grid, mark_grid, mark, lowered=()):
    """The dot grid of a letter with a mark. `lowered`: dot grids of the letter drawn by
    hand at smaller heights, used instead of taking rows out where one fits."""
    mark_top, mark_bottom = _ink_rows(mark_grid)
    base_top, base_bottom = _ink_rows(base_grid)
    result = [list(row) for row in base_grid]
    if mark_top is None or base_top is None:
        return _overlay(result, mark_grid, 0)
    if mark_top >= DOT_ROWS // 2:
        # Below the letter, which stays as it is; a mark that would vanish in a
        # descender moves up, as long as it stays under the baseline.
        shift = 0
        while _collides(result, mark_grid, shift) and mark_top + shift > BASELINE_ROW + 1:
            shift -= 1
        return _overlay(result, mark_grid, shift if not _collides(result, mark_grid, shift) else 0)
    if base_top > mark_bottom + 1:
        return _overlay(result, mark_grid, 0)  # a short letter with a clear row under the mark
    height = mark_bottom - mark_top + 1
    # A clear row under the mark, except under a ring over a tall letter, which
    # would leave the letter too few rows.
    clear_row = mark in CLEAR_ROW_ABOVE_CAPITALS and not (height >= 3 and base_top <= 2)
    top = height + (1 if clear_row else 0)
    if base_top < top:
        by_hand = [grid for grid in lowered if _ink_rows(grid) == (top, base_bottom)]
        if by_hand:
            result = [list(row) for row in by_hand[0]]
        else:
            kept = squeeze(base_grid[base_top : base_bottom + 1], top - base_top)
            result = [[False] * len(base_grid[0]) for _ in range(DOT_ROWS)]
            first = base_bottom + 1 - len(kept)
            for i, row in enumerate(kept):
                result[first + i] = row
    return _overlay(result, mark_grid, -mark_top)


def _collides(grid, mark_grid, shift):
    return any(lit and grid[y + shift][x] for y, row in enumerate(mark_grid) for x, lit in enumerate(row)
               if 0 <= y + shift < DOT_ROWS)


def _overlay(grid, mark_grid, shift):
    for y, row in enumerate(mark_grid):
        for x, lit in enumerate(row):
            if lit and 0 <= y + shift < DOT_ROWS:
                grid[y + shift][x] = True
    return grid


def base_for(base, mark):
    """The letter that carries a mark above: i and j lose their dots."""
    mark_is_above = mark not in (9, 11, 12, 14)
    return DOTLESS.get(base, base) if mark_is_above else base
