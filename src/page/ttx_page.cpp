// SPDX-License-Identifier: GPL-3.0-or-later
#include "page/ttx_page.h"

#include "page/diagnostics.h"
#include "page/ttx_carousel.h"

// Keeps one subpage's rows in two stores: display rows sit in a fixed array with a presence bit
// each, and packet rows sit in a list searched by row number. GetRow, FindRow and SetRow pick the
// store from the row number, and an array slot counts only while its bit is set. A pointer to a
// packet or its line holds only until the list grows or is replaced.
TTXPage::TTXPage() { SetDefaults(); }

TTXPage::~TTXPage() = default;

// The cells in m_Lines stay as they are; clearing the presence mask is what makes the rows absent.
// The link to the carousel is left alone.
void TTXPage::SetDefaults() {
  m_Region = 0;
  m_LinePresent = 0;
  m_RowsWithErrors = 0;
  m_Packets.clear();
  m_FastextLinks.fill(kNoLink);
  m_CycleTime = 8;
  m_TimedMode = 'T';
  m_SubCode = -1;
  m_PageStatus = 0x8000;
  m_KeptLines.clear();
}

TTXLine* TTXPage::GetRow(unsigned int row) {
  if (row >= kStoredRows) {
    Diag() << "[TTXPage::GetRow]Invalid row requested: " << row << "\n";
    return nullptr;
  }
  if (row >= kDisplayRows) {
    if (TTXPacket* packet = FindPacket(row)) return &packet->line;
    m_Packets.push_back(TTXPacket{static_cast<std::uint8_t>(row), TTXLine()});
    return &m_Packets.back().line;
  }
  if ((m_LinePresent & (1U << row)) != 0) return &m_Lines[row];
  if (row == 0) {
    Diag() << "[TTXPage::GetRow] returning NULL \n";
    return nullptr;
  }
  // The slot may still hold cells from before SetDefaults, so it is blanked before its bit is set.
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
  // Several packets can share a row number, as AddPacket appends without looking for one; the
  // first in list order wins.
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

void TTXPage::SetLanguage(int option) {
  // The language occupies bits 7 to 9: option 3 on status 0x8000 gives 0x8180.
  m_PageStatus = (m_PageStatus & ~0x380U) | ((static_cast<unsigned int>(option) & 7U) << 7);
}

int TTXPage::GetFastextLink(unsigned int index) const {
  return index < kFastextLinkCount ? m_FastextLinks[index] : 0;
}

void TTXPage::SetFastextLink(unsigned int index, int value) {
  if (index >= kFastextLinkCount) return;
  // 0x8FF is the highest value stored as given.
  m_FastextLinks[index] = value >= 0x900 ? kNoLink : value;
}

bool TTXPage::IsAlphaMode(int column, int row) const {
  if (row < 1 || row > 24 || column >= kColumns) return true;
  const TTXLine* line = FindRow(static_cast<unsigned int>(row));
  return line == nullptr || line->IsAlphaBefore(column);
}
