#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Writes BBC100.tti, the sample carousel that shows what a teletext page can do."""

ESC = "\x1b"

# Spacing attributes.
ALPHA = {c: chr(i) for i, c in enumerate(["black", "red", "green", "yellow", "blue", "magenta", "cyan", "white"])}
MOSAIC = {c: chr(0x10 + i) for i, c in enumerate(["black", "red", "green", "yellow", "blue", "magenta", "cyan", "white"])}
FLASH, STEADY = "\x08", "\x09"
NORMAL, DOUBLE = "\x0c", "\x0d"
CONCEAL = "\x18"
CONTIGUOUS, SEPARATED = "\x19", "\x1a"
BLACK_BG, NEW_BG = "\x1c", "\x1d"
HOLD, RELEASE = "\x1e", "\x1f"


def row(text):
    """A row of 40 cells in the escaped form of TTI files."""
    if len(text) > 40:
        raise ValueError(f"row text longer than 40 cells: {text!r}")
    cells = (text + " " * 40)[:40]
    return "".join(ESC + chr(ord(c) + 0x40) if ord(c) < 0x20 else c for c in cells)


def mosaics(picture):
    """Turns rows of '#' and '.' (two pixels wide, three high per cell) into mosaic characters."""
    lines = picture.strip("\n").split("\n")
    width = max(len(l) for l in lines)
    lines = [l.ljust(width, ".") for l in lines]
    while len(lines) % 3:
        lines.append("." * width)
    out = []
    for top in range(0, len(lines), 3):
        cells = ""
        for x in range(0, width, 2):
            bits = 0x20
            for (dx, dy), bit in {(0, 0): 1, (1, 0): 2, (0, 1): 4, (1, 1): 8, (0, 2): 0x10, (1, 2): 0x40}.items():
                if x + dx < width and lines[top + dy][x + dx] == "#":
                    bits |= bit
            cells += chr(bits)
        out.append(cells)
    return out


LOGO = mosaics("""
##......##.######.##....##
###....###...##...##....##
####..####...##...##....##
##.####.##...##...##....##
##..##..##...##....##..##.
##......##...##....##..##.
##......##...##.....####..
##......##.######....##...
""")

HEADER = " " * 9 + "wxMIV mpp DAY dd MTH " + ALPHA["yellow"] + " hh:nn.ss"

subpages = []

subpages.append([
    (1, MOSAIC["blue"] + NEW_BG + ALPHA["yellow"] + DOUBLE + "  wxMIV  TELETEXT PAGE EDITOR"),
    (3, ALPHA["red"] + "Red" + ALPHA["green"] + "Green" + ALPHA["yellow"] + "Yellow" + ALPHA["blue"] + "Blue"
     + ALPHA["magenta"] + "Magenta" + ALPHA["cyan"] + "Cyan"),
    (4, ALPHA["red"] + NEW_BG + ALPHA["white"] + "on red " + ALPHA["cyan"] + NEW_BG + ALPHA["black"]
     + "on cyan " + BLACK_BG + ALPHA["white"] + "and back"),
] + [(6 + i, MOSAIC["cyan"] + " " * 5 + line) for i, line in enumerate(LOGO)] + [
    (10, MOSAIC["green"] + SEPARATED + "\x7f\x7f\x7f\x7f" + MOSAIC["yellow"] + "\x7f\x7f\x7f\x7f"
     + ALPHA["white"] + "separated mosaics"),
    (11, MOSAIC["red"] + "\x7f\x7f" + HOLD + MOSAIC["yellow"] + "\x7f\x7f" + MOSAIC["green"] + "\x7f\x7f"
     + RELEASE + ALPHA["white"] + "held mosaics"),
    (13, ALPHA["white"] + "Text can " + ALPHA["yellow"] + FLASH + "FLASH" + STEADY + ALPHA["white"]
     + "or stay steady."),
    (15, ALPHA["cyan"] + "Q: Which key reveals hidden text?"),
    (16, ALPHA["yellow"] + "A:" + CONCEAL + "F11 (Toggle Conceal)"),
    (18, ALPHA["green"] + DOUBLE + "Double height" + NORMAL + ALPHA["white"] + " and normal"),
    (21, ALPHA["white"] + "Subpages follow: Page Up for more."),
    (24, ALPHA["red"] + "Index  " + ALPHA["green"] + "News   " + ALPHA["yellow"] + "Weather "
     + ALPHA["cyan"] + "Sport"),
])

TV = mosaics("""
..######################..
.##....................##.
.##..####..####..####..##.
.##..####..####..####..##.
.##....................##.
.##..####..####..####..##.
.##..####..####..####..##.
.##....................##.
..######################..
.........##....##.........
......############........
""")

subpages.append([
    (1, ALPHA["cyan"] + DOUBLE + "Mosaic pictures"),
    (3, ALPHA["white"] + "Each cell holds six pixels:"),
] + [(5 + i, MOSAIC["yellow"] + " " * 6 + line) for i, line in enumerate(TV)] + [
    (11, MOSAIC["magenta"] + CONTIGUOUS + "\x2c\x2c\x2c\x2c\x2c\x2c" + SEPARATED + "\x2c\x2c\x2c\x2c\x2c\x2c"
     + ALPHA["white"] + "contiguous/separated"),
    (13, ALPHA["green"] + "Mosaic colour, then keys q w a s z x"),
    (14, ALPHA["green"] + "toggle the pixels of the cell."),
    (24, ALPHA["red"] + "Index  " + ALPHA["green"] + "News   " + ALPHA["yellow"] + "Weather "
     + ALPHA["cyan"] + "Sport"),
])

subpages.append([
    (1, ALPHA["yellow"] + DOUBLE + "Character sets"),
    (3, ALPHA["white"] + "English: \x23 \x5f \x5c \x7b \x7d \x7e \x5b \x5d \x5e \x60 \x7f"),
    (5, ALPHA["white"] + "Switch the region and language in"),
    (6, ALPHA["white"] + "the Presentation menu to see the"),
    (7, ALPHA["white"] + "national characters of each set."),
    (9, BLACK_BG + ALPHA["blue"] + NEW_BG + ALPHA["yellow"] + " Blue background, yellow text "),
    (24, ALPHA["red"] + "Index  " + ALPHA["green"] + "News   " + ALPHA["yellow"] + "Weather "
     + ALPHA["cyan"] + "Sport"),
])

lines = ["DE,wxMIV sample carousel", "DS,inserter", "SP,BBC100.tti"]
for number, rows in enumerate(subpages, start=1):
    lines += [f"PN,100{number:02d}", f"SC,{number:04d}", "PS,8000", "CT,8,T", "RE,0", "OL,0," + row(HEADER)]
    lines += [f"OL,{n},{row(text)}" for n, text in rows]
    lines.append("FL,101,102,103,104,8ff,100")

with open("BBC100.tti", "w", newline="") as out:
    out.write("".join(l + "\r\n" for l in lines))
