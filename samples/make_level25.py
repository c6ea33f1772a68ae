#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Writes LEVEL25.tti, a sample page of Levels 1.5 and 2.5: accented letters and
signs placed by X/26 triplets, a colour table of its own (X/28/0), full row
colours, triplet colours, flashing modes, double width and double size, the
second G0 set that ESC switches to, smooth mosaics of G3 and a passive object.

In TTI files every byte of a packet after its designation code carries six
bits (0x40 + the bits here), three bytes one triplet of address, mode and data.
"""

import os

TERMINATION = (63, 0x1F, 0)


def triplet(address, mode, data):
    """One triplet: address (6 bits), mode (5), data (7), six bits a byte."""
    value = (address & 0x3F) | ((mode & 0x1F) << 6) | ((data & 0x7F) << 11)
    return "".join(chr(0x40 | ((value >> shift) & 0x3F)) for shift in (0, 6, 12))


def packet(designation, triplets):
    """An X/26 packet: its designation code and 13 triplets, ended by termination markers."""
    assert len(triplets) <= 13, len(triplets)
    padded = list(triplets) + [TERMINATION] * (13 - len(triplets))
    return chr(0x40 | designation) + "".join(triplet(*t) for t in padded)


def settings(designation, default=0, second=0, colours=(), screen=0, row=0, substitution=0, remapping=0):
    """A page settings packet (X/28/0 format 1) as a stream of 13 triplets."""
    bits = []

    def put(value, count):
        bits.extend((value >> i) & 1 for i in range(count))

    put(0, 4)  # page function: a basic page
    put(0, 3)  # page coding
    put(default, 7)
    put(second, 7)
    put(0, 7)  # side panels
    for colour in list(colours) + [0] * (16 - len(colours)):
        put((colour >> 8) & 15, 4)  # red first
        put((colour >> 4) & 15, 4)
        put(colour & 15, 4)
    put(screen, 5)
    put(row, 5)
    put(substitution, 1)
    put(remapping, 3)
    text = chr(0x40 | designation)
    for i in range(0, len(bits), 6):
        text += chr(0x40 | sum(bit << b for b, bit in enumerate(bits[i:i + 6])))
    return text


def row_address(row):
    """The address of a page row: 40 is row 24, 41-63 rows 1-23."""
    return 40 if row == 24 else 40 + row


def escaped(cells):
    """A row text in the escaped form: control codes as ESC and the code + 0x40."""
    return "".join(chr(0x1B) + chr(ord(c) | 0x40) if ord(c) < 0x20 else c for c in cells)


ROWS = {
    1: "\x0d\x07 ENHANCED  TELETEXT  \x03LEVEL 2.5",
    3: "\x06 Packets X/26, X/28 and M/29 at work",
    5: "\x07Cafe au lait in Munchen, ole!",
    6: "\x06Prices from  12 - write to info*tv.uk",
    # The Greek set shows each letter at the code 0x350 below it.
    8: "\x07Greek: \x1b" + "".join(chr(ord(c) - 0x350) for c in "Καλημέρα") + "\x1b and Latin again",
    10: "\x03\x0eW I D E\x0c\x07 text and \x05\x0fB I G\x0c",
    13: "\x07Flash: normal  invert  other CLUT  fast",
    15: "\x12\x7f\x7f\x7f\x7f\x13\x7f\x7f\x7f\x7f\x14\x7f\x7f\x7f\x7f\x07Level 1 mosaics",
    17: "\x07Smooth mosaics from G3:",
    20: "\x07A passive object:",
    23: "\x01News  \x02Sport  \x03Weather  \x06Index",
}


def column(row, text, occurrence=0):
    """The column of the occurrence-th `text` in a row."""
    at = -1
    for _ in range(occurrence + 1):
        at = ROWS[row].index(text, at + 1)
    return at


X26 = [
    [
        (row_address(1), 0x01, 0x11),  # the double row and the one under it in CLUT 2 entry 1
        (row_address(2), 0x01, 0x11),
        (row_address(5), 0x04, 0),
        (column(5, "e"), 0x12, 0x65),  # e with an acute accent
        (column(5, "u", 1), 0x18, 0x75),  # u with a diaeresis
        (column(5, "e!"), 0x13, 0x65),  # e with a circumflex
        (row_address(6), 0x04, 0),
        (column(6, "12") - 1, 0x0F, 0x23),  # the pound sign of G2
        (column(6, "*"), 0x10, 0x2A),  # the commercial at
        (row_address(8), 0x04, 0),
        (column(8, "\x1b") + 1, 0x00, 0x18 + 3),  # a CLUT 3 colour for the Greek word
        (row_address(13), 0x04, 0),
        (column(13, "normal"), 0x07, 0x01),
    ],
    [
        (column(13, "invert"), 0x07, 0x02),
        (column(13, "other"), 0x07, 0x03),
        (column(13, "fast"), 0x07, 0x01 | (4 << 2)),  # fast, the phase rising along the row
        (row_address(17), 0x04, 0),
        (25, 0x0B, 0x21),
        (26, 0x0B, 0x22),
        (27, 0x0B, 0x23),
        (28, 0x0B, 0x24),
        (29, 0x0B, 0x2F),
        (30, 0x0B, 0x30),
        (31, 0x0B, 0x31),
        (32, 0x0B, 0x50),
        (row_address(19), 0x04, 20),
    ],
    [
        (40, 0x13, 0x30),  # the passive object that X/26/3 defines
        (row_address(23), 0x01, 0x14),  # the last rows in CLUT 2 entry 4
        (row_address(24), 0x01, 0x14),
    ],
    [
        (40, 0x17, 0x30),  # defines the passive object: a box
        (0, 0x00, 0x13),
        (0, 0x03, 0x10 + 4),
        (0, 0x10, 0x2B),
        (1, 0x10, 0x2D),
        (2, 0x10, 0x2D),
        (3, 0x10, 0x2D),
        (4, 0x10, 0x2D),
        (5, 0x10, 0x2B),
        (41, 0x04, 0),
        (0, 0x10, 0x7C),
        (5, 0x10, 0x7C),
        (42, 0x04, 0),
    ],
    [
        (0, 0x10, 0x2B),
        (1, 0x10, 0x2D),
        (2, 0x10, 0x2D),
        (3, 0x10, 0x2D),
        (4, 0x10, 0x2D),
        (5, 0x10, 0x2B),
    ],
]

COLOURS = [0xF05, 0x226, 0x0F7, 0xFFB, 0x0CA, 0x500, 0x652, 0xC77,  # CLUT 2
           0x333, 0xF77, 0x7F7, 0xFC4, 0x77F, 0xF7F, 0x7FF, 0xDDD]  # CLUT 3


def lines():
    out = ["DE,An enhanced page: Levels 1.5 and 2.5", "DS,inserter", "SP,LEVEL25.tti",
           "PN,25000", "SC,0000", "PS,8000", "CT,8,T", "RE,0",
           "OL,0," + escaped("         wxMIV mpp DAY dd MTH \x03 hh:nn.ss")]
    out += ["OL,%d,%s" % (row, escaped(cells)) for row, cells in sorted(ROWS.items())]
    out.append("OL,28," + settings(0, second=0x37, colours=COLOURS, screen=0x11))  # Greek after ESC
    out += ["OL,26," + packet(designation, triplets) for designation, triplets in enumerate(X26)]
    return out


if __name__ == "__main__":
    target = os.path.join(os.path.dirname(os.path.abspath(__file__)), "LEVEL25.tti")
    with open(target, "w", encoding="latin-1", newline="") as out:
        out.write("\r\n".join(lines()) + "\r\n")
