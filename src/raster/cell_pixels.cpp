// SPDX-License-Identifier: GPL-3.0-or-later
#include "raster/cell_pixels.h"

// Turns mosaic parts and the cursor into pixel rectangles by integer arithmetic alone, keeping
// nothing between calls. Mosaic parts are measured from their cell's corner, while cursor
// rectangles are measured from the page's and may reach outside the cursor's cell.
PixelRect MosaicPartRect(int part, bool separated, CellHeight height, int cw, int ch, CellWidth width) {
  const int d = separated ? -2 : 1;
  // A double-width cell's parts are those of a cell twice as wide, seen
  // through the half that this cell shows.
  const int span = width == CellWidth::Normal ? cw : 2 * cw;
  PixelRect rect;
  rect.x = ((part % 2) * span) / 2;
  rect.y = ((part / 2) * ch) / 3;
  rect.width = span / 2 + d;
  rect.height = ch / 3 + d;
  // The overlap pixel must not leave the cell: at cw 12, part 1 starts at 6 with width 7 and is
  // cut to 6.
  if (rect.x + rect.width > span) rect.width = span - rect.x;
  if (rect.y + rect.height > ch) rect.height = ch - rect.y;
  if (rect.width < 0) rect.width = 0;
  if (rect.height < 0) rect.height = 0;
  // Doubled only after the cut to ch: at ch 20, part 4 goes from y 13, height 7 to y 26, height
  // 14.
  if (height != CellHeight::Normal) {
    rect.y *= 2;
    rect.height *= 2;
  }
  if (width == CellWidth::DoubleRight) rect.x -= cw;
  const int x0 = rect.x < 0 ? 0 : rect.x;
  const int x1 = rect.x + rect.width > cw ? cw : rect.x + rect.width;
  rect.x = x0;
  rect.width = x1 > x0 ? x1 - x0 : 0;
  return rect;
}

int CursorRectangles(const DecidedCursor& cursor, int cw, int ch, PixelRect out[kMaxCursorRectangles]) {
  if (!cursor.visible) return 0;
  const int x = cursor.cell.x * cw;
  const int y = cursor.cell.y * ch;
  if (cursor.alpha) {
    out[0] = {x, y, cw, ch};
    if (!cursor.doubleHeight) return 1;
    out[1] = {x, y, cw, 2 * ch};
    return 2;
  }
  out[0] = {x - 2, y - 2, 2, ch + 4};
  out[1] = {x - 2, y - 2, cw + 4, 2};
  out[2] = {x + cw, y - 2, 2, ch + 4};
  out[3] = {x - 2, y + ch, cw + 4, 2};
  const int sx = cursor.subPixel.x;
  const int sy = cursor.subPixel.y;
  if (cursor.doubleHeight) {
    out[4] = {x + sx * (cw / 2), y + sy * 2 * (ch / 3), cw / 2, 2 * (ch / 3)};
  } else {
    out[4] = {x + sx * (cw / 2), y + sy * (ch / 3), cw / 2, ch / 3};
  }
  return 5;
}
