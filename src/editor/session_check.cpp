// SPDX-License-Identifier: GPL-3.0-or-later
// The session's check for broadcast, and showing what it found.
#include <algorithm>

#include "editor/broadcast_check.h"
#include "editor/editor_session.h"
#include "page/ttx_carousel.h"

std::vector<BroadcastFinding> EditorSession::CheckForBroadcast() const {
  // Publish sends the file as it was read while nothing has changed, and
  // otherwise the file that a save writes first.
  const bool asRead = m_Carousel->IsLoaded() && !m_Carousel->IsModified() && !m_TargetFromSave;
  return ::CheckForBroadcast(*m_Carousel, asRead ? CheckedSubcodes::AsRead : CheckedSubcodes::AsWritten);
}

void EditorSession::ShowFinding(const BroadcastFinding& finding) {
  if (finding.subpage >= 0) MoveToSubPage(finding.subpage);
  m_Dragging = false;
  m_Drawing = false;
  if (finding.row >= 0 && finding.row < kDisplayRows) {
    // Cells past column 39 (of a row too long) are shown by the last one.
    const bool columns = finding.firstColumn >= 0;
    const int first = columns ? std::min(finding.firstColumn, kColumns - 1) : 0;
    const int last = columns ? std::clamp(finding.lastColumn, first, kColumns - 1) : kColumns - 1;
    m_Cursor = {first, finding.row};
    m_SubPixel = {0, 0};
    m_SelectStart = {first, finding.row};
    m_SelectEnd = {last + 1, finding.row + 1};
    if (finding.row == 0) m_ShowHeader = true;
  } else {
    m_SelectStart = m_Cursor;
    m_SelectEnd = m_Cursor;
  }
  m_CursorIsAlpha = m_Current->IsAlphaMode(m_Cursor.x, m_Cursor.y);
  FollowShownPage();
}
