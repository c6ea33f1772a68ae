// SPDX-License-Identifier: GPL-3.0-or-later
#include "page/ttx_carousel.h"

#include <algorithm>
#include <climits>
#include <set>
#include <utility>

#include "page/diagnostics.h"

// Keeps a carousel's subpages in order and routes edits through one undo history. Commands and
// recorders close or open a step in m_History, store what is needed to reverse it, and change the
// subpage list, packets or fields; Undo and Redo read that step and apply it backwards or forwards
// with the same private helpers. Subpages taken out are owned by their step until put back. The
// last two functions work out numbers for writing and leave the carousel as it is.
TTXCarousel::TTXCarousel() { AppendSubPage(); }

TTXCarousel::~TTXCarousel() = default;

// The clamp needs at least one subpage, as its upper bound would otherwise be -1. The constructor
// adds the first one and DeleteSubPage refuses to remove the last.
TTXPage& TTXCarousel::SubPage(int index) {
  return *m_SubPages[static_cast<std::size_t>(std::clamp(index, 0, Count() - 1))];
}

const TTXPage& TTXCarousel::SubPage(int index) const {
  return *m_SubPages[static_cast<std::size_t>(std::clamp(index, 0, Count() - 1))];
}

// Compares addresses, so a subpage with equal contents that is not held here gives -1.
int TTXCarousel::IndexOf(const TTXPage& page) const {
  for (std::size_t n = 0; n < m_SubPages.size(); ++n) {
    if (m_SubPages[n].get() == &page) return static_cast<int>(n);
  }
  return -1;
}

TTXPage& TTXCarousel::AppendSubPage() {
  PutSubPage(Count(), std::make_unique<TTXPage>());
  return *m_SubPages.back();
}

// Limits `index` to 0 to Count(), so a larger one appends. The back pointer is set first, because
// `page` is empty once it has been moved into the list.
void TTXCarousel::PutSubPage(int index, std::unique_ptr<TTXPage> page) {
  page->m_Carousel = this;
  m_SubPages.insert(m_SubPages.begin() + std::clamp(index, 0, Count()), std::move(page));
}

// Uses `index` unchecked: the caller must pass 0 to Count() - 1. The back pointer is cleared
// because the subpage now belongs to the caller, often a history step.
std::unique_ptr<TTXPage> TTXCarousel::TakeSubPage(int index) {
  std::unique_ptr<TTXPage> page = std::move(m_SubPages[static_cast<std::size_t>(index)]);
  m_SubPages.erase(m_SubPages.begin() + index);
  page->m_Carousel = nullptr;
  return page;
}

TTXPage& TTXCarousel::InsertAsStep(int index, std::unique_ptr<TTXPage> page, int shownWhenUndone) {
  m_History.CloseOpenStep();
  MIVEvent& step = m_History.AddStep(EVENT_INSERT_SUBPAGE, index);
  // An insertion step uses m_ToSubPage for the subpage to show after Undo. InsertSubPage at 0
  // passes -1, which becomes 0.
  step.m_ToSubPage = std::max(shownWhenUndone, 0);
  PutSubPage(index, std::move(page));
  return SubPage(index);
}

TTXPage& TTXCarousel::InsertSubPage(int index) {
  index = std::clamp(index, 0, Count());
  return InsertAsStep(index, std::make_unique<TTXPage>(), index - 1);
}

TTXPage& TTXCarousel::InsertSubPageBefore(int index) {
  index = std::clamp(index, 0, Count());
  return InsertAsStep(index, std::make_unique<TTXPage>(), index);
}

