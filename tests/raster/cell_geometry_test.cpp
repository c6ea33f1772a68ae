// SPDX-License-Identifier: GPL-3.0-or-later
// The cells' size on screen: the aspect's shape, fitting an area, zooming.
#include "raster/cell_geometry.h"

#include <gtest/gtest.h>

namespace {

// Checks the arithmetic that turns a page aspect and a height into a cell size, fits a page of 40
// columns by 25 rows into an area, and steps the height when zooming. CellSizeAt is pinned down
// first with fixed numbers. The fitting test then uses it as its measure for FitCells, so an error
// in CellSizeAt can show up in both. The functions are called with plain values, and the tests
// share no state.
TEST(CellGeometryTest, EachAspectGivesItsCellShape) {
  struct Case {
    PageAspect aspect;
    int height;
    CellSize cell;
  };
  // The widths are 0.6, 0.75 and 1 times the height, rounded to the nearest pixel: 23 * 0.6 = 13.8
  // gives 14, and 22 * 0.75 = 16.5 gives 17. The height is limited to 10 to 132 before the width
  // is taken from it, so a height of 3 gives 6 by 10.
  const Case cases[] = {
      {PageAspect::FontCells, 20, {12, 20}}, {PageAspect::FontCells, 40, {24, 40}},
      {PageAspect::FontCells, 23, {14, 23}}, {PageAspect::FourThree, 20, {15, 20}},
      {PageAspect::FourThree, 22, {17, 22}}, {PageAspect::SixteenNine, 20, {20, 20}},
      {PageAspect::FontCells, 3, {6, 10}},   {PageAspect::SixteenNine, 1000, {132, 132}},
  };
  for (const Case& c : cases) {
    const CellSize cell = CellSizeAt(c.aspect, c.height);
    EXPECT_EQ(cell.width, c.cell.width) << static_cast<int>(c.aspect) << " at " << c.height;
    EXPECT_EQ(cell.height, c.cell.height) << static_cast<int>(c.aspect) << " at " << c.height;
  }
}

TEST(CellGeometryTest, TheLargestCellsThatShowThePageWholeAreFitted) {
  for (PageAspect aspect : {PageAspect::FontCells, PageAspect::FourThree, PageAspect::SixteenNine}) {
    SCOPED_TRACE(static_cast<int>(aspect));
    const CellSize at30 = CellSizeAt(aspect, 30);
    // An area of exactly 40 by 25 cells must still count as fitting. One pixel less in either
    // direction, as in the next two checks, has to cost a step in height. For FontCells the cell
    // is 18 by 30 and the area 720 by 750.
    EXPECT_EQ(FitCells(aspect, 40 * at30.width, 25 * at30.height), at30);
    EXPECT_EQ(FitCells(aspect, 40 * at30.width - 1, 25 * at30.height).height, 29);
    EXPECT_EQ(FitCells(aspect, 40 * at30.width, 25 * at30.height - 1).height, 29);
    // The page does not fit into 10 by 10 pixels at all. The smallest cell is the answer even
    // then.
    EXPECT_EQ(FitCells(aspect, 10, 10), CellSizeAt(aspect, kSmallestCellHeight));
    EXPECT_EQ(FitCells(aspect, 100000, 100000), CellSizeAt(aspect, kLargestCellHeight));
    for (int width : {333, 700, 1280}) {
      for (int height : {250, 500, 1000}) {
        const CellSize cell = FitCells(aspect, width, height);
        const CellSize next = CellSizeAt(aspect, cell.height + 1);
        // At the smallest height the page may be larger than the area, so nothing is checked
        // there. With SixteenNine, cells of 10 by 10 need a width of 400, more than the 333 on
        // offer.
        if (cell.height > kSmallestCellHeight) {
          EXPECT_TRUE(40 * cell.width <= width && 25 * cell.height <= height) << width << "x" << height;
        }
        // The next height must overflow in at least one direction, which proves that the fitted
        // cell is the largest. At the upper limit there is no next height to try.
        if (cell.height < kLargestCellHeight) {
          EXPECT_TRUE(40 * next.width > width || 25 * next.height > height) << width << "x" << height;
        }
      }
    }
  }
}

TEST(CellGeometryTest, ZoomStepsInAndOutAndStopsAtTheEnds) {
  EXPECT_EQ(ZoomedIn(20), 25);
  // A height between two steps goes to the neighbouring step, not a full step further: 22 becomes
  // 25 or 20, not 27 or 17.
  EXPECT_EQ(ZoomedIn(22), 25);
  EXPECT_EQ(ZoomedOut(22), 20);
  EXPECT_EQ(ZoomedOut(20), 15);
  EXPECT_EQ(ZoomedIn(120), 120);
  // A height above the last zoom step stays as it is, so zooming in never makes the page smaller.
  EXPECT_EQ(ZoomedIn(130), 130);
  EXPECT_EQ(ZoomedOut(10), 10);
  EXPECT_EQ(ZoomedOut(12), 10);
  int height = 10;
  // Twenty steps of 5 from 10 would end at 110, so reaching 120 also needs larger steps further
  // up.
  for (int i = 0; i < 20; ++i) height = ZoomedIn(height);
  EXPECT_EQ(height, 120);
}

}  // namespace
