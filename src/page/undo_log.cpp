// SPDX-License-Identifier: GPL-3.0-or-later
#include "page/undo_log.h"

#include "page/diagnostics.h"
#include "page/ttx_page.h"

// Implements the undo log's chain, in which m_Next owns the newer entry and m_Prev only points
// back, so dropping an entry drops those newer than it.
void CharChange::AddChange(int x, int y, char oldChar, char newChar) {
  m_X = x;
  m_Y = y;
  m_OldChar = oldChar;
  m_NewChar = newChar;
  Diag() << "AddChange x,y=" << x << "," << y << "old=>new=" << oldChar << "=>" << newChar << "\n";
}

// Out of line: a step may hold a subpage, whose type the header leaves incomplete.
MIVEvent::~MIVEvent() = default;

void MIVEvent::dump() const {
  Diag() << "[MIVEvent::dump]\n";
  for (const CharChange& change : m_Changes) {
    Diag() << "Event type=" << m_Type << "char=" << change.m_OldChar << "=>" << change.m_NewChar << "\n";
  }
}
