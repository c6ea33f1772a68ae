// SPDX-License-Identifier: GPL-3.0-or-later
#include "formats/hash_codec.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <iterator>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "cell_code_pages.h"
#include "diag_capture.h"
#include "page/teletext_codes.h"
#include "page/ttx_carousel.h"
#include "page/ttx_page.h"

namespace {

// The base has a colon of its own, so helpers that look for the cell data must search for the ":"
// after the "#" and not for the first one.
constexpr const char* kBase = "https://example.org";

// Zero or negative `times` gives an empty string.
std::string Repeat(const std::string& text, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += text;
  return out;
}

// 0x20 in every cell. The array has no initial value of its own, so the fill is what makes all
// cells defined.
std::array<char, kHashCells> SpaceCells() {
  std::array<char, kHashCells> cells;
  cells.fill(' ');
  return cells;
}

// The cell data and the metadata of an address made by EncodeHashString.
std::size_t CellDataStart(const std::string& address) { return address.find(':', address.find('#')) + 1; }
// Takes exactly kHashDataLength letters, so it fits only addresses with the full cell data, as
// EncodeHashString writes them, and not the shortened ones that some tests build.
std::string CellData(const std::string& address) {
  return address.substr(CellDataStart(address), kHashDataLength);
}
// The result keeps its leading ":", so expected values start with ":PN=" and can be appended
// directly to cell data.
std::string Metadata(const std::string& address) {
  return address.substr(CellDataStart(address) + kHashDataLength);
}

// Seven bits a cell, six bits a letter: six spaces (0100000 each) make 42 bits, which are the
// seven letters QIECBAg. 166 such groups cover 996 cells. The last four cells are 28 bits: Q, I,
// E, C, then 0000 with two zero bits of padding, which is A. That gives 166 * 7 + 5 = 1167
// letters.
const std::string kAllSpacesData = Repeat("QIECBAg", 166) + "QIECA";
// What a fresh carousel encodes to. Each of the six links is three digits, 8FF when unset,
// followed by 0000, so a link takes seven characters.
const std::string kDefaultMetadata = ":PN=1ff:SC=0000:PS=8000:X270=" + Repeat("8FF0000", 6);

// A page whose rows 0 to 24 hold `cells`.
void FillRows(TTXPage& page, const std::array<char, kHashCells>& cells) {
  // Row r starts at cell 40 * r. The view has an explicit length because the cells are not
  // zero-terminated and may hold zero codes.
  for (int row = 0; row < kDisplayRows; ++row)
    page.SetRow(row, std::string_view(&cells[row * kColumns], kColumns));
}

// An absent row gives "<absent>" and not an empty string, so a test can tell a row that was never
// set from one that is blank.
std::string RowCells(const TTXCarousel& carousel, int row) {
  const TTXLine* line = carousel.First().FindRow(static_cast<unsigned int>(row));
  return line == nullptr ? std::string("<absent>") : std::string(line->Cells());
}

TEST(EncodeHashStringTest, AllSpacesPage) {
  TTXCarousel carousel;
  // The cells come from the array, and the carousel supplies the metadata. An empty carousel is
  // therefore enough to encode a full page.
  EXPECT_EQ(EncodeHashString(0, SpaceCells(), kBase, carousel, 0),
            std::string(kBase) + "/#0:" + kAllSpacesData + kDefaultMetadata);
  // Ties the hand-built constant to the codec's length; CellData and Metadata cut addresses at
  // that length.
  EXPECT_EQ(kAllSpacesData.size(), static_cast<std::size_t>(kHashDataLength));
}

// The first cell fills letter 0 and the top bit of letter 1. For 0x41 (1000001) followed by a
// space (0100000) the bits are 100000 101000, values 32 and 40, so "go". For 0x01 they are 000000
// 101000, so "Ao". 0xC1 gives "go" again because bit 7 is dropped. From the third letter on
// nothing changes.
TEST(EncodeHashStringTest, FirstCellChangesTheFirstTwoCharacters) {
  TTXCarousel carousel;
  struct Case {
    char code;
    const char* start;
  };
  for (const Case& c : {Case{0x41, "go"}, Case{0x01, "Ao"}, Case{static_cast<char>(0xC1), "go"}}) {
    std::array<char, kHashCells> cells = SpaceCells();
    cells[0] = c.code;
    const std::string data = CellData(EncodeHashString(0, cells, kBase, carousel, 0));
    EXPECT_EQ(data, c.start + kAllSpacesData.substr(2)) << "code " << static_cast<int>(c.code);
  }
}

// Only the low eight bits of the number are written, in lower case and without a leading zero: 257
// is 0x101 and gives 1, -1 gives ff.
TEST(EncodeHashStringTest, NumberIsHexadecimalModulo256) {
  TTXCarousel carousel;
  const struct {
    int number;
    const char* prefix;
  } cases[] = {{1, "/#1:"}, {9, "/#9:"}, {15, "/#f:"}, {26, "/#1a:"}, {257, "/#1:"}, {-1, "/#ff:"}};
  for (const auto& c : cases) {
    const std::string address = EncodeHashString(c.number, SpaceCells(), kBase, carousel, 0);
    EXPECT_EQ(address.substr(0, std::string(kBase).size() + std::string(c.prefix).size()),
              std::string(kBase) + c.prefix)
        << c.number;
  }
}

TEST(EncodeHashStringTest, Metadata) {
  TTXCarousel carousel;
  // PN carries three digits: the low byte 05 of 0x1AB05 is not written, which leaves 1ab.
  carousel.SetPageNumber(0x1AB05);
  carousel.First().SetSubCode(2);
  carousel.First().SetPageStatus(0x8000);
  std::string address = EncodeHashString(0, SpaceCells(), kBase, carousel, 0);
  EXPECT_EQ(Metadata(address), ":PN=1ab:SC=0002:PS=8000:X270=" + Repeat("8FF0000", 6));

  carousel.First().SetPageStatus(0xC00E);
  // Letters in the digits show the case of each field: PN and SC are written in lower case, PS and
  // the links in upper case.
  carousel.First().SetSubCode(0x3A7F);
  const int links[] = {0x100, 0x2AB, 0x8FF, 0x123, 0x1F0, 0x456};
  for (int i = 0; i < kFastextLinkCount; ++i) carousel.First().SetFastextLink(i, links[i]);
  address = EncodeHashString(0, SpaceCells(), kBase, carousel, 0);
  const std::string expected =
      ":PN=1ab:SC=3a7f:PS=C00E:X270=1000000"
      "2AB0000"
      "8FF0000"
      "1230000"
      "1F00000"
      "4560000";
  EXPECT_EQ(Metadata(address), expected);
}

// A page of random codes.
std::array<char, kHashCells> VariedCells() {
  std::array<char, kHashCells> cells;
  // The fixed seed gives the same page on every run, so a failure can be repeated.
  std::mt19937 random(1234);
  for (int i = 0; i < kHashCells; ++i) cells[i] = static_cast<char>(random() & 0x7F);
  // The first two cells are set by hand so that the lowest and the highest code are certain to
  // occur, whatever the generator gives.
  cells[0] = kAlphaBlack;
  cells[1] = 0x7F;
  return cells;
}

TEST(DecodeHashStringTest, RoundTrip) {
  const std::array<char, kHashCells> cells = VariedCells();
  TTXCarousel source;
  // The address takes its cells from the array given to EncodeHashString, so the comparisons below
  // are against `cells` and not against the rows of `source`.
  FillRows(source.First(), cells);
  source.SetPageNumber(0x2C307);
  source.First().SetSubCode(-1);
  source.First().SetPageStatus(0xC3A5);
  const int links[] = {0x100, 0x2AB, 0x8FF, 0x123, 0x1F0, 0x799};
  for (int i = 0; i < kFastextLinkCount; ++i) source.First().SetFastextLink(i, links[i]);
  const std::string address = EncodeHashString(3, cells, kBase, source, 0);

  TTXCarousel target;
  // Row 26 and the description are not part of an address. They are set beforehand to show that
  // decoding into a page in use leaves them alone.
  target.First().SetRow(26, "row twenty six");
  target.SetDescription("kept");
  // The edits above mark the carousel as modified. Without clearing that, the IsModified check
  // after decoding would prove nothing.
  target.ClearModified();
  DiagCapture diag;
  DecodeHashString(target, 0, address.c_str());

  for (int row = 0; row < kDisplayRows; ++row) {
    EXPECT_EQ(RowCells(target, row), std::string(&cells[row * kColumns], kColumns)) << "row " << row;
  }
  // The low byte 07 of the source number did not travel, so it comes back as 00.
  EXPECT_EQ(target.GetPageNumber(), 0x2C300);
  // The subcode the writers give a single page without one.
  EXPECT_EQ(target.First().GetSubCode(), 0);
  EXPECT_EQ(target.First().GetPageStatus(), 0xC3A5U);
  for (int i = 0; i < kFastextLinkCount; ++i)
    EXPECT_EQ(target.First().GetFastextLink(i), links[i]) << "link " << i;
  EXPECT_EQ(RowCells(target, 26), "row twenty six");
  // Decoding fills rows 0 to 24 and does not create row 25.
  EXPECT_EQ(RowCells(target, 25), "<absent>");
  EXPECT_EQ(target.GetDescription(), "kept");
  EXPECT_TRUE(target.IsModified());
  // The report holds the metadata with its leading ":" and not the cell data.
  EXPECT_EQ(diag.Text(), "hashstring=" + Metadata(address) + "\n");

  // Eight digits carry a negative subcode in two's complement.
  TTXCarousel unnumbered;
  DecodeHashString(unnumbered, 0, ("#0:" + kAllSpacesData + ":SC=ffffffff").c_str());
  EXPECT_EQ(unnumbered.First().GetSubCode(), -1);
}

// The codes that row text of a page file treats specially are cells here:
// ESC escapes nothing, and 0x0D or 0x0A in column 39 is no line end.
TEST(DecodeHashStringTest, EscapeAndLineEndCodesAreCellsLikeAnyOther) {
  DiagCapture diag;
  std::array<char, kHashCells> cells = SpaceCells();
  // The ESC is followed by a code it could be taken to escape. If it were, the 0x41 would change
  // or the row would become one cell shorter.
  cells[kColumns + 5] = kEscape;
  cells[kColumns + 6] = 0x41;
  cells[kColumns + 39] = 0x1B;
  cells[2 * kColumns + 38] = 0x0D;
  cells[2 * kColumns + 39] = 0x0A;
  cells[3 * kColumns + 39] = 0x0D;
  TTXCarousel carousel;
  DecodeHashString(carousel, 0, EncodeHashString(0, cells, kBase, carousel, 0).c_str());
  // Rows 1 to 3 hold the special codes; rows 0 and 4 show that nothing spills into their
  // neighbours.
  for (int row = 0; row < 5; ++row) {
    EXPECT_EQ(RowCells(carousel, row), std::string(&cells[row * kColumns], kColumns)) << "row " << row;
  }
}

// Every code in every cell, rows 0 and 24 and column 39 included, comes back
// as that cell, in both forms of cell data.
TEST(DecodeHashStringTest, EveryCodeInEveryCellComesBack) {
  DiagCapture diag;
  for (const CodePattern& pattern : kCodePatterns) {
    // 128 shifts move the pattern through the whole seven-bit range, so a cell that fails for just
    // one code is still found.
    for (int shift = 0; shift < 128; ++shift) {
      const std::array<char, kHashCells> cells = PatternCells(pattern, shift);
      TTXCarousel carousel;
      ASSERT_TRUE(DecodeHashString(carousel, 0, EncodeHashString(0, cells, kBase, carousel, 0).c_str()));
      EXPECT_EQ(FirstDifference(CellsOf(cells), PageCells(carousel.First())), "")
          << pattern.what << ", shift " << shift;

      // The hexadecimal form carries rows 0 to 23; row 24 is left blank.
      std::string hex = "#0:";
      // Two digits a cell for 960 cells make 1920 digits. The buffer has room for two digits and
      // the zero, which suits codes up to 0x7F; a negative char would widen to eight digits and be
      // cut to its first two.
      for (int i = 0; i < 24 * kColumns; ++i) {
        char digits[3];
        std::snprintf(digits, sizeof digits, "%02x", static_cast<unsigned int>(cells[i]));
        hex += digits;
      }
      std::string expected = CellsOf(cells);
      // The 40 cells from 960 on, row 24, become spaces because the hexadecimal form has no digits
      // for them.
      expected.replace(24 * kColumns, kColumns, kColumns, ' ');
      TTXCarousel fromHex;
      ASSERT_TRUE(DecodeHashString(fromHex, 0, hex.c_str()));
      EXPECT_EQ(FirstDifference(expected, PageCells(fromHex.First())), "")
          << "hexadecimal, " << pattern.what << ", shift " << shift;
    }
  }
}

// The "::" and the final ":" make empty pieces, which are passed over, as is the unknown key ZZ.
// Compare a non-empty piece without "=", which ends the reading.
TEST(DecodeHashStringTest, MetadataInAnyOrderWithUnknownKeys) {
  DiagCapture diag;
  const std::string text = "https://edit.tf/#0:" + kAllSpacesData +
                           ":X270=1230000"
                           "4560000"
                           "7890000"
                           "0AB0000"
                           "8FF0000"
                           "1000000"
                           ":ZZ=5:PN=1ab::SC=0004:PS=C000:";
  TTXCarousel carousel;
  DecodeHashString(carousel, 0, text.c_str());
  EXPECT_EQ(carousel.GetPageNumber(), 0x1AB00);
  EXPECT_EQ(carousel.First().GetSubCode(), 4);
  EXPECT_EQ(carousel.First().GetPageStatus(), 0xC000U);
  const int links[] = {0x123, 0x456, 0x789, 0x0AB, 0x8FF, 0x100};
  for (int i = 0; i < kFastextLinkCount; ++i)
    EXPECT_EQ(carousel.First().GetFastextLink(i), links[i]) << "link " << i;
}

// SC stands before "junk" and is taken. PN and PS stand after it, so the page keeps the number and
// status of a fresh carousel.
TEST(DecodeHashStringTest, PieceWithoutEqualsEndsTheMetadata) {
  DiagCapture diag;
  const std::string text = "x#0:" + kAllSpacesData + ":SC=0007:junk:PN=2ab:PS=0000";
  TTXCarousel carousel;
  DecodeHashString(carousel, 0, text.c_str());
  EXPECT_EQ(carousel.First().GetSubCode(), 7);
  EXPECT_EQ(carousel.GetPageNumber(), kUnnumberedPage);
  EXPECT_EQ(carousel.First().GetPageStatus(), 0x8000U);
}

// The value is read in steps of seven characters, three of them the link. In "10000001" the first
// step gives 0x100 and the lone "1" left over gives 0x001. "zzz" is no number, and 9AB and FFF lie
// above 8FF, so those links keep the 8FF of a fresh page.
TEST(DecodeHashStringTest, ShortOrBadLinksLeaveThoseLinksAlone) {
  const struct {
    const char* value;
    int links[kFastextLinkCount];
  } cases[] = {
      {"1230000", {0x123, 0x8FF, 0x8FF, 0x8FF, 0x8FF, 0x8FF}},
      {"1230000zzz0000", {0x123, 0x8FF, 0x8FF, 0x8FF, 0x8FF, 0x8FF}},
      {"10000001", {0x100, 0x001, 0x8FF, 0x8FF, 0x8FF, 0x8FF}},
      {"9AB0000FFF0000", {0x8FF, 0x8FF, 0x8FF, 0x8FF, 0x8FF, 0x8FF}},
      {"", {0x8FF, 0x8FF, 0x8FF, 0x8FF, 0x8FF, 0x8FF}},
  };
  DiagCapture diag;
  for (const auto& c : cases) {
    TTXCarousel carousel;
    const std::string text = "#0:" + kAllSpacesData + ":X270=" + c.value;
    DecodeHashString(carousel, 0, text.c_str());
    for (int i = 0; i < kFastextLinkCount; ++i) {
      EXPECT_EQ(carousel.First().GetFastextLink(i), c.links[i]) << "X270=" << c.value << " link " << i;
    }
  }
}

// The colons in "Look:" and "https:" come before the "#" and must not be taken for the start of
// the data. The later "#2:" must not win over the first one.
TEST(DecodeHashStringTest, DecodesFromTheFirstHashAfterOtherText) {
  DiagCapture diag;
  std::array<char, kHashCells> cells = SpaceCells();
  cells[0] = 'H';
  // The last cell of row 24: three of its bits are in the last letter but one, the other four in
  // the last letter, ahead of the two padding bits.
  cells[999] = 'Z';
  TTXCarousel source;
  const std::string text =
      "Look: here it is https://edit.tf" + EncodeHashString(0, cells, "", source, 0) + " and #2:nothing";
  TTXCarousel carousel;
  DecodeHashString(carousel, 0, text.c_str());
  EXPECT_EQ(RowCells(carousel, 0), "H" + std::string(39, ' '));
  EXPECT_EQ(RowCells(carousel, 24), std::string(39, ' ') + "Z");
}

TEST(DecodeHashStringTest, UnknownCharacterIsReportedAndCountsAsZero) {
  std::string data = kAllSpacesData;
  data[0] = '!';  // instead of Q (010000): the first cell loses its 0x20 bit
  DiagCapture diag;
  TTXCarousel carousel;
  DecodeHashString(carousel, 0, ("#0:" + data).c_str());
  // With "!" as 000000 and the next letter I (001000), the first seven bits are all zero.
  EXPECT_EQ(RowCells(carousel, 0)[0], 0x00);
  // The text ends with the cell data, so the metadata reported after "hashstring=" is empty.
  EXPECT_EQ(diag.Text(), "can not find character !\nhashstring=\n");
}

TEST(DecodeHashStringTest, TextsWithoutAUsableFragmentLeaveThePageUntouched) {
  // One letter short of the minimum: 1120 letters are 6720 bits, exactly the 960 cells of 24 rows.
  const std::string data1119 = kAllSpacesData.substr(0, 1119);
  const std::string cases[] = {
      "",
      "no fragment here " + kAllSpacesData,
      "https://edit.tf/#" + kAllSpacesData,  // no ":" after the "#"
      "https://edit.tf:" + kAllSpacesData,   // no "#"
      "https://edit.tf/#0:" + data1119,
      "https://edit.tf/#0:",
  };
  for (const std::string& text : cases) {
    TTXCarousel carousel;
    carousel.First().SetRow(0, "header");
    // Setting the header row counts as an edit, so the flag is cleared for the check that decoding
    // made none.
    carousel.ClearModified();
    DiagCapture diag;
    DecodeHashString(carousel, 0, text.c_str());
    EXPECT_EQ(RowCells(carousel, 0), "header") << text.size();
    EXPECT_EQ(RowCells(carousel, 1), "<absent>");
    EXPECT_EQ(carousel.GetPageNumber(), kUnnumberedPage);
    EXPECT_FALSE(carousel.IsModified());
    EXPECT_EQ(diag.Text(), "");
  }
  TTXCarousel carousel;
  // A null text is accepted and treated like one without a fragment.
  DecodeHashString(carousel, 0, nullptr);
  EXPECT_FALSE(carousel.IsModified());
}

TEST(DecodeHashStringTest, ShortDataLeavesTheRowsItDoesNotReachBlank) {
  std::array<char, kHashCells> cells;
  cells.fill('A');
  TTXCarousel source;
  const std::string data = CellData(EncodeHashString(0, cells, kBase, source, 0));
  // Whole cells are counted and left-over bits are dropped. 1130 letters are 6780 bits, 968 cells
  // and 4 bits, so eight cells reach row 24. 1166 letters are 6996 bits, 999 cells and 3 bits, so
  // just the last cell is missing.
  const struct {
    std::size_t length;
    const char* metadata;
    int cellsOfRow24;  // decoded cells of row 24; -1: the text is no page
  } cases[] = {
      {1120, "", 0},          // 24 rows exactly
      {1120, ":PN=1ab", 0},   // the metadata after short data is read
      {1130, ":PN=1ab", 8},   // 60 bits more: eight cells of row 24
      {1166, "", 39},         //
      {1119, ":PN=1ab", -1},  // too short to be a page
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.length);
    TTXCarousel carousel;
    DiagCapture diag;
    DecodeHashString(carousel, 0, ("#0:" + data.substr(0, c.length) + c.metadata).c_str());
    // Text that is no page must not even create rows, so the row checks below do not apply.
    if (c.cellsOfRow24 < 0) {
      EXPECT_FALSE(carousel.IsModified());
      EXPECT_EQ(RowCells(carousel, 0), "<absent>");
      continue;
    }
    EXPECT_EQ(RowCells(carousel, 23), std::string(40, 'A'));
    EXPECT_EQ(RowCells(carousel, 24), std::string(static_cast<std::size_t>(c.cellsOfRow24), 'A') +
                                          std::string(static_cast<std::size_t>(40 - c.cellsOfRow24), ' '));
    EXPECT_EQ(carousel.GetPageNumber(), *c.metadata != '\0' ? 0x1AB00 : kUnnumberedPage);
    // Data that stops early ends at the ":"; the colon and the metadata are not looked up as
    // letters.
    EXPECT_FALSE(diag.Contains("can not find character"));
  }
}

