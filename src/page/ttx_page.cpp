// SPDX-License-Identifier: GPL-3.0-or-later
#include "page/ttx_page.h"

#include <ios>

#include "page/diagnostics.h"

// Holds one subpage and the chain that links subpages into a carousel: each page owns the next,
// and linked pages share one CarouselState, which SetSubPage makes them join. Display rows sit in
// a fixed array with a presence bit each; higher rows live in the packet list, where a lookup
// finds the first packet of that row number. Undo positions and marked property changes meet in
// the shared state, which ClearModified resets. The constructor creates that state first because
// SetDefaults ends by writing to it.
TTXPage::TTXPage() : m_Carousel(std::make_shared<CarouselState>()) { SetDefaults(); }

TTXPage::~TTXPage() {
  // The shared state can outlive this page, so its share of the count must go with it, or
  // RecountModified would keep reporting a change.
  if (m_UndoState != m_SavedUndoState) --m_Carousel->subpagesAwayFromSave;
  // Unlink the chain one page at a time: a recursive destruction of a long
  // carousel could exhaust the stack.
  std::unique_ptr<TTXPage> next = std::move(m_SubPage);
  while (next) next = std::move(next->m_SubPage);
}

void TTXPage::SetDefaults() {
  m_Region = 0;
  SetPageNumber(kUnnumberedPage);
  m_SubPage.reset();
  m_LinePresent = 0;
  m_RowsWithErrors = 0;
  m_Packets.clear();
  m_HeadPackets.clear();
  m_FastextLinks.fill(kNoLink);
  m_Destination = "inserter";
  m_Description = "Description goes here";
  SetFilename("");
  SetShortFilename("");
  m_CycleTime = 8;
  m_TimedMode = 'T';
  m_SubCode = -1;
  m_PageStatus = 0x8000;
  ClearModified();
}

TTXLine* TTXPage::GetRow(unsigned int row) {
  if (row >= kStoredRows) {
    Diag() << "[TTXPage::GetRow]Invalid row requested: " << row << "\n";
    return nullptr;
  }
  if (row >= kDisplayRows) {
    if (TTXPacket* packet = FindPacket(row)) return &packet->line;
    // Growing the list can move its packets, so a packet row's pointer from an earlier call must
    // not be kept across this.
    m_Packets.push_back(TTXPacket{static_cast<std::uint8_t>(row), TTXLine()});
    return &m_Packets.back().line;
  }
  if ((m_LinePresent & (1U << row)) != 0) return &m_Lines[row];
  if (row == 0) {
    Diag() << "[TTXPage::GetRow] returning NULL \n";
    return nullptr;
  }
  // SetDefaults clears only the presence bits, so an absent slot may still hold old cells.
  m_Lines[row] = TTXLine();
  m_LinePresent |= 1U << row;
  return &m_Lines[row];
}

const TTXLine* TTXPage::FindRow(unsigned int row) const {
  if (row >= kDisplayRows) {
    const TTXPacket* packet = row < kStoredRows ? FindPacket(row) : nullptr;
    return packet != nullptr ? &packet->line : nullptr;
  }
  if ((m_LinePresent & (1U << row)) == 0) return nullptr;
  return &m_Lines[row];
}

void TTXPage::SetRow(unsigned int row, std::string_view text) {
  if (row >= kStoredRows) return;
  if (row >= kDisplayRows) {
    if (TTXPacket* packet = FindPacket(row)) {
      packet->line.Setup(text);
    } else {
      m_Packets.push_back(TTXPacket{static_cast<std::uint8_t>(row), TTXLine(text)});
    }
    return;
  }
  m_Lines[row].Setup(text);
  m_LinePresent |= 1U << row;
}

TTXPacket* TTXPage::FindPacket(unsigned int row) {
  for (TTXPacket& packet : m_Packets) {
    if (packet.row == row) return &packet;
  }
  return nullptr;
}

const TTXPacket* TTXPage::FindPacket(unsigned int row) const {
  for (const TTXPacket& packet : m_Packets) {
    if (packet.row == row) return &packet;
  }
  return nullptr;
}

TTXPacket* TTXPage::AddPacket(unsigned int row, std::string_view text) {
  if (row < kFirstPacketRow || row > kLastPagePacketRow) return nullptr;
  TTXPacket& packet = m_Packets.emplace_back();
  packet.row = static_cast<std::uint8_t>(row);
  packet.line.SetupPacket(text);
  return &packet;
}

TTXPacket& TTXPage::AddHeadPacket(std::string_view text) {
  TTXPacket& packet = m_HeadPackets.emplace_back();
  packet.row = kMagazinePacketRow;
  packet.line.SetupPacket(text);
  return packet;
}

void TTXPage::CompactPackets() {
  m_Packets.shrink_to_fit();
  m_HeadPackets.shrink_to_fit();
}

void TTXPage::TakeFileHead(TTXPage& from) {
  m_HeadPackets = std::move(from.m_HeadPackets);
  m_KeptHeadLines = std::move(from.m_KeptHeadLines);
  from.m_HeadPackets.clear();
  from.m_KeptHeadLines.clear();
}

void TTXPage::SetPageNumber(int number) {
  if (number < kFirstPageNumber || number > kLastPageNumber) {
    Diag() << "Page number is out of range: " << number << "\n";
    // A rejected number up to 0xFFFF, negatives included, becomes the first page number; a larger
    // one becomes the last.
    number = number <= 0xFFFF ? kFirstPageNumber : kLastPageNumber;
  }
  if (number != m_PageNumber) SetModified();
  m_PageNumber = number;
}

