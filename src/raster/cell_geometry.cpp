// SPDX-License-Identifier: GPL-3.0-or-later
#include "raster/cell_geometry.h"

#include <algorithm>
#include <iterator>

#include "page/page_geometry.h"

namespace {

constexpr int kZoomSteps[] = {10, 15, 20, 25, 30, 40, 50, 60, 80, 100, 120};

// A cell's width for each unit of its height.
struct Ratio {
  int wide;
  int high;
};

Ratio RatioOf(PageAspect aspect) {
  switch (aspect) {
    case PageAspect::FontCells: break;
    // A 4:3 set draws a page about 1.2 times as wide as high: the character
    // generator's dots are wider than the field's lines are high.
    case PageAspect::FourThree: return {3, 4};
    // A 16:9 set stretches that picture to its width, 4/3 wider.
    case PageAspect::SixteenNine: return {1, 1};
  }
  return {12, 20};
}

}  // namespace

CellSize CellSizeAt(PageAspect aspect, int cellHeight) {
  const int height = std::clamp(cellHeight, kSmallestCellHeight, kLargestCellHeight);
  const Ratio ratio = RatioOf(aspect);
  return {std::max(1, (height * ratio.wide + ratio.high / 2) / ratio.high), height};
}

CellSize FitCells(PageAspect aspect, int width, int height, int columns) {
  CellSize fitted = CellSizeAt(aspect, kSmallestCellHeight);
  for (int h = kSmallestCellHeight + 1; h <= kLargestCellHeight; ++h) {
    const CellSize cell = CellSizeAt(aspect, h);
    if (cell.width * columns > width || cell.height * kDisplayRows > height) break;
    fitted = cell;
  }
  return fitted;
}

int ZoomedIn(int cellHeight) {
  for (int step : kZoomSteps) {
    if (step > cellHeight) return step;
  }
  return std::max(cellHeight, kZoomSteps[std::size(kZoomSteps) - 1]);
}

int ZoomedOut(int cellHeight) {
  for (auto step = std::rbegin(kZoomSteps); step != std::rend(kZoomSteps); ++step) {
    if (*step < cellHeight) return *step;
  }
  return std::min(cellHeight, kZoomSteps[0]);
}
