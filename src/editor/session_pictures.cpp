// SPDX-License-Identifier: GPL-3.0-or-later
// The session's import of a picture into the mosaics of the shown subpage.
#include <algorithm>
#include <memory>
#include <string_view>

#include "editor/editor_session.h"
#include "page/ttx_page.h"

// Turns a picture into cells of the current subpage, either on a separate preview page or as one
// undoable edit. Both ways take their area from PictureArea and convert against the current page,
// so a preview matches the import while page, selection and options stay the same. A failed
// conversion returns before a cell is written.
CellArea EditorSession::PictureArea(bool toSelection) const {
  // The header row keeps its page number and clock.
  CellArea area{{0, 1}, {kColumns, kDisplayRows}};
  if (!toSelection || !HasSelection()) return area;
  // The corners may come in either order, and row 0 is cut off: a selection from (10, 5) to (4, 0)
  // gives (4, 1) to (10, 5), the end being exclusive.
  const CellArea selected{
      {std::min(m_SelectStart.x, m_SelectEnd.x), std::max(std::min(m_SelectStart.y, m_SelectEnd.y), 1)},
      {std::max(m_SelectStart.x, m_SelectEnd.x), std::max(m_SelectStart.y, m_SelectEnd.y)}};
  // A selection of row 0 alone has no rows left after that cut, so the whole area is used.
  if (selected.end.y <= selected.first.y) return area;
  return selected;
}

std::unique_ptr<TTXPage> EditorSession::PicturePreview(const PicturePixels& picture,
                                                       const PictureOptions& options, bool toSelection,
                                                       std::string& problem) const {
  PictureCells cells;
  if (!ConvertPicture(picture, *m_Current, PictureArea(toSelection), options, cells, problem)) return nullptr;
  // A subpage of no carousel: what is written into it is recorded nowhere.
  auto preview = std::make_unique<TTXPage>();
  for (unsigned int row = 0; row < kDisplayRows; ++row) {
    const TTXLine* line = m_Current->FindRow(row);
    // A row the page lacks stays absent in the preview.
    if (line == nullptr) continue;
    preview->SetRow(row, std::string_view());
    preview->GetRow(row)->SetCells(line->Cells());
  }
  preview->ReplacePackets(m_Current->GetPackets());
  preview->SetRegion(m_Current->GetRegion());
  preview->SetPageStatus(m_Current->GetPageStatus());
  WritePictureCells(*preview, cells);
  return preview;
}

bool EditorSession::ImportPicture(const PicturePixels& picture, const PictureOptions& options,
                                  bool toSelection, std::string& problem) {
  PictureCells cells;
  if (!ConvertPicture(picture, *m_Current, PictureArea(toSelection), options, cells, problem)) return false;
  {
    // The step closes before CellsEdited runs; the import leaves the cursor where it was, so both
    // cursors are the same.
    const UndoStep step(*m_Current);
    WritePictureCells(*m_Current, cells);
    m_Current->SetUndoStepCursors(m_Cursor, m_Cursor);
  }
  CellsEdited();
  return true;
}
