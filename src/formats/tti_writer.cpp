// SPDX-License-Identifier: GPL-3.0-or-later
// TTXPage::SavePage: writes a carousel as a TTI file.
//
// The text goes to the disk through ReplaceFileContents, so a failed save
// never leaves a cut page file behind.
#include <cstdio>
#include <string>
#include <vector>

#include "formats/page_file_writer.h"
#include "page/diagnostics.h"
#include "page/ttx_page.h"

namespace {

constexpr const char* kLineEnd = "\r\n";

void AppendFormatted(std::string& out, const char* format, long value) {
  char buffer[32];
  const int length = std::snprintf(buffer, sizeof buffer, format, value);
  if (length > 0) out.append(buffer, static_cast<std::size_t>(length));
}

void AppendRowPrefix(std::string& out, int row) {
  char prefix[8] = {'O', 'L', ','};
  int length = 3;
  if (row >= 10) prefix[length++] = static_cast<char>('0' + row / 10);
  prefix[length++] = static_cast<char>('0' + row % 10);
  prefix[length++] = ',';
  out.append(prefix, static_cast<std::size_t>(length));
}

void AppendRowLine(std::string& out, int row, const TTXLine& line) {
  AppendRowPrefix(out, row);
  line.AppendMappedline(out);
  out += kLineEnd;
}

// Packets keep their own length: padding would add data to the last triplet.
// A blank packet, like a blank row, is not written.
void AppendPacketLines(std::string& out, const std::vector<TTXPacket>& packets) {
  for (const TTXPacket& packet : packets) {
    if (packet.line.IsBlank()) continue;
    AppendRowPrefix(out, packet.row);
    packet.line.AppendMappedPacket(out);
    out += kLineEnd;
  }
}

}  // namespace

bool TTXPage::SavePage(const std::string& filename, std::string* why) {
  SetFilename(filename);
  if (m_SubPage) {
    const int base = m_PageNumber & 0xFFF00;
    int n = 1;
    for (TTXPage* page = this; page != nullptr; page = page->m_SubPage.get(), ++n) {
      page->m_SubCode = n;
      page->SetPageNumber(base + (n & 0xFF));
    }
  }

  Diag() << "[TTXPage::SavePage] filename=" << filename << "\n";
  std::size_t subpages = 0;
  for (const TTXPage* page = this; page != nullptr; page = page->m_SubPage.get()) ++subpages;
  std::string out;
  out.reserve(subpages * kStoredRows * 90);
  out += "DE," + m_Description + kLineEnd;
  out += "DS," + m_Destination + kLineEnd;
  out += "SP," + m_Filename + kLineEnd;

  for (const std::string& line : m_KeptHeadLines) out += line + kLineEnd;
  AppendPacketLines(out, m_HeadPackets);

  for (const TTXPage* page = this; page != nullptr; page = page->m_SubPage.get()) {
    if (page == m_SubPage.get()) Diag() << "m_SubPage=\n";
    out += "PN,";
    AppendFormatted(out, "%03lx", page->m_PageNumber >> 8);
    // Subpages 100 to 255 take three digits (PN,150100), as the reader expects.
    AppendFormatted(out, "%02ld", page->m_PageNumber & 0xFF);
    out += kLineEnd;
    if (page->m_SubCode < 0) {
      out += "SC,0000";
    } else {
      AppendFormatted(out, "SC,%04ld", page->m_SubCode);
    }
    out += kLineEnd;
    AppendFormatted(out, "PS,%04lx", page->m_PageStatus);
    out += kLineEnd;
    AppendFormatted(out, "CT,%ld", page->m_CycleTime);
    out += ',';
    out += page->m_TimedMode;
    out += kLineEnd;
    AppendFormatted(out, "RE,%lx", static_cast<unsigned int>(page->m_Region));
    out += kLineEnd;
    // A subpage that was never shown may have no header row yet.
    const TTXLine* header = page->FindRow(0);
    AppendRowLine(out, 0, header != nullptr ? *header : TTXLine());
    for (int row = 1; row < kDisplayRows; ++row) {
      const TTXLine* line = page->FindRow(static_cast<unsigned int>(row));
      if (line != nullptr && !line->IsBlank()) AppendRowLine(out, row, *line);
    }
    AppendPacketLines(out, page->GetPackets());
    Diag() << "sent a subpage\n";
    // Each subpage's own links, whenever any of them leads somewhere.
    bool anyLink = false;
    for (int link : page->m_FastextLinks) anyLink = anyLink || link != kNoLink;
    if (anyLink) {
      out += "FL";
      for (int link : page->m_FastextLinks) AppendFormatted(out, ",%lx", link);
      out += kLineEnd;
    }
    for (const std::string& line : page->m_KeptLines) out += line + kLineEnd;
  }

  std::string reason;
  if (!ReplaceFileContents(filename, out, reason)) {
    Diag() << "[TTXPage::SavePage] could not write " << filename << ": " << reason << "\n";
    if (why != nullptr) *why = reason;
    return false;
  }
  ClearModified();
  return true;
}
