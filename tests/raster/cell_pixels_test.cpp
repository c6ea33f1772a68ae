// SPDX-License-Identifier: GPL-3.0-or-later
// The pixels of a cell's parts: the mosaic parts and the cursor.
#include "raster/cell_pixels.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "page/teletext_codes.h"
#include "page/ttx_page.h"

namespace {

// Counts pixels covered by at least one part rather than adding up areas, because contiguous parts
// may overlap and would be counted twice. The sizes include ones that do not divide evenly by two
// columns or three rows.
TEST(CellPixelsTest, MosaicPartsCoverContiguousCellsAndLeaveSeparatedGaps) {
  for (int cw : {8, 15, 16, 27}) {
    for (int ch : {10, 20, 21, 35}) {
      for (CellHeight height : {CellHeight::Normal, CellHeight::DoubleTop}) {
        const int rows = height == CellHeight::Normal ? ch : 2 * ch;
        int contiguous = 0;
        int separated = 0;
        for (int y = 0; y < rows; ++y) {
          for (int x = 0; x < cw; ++x) {
            bool inContiguous = false;
            bool inSeparated = false;
            for (int part = 0; part < 6; ++part) {
              for (bool sep : {false, true}) {
                const PixelRect r = MosaicPartRect(part, sep, height, cw, ch);
                ASSERT_GE(r.x, 0);
                ASSERT_LE(r.x + r.width, cw);
                ASSERT_LE(r.y + r.height, rows);
                const bool inside = x >= r.x && x < r.x + r.width && y >= r.y && y < r.y + r.height;
                (sep ? inSeparated : inContiguous) |= inside;
              }
            }
            contiguous += inContiguous;
            separated += inSeparated;
          }
        }
        EXPECT_EQ(contiguous, cw * rows) << cw << "x" << ch;
        EXPECT_LT(separated, cw * rows) << cw << "x" << ch;
      }
    }
  }
  // 15 x 20: contiguous parts one pixel wider and higher, separated two smaller.
  const PixelRect part5 = MosaicPartRect(5, false, CellHeight::Normal, 15, 20);
  // The last part must reach the cell's far corner: 7 + 8 = 15 and 13 + 7 = 20.
  EXPECT_EQ(part5.x, 7);
  EXPECT_EQ(part5.y, 13);
  EXPECT_EQ(part5.width, 8);
  EXPECT_EQ(part5.height, 7);
  const PixelRect sep2 = MosaicPartRect(2, true, CellHeight::Normal, 15, 20);
  // The left column is 15 / 2 = 7 wide and the middle row 20 / 3 = 6 high; less two each, that
  // leaves 5 by 4.
  EXPECT_EQ(sep2.x, 0);
  EXPECT_EQ(sep2.y, 6);
  EXPECT_EQ(sep2.width, 5);
  EXPECT_EQ(sep2.height, 4);
  const PixelRect tall = MosaicPartRect(2, true, CellHeight::DoubleTop, 15, 20);
  // Double height doubles the offset and the height, gap included: 6 becomes 12 and 4 becomes 8.
  EXPECT_EQ(tall.y, 12);
  EXPECT_EQ(tall.height, 8);
}

// The page decided for `view`, whose cursor the rectangles show.
class CursorRectanglesTest : public ::testing::Test {
 protected:
  // Needed after every change to the page or the view, since the tests read the rectangles from
  // the decided page.
  void Decide() { DecidePage(page, view, *decided); }

  TTXPage page;
  RenderView view;
  std::unique_ptr<DecidedPage> decided = std::make_unique<DecidedPage>();
};

TEST_F(CursorRectanglesTest, CursorShapes) {
  // The code sits in column 1, so column 2 is double height and column 0 is not.
  page.SetRow(4, std::string{'a', kDoubleHeight, 'b'});
  PixelRect rects[kMaxCursorRectangles];
  view.cursor = {2, 3};
  view.blinkPhase = false;
  Decide();
  EXPECT_EQ(CursorRectangles(decided->cursor, 15, 20, rects), 0) << "the cursor blinks with the flash phase";

  view.blinkPhase = true;
  Decide();
  ASSERT_EQ(CursorRectangles(decided->cursor, 15, 20, rects), 1);
  // Column 2 and row 3 in cells of 15 x 20: 2 * 15 = 30 and 3 * 20 = 60.
  EXPECT_EQ(rects[0].x, 30);
  EXPECT_EQ(rects[0].y, 60);
  EXPECT_EQ(rects[0].width, 15);
  EXPECT_EQ(rects[0].height, 20);

  view.cursor = {2, 4};
  Decide();
  EXPECT_TRUE(decided->cursor.doubleHeight);
  ASSERT_EQ(CursorRectangles(decided->cursor, 15, 20, rects), 2);
  EXPECT_EQ(rects[1].height, 40);
  view.cursor = {0, 4};
  Decide();
  EXPECT_FALSE(decided->cursor.doubleHeight) << "left of the double height code";

  view.cursor = {1, 2};
  view.cursorIsAlpha = false;
  view.subPixel = {1, 2};
  Decide();
  ASSERT_EQ(CursorRectangles(decided->cursor, 15, 20, rects), 5);
  // Cell {1, 2} spans 15 to 30 across and 40 to 60 down. The first four rectangles frame it from
  // outside, two pixels thick; the fifth is the chosen part, at 15 + 7 = 22 and 40 + 12 = 52.
  const int expected[5][4] = {
      {13, 38, 2, 24}, {13, 38, 19, 2}, {30, 38, 2, 24}, {13, 60, 19, 2}, {22, 52, 7, 6}};
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(rects[i].x, expected[i][0]) << i;
    EXPECT_EQ(rects[i].y, expected[i][1]) << i;
    EXPECT_EQ(rects[i].width, expected[i][2]) << i;
    EXPECT_EQ(rects[i].height, expected[i][3]) << i;
  }
  view.cursor = {2, 4};
  view.subPixel = {0, 1};
  Decide();
  ASSERT_EQ(CursorRectangles(decided->cursor, 15, 20, rects), 5);
  EXPECT_EQ(rects[4].x, 30);
  // Row 4 starts at 80, and the middle part's offset of 6 doubles to 12, as does its height.
  EXPECT_EQ(rects[4].y, 80 + 12);
  EXPECT_EQ(rects[4].width, 7);
  EXPECT_EQ(rects[4].height, 12);
}

}  // namespace
