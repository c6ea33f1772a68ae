// SPDX-License-Identifier: GPL-3.0-or-later
// A teletext carousel: the subpages an inserter transmits in turn under one
// page number, what belongs to the whole page (the number, description,
// destination, the file it came from and that file's head), and one undo
// history of every change to its subpages, their insertion, deletion and
// order included.
//
// The readers of formats/ return a carousel, the editor's session holds one
// and the writers take one. A carousel always holds at least one subpage.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "page/carousel_history.h"
#include "page/page_geometry.h"
#include "page/page_load_outcome.h"
#include "page/ttx_packet.h"
#include "page/ttx_page.h"

class TTXCarousel {
 public:
  // A carousel of one new subpage, with the defaults.
  TTXCarousel();
  ~TTXCarousel();
  // Its subpages point back at it: it stays where it was made.
  TTXCarousel(const TTXCarousel&) = delete;
  TTXCarousel& operator=(const TTXCarousel&) = delete;

  // --------------------------------------------------------------- subpages
  int Count() const { return static_cast<int>(m_SubPages.size()); }
  // The subpage at `index` (from 0); an index beyond either end gives the
  // first or the last subpage.
  TTXPage& SubPage(int index);
  const TTXPage& SubPage(int index) const;
  TTXPage& First() { return *m_SubPages.front(); }
  const TTXPage& First() const { return *m_SubPages.front(); }
  // The position of `page` in the carousel, or -1.
  int IndexOf(const TTXPage& page) const;
  // A new subpage with the defaults at the end, as a reader builds the
  // carousel: not a step of the history.
  TTXPage& AppendSubPage();

  // Subpage commands, each a step of the history. InsertSubPage puts a new
  // subpage with the defaults at `index` (0 to Count()) and returns it.
  // DeleteSubPage needs a second subpage to remain; MoveSubPage moves the
  // subpage at `from` to `to`. Both return false, changing nothing, when they
  // cannot do that.
  TTXPage& InsertSubPage(int index);
  // The same step, for a subpage inserted before the one at `index`: Undo
  // of it shows that one again, where Undo of InsertSubPage shows the one
  // before the insertion.
  TTXPage& InsertSubPageBefore(int index);
  // A copy of the subpage at `source` after it, as one step: its rows,
  // packets and properties, but no subcode (-1), which the writers give it
  // (NumberedSubcodes). Undo of it shows `source` again.
  TTXPage& InsertCopyOfSubPage(int source);
  bool DeleteSubPage(int index);
  bool MoveSubPage(int from, int to);

  // ---------------------------------------------------------------- history
  // Takes back the newest done step, or brings back the oldest undone one,
  // and returns the position of the subpage to show: the one the step
  // changed (after an insertion is undone, the one it was inserted from; after
  // a deletion is done, the one before it). A step of cells puts `cursor` on its first changed cell (Undo) or
  // its last (Redo), or where the step says; a subpage step leaves it. -1 and
  // no change when there is nothing to undo or redo.
  int Undo(CellPoint& cursor);
  int Redo(CellPoint& cursor);
  bool CanUndo() const { return m_History.CanUndo(); }
  bool CanRedo() const { return m_History.CanRedo(); }
  std::uint64_t UndoPosition() const { return m_History.Position(); }
  const CarouselHistory& History() const { return m_History; }
  // The step that Undo takes back next; null when there is none.
  const MIVEvent* GetLastEvent() const { return m_History.NextUndo(); }

  // The carousel has changes that are not in its file.
  bool IsModified() const { return m_History.IsModified(); }
  // A change that the history cannot take back (properties, region and
  // language, names): the carousel counts as changed until its next load or save.
  void SetModified() { m_History.MarkChangedOutside(); }
  // The carousel now matches its file (after a load or a save).
  void ClearModified() { m_History.MarkSaved(); }

  // Recording, for the subpages (see TTXPage::BeginUndoStep).
  void BeginUndoStep(std::uint64_t continueAfter) { m_History.Begin(continueAfter); }
  void EndUndoStep() { m_History.End(); }
  void SetUndoStepCursors(std::optional<CellPoint> undo, std::optional<CellPoint> redo) {
    m_History.SetOpenStepCursors(undo, redo);
  }
  void RecordCellChange(const TTXPage& page, int x, int y, char oldChar, char newChar);
  // Gives `page` the packets `packets` as a change of its open step.
  void RecordPackets(TTXPage& page, std::vector<TTXPacket> packets);
  // The page number with the fields of subpage `subpage` that a page address
  // carries, and giving them new values as a change of the open step.
  SubPageFields FieldsOf(int subpage) const;
  void ChangeFields(int subpage, const SubPageFields& fields);

