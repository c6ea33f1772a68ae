// SPDX-License-Identifier: GPL-3.0-or-later
// Entries of a subpage's undo log: one step of editing per entry (a key, a
// paste, a row operation, a stroke of the mouse), with every cell it changed.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "page/page_geometry.h"
#include "page/ttx_packet.h"

enum MIVEventType { EVENT_NONE = 0, EVENT_SAVE = 1, EVENT_KEY = 2, EVENT_LANGUAGE = 3 };

// One changed cell.
class CharChange {
 public:
  // Records the cell and its codes and writes the "AddChange" diagnostic line.
  void AddChange(int x, int y, char oldChar, char newChar);

  char m_OldChar = 0x20;
  char m_NewChar = 0x20;
  int m_X = 0;
  int m_Y = 0;
};

// One entry of the log. Entries are chained oldest first; each owns the
// newer entries behind it.
class MIVEvent {
 public:
  explicit MIVEvent(int type) : m_Type(type) {}
  // Destroys the newer entries iteratively, so a long log cannot exhaust the stack.
  virtual ~MIVEvent();
  MIVEvent(const MIVEvent&) = delete;
  MIVEvent& operator=(const MIVEvent&) = delete;

  // Destroys the newer entries and makes `next` the next newer one.
  void SetNext(std::unique_ptr<MIVEvent> next);
  // Writes this entry and every older one to the diagnostic stream, one line
  // for each changed cell.
  void dump() const;

  int m_Type;
  std::unique_ptr<MIVEvent> m_Next;
  MIVEvent* m_Prev = nullptr;
  // The cells the step changed, in the order it changed them (a cell may
  // come more than once): undone from the last, redone from the first.
  std::vector<CharChange> m_Changes;
  // Set when the step also changed the subpage's packets: the whole list
  // before and after it, given back by Undo and Redo.
  bool m_PacketsChanged = false;
  std::vector<TTXPacket> m_PacketsBefore;
  std::vector<TTXPacket> m_PacketsAfter;
  // The page's edit states before and after this step: undoing it returns
  // the page to the first, redoing it to the second (see TTXPage::Undo).
  std::uint64_t m_StateBefore = 0;
  std::uint64_t m_StateAfter = 0;
  // Where Undo and Redo put the cursor: by default the first and the last
  // cell the step changed.
  CellPoint m_UndoCursor;
  CellPoint m_RedoCursor;
};
