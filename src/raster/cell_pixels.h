// SPDX-License-Identifier: GPL-3.0-or-later
// Where the parts of a decided cell and the cursor lie in pixels, for cells
// of a given size.
#pragma once

#include "display/page_render_model.h"

struct PixelRect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
};

// Part `part` (0-5) of a mosaic cell cw x ch pixels, relative to the cell's
// top left corner, clipped to the cell. Contiguous parts overlap by a pixel so
// no seam shows; separated parts are two pixels smaller. The parts of a
// double-height cell (either half) are stretched over both rows from the top
// cell's corner; those of a double-width cell over two cells from the left
// one's corner.
PixelRect MosaicPartRect(int part, bool separated, CellHeight height, int cw, int ch,
                         CellWidth width = CellWidth::Normal);

// The white rectangles of the cursor in pixels from the page's top left
// corner: the block (and its double-height extension), or the four frame
// bars and the sub-cell of the mosaic cursor. Returns how many of `out` it
// filled (0 when not visible).
constexpr int kMaxCursorRectangles = 5;
int CursorRectangles(const DecidedCursor& cursor, int cw, int ch, PixelRect out[kMaxCursorRectangles]);
