// SPDX-License-Identifier: GPL-3.0-or-later
// Enhancement and magazine packets of TTI files: every one kept, in order,
// through open, editing, carousel changes and save.
#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "diag_capture.h"
#include "editor/paste_commands.h"
#include "editor/web_export.h"
#include "formats/page_file_types.h"
#include "formats/page_readers.h"
#include "page/page_properties.h"
#include "page/ttx_carousel.h"
#include "page/ttx_page.h"

namespace {

// Packets of every row number, several of one row with many designation
// codes, between and before the display rows; magazine packets in the head
// and one inside a section. The last packet of the first subpage ends in an
// escaped 0x0D, which a display row would drop as a line end.
// `start` followed by `count` times `fill`.
std::string Filled(const std::string& start, char fill, int count = 39) {
  return start + std::string(static_cast<std::size_t>(count), fill);
}

std::string Lines(std::initializer_list<std::string> lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

const std::string kEnhancedCarousel = Lines({
    "DE,Enhanced",
    "DS,studio",
    Filled("OL,29,@", 'A'),
    Filled("OL,29,D", 'B'),
    "PN,30001",
    "SC,0001",
    "PS,8000",
    "CT,8,T",
    "RE,0",
    Filled("OL,26,@", 'a'),
    "OL,0,header",
    Filled("OL,28,@", 'b'),
    "OL,1,first row",
    Filled("OL,26,A", 'c'),
    Filled("OL,27,@", 'd'),
    Filled("OL,25,@", 'e'),
    Filled("OL,28,D", 'f'),
    Filled("OL,27,D", 'g'),
    Filled("OL,26,O", 'h', 38) + "\x1bM",
    "OL,2,second row",
    "PN,30002",
    "SC,0002",
    "OL,1,other subpage",
    Filled("OL,29,G", 'C'),
    Filled("OL,28,A\xe9\xea", 'i', 37),
    Filled("OL,26,B", 'j'),
    Filled("OL,26,C", 'k'),
    Filled("OL,27,E", 'l'),
});

struct PacketMeaning {
  int row;
  int designation;
  std::string cells;
  bool operator==(const PacketMeaning& other) const {
    return row == other.row && designation == other.designation && cells == other.cells;
  }
};

std::ostream& operator<<(std::ostream& out, const PacketMeaning& p) {
  return out << "{" << p.row << ", " << p.designation << ", \"" << p.cells << "\"}";
}

std::vector<PacketMeaning> Meaning(const std::vector<TTXPacket>& packets) {
  std::vector<PacketMeaning> out;
  for (const TTXPacket& p : packets) out.push_back({p.row, p.Designation(), std::string(p.line.Cells())});
  return out;
}

const std::vector<PacketMeaning> kFirstSubpagePackets = {
    {26, 0, "@" + std::string(39, 'a')}, {28, 0, "@" + std::string(39, 'b')},
    {26, 1, "A" + std::string(39, 'c')}, {27, 0, "@" + std::string(39, 'd')},
    {25, 0, "@" + std::string(39, 'e')}, {28, 4, "D" + std::string(39, 'f')},
    {27, 4, "D" + std::string(39, 'g')}, {26, 15, "O" + std::string(38, 'h') + "\x0d"},
};
const std::vector<PacketMeaning> kSecondSubpagePackets = {
    {28, 1, "A\x69\x6a" + std::string(37, 'i')},
    {26, 2, "B" + std::string(39, 'j')},
    {26, 3, "C" + std::string(39, 'k')},
    {27, 5, "E" + std::string(39, 'l')},
};
const std::vector<PacketMeaning> kHeadPackets = {
    {29, 0, "@" + std::string(39, 'A')},
    {29, 4, "D" + std::string(39, 'B')},
    {29, 7, "G" + std::string(39, 'C')},
};

void ExpectEnhancedCarousel(const TTXCarousel& carousel) {
  EXPECT_EQ(Meaning(carousel.GetHeadPackets()), kHeadPackets);
  ASSERT_EQ(carousel.Count(), 2);
  EXPECT_EQ(Meaning(carousel.SubPage(0).GetPackets()), kFirstSubpagePackets);
  EXPECT_EQ(Meaning(carousel.SubPage(1).GetPackets()), kSecondSubpagePackets);
}

TEST(TTIPacketsTest, EveryPacketSurvivesOpenAndSaveInOrder) {
  TempFolder folder;
  DiagCapture diag;
  const std::unique_ptr<TTXCarousel> carousel =
      LoadPageFile(folder.Write("enhanced.tti", kEnhancedCarousel), "enhanced.tti");
  ASSERT_TRUE(carousel->IsLoaded());
  ExpectEnhancedCarousel(*carousel);
  // Rows 25 to 27 still answer with the first packet of their number.
  const TTXPage* page = &carousel->First();
  ASSERT_NE(page->FindRow(27), nullptr);
  EXPECT_EQ(page->FindRow(27)->Cells(), "@" + std::string(39, 'd'));
  EXPECT_EQ(std::string(page->FindRow(1)->Cells()), "first row");

  const std::string saved = folder.Path("saved.tti");
  ASSERT_TRUE(SavePage(*carousel, saved));
  const std::unique_ptr<TTXCarousel> again = LoadPageFile(saved, "saved.tti");
  ASSERT_TRUE(again->IsLoaded());
  ExpectEnhancedCarousel(*again);

  // The packets follow their subpage's display rows; the magazine packets
  // stand before the first subpage.
  const std::string text = ReadWholeFile(saved);
  EXPECT_LT(text.find("OL,29,G"), text.find("PN,"));
  EXPECT_LT(text.find("OL,2,second row"), text.find("OL,26,@"));
  EXPECT_LT(text.find("OL,26,O"), text.find("PN,30002"));
  EXPECT_NE(text.find("OL,26,O" + std::string(38, 'h') + "\x1bM\r\n"), std::string::npos);
}

TEST(TTIPacketsTest, EditingAndCarouselCommandsLeaveThePacketsAlone) {
  TempFolder folder;
  DiagCapture diag;
  auto carousel = LoadPageFile(folder.Write("enhanced.tti", kEnhancedCarousel), "enhanced.tti");
  ASSERT_TRUE(carousel->IsLoaded());

  // Typing over rows 0 to 24 and an undo.
  CellPoint cursor{0, 1};
  CellPoint subPixel{0, 0};
  for (int row = 1; row < kDisplayRows; ++row) {
    cursor = {5, row};
    carousel->First().SetCharAt('x', 0, cursor, subPixel, true);
  }
  carousel->Undo(cursor);
  // A pasted address that carries no packets, and pasted text. (An address
  // with the X26 and X28 fields brings its page's packets along.)
  const std::string address = ExportAddress(*carousel, 1);
  DecodeAddressIntoPage(*carousel, 0, address.substr(0, address.find(":X26=")));
  TypeTextIntoPage(carousel->First(), L"pasted", CellPoint{0, 24});
  // The properties dialog.
  PageProperties properties = ReadPageProperties(*carousel, carousel->First());
  properties.pageNumber = "345";
  properties.description = "Changed";
  ASSERT_TRUE(WritePageProperties(properties, *carousel, carousel->First()));
  // A subpage inserted after the first and deleted again.
  TTXPage& inserted = carousel->InsertSubPage(1);
  EXPECT_TRUE(inserted.GetPackets().empty());
  ASSERT_TRUE(carousel->DeleteSubPage(1));
  ExpectEnhancedCarousel(*carousel);

  // Deleting the first subpage leaves the file's head with the carousel.
  ASSERT_TRUE(carousel->DeleteSubPage(0));
  ASSERT_EQ(carousel->Count(), 1);
  EXPECT_EQ(Meaning(carousel->GetHeadPackets()), kHeadPackets);
  EXPECT_EQ(Meaning(carousel->First().GetPackets()), kSecondSubpagePackets);
  const std::string saved = folder.Path("saved.tti");
  ASSERT_TRUE(SavePage(*carousel, saved));
  const std::unique_ptr<TTXCarousel> again = LoadPageFile(saved, "saved.tti");
  EXPECT_EQ(Meaning(again->GetHeadPackets()), kHeadPackets);
  EXPECT_EQ(Meaning(again->First().GetPackets()), kSecondSubpagePackets);
}

TEST(TTIPacketsTest, RowsOfThePacketNumbersKeepTheirOldAccess) {
  DiagCapture diag;
  TTXCarousel carousel;
  TTXPage& page = carousel.First();
  // An absent row 25 to 27 is made as a blank packet, which is not saved.
  ASSERT_NE(page.GetRow(26), nullptr);
  EXPECT_EQ(page.GetPackets().size(), 1u);
  EXPECT_TRUE(page.GetRow(26)->IsBlank());
  page.SetRow(27, "first");
  page.AddPacket(27, "second");
  page.SetRow(27, "first again");
  ASSERT_EQ(page.GetPackets().size(), 3u);
  EXPECT_EQ(page.FindRow(27)->Cells(), "first again");
  EXPECT_EQ(page.GetPackets()[2].line.Cells(), "second");
  page.AddPacket(24, "not a packet");
  page.AddPacket(29, "a magazine packet belongs to the head");
  EXPECT_EQ(page.GetPackets().size(), 3u);
  EXPECT_EQ(page.FindRow(24), nullptr);

  TempFolder folder;
  carousel.SetPageNumber(0x10000);
  ASSERT_TRUE(SavePage(carousel, folder.Path("p.tti")));
  const std::string text = ReadWholeFile(folder.Path("p.tti"));
  EXPECT_EQ(text.find("OL,26"), std::string::npos);
  EXPECT_NE(text.find("OL,27,first again\r\nOL,27,second\r\n"), std::string::npos);
}

}  // namespace
