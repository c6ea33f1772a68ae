// SPDX-License-Identifier: GPL-3.0-or-later
#include "page/undo_log.h"

#include "page/diagnostics.h"

// Implements the undo log's chain, in which m_Next owns the newer entry and m_Prev only points
// back, so dropping an entry drops those newer than it.
void CharChange::AddChange(int x, int y, char oldChar, char newChar) {
  m_X = x;
  m_Y = y;
  m_OldChar = oldChar;
  m_NewChar = newChar;
  Diag() << "AddChange x,y=" << x << "," << y << "old=>new=" << oldChar << "=>" << newChar << "\n";
}

MIVEvent::~MIVEvent() {
  std::unique_ptr<MIVEvent> next = std::move(m_Next);
  while (next) next = std::move(next->m_Next);
}

// Leaves the m_Prev of `next` alone: the caller sets it, as StepForChange does, or Undo could not
// step back past that entry.
void MIVEvent::SetNext(std::unique_ptr<MIVEvent> next) {
  std::unique_ptr<MIVEvent> discarded = std::move(m_Next);
  while (discarded) discarded = std::move(discarded->m_Next);
  m_Next = std::move(next);
}

void MIVEvent::dump() const {
  for (const MIVEvent* entry = this; entry != nullptr; entry = entry->m_Prev) {
    Diag() << "[MIVEvent::dump]\n";
    for (const CharChange& change : entry->m_Changes) {
      Diag() << "Event type=" << entry->m_Type << "char=" << change.m_OldChar << "=>" << change.m_NewChar
             << "\n";
    }
  }
}
