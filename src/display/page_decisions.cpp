// SPDX-License-Identifier: GPL-3.0-or-later
#include "display/page_decisions.h"

#include <cstddef>

#include "page/ttx_page.h"

namespace {

// Keeps one decided page and reuses it while its inputs compare equal. Update asks SameInputs; on
// a difference it runs DecidePage, and TakeInputs then copies what the next call compares with.
// SameInputs and TakeInputs must cover the same inputs: one that DecidePage reads but they omit
// would leave a stale page on show.
bool SamePackets(const std::vector<TTXPacket>& a, const std::vector<TTXPacket>& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    // Packets are compared in order, since a later packet can replace an earlier one of the same
    // designation.
    if (a[i].row != b[i].row || a[i].damaged != b[i].damaged || a[i].line.Cells() != b[i].line.Cells())
      return false;
  }
  return true;
}

bool SamePoint(CellPoint a, CellPoint b) { return a.x == b.x && a.y == b.y; }

// The fields of the clock that the header fill shows.
bool SameClock(const std::tm& a, const std::tm& b) {
  return a.tm_sec == b.tm_sec && a.tm_min == b.tm_min && a.tm_hour == b.tm_hour && a.tm_mday == b.tm_mday &&
         a.tm_mon == b.tm_mon && a.tm_year == b.tm_year && a.tm_wday == b.tm_wday;
}

// Everything of the view but the blink phase and the packets it points to.
// Object pages count by where they are: a caller that changes one forgets
// the decisions.
bool SameView(const RenderView& a, const RenderView& b) {
  return a.service.publicObjects == b.service.publicObjects &&
         a.service.globalObjects == b.service.globalObjects && a.service.normalDrcs == b.service.normalDrcs &&
         a.service.globalDrcs == b.service.globalDrcs && a.showHeader == b.showHeader &&
         SamePoint(a.cursor, b.cursor) && SamePoint(a.subPixel, b.subPixel) &&
         a.cursorIsAlpha == b.cursorIsAlpha && SamePoint(a.selectStart, b.selectStart) &&
         SamePoint(a.selectEnd, b.selectEnd) && a.reveal == b.reveal &&
         a.showControlCodes == b.showControlCodes && a.pageNumber == b.pageNumber && a.level == b.level &&
         SameClock(a.localTime, b.localTime);
}

}  // namespace

// Allocated once and then written in place, so a reference from Page() outlives later calls of
// Update, though its content changes.
PageDecisions::PageDecisions() : m_Decided(std::make_unique<DecidedPage>()) {}

PageDecisions::~PageDecisions() = default;

bool PageDecisions::SameInputs(const TTXPage& page, const RenderView& view) const {
  if (!SameView(view, m_View) || page.GetRegion() != m_Region || page.GetLanguage() != m_Language ||
      page.GetPageStatus() != m_Status)
    return false;
  for (int row = 0; row < kDisplayRows; ++row) {
    const TTXLine* line = page.FindRow(static_cast<unsigned int>(row));
    const bool present = ((m_RowsPresent >> row) & 1) != 0;
    // Presence is compared before text, because m_Rows keeps the old text of a row that has since
    // gone.
    if ((line != nullptr) != present) return false;
    if (line != nullptr && line->Cells() != m_Rows[static_cast<std::size_t>(row)].Cells()) return false;
  }
  // SameView has already matched the levels, so the copies are Level 1 ones too, with the packet
  // lists left empty; comparing those would report a change for every page that has packets.
  if (view.level == PresentationLevel::Level1) return true;
  if (!SamePackets(page.GetPackets(), m_Packets)) return false;
  // No magazine list and an empty one count as different inputs.
  if ((view.magazinePackets != nullptr) != m_HasMagazinePackets) return false;
  return view.magazinePackets == nullptr || SamePackets(*view.magazinePackets, m_MagazinePackets);
}

void PageDecisions::TakeInputs(const TTXPage& page, const RenderView& view) {
  m_View = view;
  m_View.magazinePackets = nullptr;  // the copy below stands for them
  m_Region = page.GetRegion();
  m_Language = page.GetLanguage();
  m_Status = page.GetPageStatus();
  // Cleared first, so that a row removed since the last decision loses its bit.
  m_RowsPresent = 0;
  for (int row = 0; row < kDisplayRows; ++row) {
    const TTXLine* line = page.FindRow(static_cast<unsigned int>(row));
    if (line == nullptr) continue;
    m_RowsPresent |= std::uint32_t{1} << row;
    m_Rows[static_cast<std::size_t>(row)] = *line;
  }
  const bool enhanced = view.level != PresentationLevel::Level1;
  if (enhanced) {
    m_Packets = page.GetPackets();
  } else {
    m_Packets.clear();
  }
  m_HasMagazinePackets = enhanced && view.magazinePackets != nullptr;
  if (m_HasMagazinePackets) {
    m_MagazinePackets = *view.magazinePackets;
  } else {
    m_MagazinePackets.clear();
  }
}

bool PageDecisions::Update(const TTXPage& page, const RenderView& view) {
  // m_Known is false before the first decision and after Forget, which forces a decision even when
  // the inputs are equal.
  if (m_Known && SameInputs(page, view)) {
    // Reached with all other inputs equal. The new phase is stored below, so a second call with
    // the same phase returns false.
    if (m_View.blinkPhase == view.blinkPhase) return false;
    // The blink shows or hides the cursor; the cells take the phase when composed.
    m_View.blinkPhase = view.blinkPhase;
    m_Decided->cursor.visible = view.blinkPhase;
    return true;
  }
  DecidePage(page, view, *m_Decided);
  TakeInputs(page, view);
  m_Known = true;
  return true;
}
