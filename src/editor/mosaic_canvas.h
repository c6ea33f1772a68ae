// SPDX-License-Identifier: GPL-3.0-or-later
// The page as the mosaic tools draw on it: a grid of the smallest sextants
// that the display shows, each point leading to the sextant of the cell that
// covers it there where that cell takes drawing, and sets of sextants, cell
// by cell, for what a tool covers.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

#include "display/page_render_model.h"
#include "editor/mosaic_drawing.h"
#include "page/page_geometry.h"
#include "page/teletext_codes.h"

class TTXPage;

// The grid of the sextants of normal cells: two across and three down in
// every cell, 80 by 75 points. A sextant of a double-height or double-width
// cell covers two or four points, so that lines and regions run across the
// page as it is shown.
constexpr int kSextantGridColumns = kDrawingColumns;
constexpr int kSextantGridRows = kDrawingRows / 2;

struct GridPoint {
  int x = 0;
  int y = 0;
};

// A grid point's place in arrays of the grid, row after row.
constexpr std::size_t GridIndex(GridPoint point) {
  return static_cast<std::size_t>(point.y) * static_cast<std::size_t>(kSextantGridColumns) +
         static_cast<std::size_t>(point.x);
}

// The grid point under a point in drawing units (one unit across, two down).
constexpr GridPoint GridPointOf(DrawingPoint point) {
  return {point.x, point.y >= 0 ? point.y / 2 : -((1 - point.y) / 2)};
}

// A cell's place in the arrays of the page's cells, row after row.
constexpr int kPageCells = kColumns * kDisplayRows;
constexpr int CellNumber(CellPoint cell) { return cell.y * kColumns + cell.x; }

// The sextant bit of a sextant of its cell.
constexpr int SextantBit(CellPoint sextant) { return kSextantBits[sextant.x + 2 * sextant.y]; }

// The codes of rows 0 to 24, cell by cell; a short or absent row holds spaces.
using PageCodes = std::array<unsigned char, kPageCells>;
void ReadPageCodes(const TTXPage& page, PageCodes& codes);

// Sextants of the page, as the bits of each cell's pattern.
class SextantSet {
 public:
  void Add(const SextantOfCell& sextant) {
    m_Bits[static_cast<std::size_t>(CellNumber(sextant.cell))] |=
        static_cast<std::uint8_t>(SextantBit(sextant.sextant));
  }
  bool Holds(const SextantOfCell& sextant) const {
    return (Bits(CellNumber(sextant.cell)) & SextantBit(sextant.sextant)) != 0;
  }
  // The bits the set holds of the cell numbered `cell` (CellNumber).
  int Bits(int cell) const { return m_Bits[static_cast<std::size_t>(cell)]; }
  void Clear() { m_Bits.fill(0); }

 private:
  std::array<std::uint8_t, kPageCells> m_Bits{};
};

class MosaicCanvas {
 public:
  // `page` as `decided` shows it (DecidePage with the editor's view); with
  // `showHeader` the header row takes drawing.
  MosaicCanvas(const TTXPage& page, const DecidedPage& decided, bool showHeader);
  // The sextant shown at `point`, where its cell takes drawing (TakesDrawing):
  // nothing outside the page, over text and attributes, or where a row
  // under double height shows only the background.
  std::optional<SextantOfCell> At(GridPoint point) const;

 private:
  // For each grid point, row after row: the cell's number times six plus
  // the sextant's, or -1.
  std::array<std::int16_t, kSextantGridColumns * kSextantGridRows> m_Sextants;
};
