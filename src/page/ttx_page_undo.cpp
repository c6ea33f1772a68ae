// SPDX-License-Identifier: GPL-3.0-or-later
// The undo log of a subpage: steps of changes, Undo and Redo.
#include "page/ttx_page.h"

void TTXPage::BeginUndoStep(std::uint64_t continueAfter) {
  if (m_UndoStepDepth++ > 0) return;
  m_OpenStep = nullptr;
  m_OpenStepRedoCursorSet = false;
  // A step that a later event goes on with (a stroke of the mouse): only while
  // nothing came after it, and never across a save, whose state it would
  // change without the page's undo position showing it.
  if (continueAfter != 0 && m_UndoLast != nullptr && m_UndoLast->m_Next == nullptr &&
      m_UndoLast->m_StateAfter == continueAfter && m_UndoState == continueAfter &&
      m_UndoState != m_SavedUndoState) {
    // Undo still goes back to its first cell; Redo ends at its last.
    m_OpenStep = m_UndoLast;
  }
}

void TTXPage::EndUndoStep() {
  if (m_UndoStepDepth == 0) return;
  if (--m_UndoStepDepth == 0) m_OpenStep = nullptr;
}

void TTXPage::SetUndoStepCursors(std::optional<CellPoint> undo, std::optional<CellPoint> redo) {
  if (m_OpenStep == nullptr) return;
  if (undo) m_OpenStep->m_UndoCursor = *undo;
  if (redo) {
    m_OpenStep->m_RedoCursor = *redo;
    m_OpenStepRedoCursorSet = true;
  }
}

MIVEvent* TTXPage::StepForChange(int type, int x, int y) {
  MIVEvent* step = m_OpenStep;
  if (step == nullptr) {
    auto entry = std::make_unique<MIVEvent>(type);
    step = entry.get();
    step->m_StateBefore = m_UndoState;
    step->m_StateAfter = m_NextUndoState++;
    step->m_UndoCursor = {x, y};
    if (m_UndoLast == nullptr) {
      // Everything was undone (or nothing was recorded): the new step starts the log.
      m_UndoFirst = std::move(entry);
    } else {
      step->m_Prev = m_UndoLast;
      m_UndoLast->SetNext(std::move(entry));
    }
    m_UndoLast = step;
    if (m_UndoStepDepth > 0) m_OpenStep = step;
    SetUndoState(step->m_StateAfter);
  }
  if (step != m_OpenStep || !m_OpenStepRedoCursorSet) step->m_RedoCursor = {x, y};
  return step;
}

void TTXPage::AddEvent(int type, int x, int y, int oldChar, int newChar) {
  if ((oldChar & 0xFF) == (newChar & 0xFF)) return;
  MIVEvent* step = StepForChange(type, x, y);
  if (type == EVENT_KEY) {
    step->m_Changes.emplace_back().AddChange(x, y, static_cast<char>(oldChar), static_cast<char>(newChar));
  }
}

void TTXPage::ReplacePackets(std::vector<TTXPacket> packets) {
  // The cursors of a step without cells: the top of the page's body.
  MIVEvent* step = StepForChange(EVENT_KEY, 0, 1);
  // A step that changes the packets twice goes back to the list it found.
  if (!step->m_PacketsChanged) step->m_PacketsBefore = m_Packets;
  step->m_PacketsChanged = true;
  step->m_PacketsAfter = packets;
  m_Packets = std::move(packets);
}

void TTXPage::Undo(CellPoint& cursor) {
  MIVEvent* entry = m_UndoLast;
  if (entry == nullptr || entry->m_Type != EVENT_KEY) return;
  // A step open meanwhile records its next change as a step of its own.
  m_OpenStep = nullptr;
  for (auto change = entry->m_Changes.rbegin(); change != entry->m_Changes.rend(); ++change) {
    if (TTXLine* line = GetRow(static_cast<unsigned int>(change->m_Y)))
      line->SetCharAt(change->m_X, change->m_OldChar);
  }
  if (entry->m_PacketsChanged) m_Packets = entry->m_PacketsBefore;
  m_UndoLast = entry->m_Prev;
  SetUndoState(entry->m_StateBefore);
  RecountModified();
  cursor = entry->m_UndoCursor;
}

void TTXPage::Redo(CellPoint& cursor) {
  MIVEvent* entry = NextRedo();
  if (entry == nullptr || entry->m_Type != EVENT_KEY) return;
  m_OpenStep = nullptr;
  for (const CharChange& change : entry->m_Changes) {
    TTXLine* line = GetRow(static_cast<unsigned int>(change.m_Y));
    if (line == nullptr) {  // a header row given back since
      SetRow(0, std::string(kColumns, kSpace));
      line = GetRow(0);
    }
    if (line != nullptr) line->SetCharAt(change.m_X, change.m_NewChar);
  }
  if (entry->m_PacketsChanged) m_Packets = entry->m_PacketsAfter;
  m_UndoLast = entry;
  SetUndoState(entry->m_StateAfter);
  RecountModified();
  cursor = entry->m_RedoCursor;
}

void TTXPage::SetLayoutState(std::uint64_t state) {
  m_Carousel->layoutState = state;
  RecountModified();
}

void TTXPage::RecountModified() {
  // The carousel is unchanged only when every subpage is back where it was
  // last loaded or saved, it holds the subpages it held then, and nothing
  // outside the undo log changed since.
  CarouselState& carousel = *m_Carousel;
  carousel.modified = carousel.changedOutsideUndo || carousel.subpagesAwayFromSave != 0 ||
                      carousel.layoutState != carousel.savedLayoutState;
}
