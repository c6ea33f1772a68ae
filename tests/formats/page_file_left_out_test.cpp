// SPDX-License-Identifier: GPL-3.0-or-later
// What a type of page file leaves out of a carousel, checked against the file
// itself: a page written as EP1 or T42 and read back differs from the page
// in exactly the parts that the list names, no more and no fewer.
#include "formats/page_file_left_out.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bitset>
#include <memory>
#include <string>
#include <vector>

#include "diag_capture.h"
#include "display/packet_fixtures.h"
#include "formats/page_readers.h"
#include "page/ttx_carousel.h"
#include "page/ttx_page.h"

namespace {

constexpr unsigned int kLanguageBits = 0x0380;

bool SameLinks(const TTXPage& a, const TTXPage& b) {
  for (unsigned int i = 0; i < kFastextLinkCount; ++i) {
    if (a.GetFastextLink(i) != b.GetFastextLink(i)) return false;
  }
  return true;
}

std::vector<std::string> PacketTexts(const std::vector<TTXPacket>& packets) {
  std::vector<std::string> texts;
  for (const TTXPacket& packet : packets) {
    if (!packet.line.IsBlank())
      texts.push_back(std::to_string(packet.row) + std::string(packet.line.Cells()));
  }
  return texts;
}

// The parts in which `read`, the file read back, differs from `written`, of
// the subpages that both hold. A description that `written` never had is
// whatever the reader gives, and no loss.
unsigned DifferingParts(const TTXCarousel& written, const TTXCarousel& read) {
  const TTXCarousel fresh;
  unsigned parts = 0;
  if (written.Count() != read.Count()) parts |= kLeftOutSubpages;
  if ((written.GetPageNumber() >> 8) != (read.GetPageNumber() >> 8)) parts |= kLeftOutPageNumber;
  if (PacketTexts(written.GetHeadPackets()) != PacketTexts(read.GetHeadPackets())) parts |= kLeftOutPackets;
  const bool ownDescription = written.GetDescription() != fresh.GetDescription() ||
                              written.GetDestination() != fresh.GetDestination();
  if (ownDescription && (written.GetDescription() != read.GetDescription() ||
                         written.GetDestination() != read.GetDestination())) {
    parts |= kLeftOutDescription;
  }
  if (written.GetKeptHeadLines() != read.GetKeptHeadLines()) parts |= kLeftOutKeptLines;
  for (int n = 0; n < std::min(written.Count(), read.Count()); ++n) {
    const TTXPage& a = written.SubPage(n);
    const TTXPage& b = read.SubPage(n);
    if (PacketTexts(a.GetPackets()) != PacketTexts(b.GetPackets())) parts |= kLeftOutPackets;
    if (!SameLinks(a, b)) parts |= kLeftOutLinks;
    if (a.GetRegion() != b.GetRegion() || a.GetLanguage() != b.GetLanguage()) parts |= kLeftOutCharacterSet;
    if ((a.GetPageStatus() & ~kLanguageBits) != (b.GetPageStatus() & ~kLanguageBits))
      parts |= kLeftOutPageStatus;
    if (a.GetCycleTime() != b.GetCycleTime() || a.GetTimedMode() != b.GetTimedMode()) parts |= kLeftOutCycle;
    if (a.GetKeptLines() != b.GetKeptLines()) parts |= kLeftOutKeptLines;
  }
  return parts;
}

struct LeftOutCase {
  const char* name;
  std::string tti;
  unsigned ep1;  // the parts that an EP1 file leaves out
  unsigned t42;  // and a packet stream
  // What the writer's note tells once the file is written: the subpages
  // that an EP1 file left out; that a packet stream sends an unnumbered page
  // as page 100, and puts a region only into a packet that the page has.
  unsigned ep1Noted = 0;
  unsigned t42Noted = 0;
};

std::vector<LeftOutCase> Cases() {
  const std::string packet =
      "OL,26," + PacketCells(0, {{RowAddress(1), kSetActivePosition, 0}, {1, G0WithDiacritic(2), 0x65}}) +
      "\n";
  const std::string rows = "OL,0,         HEADER\nOL,1,text\nOL,24,row 24\n";
  const unsigned number = kLeftOutPageNumber;
  return {
      {"a plain unnumbered page", rows, 0, 0, 0, number},
      {"a numbered page", "PN,1a500\n" + rows, number, 0},
      {"a carousel", "PN,15001\nSC,1\n" + rows + "PN,15002\nSC,2\n" + rows, kLeftOutSubpages | number, 0,
       kLeftOutSubpages},
      {"enhancement packets", rows + packet, kLeftOutPackets, 0, 0, number},
      {"fastext links", rows + "FL,101,102,103,104,8ff,100\n", kLeftOutLinks, 0, 0, number},
      {"a region", "RE,1\n" + rows, kLeftOutCharacterSet, 0, 0, number | kLeftOutCharacterSet},
      {"a national option", "PS,8100\n" + rows, kLeftOutCharacterSet, 0, 0, number},
      {"control bits", "PS,c001\n" + rows, kLeftOutPageStatus, 0, 0, number},
      {"not for transmission", "PS,0000\n" + rows, kLeftOutPageStatus, kLeftOutPageStatus, 0, number},
      {"a cycle", "CT,20,C\n" + rows, kLeftOutCycle, kLeftOutCycle, 0, number},
      {"a description", "DE,the news\n" + rows, kLeftOutDescription, kLeftOutDescription, 0, number},
      {"an inserter's line", "PN,10000\nMS,inserter setting\n" + rows, number | kLeftOutKeptLines,
       kLeftOutKeptLines},
  };
}

TEST(PageFileLeftOutTest, EachTypeNamesExactlyWhatItsFileDoesNotGiveBack) {
  TempFolder folder;
  DiagCapture diag;
  for (const LeftOutCase& c : Cases()) {
    SCOPED_TRACE(c.name);
    const std::unique_ptr<TTXCarousel> page = LoadPageFile(folder.Write("page.tti", c.tti), "page.tti");
    ASSERT_EQ(page->GetLoadOutcome().format, PageFileFormat::TTI);
    const struct {
      PageFileType type;
      unsigned leftOut;
      unsigned noted;
      const char* name;
    } types[] = {{PageFileType::EP1, c.ep1, c.ep1Noted, "page.ep1"},
                 {PageFileType::T42, c.t42, c.t42Noted, "page.t42"}};
    for (const auto& t : types) {
      SCOPED_TRACE(t.name);
      const LeftOut leftOut = WhatTypeLeavesOut(*page, t.type);
      EXPECT_EQ(leftOut.parts, t.leftOut);
      EXPECT_EQ(leftOut.phrases.size(), std::bitset<32>(t.leftOut).count());
      const std::string path = folder.Path(t.name);
      const PageFileWrite write = SavePageFile(*page, path, t.type);
      ASSERT_TRUE(write.written);
      EXPECT_EQ(write.note.empty(), t.noted == 0) << write.note;
      const std::unique_ptr<TTXCarousel> read = LoadPageFile(path, t.name);
      EXPECT_EQ(DifferingParts(*page, *read), t.leftOut | t.noted);
    }
    EXPECT_FALSE(WhatTypeLeavesOut(*page, PageFileType::TTI).Any());
  }
}

TEST(PageFileLeftOutTest, ThePhrasesNameThePartsForTheAuthor) {
  TempFolder folder;
  DiagCapture diag;
  std::string tti = "DE,news\nPN,1a501\nSC,1\nRE,1\nOL,1,one\n";
  for (int n = 2; n <= 4; ++n)
    tti += "PN,1a50" + std::to_string(n) + "\nSC," + std::to_string(n) + "\nOL,1,more\n";
  const std::unique_ptr<TTXCarousel> page = LoadPageFile(folder.Write("page.tti", tti), "page.tti");
  EXPECT_EQ(WhatTypeLeavesOut(*page, PageFileType::EP1).phrases,
            (std::vector<std::string>{"subpages 2 to 4", "the page number 1A5",
                                      "the region and language of the character set",
                                      "the description and destination"}));
  EXPECT_EQ(WhatTypeLeavesOut(*page, PageFileType::T42).phrases,
            (std::vector<std::string>{"the description and destination"}));
}

}  // namespace
