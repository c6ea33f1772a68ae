// SPDX-License-Identifier: GPL-3.0-or-later
// The session's operations on the mosaics of the selection.
#include <memory>

#include "editor/editor_session.h"
#include "page/ttx_page.h"

void EditorSession::OperateOnMosaics(MosaicOperation operation) {
  CellArea area{m_SelectStart, m_SelectEnd};
  if (m_SelectStart.x == m_SelectEnd.x || m_SelectStart.y == m_SelectEnd.y) {
    area = {m_Cursor, {m_Cursor.x + 1, m_Cursor.y + 1}};
  }
  // Which cells hold mosaics is decided as the window shows the page, at its
  // level and with its header row.
  const auto decided = std::make_unique<DecidedPage>();
  DecidePage(*m_Current, View(), *decided);
  {
    const UndoStep step(*m_Current);
    ApplyMosaicOperation(*m_Current, *decided, area, m_ShowHeader, operation);
    m_Current->SetUndoStepCursors(m_Cursor, m_Cursor);
  }
  CellsEdited();
}
