// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/mosaic_operations.h"

#include <algorithm>
#include <cstddef>
#include <string_view>
#include <vector>

#include "editor/mosaic_drawing.h"
#include "page/teletext_codes.h"
#include "page/ttx_page.h"

namespace {

// The bits of all six sextants, and the bit every pattern has set.
constexpr int kAllSextants = 0x5F;
constexpr int kPatternBit = 0x20;

// A sextant's place in the area: two across and three down in every cell.
constexpr int kSextantsAcross = 2;
constexpr int kSextantsDown = 3;

// The sextants of the area's cells that take part, as they were before the operation.
class SextantGrid {
 public:
  SextantGrid(int columns, int rows) : m_Columns(columns), m_Rows(rows) {
    m_Patterns.assign(static_cast<std::size_t>(columns) * static_cast<std::size_t>(rows), -1);
  }
  // The cell takes part with `pattern` (its sextant bits).
  void Take(int column, int row, int pattern) { m_Patterns[Index(column, row)] = pattern & kAllSextants; }
  bool Takes(int column, int row) const { return m_Patterns[Index(column, row)] >= 0; }
  int Pattern(int column, int row) const { return m_Patterns[Index(column, row)]; }
  // Whether the sextant at (x, y) of the area was lit; none outside the
  // area or in a cell that takes no part.
  bool Lit(int x, int y) const {
    if (x < 0 || y < 0 || x >= kSextantsAcross * m_Columns || y >= kSextantsDown * m_Rows) return false;
    const int pattern = m_Patterns[Index(x / kSextantsAcross, y / kSextantsDown)];
    if (pattern < 0) return false;
    return (pattern & kSextantBits[x % kSextantsAcross + kSextantsAcross * (y % kSextantsDown)]) != 0;
  }

 private:
  std::size_t Index(int column, int row) const {
    return static_cast<std::size_t>(row) * static_cast<std::size_t>(m_Columns) +
           static_cast<std::size_t>(column);
  }

  int m_Columns;
  int m_Rows;
  std::vector<int> m_Patterns;  // -1: the cell takes no part
};

// The pattern of cell (column, row) after the area moved by one sextant:
// each sextant takes what the one `from` across and down from it held.
int ShiftedPattern(const SextantGrid& grid, int column, int row, CellPoint from) {
  int pattern = 0;
  for (int sextant = 0; sextant < kSextants; ++sextant) {
    const int x = kSextantsAcross * column + sextant % kSextantsAcross;
    const int y = kSextantsDown * row + sextant / kSextantsAcross;
    if (grid.Lit(x + from.x, y + from.y)) pattern |= kSextantBits[sextant];
  }
  return pattern;
}

// The pattern of cell (column, row) after `operation`.
int PatternAfter(MosaicOperation operation, const SextantGrid& grid, int column, int row) {
  switch (operation) {
    case MosaicOperation::ShiftUp: return ShiftedPattern(grid, column, row, {0, 1});
    case MosaicOperation::ShiftDown: return ShiftedPattern(grid, column, row, {0, -1});
    case MosaicOperation::ShiftLeft: return ShiftedPattern(grid, column, row, {1, 0});
    case MosaicOperation::ShiftRight: return ShiftedPattern(grid, column, row, {-1, 0});
    case MosaicOperation::Fill: return kAllSextants;
    case MosaicOperation::Clear: return 0;
    case MosaicOperation::Invert: break;
  }
  return grid.Pattern(column, row) ^ kAllSextants;
}

// The code at `column`; a short row holds spaces after its end, as it is shown.
int CodeAt(const TTXLine& line, int column) {
  const std::string_view cells = line.Cells();
  return column < static_cast<int>(cells.size())
             ? static_cast<unsigned char>(cells[static_cast<std::size_t>(column)])
             : kSpace;
}

}  // namespace

bool ApplyMosaicOperation(TTXPage& page, const DecidedPage& decided, CellArea area, bool showHeader,
                          MosaicOperation operation) {
  const int left = std::clamp(std::min(area.first.x, area.end.x), 0, kColumns);
  const int right = std::clamp(std::max(area.first.x, area.end.x), 0, kColumns);
  const int top = std::clamp(std::min(area.first.y, area.end.y), 0, kDisplayRows);
  const int bottom = std::clamp(std::max(area.first.y, area.end.y), 0, kDisplayRows);
  // The rows the display draws, in order: a row under double height shows
  // the lower half of the row above, which thus borders the next drawn row.
  std::vector<int> rows;
  for (int row = top; row < bottom; ++row) {
    if (decided.rows[row].kind == RowKind::Drawn) rows.push_back(row);
  }
  const int columns = right - left;
  SextantGrid grid(columns, static_cast<int>(rows.size()));
  for (std::size_t r = 0; r < rows.size(); ++r) {
    const int row = rows[r];
    const TTXLine* line = page.FindRow(static_cast<unsigned int>(row));
    for (int column = left; column < right; ++column) {
      // The right half of a double-width cell shows the left one's pattern, not its own.
      if (decided.cells[row][column].width == CellWidth::DoubleRight) continue;
      if (!TakesDrawing(page, decided, {column, row}, showHeader)) continue;
      grid.Take(column - left, static_cast<int>(r), CodeAt(*line, column));
    }
  }

  bool changed = false;
  for (std::size_t r = 0; r < rows.size(); ++r) {
    for (int c = 0; c < columns; ++c) {
      if (!grid.Takes(c, static_cast<int>(r))) continue;
      const int was = grid.Pattern(c, static_cast<int>(r));
      const int now = PatternAfter(operation, grid, c, static_cast<int>(r));
      if (now == was) continue;
      const int row = rows[r];
      const int column = left + c;
      TTXLine* line = page.GetRow(static_cast<unsigned int>(row));
      const int old = static_cast<unsigned char>(line->SetCharAt(column, kPatternBit | now));
      page.AddEvent(EVENT_KEY, column, row, old, kPatternBit | now);
      changed = true;
    }
  }
  return changed;
}