TTXPage& TTXCarousel::InsertCopyOfSubPage(int source) {
  source = std::clamp(source, 0, Count() - 1);
  const TTXPage& original = SubPage(source);
  auto copy = std::make_unique<TTXPage>();
  // Every field of the subpage but its subcode, which would make two
  // subpages of one number.
  copy->m_Lines = original.m_Lines;
  // Fields are copied one by one, so a new field of TTXPage that a copy should carry has to be
  // added here too.
  copy->m_LinePresent = original.m_LinePresent;
  copy->m_RowsWithErrors = original.m_RowsWithErrors;
  copy->m_Packets = original.m_Packets;
  copy->m_FastextLinks = original.m_FastextLinks;
  copy->m_CycleTime = original.m_CycleTime;
  copy->m_TimedMode = original.m_TimedMode;
  copy->m_PageStatus = original.m_PageStatus;
  copy->m_Region = original.m_Region;
  copy->m_KeptLines = original.m_KeptLines;
  return InsertAsStep(source + 1, std::move(copy), source);
}

bool TTXCarousel::DeleteSubPage(int index) {
  if (Count() < 2 || index < 0 || index >= Count()) return false;
  m_History.CloseOpenStep();
  MIVEvent& step = m_History.AddStep(EVENT_DELETE_SUBPAGE, index);
  // The step owns the removed subpage itself, so Undo puts back the same object with all its
  // contents.
  step.m_Removed = TakeSubPage(index);
  return true;
}

bool TTXCarousel::MoveSubPage(int from, int to) {
  if (from < 0 || from >= Count() || to < 0 || to >= Count() || from == to) return false;
  m_History.CloseOpenStep();
  MIVEvent& step = m_History.AddStep(EVENT_MOVE_SUBPAGE, from);
  step.m_ToSubPage = to;
  // The subpage is out of the list before it goes in again, so `to` is its final position: moving
  // 0 to 2 in A B C leaves B C, then gives B C A.
  PutSubPage(to, TakeSubPage(from));
  return true;
}

void TTXCarousel::ApplyCells(const MIVEvent& step, bool forward) {
  TTXPage& page = SubPage(step.m_SubPage);
  if (forward) {
    for (const CharChange& change : step.m_Changes) {
      TTXLine* line = page.GetRow(static_cast<unsigned int>(change.m_Y));
      if (line == nullptr) {  // a header row given back since
        page.SetRow(0, std::string(kColumns, kSpace));
        line = page.GetRow(0);
      }
      if (line != nullptr) line->SetCharAt(change.m_X, change.m_NewChar);
    }
    if (step.m_PacketsChanged) page.m_Packets = step.m_PacketsAfter;
    if (step.m_HeadPacketsChanged) m_HeadPackets = step.m_HeadPacketsAfter;
    if (step.m_FieldsChanged) PutFields(step.m_SubPage, step.m_FieldsAfter);
  } else {
    // Goes backwards, since one step may change a cell more than once: after A to B and B to C, it
    // writes B, then A. Forward order would end on B.
    for (auto change = step.m_Changes.rbegin(); change != step.m_Changes.rend(); ++change) {
      if (TTXLine* line = page.GetRow(static_cast<unsigned int>(change->m_Y)))
        line->SetCharAt(change->m_X, change->m_OldChar);
    }
    if (step.m_PacketsChanged) page.m_Packets = step.m_PacketsBefore;
    if (step.m_HeadPacketsChanged) m_HeadPackets = step.m_HeadPacketsBefore;
    if (step.m_FieldsChanged) PutFields(step.m_SubPage, step.m_FieldsBefore);
  }
}

SubPageFields TTXCarousel::FieldsOf(int subpage) const {
  const TTXPage& page = SubPage(subpage);
  SubPageFields fields;
  fields.pageNumber = m_PageNumber;
  fields.pageStatus = page.m_PageStatus;
  fields.subCode = page.m_SubCode;
  fields.region = page.m_Region;
  fields.links = page.m_FastextLinks;
  return fields;
}

// Sets m_PageNumber directly, as Undo and Redo come through here: SetPageNumber could limit the
// value and would mark a change outside the history.
void TTXCarousel::PutFields(int subpage, const SubPageFields& fields) {
  TTXPage& page = SubPage(subpage);
  m_PageNumber = fields.pageNumber;
  page.m_PageStatus = fields.pageStatus;
  page.m_SubCode = fields.subCode;
  page.m_Region = fields.region;
  page.m_FastextLinks = fields.links;
}

