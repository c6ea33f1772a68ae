// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/mosaic_drawing.h"

#include <cstddef>
#include <string_view>

#include "page/teletext_codes.h"
#include "page/ttx_page.h"

// Maps points of the displayed page to sextants and changes single sextants in the stored codes.
// SextantAt turns a drawing point into the cell that owns the sextant shown there, moving up or
// left out of the second half of a double-size cell. TakesDrawing then tells whether that cell may
// be drawn on, judging both the decided display and the stored row. DrawSextant checks only the
// sextant's range and the row, so callers ask TakesDrawing first.
std::optional<SextantOfCell> SextantAt(const DecidedPage& decided, DrawingPoint point) {
  if (point.x < 0 || point.y < 0 || point.x >= kDrawingColumns || point.y >= kDrawingRows)
    return std::nullopt;
  int column = point.x / 2;
  int row = point.y / 6;
  if (decided.rows[row].kind == RowKind::NotDrawn) return std::nullopt;
  const DecidedCell& shown = decided.cells[row][column];
  // Sixths of a row from the top of the drawn cell, and the sixths a sextant is high.
  int down = point.y - 6 * row;
  int sextantHeight = 2;
  if (shown.height == CellHeight::DoubleBottom) {
    --row;
    down += 6;
    sextantHeight = 4;
  } else if (shown.height == CellHeight::DoubleTop) {
    sextantHeight = 4;
  } else if (decided.rows[row].kind == RowKind::UnderDouble) {
    // Tested only after both double-height cases, so the lower half of a tall cell still finds its
    // sextant while the other cells of the same row give nothing.
    return std::nullopt;
  }
  // Half cells from the left edge of the drawn cell, and the halves a sextant is wide.
  int across = point.x - 2 * column;
  int sextantWidth = 1;
  if (shown.width == CellWidth::DoubleRight && column > 0) {
    --column;
    across += 2;
    sextantWidth = 2;
  } else if (shown.width == CellWidth::DoubleLeft) {
    sextantWidth = 2;
  }
  // Point y 8 over a lower half in row 1 has down 2 + 6 = 8, and 8 / 4 gives sextant row 2 of the
  // cell in row 0.
  return SextantOfCell{{column, row}, {across / sextantWidth, down / sextantHeight}};
}

bool TakesDrawing(const TTXPage& page, const DecidedPage& decided, CellPoint cell, bool showHeader) {
  const int firstRow = showHeader ? 0 : 1;
  if (cell.y < firstRow || cell.y >= kDisplayRows || cell.x < 0 || cell.x >= kColumns) return false;
  if (decided.cells[cell.y][cell.x].shape != CellShape::Mosaic) return false;
  const TTXLine* line = page.FindRow(static_cast<unsigned int>(cell.y));
  if (line == nullptr || line->IsAlphaBefore(cell.x)) return false;
  // A short row holds spaces after its end, as it is shown.
  const std::string_view cells = line->Cells();
  if (cell.x >= static_cast<int>(cells.size())) return true;
  return IsMosaicPattern(static_cast<unsigned char>(cells[static_cast<std::size_t>(cell.x)]));
}

bool DrawSextant(TTXPage& page, const SextantOfCell& where, bool clear) {
  if (where.sextant.x < 0 || where.sextant.x > 1 || where.sextant.y < 0 || where.sextant.y > 2) return false;
  const int sextant = where.sextant.x + 2 * where.sextant.y;
  TTXLine* line = page.GetRow(static_cast<unsigned int>(where.cell.y));
  if (line == nullptr) return false;
  const int was = static_cast<unsigned char>(line->GetCharAt(where.cell.x));
  const int bit = kSextantBits[sextant];
  const int now = clear ? was & ~bit : was | bit;
  // A sextant already in the wanted state leaves the undo history without an event.
  if (now == was) return false;
  line->SetCharAt(where.cell.x, static_cast<char>(now));
  page.AddEvent(EVENT_KEY, where.cell.x, where.cell.y, was, now);
  return true;
}
