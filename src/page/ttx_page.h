// SPDX-License-Identifier: GPL-3.0-or-later
// One subpage of a teletext carousel and the link to the next one.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "page/page_geometry.h"
#include "page/page_load_outcome.h"
#include "page/ttx_line.h"
#include "page/ttx_packet.h"
#include "page/undo_log.h"

// The unsaved-changes state of one carousel, shared by all of its subpages.
struct CarouselState {
  bool modified = false;
  // Set by changes that the undo log cannot take back (properties, subpage
  // insertion, decoding an address): undo then never reports the carousel
  // as unchanged until the next load or save.
  bool changedOutsideUndo = false;
  // Subpages whose undo position differs from the one of the last load or save.
  int subpagesAwayFromSave = 0;
  // Which subpages the carousel holds, as an undo position: inserting or
  // deleting a subpage moves it to a number never used before, undoing that
  // moves it back. The one of the last load or save, and the next new one.
  std::uint64_t layoutState = 0;
  std::uint64_t savedLayoutState = 0;
  std::uint64_t nextLayoutState = 1;
};

class TTXPage {
 public:
  // A new page with the defaults. Page files are read into pages by the
  // readers of formats/ (LoadPageFile) and written by SavePage there.
  TTXPage();
  ~TTXPage();
  TTXPage(const TTXPage&) = delete;
  TTXPage& operator=(const TTXPage&) = delete;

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
  // The file's magazine packets (row 29), kept with the first subpage.
  const std::vector<TTXPacket>& GetHeadPackets() const { return m_HeadPackets; }
  TTXPacket& AddHeadPacket(std::string_view text);
  // Gives back the packet lists' spare room, once a reader has filled them.
  void CompactPackets();
  // Takes over what the file's head holds (its magazine packets and kept
  // lines) from `from`, as when the first subpage gives way to the next.
  void TakeFileHead(TTXPage& from);

  int GetPageNumber() const { return m_PageNumber; }
  void SetPageNumber(int number);

  // The chain of subpages.
  TTXPage* GetPage(unsigned int n);
  const TTXPage* GetPage(unsigned int n) const;
  int GetPageCount();
  TTXPage* GetSubPage() const { return m_SubPage.get(); }
  // Makes `next` (and the chain behind it) follow this page, in place of the
  // chain that followed it, which is returned. The linked pages join this
  // carousel's unsaved-changes state.
  std::unique_ptr<TTXPage> SetSubPage(std::unique_ptr<TTXPage> next);
  // This page and the chain behind it join the unsaved-changes state of
  // `other`'s carousel, as before a page is put in front of that carousel.
  void JoinCarouselOf(const TTXPage& other) { ShareCarousel(other.m_Carousel); }

  // Copies the page properties of `source`; a different file name marks the
  // carousel changed unless `markChange` is false (the properties moving
  // between the subpages of one carousel, which its layout state records).
  void CopyMetaData(const TTXPage* source, bool markChange = true);

  int GetLanguage() const { return static_cast<int>((m_PageStatus >> 7) & 7); }
  void SetLanguage(int option);
  int GetFastextLink(unsigned int index) const;
  void SetFastextLink(unsigned int index, int value);
  bool IsAlphaMode(int column, int row) const;

  // Display rows (bit n: row n) that a packet stream gave with cells that
  // could not be decoded; editing leaves the marks as they are.
  std::uint32_t GetRowsWithErrors() const { return m_RowsWithErrors; }
  void SetRowsWithErrors(std::uint32_t rows) { m_RowsWithErrors = rows; }

  // Character editing (page/character_editing.cpp).
  void SetCharAt(int keyCode, int modifiers, CellPoint& cursor, CellPoint& subPixel, bool showHeader);

  // Undo log (page/ttx_page_undo.cpp). The changes recorded from
  // BeginUndoStep to the matching EndUndoStep are one step, which Undo takes
  // back and Redo brings again whole; steps nest, the outermost counts.
  // Outside a step each change is a step of its own. With `continueAfter`,
  // the undo position that a step of the log ended at, the changes join that
  // step while it is still the newest and the page has not been saved since.
  void BeginUndoStep(std::uint64_t continueAfter = 0);
  void EndUndoStep();
  // Where Undo and Redo of the open step put the cursor, once it has changes;
  // an empty one keeps the default.
  void SetUndoStepCursors(std::optional<CellPoint> undo, std::optional<CellPoint> redo);
  void AddEvent(int type, int x, int y, int oldChar, int newChar);
  // Takes back the newest step that is not undone, and puts the cursor on its
  // first changed cell (or where the step says); nothing when there is none.
  void Undo(CellPoint& cursor);
  // Brings back the oldest undone step, newer than every other, and puts the
  // cursor on its last changed cell (or where the step says). A change
  // recorded after an undo discards the undone steps.
  void Redo(CellPoint& cursor);
  bool CanUndo() const { return m_UndoLast != nullptr; }
  bool CanRedo() const { return NextRedo() != nullptr; }
  // The step that Undo takes back next; null when there is none.
  MIVEvent* GetLastEvent() const { return m_UndoLast; }
  // The page's undo position: every recorded step gives it a new number,
  // undo and redo move it between them.
  std::uint64_t UndoPosition() const { return m_UndoState; }

  // The carousel's layout as an undo position (CarouselState::layoutState).
  std::uint64_t LayoutState() const { return m_Carousel->layoutState; }
  // A layout number this carousel has never had.
  std::uint64_t NewLayoutState() { return m_Carousel->nextLayoutState++; }
  void SetLayoutState(std::uint64_t state);

