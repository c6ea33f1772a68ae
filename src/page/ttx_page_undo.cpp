// SPDX-License-Identifier: GPL-3.0-or-later
// A subpage's changes, recorded in the undo history of its carousel.
#include "page/ttx_carousel.h"
#include "page/ttx_page.h"

// Passes a subpage's changes to the carousel that holds it, which keeps the history. In no
// carousel, nothing is recorded and only ReplacePackets still has an effect.
void TTXPage::BeginUndoStep(std::uint64_t continueAfter) {
  if (m_Carousel != nullptr) m_Carousel->BeginUndoStep(continueAfter);
}

void TTXPage::EndUndoStep() {
  if (m_Carousel != nullptr) m_Carousel->EndUndoStep();
}

void TTXPage::SetUndoStepCursors(std::optional<CellPoint> undo, std::optional<CellPoint> redo) {
  if (m_Carousel != nullptr) m_Carousel->SetUndoStepCursors(undo, redo);
}

void TTXPage::AddEvent(int type, int x, int y, int oldChar, int newChar) {
  // Only the low eight bits are compared, so 0x120 and 0x20 count as the same code.
  if ((oldChar & 0xFF) == (newChar & 0xFF) || type != EVENT_KEY || m_Carousel == nullptr) return;
  m_Carousel->RecordCellChange(*this, x, y, static_cast<char>(oldChar), static_cast<char>(newChar));
}

void TTXPage::ReplacePackets(std::vector<TTXPacket> packets) {
  if (m_Carousel != nullptr) {
    // m_Packets is not assigned in this branch: RecordPackets receives the new list and has to put
    // it in place as well as record it.
    m_Carousel->RecordPackets(*this, std::move(packets));
  } else {
    m_Packets = std::move(packets);
  }
}

std::uint64_t TTXPage::UndoPosition() const { return m_Carousel != nullptr ? m_Carousel->UndoPosition() : 0; }

void TTXPage::SetModified() {
  if (m_Carousel != nullptr) m_Carousel->SetModified();
}

bool TTXPage::IsModified() const { return m_Carousel != nullptr && m_Carousel->IsModified(); }
