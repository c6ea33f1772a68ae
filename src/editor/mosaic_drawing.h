// SPDX-License-Identifier: GPL-3.0-or-later
// Drawing mosaics with the pointer: which sextant of which cell lies under
// a point of the page as the display shows it, whether that cell takes
// drawing, and lighting or clearing sextants along a stroke.
//
// Points of the page are in drawing units: half a cell across (0 to 79) and
// a sixth of a row down (0 to 149), fine enough for the sextants of normal
// cells (one unit by two) and of double-height cells (one by four).
#pragma once

#include <algorithm>
#include <optional>

#include "display/page_render_model.h"
#include "page/page_geometry.h"

class TTXPage;

constexpr int kDrawingColumns = 2 * kColumns;
constexpr int kDrawingRows = 6 * kDisplayRows;

struct DrawingPoint {
  int x = 0;
  int y = 0;
};

// One sextant of a cell: `sextant` as the pixel keys' sub-cell (x 0-1, y 0-2).
struct SextantOfCell {
  CellPoint cell;
  CellPoint sextant;
};

// The sextant that the display shows at `point` of `decided`: the lower half
// of a double-height cell belongs to the cell above it, the right half of a
// double-width cell to the cell on its left. Nothing outside the page, in a
// row that is not drawn, or where a row under double height shows only the
// background of the row above.
std::optional<SextantOfCell> SextantAt(const DecidedPage& decided, DrawingPoint point);

// The cell is in mosaic mode, as the pixel keys see it, shows a mosaic and is
// editable: its row is 1 to 24 (or the header row while it is shown), no
// alphanumeric colour is in force before it, and it holds a mosaic pattern.
bool TakesDrawing(const TTXPage& page, const DecidedPage& decided, CellPoint cell, bool showHeader);

// Lights the sextant (or clears it, with `clear`) in a cell that takes
// drawing, recording the change in the carousel's undo history; true when the cell
// changed.
bool DrawSextant(TTXPage& page, const SextantOfCell& where, bool clear);

// Calls `visit` for every drawing point on the straight way from `from` to
// `to`, `to` included and `from` not: no sextant along it is skipped, however
// far the pointer went between two events.
template <typename Visit>
void ForEachPointOnTheWay(DrawingPoint from, DrawingPoint to, Visit visit) {
  const int dx = to.x - from.x;
  const int dy = to.y - from.y;
  const int steps = std::max(dx < 0 ? -dx : dx, dy < 0 ? -dy : dy);
  for (int i = 1; i <= steps; ++i) {
    // Rounded to the nearest point, half away from the start.
    const int x = from.x + (2 * dx * i + (dx < 0 ? -steps : steps)) / (2 * steps);
    const int y = from.y + (2 * dy * i + (dy < 0 ? -steps : steps)) / (2 * steps);
    visit(DrawingPoint{x, y});
  }
}
