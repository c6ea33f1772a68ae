// SPDX-License-Identifier: GPL-3.0-or-later
// The size of the page's cells on screen: the shape a cell is given (the
// aspect) and its height (the zoom), fitted to an area or stepped in and out.
#pragma once

// The shape of the page on screen.
enum class PageAspect {
  FontCells,    // the font's own cells, 12 x 20: every dot of it on whole pixels
  FourThree,    // as a 4:3 television shows a page: cells 3 wide for 4 high
  SixteenNine,  // as a 16:9 television stretches it: square cells
};

struct CellSize {
  int width = 0;
  int height = 0;
  bool operator==(const CellSize& other) const { return width == other.width && height == other.height; }
};

// The cell heights the page can be shown at.
constexpr int kSmallestCellHeight = 10;
constexpr int kLargestCellHeight = 132;

// The cell of `aspect` that is `cellHeight` pixels high (within the range
// above), its width rounded to the nearest pixel.
CellSize CellSizeAt(PageAspect aspect, int cellHeight);
// The largest cells at which the page (40 cells, or `columns` with side
// panels, by 25 rows) fits an area of width x height whole; the smallest
// cells when none fits.
CellSize FitCells(PageAspect aspect, int width, int height, int columns = 40);
// The zoom's steps: the next cell height above or below `cellHeight` among
// 10, 15, 20 (the font's own size), 25, 30, 40, 50, 60, 80, 100 and 120;
// the same height at either end.
int ZoomedIn(int cellHeight);
int ZoomedOut(int cellHeight);
