// SPDX-License-Identifier: GPL-3.0-or-later
#include "page/carousel_history.h"

#include "page/diagnostics.h"
#include "page/ttx_page.h"

void CarouselHistory::StepBack() {
  if (m_Done > 0) --m_Done;
}

void CarouselHistory::StepForward() {
  if (m_Done < m_Steps.size()) ++m_Done;
}

MIVEvent& CarouselHistory::AddStep(int type, int subpage) {
  // What was undone can no longer come back. The open step is done, never
  // among them.
  m_Steps.resize(m_Done);
  auto& step = m_Steps.emplace_back(std::make_unique<MIVEvent>(type));
  step->m_SubPage = subpage;
  step->m_Position = m_NextPosition++;
  ++m_Done;
  return *step;
}

void CarouselHistory::Begin(std::uint64_t continueAfter) {
  if (m_Depth++ > 0) return;
  m_OpenStep = nullptr;
  m_OpenStepRedoCursorSet = false;
  // A step that a later event goes on with (a stroke of the mouse): only
  // while nothing came after it, and never across a save, whose state it
  // would change without the position showing it.
  MIVEvent* newest = NextUndo();
  if (continueAfter != 0 && newest != nullptr && !CanRedo() && newest->m_Type == EVENT_KEY &&
      newest->m_Position == continueAfter && Position() != m_SavedPosition) {
    // Undo still goes back to its first cell; Redo ends at its last.
    m_OpenStep = newest;
  }
}

void CarouselHistory::End() {
  if (m_Depth == 0) return;
  if (--m_Depth == 0) m_OpenStep = nullptr;
}

MIVEvent& CarouselHistory::StepForChange(int subpage, CellPoint cell) {
  MIVEvent* step = m_OpenStep;
  if (step == nullptr || step->m_SubPage != subpage) {
    step = &AddStep(EVENT_KEY, subpage);
    step->m_UndoCursor = cell;
    if (m_Depth > 0) {
      m_OpenStep = step;
      m_OpenStepRedoCursorSet = false;
    }
  }
  if (step != m_OpenStep || !m_OpenStepRedoCursorSet) step->m_RedoCursor = cell;
  return *step;
}

void CarouselHistory::SetOpenStepCursors(std::optional<CellPoint> undo, std::optional<CellPoint> redo) {
  if (m_OpenStep == nullptr) return;
  if (undo) m_OpenStep->m_UndoCursor = *undo;
  if (redo) {
    m_OpenStep->m_RedoCursor = *redo;
    m_OpenStepRedoCursorSet = true;
  }
}

void CarouselHistory::Dump() const {
  for (std::size_t n = m_Done; n > 0; --n) m_Steps[n - 1]->dump();
}
