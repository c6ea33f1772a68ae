// SPDX-License-Identifier: GPL-3.0-or-later
// Entries of a subpage's undo log: one changed cell per entry.
#pragma once

#include <cstdint>
#include <memory>

enum MIVEventType { EVENT_NONE = 0, EVENT_SAVE = 1, EVENT_KEY = 2, EVENT_LANGUAGE = 3 };

// One changed cell.
class CharChange {
 public:
  CharChange() = default;
  virtual ~CharChange();
  CharChange(const CharChange&) = delete;
  CharChange& operator=(const CharChange&) = delete;

  // Records the cell and its codes and writes the "AddChange" diagnostic line.
  void AddChange(int x, int y, char oldChar, char newChar);

  std::unique_ptr<CharChange> m_Next;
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
  // Writes this entry and every older one to the diagnostic stream.
  void dump() const;

  int m_Type;
  std::unique_ptr<MIVEvent> m_Next;
  MIVEvent* m_Prev = nullptr;
  std::unique_ptr<CharChange> m_Change;
  // The page's edit state before this entry was applied; undoing the entry
  // returns the page to it (see TTXPage::Undo).
  std::uint64_t m_StateBefore = 0;
};