void TTXCarousel::ChangeFields(int subpage, const SubPageFields& fields) {
  subpage = std::clamp(subpage, 0, Count() - 1);
  const SubPageFields before = FieldsOf(subpage);
  // Equal values return before StepForChange, so they leave no empty step to undo.
  if (fields == before) return;
  MIVEvent& step = m_History.StepForChange(subpage, {0, 1});
  // Only the first change in a step saves the old values, while each one replaces the new: subcode
  // 1 to 2 to 3 in one step undoes to 1 and redoes to 3.
  if (!step.m_FieldsChanged) step.m_FieldsBefore = before;
  step.m_FieldsChanged = true;
  step.m_FieldsAfter = fields;
  PutFields(subpage, fields);
}

int TTXCarousel::Undo(CellPoint& cursor) {
  MIVEvent* step = m_History.NextUndo();
  if (step == nullptr) return -1;
  // A command's step open meanwhile records its next change as a step of its own.
  m_History.CloseOpenStep();
  int shown = step->m_SubPage;
  switch (step->m_Type) {
    case EVENT_INSERT_SUBPAGE:
      // The inserted subpage moves into the step, ready for Redo to put the same object back.
      step->m_Removed = TakeSubPage(step->m_SubPage);
      shown = step->m_ToSubPage;
      break;
    case EVENT_DELETE_SUBPAGE: PutSubPage(step->m_SubPage, std::move(step->m_Removed)); break;
    // The move in reverse: taken from where it went and put back where it stood.
    case EVENT_MOVE_SUBPAGE: PutSubPage(step->m_SubPage, TakeSubPage(step->m_ToSubPage)); break;
    default:
      ApplyCells(*step, false);
      cursor = step->m_UndoCursor;
      break;
  }
  m_History.StepBack();
  // Undoing an insertion can leave `shown` one past the end: InsertSubPageBefore(2) on two
  // subpages stores 2, and with two left again this returns 1.
  return std::min(shown, Count() - 1);
}

int TTXCarousel::Redo(CellPoint& cursor) {
  MIVEvent* step = m_History.NextRedo();
  if (step == nullptr) return -1;
  m_History.CloseOpenStep();
  int shown = step->m_SubPage;
  switch (step->m_Type) {
    case EVENT_INSERT_SUBPAGE: PutSubPage(step->m_SubPage, std::move(step->m_Removed)); break;
    case EVENT_DELETE_SUBPAGE:
      step->m_Removed = TakeSubPage(step->m_SubPage);
      // Shows the subpage before the deleted one, or the new first one when position 0 was
      // deleted.
      shown = std::max(step->m_SubPage - 1, 0);
      break;
    case EVENT_MOVE_SUBPAGE:
      PutSubPage(step->m_ToSubPage, TakeSubPage(step->m_SubPage));
      shown = step->m_ToSubPage;
      break;
    default:
      ApplyCells(*step, true);
      cursor = step->m_RedoCursor;
      break;
  }
  m_History.StepForward();
  return std::min(shown, Count() - 1);
}

// Only records the change and does not write the cell. A subpage outside this carousel has no
// history here, so its changes are ignored.
void TTXCarousel::RecordCellChange(const TTXPage& page, int x, int y, char oldChar, char newChar) {
  const int index = IndexOf(page);
  if (index < 0) return;
  MIVEvent& step = m_History.StepForChange(index, {x, y});
  step.m_Changes.emplace_back().AddChange(x, y, oldChar, newChar);
}

void TTXCarousel::RecordPackets(TTXPage& page, std::vector<TTXPacket> packets) {
  const int index = IndexOf(page);
  if (index >= 0) {
    // The cursors of a step without cells: the top of the page's body.
    MIVEvent& step = m_History.StepForChange(index, {0, 1});
    // A step that changes the packets twice goes back to the list it found.
    if (!step.m_PacketsChanged) step.m_PacketsBefore = page.m_Packets;
    step.m_PacketsChanged = true;
    // Copied here because the list is moved into the page below. That last assignment also serves
    // a page outside the carousel, which gets its packets without a step.
    step.m_PacketsAfter = packets;
  }
  page.m_Packets = std::move(packets);
}