TEST(DecodeHashStringTest, HexadecimalCellDataIsReadToo) {
  // 1920 digits, two for each cell of rows 0 to 23; row 24 is left blank.
  std::string hex;
  std::string expected;
  for (int cell = 0; cell < 24 * 40; ++cell) {
    // Column 0 holds 0x01 to 0x07 by row, column 1 holds 0xC1, which must come back as 0x41, and
    // the others run through 0x20 to 0x7E.
    const int code = cell % 40 == 0 ? 0x01 + cell / 40 % 7 : cell % 40 == 1 ? 0xC1 : 0x20 + cell % 95;
    char digits[3];
    // Digits alternate between lower and upper case from cell to cell, so both are shown to be
    // read.
    std::snprintf(digits, sizeof digits, cell % 2 == 0 ? "%02x" : "%02X", code);
    hex += digits;
    expected += static_cast<char>(code & 0x7F);
  }
  for (const char* metadata : {"", ":PN=1ab:PS=8200"}) {
    SCOPED_TRACE(metadata);
    TTXCarousel carousel;
    DiagCapture diag;
    DecodeHashString(carousel, 0, ("https://edit.tf/#0:" + hex + metadata).c_str());
    ASSERT_TRUE(carousel.IsModified());
    for (int row = 0; row < 24; ++row) {
      EXPECT_EQ(RowCells(carousel, row), expected.substr(static_cast<std::size_t>(row) * 40, 40)) << row;
    }
    EXPECT_EQ(RowCells(carousel, 24), std::string(40, ' '));
    if (*metadata != '\0') {
      EXPECT_EQ(carousel.GetPageNumber(), 0x1AB00);
      EXPECT_EQ(carousel.First().GetPageStatus(), 0x8200u);
    }
  }
  // One digit more or a letter in the run is no hexadecimal page: it is read
  // in the 64-letter form.
  for (const std::string& other : {hex + "0", hex.substr(0, 100) + "g" + hex.substr(101)}) {
    TTXCarousel carousel;
    DiagCapture diag;
    DecodeHashString(carousel, 0, ("#0:" + other).c_str());
    EXPECT_NE(RowCells(carousel, 0), expected.substr(0, 40));
  }
}

