// SPDX-License-Identifier: GPL-3.0-or-later
// The teletext font through FreeType: its dots land on whole pixels at the
// font's own cell size and its multiples, the two scales apart, and the
// glyph of one cell never reaches another.
#include "raster/teletext_font.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "diag_capture.h"
#include "display/character_sets.h"
#include "pipe_guard.h"
#include "raster/glyph_masks.h"
#include "test_font.h"

namespace {

std::vector<std::uint8_t> Render(const TeletextFont& font, char32_t c, int cw, int ch) {
  std::vector<std::uint8_t> mask(static_cast<std::size_t>(cw) * ch, 0xAA);
  font.RenderGlyph(c, cw, ch, mask.data());
  return mask;
}

// The dot grid of "H" in the font's sources: six dots by ten, each two
// pixels square in the 12 x 20 cell.
constexpr const char* kLetterH[10] = {
    "......", "#...#.", "#...#.", "#...#.", "#####.", "#...#.", "#...#.", "#...#.", "......", "......",
};

TEST(TeletextFontTest, DotsFallOnWholePixelsAtTheFontsCellSize) {
  const auto mask = Render(Font(), U'H', 12, 20);
  for (int y = 0; y < 20; ++y) {
    for (int x = 0; x < 12; ++x) {
      const bool lit = kLetterH[y / 2][x / 2] == '#';
      ASSERT_EQ(mask[y * 12 + x], lit ? 255 : 0) << "x " << x << " y " << y;
    }
  }
}

TEST(TeletextFontTest, EachAxisScalesOnItsOwn) {
  const auto base = Render(Font(), U'R', 12, 20);
  struct Case {
    int cw;
    int ch;
  };
  for (const Case& size : {Case{24, 20}, Case{12, 40}, Case{36, 60}, Case{24, 60}}) {
    const auto mask = Render(Font(), U'R', size.cw, size.ch);
    for (int y = 0; y < size.ch; ++y) {
      for (int x = 0; x < size.cw; ++x) {
        ASSERT_EQ(mask[y * size.cw + x], base[(y * 20 / size.ch) * 12 + x * 12 / size.cw])
            << size.cw << "x" << size.ch << " at " << x << "," << y;
      }
    }
  }
}

TEST(TeletextFontTest, TheFullBlockFillsTheCellWholeAtAnySize) {
  struct Case {
    int cw;
    int ch;
  };
  for (const Case& size : {Case{12, 20}, Case{13, 23}, Case{7, 9}, Case{17, 20}, Case{31, 41}}) {
    const auto mask = Render(Font(), U'\u2588', size.cw, size.ch);
    for (std::size_t i = 0; i < mask.size(); ++i) {
      ASSERT_EQ(mask[i], 255) << size.cw << "x" << size.ch << " pixel " << i;
    }
  }
}

// Code 0x7F shows a small square inside the character matrix: five dots
// across and down, clear of the spacing column and of the row above the
// capitals, nothing near the edges of the cell.
TEST(TeletextFontTest, Code7FIsASmallSquareInsideTheCharacterMatrix) {
  const auto mask = Render(Font(), kBlockCharacter, 12, 20);
  for (int y = 0; y < 20; ++y) {
    for (int x = 0; x < 12; ++x) {
      const bool inside = x < 10 && y >= 4 && y < 14;
      ASSERT_EQ(mask[static_cast<std::size_t>(y * 12 + x)], inside ? 255 : 0) << x << "," << y;
    }
  }
}

TEST(TeletextFontTest, WhatTheFontLacksIsEmpty) {
  TeletextFont closed;
  EXPECT_FALSE(closed.Open("/nonexistent/teletext2.ttf"));
  EXPECT_FALSE(closed.Open(""));
  const std::string notAFont = testing::TempDir() + "not_a_font.ttf";
  std::ofstream(notAFont) << "not a font";
  EXPECT_FALSE(closed.Open(notAFont));
  for (const auto& mask : {Render(Font(), U'\u4E00', 12, 20), Render(closed, U'H', 12, 20)}) {
    for (std::uint8_t coverage : mask) ASSERT_EQ(coverage, 0);
  }
}

// A pipe named as the font would keep FreeType waiting in open() for a writer.
TEST(TeletextFontTest, WhatIsNotARegularFileIsRefusedUnopened) {
  TempFolder folder;
  const std::string fifo = folder.Path("teletext2.ttf");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  TeletextFont font;
  bool opened = true;
  EXPECT_TRUE(ReturnsWithoutAWriter(fifo, [&] { opened = font.Open(fifo); }));
  EXPECT_FALSE(opened);
  EXPECT_FALSE(font.IsOpen());
  // The same object opens the real font afterwards.
  EXPECT_TRUE(font.Open(WXMIV_TELETEXT_FONT_FILE));
}

TEST(GlyphMasksTest, KeepsOneSizeAndPreparesOnlyWhatIsAsked) {
  GlyphMasks glyphs(Font());
  EXPECT_TRUE(glyphs.SetCellSize(12, 20));
  EXPECT_FALSE(glyphs.SetCellSize(12, 20));
  EXPECT_EQ(glyphs.Mask(U'A'), nullptr);
  glyphs.Prepare({U'A', U'A', U'\u03B1', GlyphMasks::kCodePoints});
  ASSERT_NE(glyphs.Mask(U'A'), nullptr);
  ASSERT_NE(glyphs.Mask(U'\u03B1'), nullptr);
  EXPECT_EQ(glyphs.Mask(GlyphMasks::kCodePoints), nullptr);
  const auto expected = Render(Font(), U'\u03B1', 12, 20);
  EXPECT_TRUE(std::equal(expected.begin(), expected.end(), glyphs.Mask(U'\u03B1')));
  // Another size forgets them.
  EXPECT_TRUE(glyphs.SetCellSize(24, 40));
  EXPECT_EQ(glyphs.Mask(U'A'), nullptr);
}

}  // namespace
