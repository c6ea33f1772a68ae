// SPDX-License-Identifier: GPL-3.0-or-later
// Packet streams read into pages: which page each packet belongs to, how
// repeated and damaged transmissions combine, the counts, the limits, and how
// a stream is told from the other page files.
#include "formats/t42_stream.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "diag_capture.h"
#include "foreign_page_fixtures.h"
#include "formats/page_readers.h"
#include "formats/t42_page_fields.h"
#include "page/teletext_codes.h"
#include "page/ttx_carousel.h"
#include "page/ttx_page.h"
#include "pipe_guard.h"
#include "t42_fixtures.h"

namespace {

using t42::Cells40;
using t42::Stream;
using t42::TripletCells;

// Feeds the whole text in one Add and then calls Finish, so the counts and pages the tests look at
// are those of a finished stream, with a trailing piece shorter than a packet already counted in
// cutBytes.
std::unique_ptr<T42Stream> Read(const std::string& bytes) {
  auto stream = std::make_unique<T42Stream>();
  stream->Add(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
  stream->Finish();
  return stream;
}

std::unique_ptr<TTXCarousel> Carousel(const T42Stream& stream, int magazinePage) {
  auto carousel = std::make_unique<TTXCarousel>();
  EXPECT_TRUE(stream.FillCarousel(magazinePage, *carousel)) << std::hex << magazinePage;
  return carousel;
}

// Gives "<absent>" for a row the page doesn't hold, so that a row never received can't be mistaken
// for a received row of blanks.
std::string Row(const TTXPage& page, unsigned int row) {
  const TTXLine* line = page.FindRow(row);
  return line == nullptr ? "<absent>" : std::string(line->Cells());
}

std::vector<std::string> RowOfEverySubpage(const TTXCarousel& carousel, unsigned int row) {
  std::vector<std::string> rows;
  for (int n = 0; n < carousel.Count(); ++n) rows.push_back(Row(carousel.SubPage(n), row));
  return rows;
}

// Control bits of a header as HeaderPacket takes them.
constexpr unsigned int C(int bit) { return 1U << bit; }

// These are 32 characters, counting the control code \x03 as one: they fill columns 8 to 39 of the
// header row, after the eight columns taken by the page address and control bits.
const std::string kHeaderText = "CEEFAX 123  Mon 01 Jan\x03 12:00/00";

TEST(T42StreamTest, APageKeepsEverythingItsPacketsCarry) {
  // The designation of the Cyrillic region (4) in the first triplet of X/28/0.
  const std::string x28 = TripletCells(0, {4U << 10, 0x3FFFF, 0x12345});
  const std::string x26 = TripletCells(0, {0x00029, 0x1F800 | 41, 0x3FFFF});
  std::string row1 = Cells40(
      "\x1b"
      "ESC first, double height last");
  row1[39] = kDoubleHeight;
  std::string row2 = Cells40(std::string("\x00 black\x7f", 9));
  LinkNibbles link124 = NibblesForLink(0x124, 1);
  LinkNibbles link2a5 = NibblesForLink(0x2A5, 1);
  std::string links(1, '\0');
  for (const LinkNibbles& link : {link124, link2a5, NibblesForLink(kNoLink, 1), link124, link124, link2a5}) {
    for (int nibble : link) links += static_cast<char>(nibble);
  }
  links += '\x0F';
  Stream s;
  s.Header(1, 0x23, 0x0000, C(5) | C(8) | C(14), kHeaderText)
      .Add(NibblePacket(1, 27, links))
      .Triplets(1, 28, x28)
      .Triplets(1, 26, x26)
      .Row(1, 1, row1)
      .Row(1, 2, row2)
      .Row(1, 24, Cells40("fastext row"))
      .Row(1, 25, Cells40("row 25"));
  const auto stream = Read(s.bytes);
  const T42StreamCounts& counts = stream->Counts();
  EXPECT_EQ(counts.packetsRead, 8u);
  EXPECT_EQ(counts.packetsSkipped + counts.packetsOutside + counts.rowsWithErrors + counts.cutBytes, 0u);
  ASSERT_EQ(stream->Pages().size(), 1u);
  EXPECT_EQ(stream->Pages()[0].magazinePage, 0x123);
  EXPECT_EQ(stream->Pages()[0].header, kHeaderText);

  const auto carousel = Carousel(*stream, 0x123);
  EXPECT_EQ(carousel->Count(), 1);
  EXPECT_EQ(carousel->GetPageNumber(), 0x12300);
  const TTXPage* page = &carousel->First();
  EXPECT_EQ(page->GetSubCode(), 0);
  // C5 newsflash, C8 update, and C14: the national option 4, German in Western Europe.
  EXPECT_EQ(page->GetPageStatus(), 0x8000U | 0x0001U | 0x0008U | (4U << 7));
  EXPECT_EQ(page->GetLanguage(), 4);
  EXPECT_EQ(page->GetRegion(), 4);
  EXPECT_EQ(Row(*page, 0), std::string(8, ' ') + kHeaderText);
  EXPECT_EQ(Row(*page, 1), row1);
  EXPECT_EQ(Row(*page, 2), row2);
  EXPECT_EQ(Row(*page, 3), "<absent>");
  EXPECT_EQ(Row(*page, 24), Cells40("fastext row"));
  const std::vector<int> expectedLinks = {0x124, 0x2A5, kNoLink, 0x124, 0x124, 0x2A5};
  for (unsigned int i = 0; i < 6; ++i) EXPECT_EQ(page->GetFastextLink(i), expectedLinks[i]) << i;
  // The links are the fastext links, not a packet; the others in the order sent.
  ASSERT_EQ(page->GetPackets().size(), 3u);
  EXPECT_EQ(page->GetPackets()[0].row, 28);
  EXPECT_EQ(page->GetPackets()[0].line.Cells(), x28);
  EXPECT_EQ(page->GetPackets()[1].row, 26);
  EXPECT_EQ(page->GetPackets()[1].line.Cells(), x26);
  EXPECT_EQ(page->GetPackets()[2].row, 25);
  EXPECT_EQ(page->GetPackets()[2].line.Cells(), Cells40("row 25"));
  EXPECT_EQ(page->GetRowsWithErrors(), 0u);
}

TEST(T42StreamTest, RowsGoToTheLastHeaderOfTheirMagazineAndPagesEndAsTheirHeadersSay) {
  struct Case {
    const char* label;
    unsigned int control;  // of every header
    std::vector<std::string> page100;
    std::vector<std::string> page200;
    std::uint64_t outside;
  };
  const Case cases[] = {
      // The row before any header and the row after the time-filling header are
      // outside every page. Parallel: another magazine's header ends nothing.
      {"parallel", 0, {"a", "late"}, {"b"}, 2},
      // Serial: any header ends the page.
      {"serial", C(11), {"a"}, {"b"}, 3},
  };
  for (const Case& c : cases) {
    Stream s;
    s.Row(1, 1, "before any header")
        .Header(1, 0x00, 0x0001, c.control)
        .Row(1, 1, "a")
        .Header(2, 0x00, 0x0000, c.control)
        .Row(1, 2, "late")
        .Row(2, 1, "b")
        .Header(1, 0xFF, 0x3F7F, c.control)  // time filling ends page 100
        .Row(1, 3, "after the filler");
    const auto stream = Read(s.bytes);
    SCOPED_TRACE(c.label);
    const auto p100 = Carousel(*stream, 0x100);
    std::vector<std::string> rows100 = {Row(p100->First(), 1).substr(0, 1)};
    if (p100->First().FindRow(2) != nullptr) rows100.push_back(Row(p100->First(), 2).substr(0, 4));
    EXPECT_EQ(rows100, c.page100);
    EXPECT_EQ(Row(p100->First(), 3), "<absent>");
    const auto p200 = Carousel(*stream, 0x200);
    EXPECT_EQ(Row(p200->First(), 1).substr(0, 1), "b");
    EXPECT_EQ(stream->Counts().packetsOutside, c.outside);
  }
}

TEST(T42StreamTest, SubpagesOfOnePageFormACarouselInSubcodeOrder) {
  Stream s;
  for (unsigned int subcode : {0x0003U, 0x0001U, 0x0012U, 0x0002U, 0x0001U}) {
    s.Header(3, 0x45, subcode).Row(3, 1, "subcode " + std::to_string(subcode));
  }
  const auto stream = Read(s.bytes);
  ASSERT_EQ(stream->Pages().size(), 1u);
  EXPECT_EQ(stream->Pages()[0].subpages, 4);
  const auto carousel = Carousel(*stream, 0x345);
  std::vector<int> subcodes;
  for (int n = 0; n < carousel->Count(); ++n) subcodes.push_back(carousel->SubPage(n).GetSubCode());
  std::vector<int> numbers;
  for (const int subcode : NumberedSubcodes(*carousel))
    numbers.push_back(NumberedPageNumber(*carousel, subcode));
  // Subcodes of decimal digits read as those digits, as "SC,0012" does.
  EXPECT_EQ(subcodes, (std::vector<int>{1, 2, 3, 12}));
  // The subpage number of a page number is decimal, as in "PN,34512".
  EXPECT_EQ(numbers, (std::vector<int>{0x34501, 0x34502, 0x34503, 0x34500 + 12}));
  EXPECT_EQ(Row(carousel->SubPage(3), 1).substr(0, 10), "subcode 18");  // 0x12 sent
}

TEST(T42StreamTest, ARepeatedSubpageTakesTheCleanCopyOfEachRow) {
  const std::string text = Cells40("the text of row one");
  std::string other = Cells40("an update of the row");
  struct Case {
    const char* label;
    std::string first;
    std::vector<int> firstDamage;  // columns whose parity is broken
    std::string second;
    std::vector<int> secondDamage;
    std::string expected;
    bool error;
  };
  std::string textWithGap = text;
  textWithGap[3] = ' ';
  const Case cases[] = {
      {"clean over clean", text, {}, other, {}, other, false},
      {"damaged over clean", text, {}, other, {5}, text, false},
      {"clean over damaged", text, {2}, other, {}, other, false},
      {"damaged twice elsewhere", text, {3, 9}, text, {5}, text, false},
      {"damaged twice in one cell", text, {3}, text, {3, 7}, textWithGap, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    Stream s;
    s.Header(1, 0x50, 0x0001).Row(1, 1, c.first).Row(1, 2, "only in the first");
    for (int column : c.firstDamage) s.Flip(1, 2 + static_cast<std::size_t>(column), 7);
    s.Header(1, 0x50, 0x0001).Row(1, 1, c.second).Row(1, 3, "only in the second");
    for (int column : c.secondDamage) s.Flip(4, 2 + static_cast<std::size_t>(column), 0);
    const auto stream = Read(s.bytes);
    const auto carousel = Carousel(*stream, 0x150);
    EXPECT_EQ(carousel->Count(), 1);
    const TTXPage* page = &carousel->First();
    EXPECT_EQ(Row(*page, 1), c.expected);
    EXPECT_EQ((page->GetRowsWithErrors() & 2U) != 0, c.error);
    EXPECT_EQ(stream->Counts().rowsWithErrors, c.error ? 1u : 0u);
    EXPECT_EQ(Row(*page, 2).substr(0, 17), "only in the first");
    EXPECT_EQ(Row(*page, 3).substr(0, 18), "only in the second");
  }
}

// A header sent again: its text replaces the kept one only where the whole
// copy decoded, control bits included; otherwise cell by cell where the kept
// copy was damaged too.
TEST(T42StreamTest, AHeaderSentAgainReplacesTheKeptOneOnlyWhereItDecoded) {
  const std::string later = "CEEFAX 123  Mon 01 Jan\x03 12:00/01";
  enum Damage { kClean, kControlBits, kText };
  struct Case {
    const char* label;
    Damage first;
    Damage second;
    const std::string& expected;
    bool error;
  };
  const Case cases[] = {
      {"clean over clean", kClean, kClean, later, false},
      {"control bits damaged over clean", kClean, kControlBits, kHeaderText, false},
      {"text damaged over clean", kClean, kText, kHeaderText, false},
      {"clean over control bits damaged", kControlBits, kClean, later, false},
      {"control bits damaged twice", kControlBits, kControlBits, later, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    Stream s;
    s.Header(1, 0x50, 0x0001, 0, kHeaderText).Row(1, 1, "row one");
    s.Header(1, 0x50, 0x0001, 0, later).Row(1, 1, "row one");
    for (const auto& [packet, damage] :
         {std::pair{std::size_t{0}, c.first}, std::pair{std::size_t{2}, c.second}}) {
      if (damage == kControlBits) s.Flip(packet, 8, 0).Flip(packet, 8, 2);
      // The last cell of the clock, where the copies differ.
      if (damage == kText) s.Flip(packet, 2 + 39, 7);
    }
    const auto stream = Read(s.bytes);
    const auto carousel = Carousel(*stream, 0x150);
    const TTXPage& page = carousel->First();
    EXPECT_EQ(Row(page, 0), std::string(8, ' ') + c.expected);
    EXPECT_EQ((page.GetRowsWithErrors() & 1U) != 0, c.error);
    EXPECT_EQ(stream->Counts().rowsWithErrors, c.error ? 1u : 0u);
  }
}

TEST(T42StreamTest, DamagedBytesGiveWhatDecodesAndACountOfTheRest) {
  const std::string x26 = TripletCells(2, {0x12345, 0x23456});
  Stream s;
  s.Header(1, 0x00, 0x0000, 0, kHeaderText)     // 0
      .Row(1, 1, "one bit of the address")      // 1
      .Row(1, 2, "two bits of the address")     // 2
      .Row(1, 3, "a parity error")              // 3
      .Triplets(1, 26, x26)                     // 4
      .Triplets(1, 26, TripletCells(3, {1}))    // 5
      .Header(1, 0x01, 0x0000, 0, kHeaderText)  // 6
      .Row(1, 1, "page 101")                    // 7
      .Header(1, 0x02, 0x0000, 0, kHeaderText)  // 8
      .Row(1, 1, "a page without number")       // 9
      .Append("cut packet");
  s.Flip(1, 0, 4);                        // corrected
  s.Flip(2, 1, 0).Flip(2, 1, 1);          // skipped
  s.Flip(3, 2 + 5, 7);                    // column 5 of row 3
  s.Flip(4, 3 + 3, 0).Flip(4, 3 + 3, 1);  // two bits of the second triplet: damaged, kept
  s.Flip(5, 2, 0).Flip(5, 2, 1);          // the designation: skipped
  s.Flip(6, 8, 0).Flip(6, 8, 2);          // control bits C7-C10: the header row is marked
  s.Flip(8, 2, 0).Flip(8, 2, 1);          // page units: the page and its row are lost
  const auto stream = Read(s.bytes);
  const T42StreamCounts& counts = stream->Counts();
  EXPECT_EQ(counts.packetsRead, 10u);
  EXPECT_EQ(counts.packetsSkipped, 3u);
  EXPECT_EQ(counts.packetsOutside, 1u);  // the row of the page without number
  EXPECT_EQ(counts.cutBytes, 10u);
  EXPECT_EQ(counts.rowsWithErrors, 3u);  // row 3, the packet, the header of page 101
  ASSERT_EQ(stream->Pages().size(), 2u);

  const auto carousel = Carousel(*stream, 0x100);
  const TTXPage* page = &carousel->First();
  EXPECT_EQ(Row(*page, 1), Cells40("one bit of the address"));
  EXPECT_EQ(Row(*page, 2), "<absent>");
  EXPECT_EQ(Row(*page, 3), Cells40("a par ty error"));
  EXPECT_EQ(page->GetRowsWithErrors(), 1U << 3);
  ASSERT_EQ(page->GetPackets().size(), 1u);
  EXPECT_TRUE(page->GetPackets()[0].damaged);
  // The first triplet is whole; the damaged one keeps the bits it has.
  EXPECT_EQ(page->GetPackets()[0].line.Cells().substr(0, 4), x26.substr(0, 4));

  const auto carousel101 = Carousel(*stream, 0x101);
  const TTXPage* page101 = &carousel101->First();
  EXPECT_EQ(page101->GetRowsWithErrors(), 1U);
  EXPECT_EQ(Row(*page101, 1), Cells40("page 101"));
}

TEST(T42StreamTest, AStreamMayArriveInPiecesOfAnySize) {
  Stream s;
  for (int n = 0; n < 5; ++n) {
    s.Header(1 + n % 2, n, 0x0001, 0, kHeaderText).Row(1 + n % 2, 1, "row " + std::to_string(n));
  }
  s.Append("cut");
  const auto whole = Read(s.bytes);
  T42Stream pieces;
  std::mt19937 random(7);
  for (std::size_t at = 0; at < s.bytes.size();) {
    const std::size_t size = std::min<std::size_t>(random() % 100, s.bytes.size() - at);
    pieces.Add(reinterpret_cast<const std::uint8_t*>(s.bytes.data()) + at, size);
    at += size;
  }
  pieces.Finish();
  EXPECT_EQ(pieces.Counts().packetsRead, whole->Counts().packetsRead);
  EXPECT_EQ(pieces.Counts().cutBytes, 3u);
  ASSERT_EQ(pieces.Pages().size(), 5u);
  for (const T42PageSummary& summary : whole->Pages()) {
    EXPECT_EQ(Row(Carousel(pieces, summary.magazinePage)->First(), 1),
              Row(Carousel(*whole, summary.magazinePage)->First(), 1));
  }
}

TEST(T42StreamTest, MagazinePacketsStayWithTheirMagazine) {
  // M/29/0 of magazine 1 names region 2; magazine 2 has an M/29/4 for region 6.
  const std::string m29region2 = TripletCells(0, {2U << 10});
  const std::string m29region6 = TripletCells(4, {6U << 10});
  const std::string m29colours = TripletCells(1, {0x3FFFF});
  Stream s;
  s.Triplets(1, 29, m29region2)
      .Triplets(2, 29, m29region6)
      .Triplets(1, 29, m29colours)
      .Header(1, 0x00, 0)
      .Header(2, 0x00, 0)
      // A page's own X/28/0 wins over its magazine's.
      .Triplets(2, 28, TripletCells(0, {8U << 10}))
      .Header(1, 0xFF, 0x3F7F)
      .Header(2, 0xFF, 0x3F7F);
  const auto stream = Read(s.bytes);
  const auto p100 = Carousel(*stream, 0x100);
  ASSERT_EQ(p100->GetHeadPackets().size(), 2u);
  EXPECT_EQ(p100->GetHeadPackets()[0].line.Cells(), m29region2);
  EXPECT_EQ(p100->GetHeadPackets()[1].line.Cells(), m29colours);
  EXPECT_EQ(p100->First().GetRegion(), 2);
  const auto p200 = Carousel(*stream, 0x200);
  ASSERT_EQ(p200->GetHeadPackets().size(), 1u);
  EXPECT_EQ(p200->GetHeadPackets()[0].line.Cells(), m29region6);
  EXPECT_EQ(p200->First().GetRegion(), 8);
}

// A designation packet of region `region` (in the default G0 set's high four
// bits); `function` the page function of an X/28 (0: a plain page of text).
std::string Designation(int designation, unsigned int region, unsigned int function = 0) {
  return TripletCells(designation, {region << 10 | function});
}

// Where a page's region comes from: its own X/28, or its magazine's M/29 when
// it has no X/28 that holds one; never another magazine's. Each stream holds
// the page and, in parallel, page 250; no case names region 0, so a region 0
// read is the default of a page whose region nothing names.
TEST(T42StreamTest, APageHasTheRegionOfItsOwnPacketsOrElseOfItsMagazines) {
  struct Packet {
    int magazine;
    int row;
    std::string cells;
  };
  const struct Case {
    const char* label;
    int magazinePage;
    std::vector<Packet> magazinePackets;  // sent before the pages
    std::vector<Packet> pagePackets;      // sent after their headers
    int region;
    int regionOf250;
  } cases[] = {
      {"nothing names one", 0x100, {}, {}, 0, 0},
      {"its magazine's", 0x100, {{1, 29, Designation(0, 4)}}, {}, 4, 0},
      {"not another magazine's", 0x100, {{2, 29, Designation(0, 4)}, {3, 29, Designation(4, 6)}}, {}, 0, 4},
      {"magazine 8, sent as 0", 0x8A0, {{8, 29, Designation(0, 10)}, {1, 29, Designation(0, 4)}}, {}, 10, 0},
      {"M/29/4 when M/29/0 names none drawn",
       0x100,
       {{1, 29, Designation(0, 5)}, {1, 29, Designation(4, 3)}},
       {},
       3,
       0},
      {"its own X/28/0 before its magazine's",
       0x100,
       {{1, 29, Designation(0, 4)}},
       {{1, 28, Designation(0, 6)}},
       6,
       0},
      {"its own X/28/4", 0x100, {{1, 29, Designation(0, 4)}}, {{1, 28, Designation(4, 8)}}, 8, 0},
      {"X/28/4 when X/28/0 names none drawn",
       0x100,
       {},
       {{1, 28, Designation(0, 7)}, {1, 28, Designation(4, 2)}},
       2,
       0},
      // Its own designation stands for the page, even one the editor cannot draw.
      {"its own X/28/0 of a region without characters",
       0x100,
       {{1, 29, Designation(0, 4)}},
       {{1, 28, Designation(0, 5)}},
       0,
       0},
      // The X/28/0 of another kind of page holds no character sets.
      {"X/28/0 of another page function",
       0x100,
       {{1, 29, Designation(0, 4)}},
       {{1, 28, Designation(0, 6, 3)}},
       4,
       0},
      {"another magazine's X/28", 0x100, {}, {{2, 28, Designation(0, 6)}}, 0, 6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    const int magazine = c.magazinePage >> 8;
    Stream s;
    for (const Packet& p : c.magazinePackets) s.Triplets(p.magazine, p.row, p.cells);
    s.Header(magazine, c.magazinePage & 0xFF, 0).Header(2, 0x50, 0);
    for (const Packet& p : c.pagePackets) s.Triplets(p.magazine, p.row, p.cells);
    s.Row(magazine, 1, "row").Header(magazine, 0xFF, 0x3F7F).Header(2, 0xFF, 0x3F7F);
    const auto stream = Read(s.bytes);
    EXPECT_EQ(Carousel(*stream, c.magazinePage)->First().GetRegion(), c.region);
    EXPECT_EQ(Carousel(*stream, 0x250)->First().GetRegion(), c.regionOf250);
    EXPECT_EQ(stream->Counts().subpagesWithoutRegion,
              static_cast<std::uint64_t>((c.region == 0 ? 1 : 0) + (c.regionOf250 == 0 ? 1 : 0)));
  }
}

TEST(T42StreamTest, NewSubpagesBeyondTheLimitAreCountedAndLeftOut) {
  Stream s;
  const int total = kMaxStreamSubpages + 2;
  for (int n = 0; n < total; ++n) {
    // Subcodes of four decimal digits in 13 bits: 0000-3979 with the tens up to 7.
    const int number = n % 3200;
    // Splits the number into digits of base 4, 10, 8 and 10, so each of the 3200 values has its
    // own subcode: 1234 = 1*800 + 5*80 + 3*10 + 4 gives 0x1534.
    const unsigned int subcode = static_cast<unsigned int>((number / 800) << 12 | (number / 80 % 10) << 8 |
                                                           (number / 10 % 8) << 4 | number % 10);
    // After 3200 subcodes the next magazine starts, which keeps the subpages distinct. Eight
    // magazines give 25600, so a limit above 25598 would need more page numbers here as well.
    s.Header(1 + n / 3200, 0x00, subcode);
  }
  const auto stream = Read(s.bytes);
  EXPECT_EQ(stream->Counts().subpagesDropped, 2u);
  int kept = 0;
  for (const T42PageSummary& page : stream->Pages()) kept += page.subpages;
  // Kept and dropped together make up the total, so no subpage was merged with another or lost
  // without being counted.
  EXPECT_EQ(kept, kMaxStreamSubpages);
}

TEST(T42StreamTest, StreamsAreToldFromOtherPageFilesByTheirContent) {
  Stream stream;
  for (int n = 0; n < 30; ++n) stream.Header(1, n, 0).Row(1, 1, "row");
  // Two flipped bits in an address byte can't be corrected, so 20 of the 60 packets have no
  // readable address, and the content must still pass as a stream.
  Stream damaged = stream;
  for (std::size_t packet = 0; packet < damaged.Packets(); packet += 3)
    damaged.Flip(packet, 0, 0).Flip(packet, 0, 1);
  Stream ruined = stream;
  for (std::size_t packet = 0; packet < ruined.Packets(); packet += 3) {
    // Each address gets a single wrong bit, which reading could correct. Telling the format is
    // stricter: a file in which every address needs correcting is refused. The steps of three stay
    // in range because 60 packets divide by 3.
    ruined.Flip(packet, 0, 0).Flip(packet + 1, 1, 0).Flip(packet + 2, 0, 7);
  }
  std::mt19937 random(11);
  // 5000 bytes hold 119 whole packets, so noise is refused for its content and not for being
  // short.
  std::string noise(5000, '\0');
  for (char& c : noise) c = static_cast<char>(random());
  const std::vector<std::string> rows = foreign::RowTexts("r", 1, 24);
  const struct {
    const char* label;
    std::string bytes;
    bool stream;
  } cases[] = {
      {"stream", stream.bytes, true},
      {"one header", stream.bytes.substr(0, 42), true},
      {"a third of the addresses damaged", damaged.bytes, true},
      {"every address damaged", ruined.bytes, false},
      {"less than a packet", stream.bytes.substr(0, 41), false},
      {"empty", "", false},
      {"vtx", foreign::VtxFile(rows), false},
      {"vtp", foreign::VtpFile(0, 1, 1, {{foreign::RowTexts("s", 0, 23), 3}}), false},
      {"ep1", foreign::Ep1File(foreign::RowTexts("e", 0, 23)), false},
      {"cebra", foreign::CebraFile(rows), false},
      {"raw dump", foreign::RawDump(foreign::RowTexts("d", 0, 24), 1008), false},
      {"tti", "DE,page\r\nPN,10000\r\nOL,1,row\r\n", false},
      {"noise", noise, false},
  };
  for (const auto& c : cases) EXPECT_EQ(LooksLikeT42(c.bytes), c.stream) << c.label;
}

TEST(T42StreamTest, TheLoadingConstructorOpensTheFirstPageOfAStream) {
  TempFolder folder;
  DiagCapture diag;
  Stream one;
  one.Header(4, 0x56, 0x0001).Row(4, 1, "first").Header(4, 0x56, 0x0002).Row(4, 1, "second");
  const std::string onePath = folder.Write("one.t42", one.bytes);
  const std::unique_ptr<TTXCarousel> page = LoadPageFile(onePath, "one.t42");
  EXPECT_TRUE(page->IsLoaded());
  EXPECT_TRUE(diag.Contains("Finished reading page. Loaded=1 type=6\n")) << diag.Text();
  EXPECT_EQ(page->GetPageNumber(), 0x45601);
  EXPECT_EQ(RowOfEverySubpage(*page, 1), (std::vector<std::string>{Cells40("first"), Cells40("second")}));
  // Only what the stream carries: not the short name that opening a page
  // file for editing puts in an empty row 3.
  EXPECT_EQ(Row(page->First(), 3), "<absent>");
  EXPECT_EQ(Row(LoadPageForEditing(onePath, "one.t42")->First(), 3), "<absent>");
  EXPECT_EQ(page->GetFilename(), onePath + ".tti");
  EXPECT_EQ(page->GetShortFilename(), "one.t42");
  EXPECT_FALSE(page->IsModified());

  Stream several = one;
  several.Header(2, 0x10, 0).Row(2, 1, "two ten");
  const std::string severalPath = folder.Write("several.t42", several.bytes);
  const std::unique_ptr<TTXCarousel> first = LoadPageFile(severalPath, "several.t42");
  EXPECT_EQ(first->GetPageNumber() >> 8, 0x210);
  EXPECT_EQ(first->GetFilename(), severalPath + ".P210.tti");

  // A file of packets that holds no page is left to the other readers.
  const std::string noPage = folder.Write("rows.t42", Stream().Row(1, 1, "no header").bytes);
  const std::unique_ptr<TTXCarousel> none = LoadPageFile(noPage, "rows.t42");
  EXPECT_FALSE(none->IsLoaded());
}

// A pipe would keep the reader waiting in open() for a writer, and a folder
// would read as a stream without pages: neither is read.
TEST(T42StreamTest, ReadFileRefusesWhatIsNotARegularFile) {
  TempFolder folder;
  const std::string fifo = folder.Path("pipe.t42");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  std::filesystem::create_directory(folder.Path("folder.t42"));
  for (const std::string& path : {fifo, folder.Path("folder.t42")}) {
    SCOPED_TRACE(path);
    T42Stream stream;
    bool read = true;
    EXPECT_TRUE(ReturnsWithoutAWriter(fifo, [&] { read = stream.ReadFile(path); }));
    EXPECT_FALSE(read);
  }
  T42Stream stream;
  EXPECT_TRUE(stream.ReadFile(folder.Write("page.t42", Stream().Header(1, 0x23, 0).Row(1, 1, "row").bytes)));
  EXPECT_EQ(stream.Pages().size(), 1u);
}

}  // namespace