  // The unsaved-changes flag of this page's carousel.
  bool IsModified() const { return m_Carousel->modified; }
  // A change that the undo log cannot take back.
  void SetModified();
  // A cell edit, taken back through the undo log.
  void SetEdited() { m_Carousel->modified = true; }
  // The carousel from this page on now matches its file (after a load or a save).
  void ClearModified();
  const CarouselState& Carousel() const { return *m_Carousel; }

  // Plain accessors.
  const std::string& GetDestination() const { return m_Destination; }
  void SetDestination(const std::string& text) { m_Destination = text; }
  const std::string& GetDescription() const { return m_Description; }
  void SetDescription(const std::string& text) { m_Description = text; }
  const std::string& GetFilename() const { return m_Filename; }
  void SetFilename(const std::string& name);
  const std::string& GetShortFilename() const { return m_ShortFilename; }
  void SetShortFilename(const std::string& name);
  int GetCycleTime() const { return m_CycleTime; }
  void SetCycleTime(int seconds) { m_CycleTime = seconds; }
  char GetTimedMode() const { return m_TimedMode; }
  void SetTimedMode(char mode) { m_TimedMode = mode; }
  int GetSubCode() const { return m_SubCode; }
  void SetSubCode(int subcode) { m_SubCode = subcode; }
  unsigned int GetPageStatus() const { return m_PageStatus; }
  void SetPageStatus(unsigned int status) { m_PageStatus = status; }
  int GetRegion() const { return m_Region; }
  void SetRegion(int region) { m_Region = region; }
  bool IsLoaded() const { return m_Loaded; }
  // Set by the page file readers: whether one recognised the file, and how it read it.
  void SetLoaded(bool loaded) { m_Loaded = loaded; }
  void SetLoadOutcome(const PageLoadOutcome& outcome) { m_LoadOutcome = outcome; }
  // How LoadPageFile read its file: the reader, a refusal, a cut.
  const PageLoadOutcome& GetLoadOutcome() const { return m_LoadOutcome; }
  // Readers note that a limit left part of the file unread (the first note counts).
  void NoteLoadCut(LoadCut cut) {
    if (m_LoadOutcome.cut == LoadCut::None) m_LoadOutcome.cut = cut;
  }
  // The cut file has been written over with what was read, or is no longer
  // this carousel's: saving no longer drops anything unseen.
  void ForgetLoadCut() {
    m_LoadOutcome.cut = LoadCut::None;
    m_LoadOutcome.cutPath.clear();
  }

  // Lines of a TTI file that the editor does not interpret ("PF", "MS", "RD"
  // and unknown commands), kept with the subpage whose section held them and
  // written back there, so that an inserter's settings survive a save.
  const std::vector<std::string>& GetKeptLines() const { return m_KeptLines; }
  void KeepLine(std::string_view line) { m_KeptLines.emplace_back(line); }
  // Such lines that stood before the first "PN" line: the file's head.
  const std::vector<std::string>& GetKeptHeadLines() const { return m_KeptHeadLines; }
  void KeepHeadLine(std::string_view line) { m_KeptHeadLines.emplace_back(line); }

 private:
  // Moves this page to the undo position `state`, keeping the carousel's
  // count of subpages away from their saved position.
  void SetUndoState(std::uint64_t state);
  // The unsaved-changes flag from what the carousel's undo positions say.
  void RecountModified();
  // The open undo step, or a new one whose cursors default to (x, y).
  MIVEvent* StepForChange(int type, int x, int y);
  MIVEvent* NextRedo() const { return m_UndoLast != nullptr ? m_UndoLast->m_Next.get() : m_UndoFirst.get(); }
  void ShareCarousel(const std::shared_ptr<CarouselState>& carousel);

  int m_PageNumber = kUnnumberedPage;
  std::unique_ptr<TTXPage> m_SubPage;
  // A packet of that row number, or null.
  TTXPacket* FindPacket(unsigned int row);
  const TTXPacket* FindPacket(unsigned int row) const;

  std::array<TTXLine, kDisplayRows> m_Lines;
  std::uint32_t m_LinePresent = 0;  // bit n: row n exists
  std::uint32_t m_RowsWithErrors = 0;
  std::vector<TTXPacket> m_Packets;
  std::vector<TTXPacket> m_HeadPackets;
  std::array<int, kFastextLinkCount> m_FastextLinks{};
  std::string m_Destination;
  std::string m_Filename;
  std::string m_ShortFilename;
  std::string m_Description;
  int m_CycleTime = 8;
  char m_TimedMode = 'T';
  int m_SubCode = -1;
  unsigned int m_PageStatus = 0x8000;
  int m_Region = 0;
  std::unique_ptr<MIVEvent> m_UndoFirst;
  // The newest step not undone; null when every step is undone or there is none.
  MIVEvent* m_UndoLast = nullptr;
  // The step open between BeginUndoStep and EndUndoStep, once it has a change.
  int m_UndoStepDepth = 0;
  MIVEvent* m_OpenStep = nullptr;
  bool m_OpenStepRedoCursorSet = false;
  bool m_Loaded = false;
  PageLoadOutcome m_LoadOutcome;
  std::vector<std::string> m_KeptLines;
  std::vector<std::string> m_KeptHeadLines;

  std::shared_ptr<CarouselState> m_Carousel;
  // Undo positions: every recorded change gives the page a new state number.
  std::uint64_t m_UndoState = 0;
  std::uint64_t m_SavedUndoState = 0;
  std::uint64_t m_NextUndoState = 1;
};

// One step of a page's undo log for the lifetime of the object (see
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
