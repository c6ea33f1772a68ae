// SPDX-License-Identifier: GPL-3.0-or-later
// The undo history of one carousel: its steps, oldest first, how many of
// them are done, and the position that the carousel was last loaded or
// saved at. The carousel (page/ttx_carousel.h) applies the steps; the
// history only keeps them in order and knows where it stands.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "page/undo_log.h"

class CarouselHistory {
 public:
  // The position: that of the newest done step, 0 when none is done. Every
  // step gets a position never used before, so a position names one state
  // of the carousel for as long as the history can reach it.
  std::uint64_t Position() const { return m_Done == 0 ? 0 : m_Steps[m_Done - 1]->m_Position; }
  bool CanUndo() const { return m_Done > 0; }
  bool CanRedo() const { return m_Done < m_Steps.size(); }
  // The step that Undo takes back next, and the one Redo brings again next; null when none.
  MIVEvent* NextUndo() const { return m_Done > 0 ? m_Steps[m_Done - 1].get() : nullptr; }
  MIVEvent* NextRedo() const { return m_Done < m_Steps.size() ? m_Steps[m_Done].get() : nullptr; }
  // Moves over the step that NextUndo or NextRedo gave, once it is applied.
  void StepBack();
  void StepForward();
  // The steps, oldest first, and how many of them are done.
  const std::vector<std::unique_ptr<MIVEvent>>& Steps() const { return m_Steps; }
  std::size_t DoneSteps() const { return m_Done; }

  // A new step of `type` on subpage `subpage`, after the done ones: the
  // undone steps are discarded, and the subpages they held with them.
  MIVEvent& AddStep(int type, int subpage);

  // Steps of commands: between Begin and the matching End the changes of one
  // subpage are one step (see TTXPage::BeginUndoStep).
  void Begin(std::uint64_t continueAfter);
  void End();
  // The step that a change of cells or packets of `subpage` joins: the open
  // one, or a new one whose cursors default to `cell`.
  MIVEvent& StepForChange(int subpage, CellPoint cell);
  void SetOpenStepCursors(std::optional<CellPoint> undo, std::optional<CellPoint> redo);
  // Undo or Redo while a command's step is open: its next change is a step of its own.
  void CloseOpenStep() { m_OpenStep = nullptr; }

  // The unsaved-changes state: the position differs from the one of the
  // last load or save, or a change was made that the history cannot take back.
  bool IsModified() const { return m_ChangedOutside || Position() != m_SavedPosition; }
  void MarkChangedOutside() { m_ChangedOutside = true; }
  void MarkSaved() {
    m_SavedPosition = Position();
    m_ChangedOutside = false;
  }

  // Writes the done steps to the diagnostic stream, newest first.
  void Dump() const;

 private:
  std::vector<std::unique_ptr<MIVEvent>> m_Steps;
  std::size_t m_Done = 0;
  std::uint64_t m_NextPosition = 1;
  std::uint64_t m_SavedPosition = 0;
  bool m_ChangedOutside = false;
  int m_Depth = 0;
  // The step open between Begin and End, once it has a change.
  MIVEvent* m_OpenStep = nullptr;
  bool m_OpenStepRedoCursorSet = false;
};