// Stops at the end of the chain instead of returning null: with three subpages, GetPage(7) gives
// the third.
TTXPage* TTXPage::GetPage(unsigned int n) {
  TTXPage* page = this;
  for (; n > 0 && page->m_SubPage; --n) page = page->m_SubPage.get();
  return page;
}

const TTXPage* TTXPage::GetPage(unsigned int n) const {
  const TTXPage* page = this;
  for (; n > 0 && page->m_SubPage; --n) page = page->m_SubPage.get();
  return page;
}

// Also renumbers the subcodes from 0 as it counts: three subpages get 0, 1 and 2, and the result
// is 3. Call it on the first subpage, since numbering starts at this page.
int TTXPage::GetPageCount() {
  int count = 0;
  for (TTXPage* page = this; page != nullptr; page = page->m_SubPage.get()) page->m_SubCode = count++;
  return count;
}

// A null `next` just detaches the chain. The returned pages still share this carousel's state and
// stay in its count until they are destroyed or join another.
std::unique_ptr<TTXPage> TTXPage::SetSubPage(std::unique_ptr<TTXPage> next) {
  if (next) next->ShareCarousel(m_Carousel);
  std::unique_ptr<TTXPage> previous = std::move(m_SubPage);
  m_SubPage = std::move(next);
  return previous;
}

void TTXPage::ShareCarousel(const std::shared_ptr<CarouselState>& carousel) {
  for (TTXPage* page = this; page != nullptr; page = page->m_SubPage.get()) {
    // A page that already shares the state must be skipped, or its flags and count would be merged
    // into themselves.
    if (page->m_Carousel == carousel) continue;
    CarouselState& own = *page->m_Carousel;
    carousel->modified = carousel->modified || own.modified;
    carousel->changedOutsideUndo = carousel->changedOutsideUndo || own.changedOutsideUndo;
    if (page->m_UndoState != page->m_SavedUndoState) {
      --own.subpagesAwayFromSave;
      ++carousel->subpagesAwayFromSave;
    }
    // Comes last because it may free the state that `own` refers to.
    page->m_Carousel = carousel;
  }
}

void TTXPage::CopyMetaData(const TTXPage* source, bool markChange) {
  if (source == nullptr) return;
  // Written directly, past SetPageNumber's range check and change mark, so only a differing file
  // name can mark the carousel here.
  m_PageNumber = source->m_PageNumber;
  for (int i = 0; i < kFastextLinkCount; ++i) SetFastextLink(i, source->m_FastextLinks[i]);
  m_Destination = source->m_Destination;
  if (markChange) {
    SetFilename(source->m_Filename);
  } else {
    m_Filename = source->m_Filename;
  }
  m_Description = source->m_Description;
  m_CycleTime = source->m_CycleTime;
  m_TimedMode = source->m_TimedMode;
  m_SubCode = source->m_SubCode;
  m_PageStatus = source->m_PageStatus;
  m_Region = source->m_Region;
}

void TTXPage::SetLanguage(int option) {
  // The language is bits 7 to 9: option 3 turns status 0x8000 into 0x8180, and the other bits
  // stay.
  m_PageStatus = (m_PageStatus & ~0x380U) | ((static_cast<unsigned int>(option) & 7U) << 7);
}

int TTXPage::GetFastextLink(unsigned int index) const {
  return index < kFastextLinkCount ? m_FastextLinks[index] : 0;
}

void TTXPage::SetFastextLink(unsigned int index, int value) {
  if (index >= kFastextLinkCount) return;
  m_FastextLinks[index] = value >= 0x900 ? kNoLink : value;
}

bool TTXPage::IsAlphaMode(int column, int row) const {
  if (row < 1 || row > 24 || column >= kColumns) return true;
  const TTXLine* line = FindRow(static_cast<unsigned int>(row));
  // An absent row has no control codes that could switch it to mosaics.
  return line == nullptr || line->IsAlphaBefore(column);
}

void TTXPage::SetFilename(const std::string& name) {
  if (name != m_Filename) SetModified();
  m_Filename = name;
}

void TTXPage::SetShortFilename(const std::string& name) {
  if (name != m_ShortFilename) SetModified();
  m_ShortFilename = name;
}

void TTXPage::SetModified() {
  m_Carousel->modified = true;
  // Keeps the flag up through RecountModified, even when undo brings each subpage back to its
  // saved position.
  m_Carousel->changedOutsideUndo = true;
}

// Walks only forwards but zeroes the count for the whole carousel, so it belongs on the first
// subpage.
void TTXPage::ClearModified() {
  for (TTXPage* page = this; page != nullptr; page = page->m_SubPage.get()) {
    page->m_SavedUndoState = page->m_UndoState;
  }
  m_Carousel->subpagesAwayFromSave = 0;
  m_Carousel->savedLayoutState = m_Carousel->layoutState;
  m_Carousel->modified = false;
  m_Carousel->changedOutsideUndo = false;
}

void TTXPage::SetUndoState(std::uint64_t state) {
  const bool wasAway = m_UndoState != m_SavedUndoState;
  m_UndoState = state;
  const bool isAway = m_UndoState != m_SavedUndoState;
  // Counts only crossings of the saved position: with 5 saved, moving from 5 to 6 adds one, 6 to 7
  // nothing, and 7 to 5 takes one off.
  if (wasAway != isAway) m_Carousel->subpagesAwayFromSave += isAway ? 1 : -1;
}