void TTXCarousel::ReplaceHeadPackets(int subpage, std::vector<TTXPacket> packets) {
  subpage = std::clamp(subpage, 0, Count() - 1);
  MIVEvent& step = m_History.StepForChange(subpage, {0, 1});
  // The head belongs to the whole carousel, but the step names a subpage so that Undo and Redo
  // know which one to show.
  if (!step.m_HeadPacketsChanged) step.m_HeadPacketsBefore = m_HeadPackets;
  step.m_HeadPacketsChanged = true;
  step.m_HeadPacketsAfter = packets;
  m_HeadPackets = std::move(packets);
}

void TTXCarousel::SetPageNumber(int number) {
  if (number < kFirstPageNumber || number > kLastPageNumber) {
    Diag() << "Page number is out of range: " << number << "\n";
    // Numbers below the range become the first page number and those above it the last. This comes
    // before the comparison, so a number limited to the current one marks no change.
    number = number <= 0xFFFF ? kFirstPageNumber : kLastPageNumber;
  }
  if (number != m_PageNumber) SetModified();
  m_PageNumber = number;
}

void TTXCarousel::SetFilename(const std::string& name) {
  if (name != m_Filename) SetModified();
  m_Filename = name;
}

void TTXCarousel::SetShortFilename(const std::string& name) {
  if (name != m_ShortFilename) SetModified();
  m_ShortFilename = name;
}

// The returned reference lasts only until the head list next changes, as adding another packet can
// move the list in memory.
TTXPacket& TTXCarousel::AddHeadPacket(std::string_view text) {
  TTXPacket& packet = m_HeadPackets.emplace_back();
  packet.row = kMagazinePacketRow;
  packet.line.SetupPacket(text);
  return packet;
}

void TTXCarousel::CompactPackets() {
  m_HeadPackets.shrink_to_fit();
  for (const std::unique_ptr<TTXPage>& page : m_SubPages) page->CompactPackets();
}

int NumberedPageNumber(const TTXCarousel& carousel, int subcode) {
  const int number = carousel.GetPageNumber();
  if (carousel.Count() < 2) return number;
  // Replaces bits 0 to 7 and keeps the rest: 0x10005 with subcode 3 gives 0x10003, and with
  // subcode 300 gives 0x10000.
  return (number & 0xFFF00) | (subcode >= 0 && subcode <= 0xFF ? subcode : 0);
}

std::vector<int> NumberedSubcodes(const TTXCarousel& carousel) {
  std::vector<int> subcodes;
  subcodes.reserve(static_cast<std::size_t>(carousel.Count()));
  std::set<int> used;
  bool needsNumber = false;
  for (int n = 0; n < carousel.Count(); ++n) {
    const int own = carousel.SubPage(n).GetSubCode();
    // A negative subcode never enters `used`, and a repeated one fails to insert; both are marked
    // -1 for the second pass. Subcodes 5, -1, 5, 2 become 5, -1, -1, 2, and finally 5, 6, 7, 2.
    const bool kept = own >= 0 && used.insert(own).second;
    subcodes.push_back(kept ? own : -1);
    needsNumber = needsNumber || !kept;
  }
  if (!needsNumber) return subcodes;
  // After the highest in use; a carousel without any starts at 1, as
  // inserters number subpages, and a single page is subpage 0.
  long long next = used.empty() ? (carousel.Count() > 1 ? 1 : 0) : static_cast<long long>(*used.rbegin()) + 1;
  for (int& subcode : subcodes) {
    if (subcode >= 0) continue;
    // `next` is a long long so that one above INT_MAX can be held and tested here. After the
    // restart at 0, the loop below steps over the subcodes already in use.
    if (next > INT_MAX) next = 0;  // no room above: the lowest free numbers
    while (used.count(static_cast<int>(next)) != 0) ++next;
    subcode = static_cast<int>(next);
    used.insert(subcode);
    ++next;
  }
  return subcodes;
}
