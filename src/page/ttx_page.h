// SPDX-License-Identifier: GPL-3.0-or-later
// One subpage of a teletext carousel: its rows, packets and transmission
// properties. The carousel that owns it (page/ttx_carousel.h) holds what
// belongs to the whole page and the undo history of all its subpages.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "page/page_geometry.h"
#include "page/ttx_line.h"
#include "page/ttx_packet.h"
#include "page/undo_log.h"

class TTXCarousel;

class TTXPage {
 public:
  // A new subpage with the defaults, in no carousel.
  TTXPage();
  ~TTXPage();
  TTXPage(const TTXPage&) = delete;
  TTXPage& operator=(const TTXPage&) = delete;

  // The subpage's own fields back to their defaults: no rows, no packets.
  void SetDefaults();

  // Rows. GetRow creates an absent row 1 to 27 as 40 spaces; it returns null
  // for an absent row 0 and for a row above 27. Rows 25 to 27 are the first
  // packet of that row number (see the packets below).
  TTXLine* GetRow(unsigned int row);
  // The row if it exists, without creating it.
  const TTXLine* FindRow(unsigned int row) const;
  void SetRow(unsigned int row, std::string_view text);

  // The subpage's enhancement packets (rows 25 to 28), in the order the file
  // gave them. Typing leaves them alone; the row commands move the X/26
  // triplets of the rows they move (page/row_triplets.h).
  const std::vector<TTXPacket>& GetPackets() const { return m_Packets; }
  // Puts `packets` in place of the subpage's packets as a change of the open
  // undo step (or a step of its own), which Undo and Redo take back and bring
  // again with the step's cells.
  void ReplacePackets(std::vector<TTXPacket> packets);
  // Appends a packet of row 25 to 28 decoded from its row text and returns
  // it; other rows are ignored (null).
  TTXPacket* AddPacket(unsigned int row, std::string_view text);
  // Gives back the packet list's spare room, once a reader has filled it.
  void CompactPackets() { m_Packets.shrink_to_fit(); }

  int GetLanguage() const { return static_cast<int>((m_PageStatus >> 7) & 7); }
  void SetLanguage(int option);
  int GetFastextLink(unsigned int index) const;
  void SetFastextLink(unsigned int index, int value);
  bool IsAlphaMode(int column, int row) const;

  // Display rows (bit n: row n) that a packet stream gave with cells that
  // could not be decoded, or that may hold another packet's bytes, and bit
  // 27 for links (X/27/0) that came so; editing leaves the marks as they are.
  std::uint32_t GetRowsWithErrors() const { return m_RowsWithErrors; }
  void SetRowsWithErrors(std::uint32_t rows) { m_RowsWithErrors = rows; }

  // Character editing (page/character_editing.cpp). With `insert`, a key
  // that writes a code at the cursor and moves on pushes the rest of the row
  // right first, as Insert space does (page/row_editing.h).
  void SetCharAt(int keyCode, int modifiers, CellPoint& cursor, CellPoint& subPixel, bool showHeader,
                 bool insert = false);
  // A character typed at the cursor: `code` is the cell code (0x20-0x7F)
  // that shows it in the subpage's character set, -1 when the set has none.
  // The code is written as SetCharAt writes a typed key, without the keyboard
  // mapping that SetCharAt applies to key codes. In mosaic mode the pixel
  // keys and the space toggle sextants as there, whatever the set shows at
  // their codes; a capital (0x40-0x5F) is written; any other code does nothing.
  enum class Typed { Written, Toggled, Ignored, NotInSet };
  Typed TypeCharacter(char32_t character, int code, CellPoint& cursor, CellPoint& subPixel, bool showHeader,
                      bool insert);

  // Recording changes in the undo history of the carousel that holds the
  // subpage (nothing is recorded for a subpage in no carousel). The changes
  // recorded from BeginUndoStep to the matching EndUndoStep are one step,
  // which Undo takes back and Redo brings again whole; steps nest, the
  // outermost counts. Outside a step each change is a step of its own. With
  // `continueAfter`, the history position that a step ended at, the changes
  // join that step while it is still the newest and the carousel has not been
  // saved since.
  void BeginUndoStep(std::uint64_t continueAfter = 0);
  void EndUndoStep();
  // Where Undo and Redo of the open step put the cursor, once it has changes;
  // an empty one keeps the default (the first and the last changed cell).
  void SetUndoStepCursors(std::optional<CellPoint> undo, std::optional<CellPoint> redo);
  // Records that the cell (x, y) went from `oldChar` to `newChar`; an edit
  // that leaves the code as it was records nothing.
  void AddEvent(int type, int x, int y, int oldChar, int newChar);
  // The carousel's history position (0 in no carousel).
  std::uint64_t UndoPosition() const;
  // A change that the history cannot take back: the carousel counts as
  // changed until its next load or save.
  void SetModified();
  // The unsaved-changes state of the carousel that holds the subpage.
  bool IsModified() const;

  // The carousel that holds the subpage, or null.
  TTXCarousel* Carousel() const { return m_Carousel; }

  // Plain accessors.
  int GetCycleTime() const { return m_CycleTime; }
  void SetCycleTime(int seconds) { m_CycleTime = seconds; }
  char GetTimedMode() const { return m_TimedMode; }
  void SetTimedMode(char mode) { m_TimedMode = mode; }
  // The subcode the file gave the subpage, or -1 when it has none (inserted
  // here, or read from a format without subcodes): the writers number those
  // (NumberedSubcodes, page/ttx_carousel.h).
  int GetSubCode() const { return m_SubCode; }
  void SetSubCode(int subcode) { m_SubCode = subcode; }
  unsigned int GetPageStatus() const { return m_PageStatus; }
  void SetPageStatus(unsigned int status) { m_PageStatus = status; }
  int GetRegion() const { return m_Region; }
  void SetRegion(int region) { m_Region = region; }

  // Lines of a TTI file that the editor does not interpret ("PF", "MS", "RD"
  // and unknown commands), kept with the subpage whose section held them and
  // written back there, so that an inserter's settings survive a save.
  const std::vector<std::string>& GetKeptLines() const { return m_KeptLines; }
  void KeepLine(std::string_view line) { m_KeptLines.emplace_back(line); }

 private:
  friend class TTXCarousel;

  // A packet of that row number, or null.
  TTXPacket* FindPacket(unsigned int row);
  const TTXPacket* FindPacket(unsigned int row) const;

  std::array<TTXLine, kDisplayRows> m_Lines;
  std::uint32_t m_LinePresent = 0;  // bit n: row n exists
  std::uint32_t m_RowsWithErrors = 0;
  std::vector<TTXPacket> m_Packets;
  std::array<int, kFastextLinkCount> m_FastextLinks{};
  int m_CycleTime = 8;
  char m_TimedMode = 'T';
  int m_SubCode = -1;
  unsigned int m_PageStatus = 0x8000;
  int m_Region = 0;
  std::vector<std::string> m_KeptLines;
  // Set by the carousel while it holds the subpage.
  TTXCarousel* m_Carousel = nullptr;
};

// One step of the undo history for the lifetime of the object (see
// TTXPage::BeginUndoStep).
class UndoStep {
 public:
  explicit UndoStep(TTXPage& page, std::uint64_t continueAfter = 0) : m_Page(page) {
    m_Page.BeginUndoStep(continueAfter);
  }
  ~UndoStep() { m_Page.EndUndoStep(); }
  UndoStep(const UndoStep&) = delete;
  UndoStep& operator=(const UndoStep&) = delete;

 private:
  TTXPage& m_Page;
};