  // ------------------------------------------------- the whole page's fields
  // The page number: mpp in bits 8 to 19, the first subpage's number in bits
  // 0 to 7. The setter keeps it within 0x10000 to 0x8FF99 and marks the
  // carousel changed when it differs.
  int GetPageNumber() const { return m_PageNumber; }
  void SetPageNumber(int number);
  const std::string& GetDestination() const { return m_Destination; }
  void SetDestination(const std::string& text) { m_Destination = text; }
  const std::string& GetDescription() const { return m_Description; }
  void SetDescription(const std::string& text) { m_Description = text; }
  // The page file (Save's target) and its name without the folder; a
  // different name marks the carousel changed.
  const std::string& GetFilename() const { return m_Filename; }
  void SetFilename(const std::string& name);
  const std::string& GetShortFilename() const { return m_ShortFilename; }
  void SetShortFilename(const std::string& name);

  // The file's head: its magazine packets (row 29) and the TTI lines that
  // stood before the first "PN" line, written back at the head.
  const std::vector<TTXPacket>& GetHeadPackets() const { return m_HeadPackets; }
  TTXPacket& AddHeadPacket(std::string_view text);
  // Gives the file's head the packets `packets` as a change of the open
  // step, which belongs to subpage `subpage` (the one shown meanwhile).
  void ReplaceHeadPackets(int subpage, std::vector<TTXPacket> packets);
  const std::vector<std::string>& GetKeptHeadLines() const { return m_KeptHeadLines; }
  void KeepHeadLine(std::string_view line) { m_KeptHeadLines.emplace_back(line); }
  // Gives back the packet lists' spare room, once a reader has filled them.
  void CompactPackets();

  // Set by the page file readers: whether one recognised the file, and how it read it.
  bool IsLoaded() const { return m_Loaded; }
  void SetLoaded(bool loaded) { m_Loaded = loaded; }
  const PageLoadOutcome& GetLoadOutcome() const { return m_LoadOutcome; }
  void SetLoadOutcome(const PageLoadOutcome& outcome) { m_LoadOutcome = outcome; }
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

 private:
  // Puts `page` into the carousel at `index`, and takes the subpage at
  // `index` out, neither recorded.
  void PutSubPage(int index, std::unique_ptr<TTXPage> page);
  std::unique_ptr<TTXPage> TakeSubPage(int index);
  // Puts `page` in at `index` as a step, whose undo shows `shownWhenUndone`.
  TTXPage& InsertAsStep(int index, std::unique_ptr<TTXPage> page, int shownWhenUndone);
  void ApplyCells(const MIVEvent& step, bool forward);
  void PutFields(int subpage, const SubPageFields& fields);

  std::vector<std::unique_ptr<TTXPage>> m_SubPages;
  CarouselHistory m_History;
  int m_PageNumber = kUnnumberedPage;
  std::string m_Destination = "inserter";
  std::string m_Description = "Description goes here";
  std::string m_Filename;
  std::string m_ShortFilename;
  std::vector<TTXPacket> m_HeadPackets;
  std::vector<std::string> m_KeptHeadLines;
  bool m_Loaded = false;
  PageLoadOutcome m_LoadOutcome;
};

// The subcodes that the writers give the subpages of `carousel`, in order.
// A subpage keeps the subcode the file gave it when no earlier subpage has
// that subcode; the others (inserted here, read from a format without
// subcodes, or sharing an earlier one's) are numbered after the highest in
// use, so no two subpages share one on the air. When none has a subcode, a
// single page is 0 and a carousel's subpages are 1, 2, 3... Reading and
// editing never change the subcodes; only writing numbers them.
std::vector<int> NumberedSubcodes(const TTXCarousel& carousel);
// The page number that the writers give a subpage numbered `subcode`: a
// single page keeps the carousel's number; a carousel's subpages take their
// subcode as their subpage number (0 above 255).
int NumberedPageNumber(const TTXCarousel& carousel, int subcode);