// A number is one or two hexadecimal digits directly between the first "#" and a ":". No digits,
// three digits, another character or no ":" gives -1. What follows the ":" is not examined, so
// "#0:" gives 0 although it holds no page.
TEST(DecodeHashStringTest, TheNumberAfterTheHashSign) {
  const struct {
    const char* text;
    int number;
  } cases[] = {
      {"https://edit.tf/#1:QIEC", 1},
      {"#c:x", 12},
      {"x#1a:y", 0x1A},
      {"#0:", 0},
      {"#:QIEC", -1},
      {"#1x:", -1},
      {"#123:", -1},
      {"no address", -1},
      {"#1", -1},
      {"a:b#7:c", 7},
  };
  for (const auto& c : cases) EXPECT_EQ(DecodeHashNumber(c.text), c.number) << c.text;
  EXPECT_EQ(DecodeHashNumber(nullptr), -1);
}

// The limits hold for values too long for an integer as well: they end at the last page, or at the
// first when negative. "zz" has no digits and ends at the first page, as 0 does.
TEST(DecodeHashStringTest, OutOfRangeNumbersAreClamped) {
  const struct {
    const char* metadata;
    int pageNumber;
  } cases[] = {
      {":PN=fff", kLastPageNumber},
      {":PN=7fffffffffffffffffff", kLastPageNumber},
      {":PN=-7fffffffffffffff", kFirstPageNumber},
      {":PN=0", kFirstPageNumber},
      {":PN=zz", kFirstPageNumber},
  };
  for (const auto& c : cases) {
    TTXCarousel carousel;
    DiagCapture diag;
    DecodeHashString(carousel, 0, ("#0:" + kAllSpacesData + c.metadata).c_str());
    EXPECT_EQ(carousel.GetPageNumber(), c.pageNumber) << c.metadata;
  }
}

