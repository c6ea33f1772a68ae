// SPDX-License-Identifier: GPL-3.0-or-later
#include "page/ttx_line.h"

#include <gtest/gtest.h>

#include "diag_capture.h"
#include "page/teletext_codes.h"

namespace {

TEST(TTXLineTest, DefaultRowIsFortySpaces) {
  TTXLine line;
  EXPECT_EQ(line.Cells(), std::string(40, ' '));
  EXPECT_TRUE(line.IsBlank());
}

struct DecodeCase {
  std::string text;
  std::string cells;
};

TEST(TTXLineTest, DecodesRowText) {
  const DecodeCase cases[] = {
      {"ABC", "ABC"},
      {"\x1b"
       "A",
       std::string(1, '\x01')},
      {"\x81", std::string(1, '\x01')},
      {"\xC1\xE2", "Ab"},
      {std::string(100, 'x'), std::string(80, 'x')},
      {"AB\n", "AB"},
      {"AB\r\n", "AB"},
      {"AB\r", "AB"},                    // a lone CR line end
      {"AB\x1bJ", "AB\x0A"},             // an escaped end box in the last cell is a cell, not a line end
      {"AB\x1bM\x1bJ", "AB\x0D\x0A"},    // so is a double height before it
      {"AB\x1bM", "AB\x0D"},             // and a double height alone
      {"AB\x1bM\n", "AB\x0D"},           // a real line end after it goes, the escaped code stays
      {"AB\r\x1bJ", "AB\r\x0A"},         // a raw CR before an escaped end box is a cell as well
      {"A\x1b", std::string("A\0", 2)},  // an escape at the very end gives 0
      {"", ""},
  };
  for (const DecodeCase& c : cases) {
    TTXLine line(c.text);
    EXPECT_EQ(line.Cells(), c.cells) << "text: " << c.text;
  }
}

TEST(TTXLineTest, EscapeInLastLookedAtByteTakesTheNextByte) {
  std::string text(79, 'a');
  text +=
      "\x1b"
      "G";  // ESC at position 79, its code at 80
  TTXLine line(text);
  ASSERT_EQ(line.Length(), 80);
  EXPECT_EQ(line.Cells()[79], kAlphaWhite);
}

TEST(TTXLineTest, MappedLineEscapesControlCodesAndPadsShortRows) {
  TTXLine line("X");
  line.SetCharAt(0, kAlphaWhite);
  const std::string mapped = line.GetMappedline();
  EXPECT_EQ(mapped.substr(0, 2), "\x1bG");
  EXPECT_EQ(mapped.size(), 41u);
  EXPECT_EQ(mapped.substr(2), std::string(39, ' '));

  TTXLine full(std::string(40, 'A'));
  full.SetCharAt(5, kEscape);
  full.SetCharAt(6, 0x7F);
  EXPECT_EQ(full.GetMappedline().substr(5, 3), "\x1b[\x7f");
  // Decoding the escaped form gives the same cells back.
  EXPECT_EQ(TTXLine(full.GetMappedline()).Cells(), full.Cells());
}

TEST(TTXLineTest, GetLinePadsInPlaceAndIsBlankNeedsFortyCells) {
  TTXLine empty("");
  EXPECT_FALSE(empty.IsBlank());
  TTXLine shortRow("   ");
  EXPECT_FALSE(shortRow.IsBlank());
  EXPECT_EQ(shortRow.GetLine(), std::string(40, ' '));
  EXPECT_TRUE(shortRow.IsBlank());
  TTXLine longRow(std::string(60, 'z'));
  EXPECT_EQ(longRow.GetLine().size(), 60u);
}

TEST(TTXLineTest, CharAccessOutsideTheRow) {
  DiagCapture diag;
  TTXLine line("AB");
  EXPECT_EQ(line.GetCharAt(5), ' ');
  EXPECT_TRUE(diag.Contains("[TTXLine::SetCharAt] oops, need to extend this line\n"));
  EXPECT_EQ(line.SetCharAt(1, 0xC3), 'B');
  EXPECT_EQ(line.GetCharAt(1), 'C');  // bit 7 dropped
  line.SetCharAt(10, 'Q');            // pads a short row first
  EXPECT_EQ(line.Length(), 40);
  EXPECT_EQ(line.GetCharAt(10), 'Q');
  EXPECT_EQ(line.SetCharAt(-1, 'Q'), ' ');
  EXPECT_EQ(line.SetCharAt(200, 'Q'), ' ');
}

TEST(TTXLineTest, AlphaBeforeFollowsTheLastColourCode) {
  TTXLine line;
  line.SetCharAt(2, kMosaicRed);
  line.SetCharAt(6, kMosaicBlack);  // does not count
  line.SetCharAt(9, kAlphaYellow);
  EXPECT_TRUE(line.IsAlphaBefore(0));
  EXPECT_TRUE(line.IsAlphaBefore(2));
  EXPECT_FALSE(line.IsAlphaBefore(3));
  EXPECT_FALSE(line.IsAlphaBefore(8));
  EXPECT_FALSE(line.IsAlphaBefore(9));
  EXPECT_TRUE(line.IsAlphaBefore(10));
  EXPECT_TRUE(line.IsAlphaBefore(-3));
  EXPECT_TRUE(line.IsAlphaBefore(40));
}

TEST(TTXLineTest, MosaicBlackNeverStartsMosaics) {
  // 0x10 in text, with no mosaic colour before it: the row stays in text.
  struct Case {
    const char* cells;
    int column;
    bool alpha;
  };
  const Case cases[] = {
      {"gh\x10ij", 3, true},        // after mosaic black alone
      {"\x10", 1, true},            // in column 0
      {"\x01x\x10\x10y", 5, true},  // after an alpha colour, twice
      {"\x12g\x10h", 4, false},     // after a mosaic colour it changes nothing either
      {"\x12g\x10\x03h", 4, true},  // an alpha colour after it ends the mosaics
  };
  for (const Case& c : cases) {
    TTXLine line;
    const std::string cells(c.cells);
    for (std::size_t i = 0; i < cells.size(); ++i) line.SetCharAt(static_cast<int>(i), cells[i]);
    EXPECT_EQ(line.IsAlphaBefore(c.column), c.alpha) << testing::PrintToString(cells) << " @" << c.column;
  }
}

TEST(TTXLineTest, DoubleHeightIncludesTheColumnItself) {
  TTXLine line;
  line.SetCharAt(3, kDoubleHeight);
  line.SetCharAt(8, kNormalSize);
  EXPECT_FALSE(line.IsDoubleHeight(2));
  EXPECT_TRUE(line.IsDoubleHeight(3));
  EXPECT_TRUE(line.IsDoubleHeight(7));
  EXPECT_FALSE(line.IsDoubleHeight(8));
  EXPECT_FALSE(TTXLine("").IsDoubleHeight(0));
  EXPECT_TRUE(TTXLine("\x1bM").IsDoubleHeight(39));   // an escaped double height at the end is kept
  EXPECT_TRUE(TTXLine("\x1bMA").IsDoubleHeight(39));  // beyond the end: scans to the last cell
}

}  // namespace
