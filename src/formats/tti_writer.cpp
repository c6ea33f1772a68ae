// SPDX-License-Identifier: GPL-3.0-or-later
// SavePage: writes a carousel as a TTI file.
//
// The text goes to the disk through ReplaceFileContents, so a failed save
// never leaves a cut page file behind.
#include <cstdio>
#include <string>
#include <vector>

#include "formats/page_file_types.h"
#include "formats/page_file_writer.h"
#include "page/diagnostics.h"
#include "page/ttx_carousel.h"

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

std::string CarouselAsTti(const TTXCarousel& carousel, const std::string& filename) {
  const std::vector<int> subcodes = NumberedSubcodes(carousel);
  std::string out;
  out.reserve(static_cast<std::size_t>(carousel.Count()) * kStoredRows * 90);
  out += "DE," + carousel.GetDescription() + kLineEnd;
  out += "DS," + carousel.GetDestination() + kLineEnd;
  out += "SP," + filename + kLineEnd;

  for (const std::string& line : carousel.GetKeptHeadLines()) out += line + kLineEnd;
  AppendPacketLines(out, carousel.GetHeadPackets());

  for (int n = 0; n < carousel.Count(); ++n) {
    const TTXPage* page = &carousel.SubPage(n);
    const int subcode = subcodes[static_cast<std::size_t>(n)];
    if (n == 1) Diag() << "m_SubPage=\n";
    const int number = NumberedPageNumber(carousel, subcode);
    out += "PN,";
    AppendFormatted(out, "%03lx", number >> 8);
    // Subpages 100 to 255 take three digits (PN,150100), as the reader expects.
    AppendFormatted(out, "%02ld", number & 0xFF);
    out += kLineEnd;
    AppendFormatted(out, "SC,%04ld", subcode);
    out += kLineEnd;
    AppendFormatted(out, "PS,%04lx", page->GetPageStatus());
    out += kLineEnd;
    AppendFormatted(out, "CT,%ld", page->GetCycleTime());
    out += ',';
    out += page->GetTimedMode();
    out += kLineEnd;
    AppendFormatted(out, "RE,%lx", static_cast<unsigned int>(page->GetRegion()));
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
    for (unsigned int link = 0; link < kFastextLinkCount; ++link)
      anyLink = anyLink || page->GetFastextLink(link) != kNoLink;
    if (anyLink) {
      out += "FL";
      for (unsigned int link = 0; link < kFastextLinkCount; ++link)
        AppendFormatted(out, ",%lx", page->GetFastextLink(link));
      out += kLineEnd;
    }
    for (const std::string& line : page->GetKeptLines()) out += line + kLineEnd;
  }
  return out;
}

bool SavePage(TTXCarousel& carousel, const std::string& filename, std::string* why) {
  carousel.SetFilename(filename);
  Diag() << "[TTXPage::SavePage] filename=" << filename << "\n";
  const std::string out = CarouselAsTti(carousel, filename);
  std::string reason;
  if (!ReplaceFileContents(filename, out, reason)) {
    Diag() << "[TTXPage::SavePage] could not write " << filename << ": " << reason << "\n";
    if (why != nullptr) *why = reason;
    return false;
  }
  carousel.ClearModified();
  return true;
}