// Whatever text arrives from the clipboard, decoding ends and keeps rows in shape.
TEST(DecodeHashStringTest, ArbitraryTextsAreSafe) {
  std::mt19937 random(99);
  // Separators, keys and letters of the address format are mixed in, since purely random bytes
  // would seldom form a field that the metadata reader accepts.
  const std::string pieces[] = {"#", ":", "=", "PN", "SC", "PS", "X270", "A", "_", "\xFF", "8FF", "-"};
  for (int round = 0; round < 300; ++round) {
    std::string text;
    const int length = static_cast<int>(random() % 1400);
    while (static_cast<int>(text.size()) < length) {
      if (random() % 4 == 0) {
        text += pieces[random() % std::size(pieces)];
      } else {
        // Values 1 to 255: a zero byte would end the text early once it is passed as a C string.
        text.push_back(static_cast<char>(1 + random() % 255));
      }
    }
    // Every third round starts with a proper fragment cut to between 0 and 1167 letters, so the
    // decoder is also led past its search for "#" and ":" into cell data that breaks off anywhere.
    if (round % 3 == 0) text = "#0:" + kAllSpacesData.substr(0, random() % 1168) + text;
    TTXCarousel carousel;
    DiagCapture diag;
    DecodeHashString(carousel, 0, text.c_str());
    for (int row = 0; row < kDisplayRows; ++row) {
      const TTXLine* line = carousel.First().FindRow(row);
      // A text that is no page leaves its rows absent, which is a valid outcome here.
      if (line != nullptr) {
        EXPECT_LE(line->Length(), kColumns);
      }
    }
  }
}

}  // namespace

