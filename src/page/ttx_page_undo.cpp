// SPDX-License-Identifier: GPL-3.0-or-later
// The undo log of a subpage: AddEvent, Undo.
#include "page/ttx_page.h"

void TTXPage::AddEvent(int type, int x, int y, int oldChar, int newChar) {
  if ((oldChar & 0xFF) == (newChar & 0xFF)) return;
  auto entry = std::make_unique<MIVEvent>(type);
  MIVEvent* added = entry.get();
  added->m_StateBefore = m_UndoState;
  if (!m_UndoFirst) {
    m_UndoFirst = std::move(entry);
  } else {
    added->m_Prev = m_UndoLast;
    m_UndoLast->SetNext(std::move(entry));
  }
  m_UndoLast = added;
  if (type == EVENT_KEY) {
    added->m_Change = std::make_unique<CharChange>();
    added->m_Change->AddChange(x, y, static_cast<char>(oldChar), static_cast<char>(newChar));
  }
  SetUndoState(m_NextUndoState++);
}

void TTXPage::Undo(CellPoint& cursor) {
  if (m_UndoLast == nullptr) return;
  MIVEvent* entry = m_UndoLast;
  if (entry->m_Type != EVENT_KEY || !entry->m_Change) return;
  const CharChange& change = *entry->m_Change;
  if (TTXLine* line = GetRow(static_cast<unsigned int>(change.m_Y))) {
    line->SetCharAt(change.m_X, change.m_OldChar);
  }
  if (entry->m_Prev != nullptr) m_UndoLast = entry->m_Prev;
  SetUndoState(entry->m_StateBefore);
  // The carousel is unchanged only when every subpage is back where it was
  // last loaded or saved and nothing outside the undo log changed since.
  CarouselState& carousel = *m_Carousel;
  carousel.modified = carousel.changedOutsideUndo || carousel.subpagesAwayFromSave != 0;
  cursor.x = change.m_X;
  cursor.y = change.m_Y;
}
