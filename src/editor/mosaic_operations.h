// SPDX-License-Identifier: GPL-3.0-or-later
// Operations on the mosaics of a rectangle of cells: every sextant moved up,
// down, left or right by one sextant, across the borders of the cells, or
// every sextant lit, cleared or inverted.
//
// Only the cells that take drawing (editor/mosaic_drawing.h) change: cells
// in mosaic mode that hold a mosaic pattern. Spacing attributes,
// blast-through capitals and text stay as they are; in a shift they are
// holes in the picture, where no sextant can be lit: a sextant that moves
// into one is gone, and one that moves out of one is blank. So are the edges
// of the rectangle: sextants that leave it are gone, and blank ones come in.
// A row that the display does not draw (the header row while it is hidden,
// a row under double height) takes no part, and the rows on either side of
// it border each other, as the display shows them.
#pragma once

#include "display/page_render_model.h"
#include "page/page_geometry.h"

class TTXPage;

enum class MosaicOperation { ShiftUp, ShiftDown, ShiftLeft, ShiftRight, Fill, Clear, Invert };
constexpr int kMosaicOperationCount = 7;

// A rectangle of cells: its top left cell and the corner after its bottom
// right cell (exclusive), as the selection holds it.
struct CellArea {
  CellPoint first;
  CellPoint end;
};

// Applies `operation` to the cells of `area` on `page`, as `decided` shows
// the page (DecidePage with the editor's view); with `showHeader` the
// header row can take part. Every changed cell is recorded in the undo
// history (inside the caller's step). True when a cell changed.
bool ApplyMosaicOperation(TTXPage& page, const DecidedPage& decided, CellArea area, bool showHeader,
                          MosaicOperation operation);