namespace {

// Packets are listed in the page's order, so comparing two lists checks the order too. The cells
// are copied, so a list taken before decoding still shows the earlier state.
std::vector<std::pair<int, std::string>> PacketBytes(const TTXPage& page) {
  std::vector<std::pair<int, std::string>> out;
  for (const TTXPacket& p : page.GetPackets()) out.emplace_back(p.row, std::string(p.line.Cells()));
  return out;
}

// The letters of one packet in the address: its designation code, then the
// six bits of each of its 39 cells.
std::string PacketLetters(int designation, const std::string& cells) {
  // The position in the alphabet is the six-bit value: A is 0, a is 26, 0 is 52, "-" is 62 and "_"
  // is 63.
  static const char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
  std::string letters(1, kLetters[designation]);
  // Starts at 1 because cell 0 holds the designation, already written. Cells that a short packet
  // lacks become A. For example "A" (0x41) keeps 1 and gives B, "b" (0x62) keeps 34 and gives i.
  for (std::size_t i = 1; i < 40; ++i) letters += kLetters[i < cells.size() ? cells[i] & 0x3F : 0];
  return letters;
}

TEST(HashPacketFieldsTest, TheEnhancementPacketsTravelInX26AndX28) {
  // Two X/26 packets, an older copy of the first, which receivers drop, and
  // an X/28/0; X/27 does not travel.
  const std::string x260 = "@" + Repeat("Ab_", 13);
  // Packet cells here lie between 0x40 and 0x7F: six bits travel, and a cell comes back with 0x40
  // set. The designation is in the low bits of the first cell, "@" for 0 and "A" for 1, and 13
  // groups of three fill the other 39 cells.
  const std::string x261 = "A" + Repeat("@o_", 13);
  const std::string x280 = "@" + Repeat("zYp", 13);
  TTXCarousel carousel;
  TTXPage& page = carousel.First();
  // Same designation as x260, added further down. The later packet must win, and the address must
  // list designation 0 before 1 although the page holds them in another order.
  page.AddPacket(26, "@" + Repeat("@@@", 13));
  page.AddPacket(26, x261);
  page.AddPacket(27, "@abc");
  page.AddPacket(26, x260);
  page.AddPacket(28, x280);
  const std::string address = EncodeHashString(0, SpaceCells(), kBase, carousel, 0);
  EXPECT_EQ(Metadata(address), kDefaultMetadata + ":X26=" + PacketLetters(0, x260) + PacketLetters(1, x261) +
                                   ":X28=" + PacketLetters(0, x280));

  // Decoded, they take the place of the page's X/26 and X/28 packets; the
  // X/28 packet comes before the X/26 ones of a page that had none.
  TTXCarousel other;
  other.First().AddPacket(27, "@xyz");
  // An X/26 packet with other cells: it must be gone after decoding and not stand beside the new
  // ones.
  other.First().AddPacket(26, "@" + Repeat("___", 13));
  ASSERT_TRUE(DecodeHashString(other, 0, address.c_str()));
  const std::vector<std::pair<int, std::string>> expected = {
      {27, "@xyz"}, {28, x280}, {26, x260}, {26, x261}};
  EXPECT_EQ(PacketBytes(other.First()), expected);

  // An address without them, or with a field that holds no packet in full
  // or a letter outside the alphabet, leaves the packets as they are.
  for (const std::string& fields : {std::string(), std::string(":X26=ABC"), ":X26=" + std::string(40, '*'),
                                    ":X28=Z" + std::string(39, 'A')}) {
    SCOPED_TRACE(fields);
    // A fresh page with one X/26 packet and no X/28 for each field, so that both a lost packet and
    // one wrongly added would show.
    TTXCarousel kept;
    kept.First().AddPacket(26, x261);
    const auto before = PacketBytes(kept.First());
    const std::string text = EncodeHashString(0, SpaceCells(), kBase, TTXCarousel(), 0) + fields;
    // Decoding still succeeds, because the cell data is complete; a field that cannot be used is
    // skipped without rejecting the page. In the X/28 case the length and letters are fine, but Z
    // would be designation 25, beyond the 15 that four bits can hold.
    ASSERT_TRUE(DecodeHashString(kept, 0, text.c_str()));
    EXPECT_EQ(PacketBytes(kept.First()), before);
  }
}

}  // namespace
