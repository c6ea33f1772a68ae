// SPDX-License-Identifier: GPL-3.0-or-later
// The status line: subpage, unsaved changes, cursor and the cell under it.
#include "display/status_line.h"

#include <gtest/gtest.h>

#include <string>

#include "diag_capture.h"
#include "display/character_sets.h"
#include "page/teletext_codes.h"
#include "page/ttx_page.h"

namespace {

std::string Compose(TTXPage& page, StatusLineInput input) {
  std::string text = "unchanged";
  EXPECT_TRUE(ComposeStatusLine(page, input, text));
  return text;
}

StatusLineInput At(int x, int y) {
  StatusLineInput input;
  input.cursor = {x, y};
  return input;
}

TEST(StatusLineTest, CharacterUnderTheCursorInAlphanumericMode) {
  TTXPage page;
  page.SetRow(3, "     A # ");
  EXPECT_EQ(Compose(page, At(5, 3)), "P1/1, (5,3) char=A 0x41");
  EXPECT_EQ(Compose(page, At(6, 3)), "P1/1, (6,3) char=Space");
  EXPECT_EQ(Compose(page, At(7, 3)), "P1/1, (7,3) char=\xC2\xA3 0x23");

  StatusLineInput modified = At(5, 3);
  modified.modified = true;
  modified.subPageIndex = 1;
  modified.subPageCount = 3;
  EXPECT_EQ(Compose(page, modified), "* P2/3, (5,3) char=A 0x41");
}

TEST(StatusLineTest, SpacingAttributesShowTheirNameAndKey) {
  TTXPage page;
  // Graphics green, spaces, escape (stored as a cell), graphics black, 0x0E, 0x0F, spaces, graphics red.
  const std::string row = std::string("\x12") + "    " + "\x10\x0E\x0F" + "    " + "\x11";
  page.SetRow(4, row);
  page.GetRow(4)->SetCharAt(4, kEscape);
  page.SetRow(5, std::string("\x11\x00\x1D\x1F", 4));

  // After graphics green the cursor is in mosaic mode, with its sub-cell.
  StatusLineInput input = At(12, 4);
  input.subPixel = {1, 2};
  EXPECT_EQ(Compose(page, input), "P1/1, (12.1,4.2) Graphics Red=Ctrl-F1");
  input.cursor = {4, 4};
  EXPECT_EQ(Compose(page, input), "P1/1, (4.1,4.2) unknown 27");
  input.cursor = {5, 4};
  EXPECT_EQ(Compose(page, input), "P1/1, (5.1,4.2) unknown 16");
  input.cursor = {6, 4};
  EXPECT_EQ(Compose(page, input), "P1/1, (6.1,4.2) unknown 14");
  // At column 0 the row is in alphanumeric mode; codes up to 0x20 add no character.
  EXPECT_EQ(Compose(page, At(0, 4)), "P1/1, (0,4) char=Graphics Green=Ctrl-F2");
  EXPECT_EQ(Compose(page, At(0, 5)), "P1/1, (0,5) char=Graphics Red=Ctrl-F1");
  EXPECT_EQ(Compose(page, At(1, 5)), "P1/1, (1.0,5.0) Alpha black=Shift F8");
  // Alpha black before them returns the row to alphanumeric mode.
  EXPECT_EQ(Compose(page, At(2, 5)), "P1/1, (2,5) char=New background=Ctrl-B");
  EXPECT_EQ(Compose(page, At(3, 5)), "P1/1, (3,5) char=Release graphics=Ctrl-Shift-X");
}

TEST(StatusLineTest, CodeDescriptions) {
  EXPECT_EQ(DescribeCellCode(kAlphaBlack), "Alpha black=Shift F8");
  EXPECT_EQ(DescribeCellCode(kAlphaWhite), "Alpha White=Shift F7");
  EXPECT_EQ(DescribeCellCode(kDoubleHeight), "Double height=Ctrl-M");
  EXPECT_EQ(DescribeCellCode(kConceal), "Conceal=Shift W (F11 toggle)");
  EXPECT_EQ(DescribeCellCode(kContiguousMosaics), "Contiguous graphics");
  EXPECT_EQ(DescribeCellCode(kSeparatedMosaics), "Separated graphics=Ctrl-T");
  EXPECT_EQ(DescribeCellCode(kBlackBackground), "Black background=Ctrl-U");
  EXPECT_EQ(DescribeCellCode(kHoldMosaics), "Hold graphics=Ctrl-W");
  EXPECT_EQ(DescribeCellCode(0x20), "Space");
  EXPECT_EQ(DescribeCellCode(kDoubleSize), "unknown 15");
  EXPECT_EQ(DescribeCellCode(kEscape), "unknown 27");
  EXPECT_EQ(DescribeCellCode(0x7F), "0x7F");
  EXPECT_EQ(DescribeCellCode(0xC1), "0x41");
}

// Characters by themselves and their code; sextant patterns in mosaic mode by
// their code; the control codes keep their names.
TEST(StatusLineTest, CellDescriptions) {
  struct Case {
    int code;
    char32_t shown;
    bool mosaicMode;
    const char* text;
  };
  const Case cases[] = {
      {0x72, U'r', false, "r 0x72"},
      {0x21, U'!', false, "! 0x21"},
      {0x23, U'\u00A3', false, "\xC2\xA3 0x23"},  // a national option character
      {0x5B, U'\u00C4', false, "\xC3\x84 0x5B"},
      {0xF2, U'r', false, "r 0x72"},                        // bit 7 set: the low seven bits count
      {0x7F, kBlockCharacter, false, "\xE2\x96\xA0 0x7F"},  // the block, as the desktop font has it
      {0x35, U'5', true, "Mosaic 0x35"},
      {0x7F, kBlockCharacter, true, "Mosaic 0x7F"},
      {0xB5, U'5', true, "Mosaic 0x35"},
      {0x41, U'A', true, "A 0x41"},  // capitals show their character in mosaic mode too
      {0x5F, U'#', true, "# 0x5F"},
      {0x20, U' ', true, "Space"},
      {0x20, U' ', false, "Space"},
      {kMosaicRed, U' ', true, "Graphics Red=Ctrl-F1"},
      {kMosaicBlack, U' ', false, "unknown 16"},
      {0x9B, U' ', false, "unknown 27"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DescribeCell(c.code, c.shown, c.mosaicMode), c.text) << "code " << c.code;
  }
}

TEST(StatusLineTest, MosaicCellsUnderTheCursor) {
  TTXPage page;
  page.SetRow(6, std::string("\x11\x35\x41\x7F\xB5", 5));
  StatusLineInput input = At(1, 6);
  EXPECT_EQ(Compose(page, input), "P1/1, (1.0,6.0) Mosaic 0x35");
  input.cursor = {2, 6};
  EXPECT_EQ(Compose(page, input), "P1/1, (2.0,6.0) A 0x41");
  input.cursor = {3, 6};
  EXPECT_EQ(Compose(page, input), "P1/1, (3.0,6.0) Mosaic 0x7F");
  input.cursor = {4, 6};
  EXPECT_EQ(Compose(page, input), "P1/1, (4.0,6.0) Mosaic 0x35");
}

TEST(StatusLineTest, NationalCharacterOfTheSubpage) {
  TTXPage page;
  page.SetRow(2, "#[");
  page.SetLanguage(4);
  EXPECT_EQ(Compose(page, At(0, 2)), "P1/1, (0,2) char=# 0x23");
  EXPECT_EQ(Compose(page, At(1, 2)), "P1/1, (1,2) char=\xC3\x84 0x5B");
}

TEST(StatusLineTest, AbsentRowsShowWithoutBeingMade) {
  TTXPage page;
  DiagCapture diag;
  // Row 0 has no cells; the rows below it count as spaces.
  EXPECT_EQ(Compose(page, At(3, 0)), "P1/1, (3,0) char=?");
  EXPECT_EQ(page.FindRow(0), nullptr);
  EXPECT_EQ(Compose(page, At(3, 7)), "P1/1, (3,7) char=Space");
  EXPECT_EQ(page.FindRow(7), nullptr);
}

TEST(StatusLineTest, ACellDrawnByAnEnhancementSaysSo) {
  TTXPage page;
  page.SetRow(5, "Cafe");
  StatusLineInput input = At(3, 5);
  input.enhancedCell = "\xC3\xA9";
  EXPECT_EQ(Compose(page, input), "P1/1, (3,5) char=e 0x65, shown as \xC3\xA9 by an enhancement");
}

TEST(StatusLineTest, OpenMenuLeavesTheTextAlone) {
  TTXPage page;
  StatusLineInput input = At(5, 3);
  input.menuOpen = true;
  std::string text = "what the menu shows";
  EXPECT_FALSE(ComposeStatusLine(page, input, text));
  EXPECT_EQ(text, "what the menu shows");
}

}  // namespace
