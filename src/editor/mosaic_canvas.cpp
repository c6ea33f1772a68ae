// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/mosaic_canvas.h"

#include <cstddef>
#include <string_view>

#include "page/teletext_codes.h"
#include "page/ttx_page.h"

// Flattens a page into two arrays: its cell codes row by row, and for each point of the sextant
// grid the cell and sextant found there, or -1 where drawing is not taken. The constructor works
// out the grid once and At only reads it, so its answers are those of the page as it was then.
void ReadPageCodes(const TTXPage& page, PageCodes& codes) {
  codes.fill(static_cast<unsigned char>(kSpace));
  for (int row = 0; row < kDisplayRows; ++row) {
    const TTXLine* line = page.FindRow(static_cast<unsigned int>(row));
    // A missing row, like the end of a short one, keeps the spaces filled in above.
    if (line == nullptr) continue;
    const std::string_view cells = line->Cells();
    for (std::size_t column = 0; column < cells.size() && column < static_cast<std::size_t>(kColumns);
         ++column) {
      codes[static_cast<std::size_t>(row * kColumns) + column] = static_cast<unsigned char>(cells[column]);
    }
  }
}

MosaicCanvas::MosaicCanvas(const TTXPage& page, const DecidedPage& decided, bool showHeader) {
  // Whether each cell takes drawing: -1 until asked.
  std::array<std::int8_t, kPageCells> takes;
  takes.fill(-1);
  for (int y = 0; y < kSextantGridRows; ++y) {
    for (int x = 0; x < kSextantGridColumns; ++x) {
      std::int16_t& sextant = m_Sextants[GridIndex({x, y})];
      sextant = -1;
      // Grid rows lie two drawing units apart: row 5 is looked up at y = 10.
      const std::optional<SextantOfCell> shown = SextantAt(decided, {x, 2 * y});
      if (!shown) continue;
      const int cell = CellNumber(shown->cell);
      std::int8_t& cellTakes = takes[static_cast<std::size_t>(cell)];
      // Asked once per cell, then reused for its other sextants.
      if (cellTakes < 0) cellTakes = TakesDrawing(page, decided, shown->cell, showHeader) ? 1 : 0;
      if (cellTakes == 0) continue;
      // Cell and sextant share one number, which At splits again: sextant (1, 2) adds 1 + 2 * 2 =
      // 5, and 5 % 2 = 1, 5 / 2 = 2 give it back.
      sextant = static_cast<std::int16_t>(cell * kSextants + shown->sextant.x + 2 * shown->sextant.y);
    }
  }
}

std::optional<SextantOfCell> MosaicCanvas::At(GridPoint point) const {
  if (point.x < 0 || point.y < 0 || point.x >= kSextantGridColumns || point.y >= kSextantGridRows)
    return std::nullopt;
  const int sextant = m_Sextants[GridIndex(point)];
  if (sextant < 0) return std::nullopt;
  const int cell = sextant / kSextants;
  const int number = sextant % kSextants;
  return SextantOfCell{{cell % kColumns, cell / kColumns}, {number % 2, number / 2}};
}
