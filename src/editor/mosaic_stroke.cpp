// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/mosaic_stroke.h"

#include <cstddef>
#include <string_view>

#include "page/ttx_page.h"
#include "page/undo_log.h"

// Keeps one stroke as a snapshot of the page's codes and a set of covered sextants, and writes the
// page from these two. The constructor takes the snapshot and the first coverage, Reach updates
// the coverage as the pointer moves, and Draw brings the page into line with it. Because Draw
// starts from the snapshot and not from the current codes, a shrinking line or rectangle uncovers
// what was there before.
MosaicStroke::MosaicStroke(const TTXPage& page, const MosaicCanvas& canvas, MosaicTool tool, int brush,
                           bool clear, DrawingPoint start)
    : m_Tool(tool), m_Brush(brush), m_Clear(clear), m_Start(start), m_Last(start) {
  ReadPageCodes(page, m_Before);
  if (m_Tool == MosaicTool::Freehand) {
    AddBrush(canvas, GridPointOf(start), m_Brush, m_Covered);
  } else if (m_Tool == MosaicTool::FloodFill) {
    AddConnectedRegion(canvas, m_Before, GridPointOf(start), m_Covered);
  } else {
    Cover(canvas, start);
  }
}

void MosaicStroke::Reach(const MosaicCanvas& canvas, DrawingPoint point) {
  switch (m_Tool) {
    case MosaicTool::Freehand: AddWay(canvas, m_Last, point, m_Brush, m_Covered); break;
    case MosaicTool::FloodFill: break;
    default: Cover(canvas, point); break;
  }
  // The next freehand part starts here; AddWay leaves out its starting point, which this call has
  // already covered.
  m_Last = point;
}

void MosaicStroke::Cover(const MosaicCanvas& canvas, DrawingPoint point) {
  m_Covered.Clear();
  if (m_Tool == MosaicTool::Line) {
    AddLine(canvas, GridPointOf(m_Start), GridPointOf(point), m_Brush, m_Covered);
  } else {
    AddRectangle(canvas, GridPointOf(m_Start), GridPointOf(point), m_Brush,
                 m_Tool == MosaicTool::FilledRectangle, m_Covered);
  }
}

bool MosaicStroke::Draw(TTXPage& page) {
  bool changed = false;
  for (int cell = 0; cell < kPageCells; ++cell) {
    const int bits = m_Covered.Bits(cell);
    // A cell drawn last time but no longer covered must still be visited: its bits are 0, so
    // wanted equals the snapshot's code and the cell is restored.
    if (bits == 0 && m_Drawn.Bits(cell) == 0) continue;
    const int before = m_Before[static_cast<std::size_t>(cell)];
    const int wanted = m_Clear ? before & ~bits : before | bits;
    const int row = cell / kColumns;
    const int column = cell % kColumns;
    TTXLine* line = page.GetRow(static_cast<unsigned int>(row));
    if (line == nullptr) continue;
    const std::string_view cells = line->Cells();
    const int now = column < static_cast<int>(cells.size())
                        ? static_cast<unsigned char>(cells[static_cast<std::size_t>(column)])
                        : kSpace;
    if (now == wanted) continue;
    line->SetCharAt(column, wanted);
    page.AddEvent(EVENT_KEY, column, row, now, wanted);
    changed = true;
  }
  // Copied only after the loop, which needs the previous coverage to find the cells to restore.
  m_Drawn = m_Covered;
  return changed;
}
