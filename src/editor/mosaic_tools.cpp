// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/mosaic_tools.h"

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <vector>

namespace {

// The offsets of a brush's grid points from the point it is put at.
int BrushStart(int brush) { return -(std::clamp(brush, kSmallestBrush, kLargestBrush) - 1) / 2; }
// With BrushStart, sizes 1, 2 and 3 give offsets 0 to 0, 0 to 1 and -1 to 1. The even size reaches
// right and down because -1 / 2 truncates to 0 in BrushStart.
int BrushEnd(int brush) { return std::clamp(brush, kSmallestBrush, kLargestBrush) / 2; }

// A point as far off the page as a brush or a line can make a difference:
// further out, the way to it only costs time.
GridPoint NearThePage(GridPoint point) {
  return {std::clamp(point.x, -kSextantGridColumns, 2 * kSextantGridColumns),
          std::clamp(point.y, -kSextantGridRows, 2 * kSextantGridRows)};
}

// Points where the canvas finds no sextant are dropped here, so brushes and lines may run off the
// page or over text without checks of their own.
void AddPoint(const MosaicCanvas& canvas, GridPoint point, SextantSet& covered) {
  if (const std::optional<SextantOfCell> sextant = canvas.At(point)) covered.Add(*sextant);
}

}  // namespace

void AddBrush(const MosaicCanvas& canvas, GridPoint at, int brush, SextantSet& covered) {
  for (int dy = BrushStart(brush); dy <= BrushEnd(brush); ++dy) {
    for (int dx = BrushStart(brush); dx <= BrushEnd(brush); ++dx) {
      AddPoint(canvas, {at.x + dx, at.y + dy}, covered);
    }
  }
}

// Neighbouring drawing points can share a grid point and their brushes overlap; adding a sextant
// to the set twice changes nothing.
void AddWay(const MosaicCanvas& canvas, DrawingPoint from, DrawingPoint to, int brush, SextantSet& covered) {
  ForEachPointOnTheWay(from, to,
                       [&](DrawingPoint point) { AddBrush(canvas, GridPointOf(point), brush, covered); });
}

void AddLine(const MosaicCanvas& canvas, GridPoint from, GridPoint to, int brush, SextantSet& covered) {
  from = NearThePage(from);
  to = NearThePage(to);
  // Bresenham's steps: the error term says when the minor axis moves.
  const int dx = std::abs(to.x - from.x);
  // Kept negative, so that error is the sum of both distances and each axis's step adds its own
  // term's opposite.
  const int dy = -std::abs(to.y - from.y);
  const int stepX = from.x < to.x ? 1 : -1;
  const int stepY = from.y < to.y ? 1 : -1;
  int error = dx + dy;
  GridPoint point = from;
  for (;;) {
    AddBrush(canvas, point, brush, covered);
    // Tested after the brush is put down, so the end point is covered and a line whose ends
    // coincide still draws one brush.
    if (point.x == to.x && point.y == to.y) break;
    // Both tests use this one value, though the first may change error, so a diagonal step can
    // move both axes. From (0,0) to (3,1) error starts at 2 and the points are (0,0), (1,0), (2,1)
    // and (3,1).
    const int twice = 2 * error;
    if (twice >= dy) {
      error += dy;
      point.x += stepX;
    }
    if (twice <= dx) {
      error += dx;
      point.y += stepY;
    }
  }
}

void AddRectangle(const MosaicCanvas& canvas, GridPoint corner, GridPoint opposite, int brush, bool filled,
                  SextantSet& covered) {
  corner = NearThePage(corner);
  opposite = NearThePage(opposite);
  const int left = std::min(corner.x, opposite.x);
  const int right = std::max(corner.x, opposite.x);
  const int top = std::min(corner.y, opposite.y);
  const int bottom = std::max(corner.y, opposite.y);
  if (filled) {
    // The range is widened by the brush and then cut to the grid: with brush 3, rows 10 to 20
    // become 9 to 21, while top 0 stays at 0.
    for (int y = std::max(top + BrushStart(brush), 0);
         y <= std::min(bottom + BrushEnd(brush), kSextantGridRows - 1); ++y) {
      for (int x = std::max(left + BrushStart(brush), 0);
           x <= std::min(right + BrushEnd(brush), kSextantGridColumns - 1); ++x) {
        AddPoint(canvas, {x, y}, covered);
      }
    }
    return;
  }
  // The four sides share their corner points, which the set absorbs.
  AddLine(canvas, {left, top}, {right, top}, brush, covered);
  AddLine(canvas, {left, bottom}, {right, bottom}, brush, covered);
  AddLine(canvas, {left, top}, {left, bottom}, brush, covered);
  AddLine(canvas, {right, top}, {right, bottom}, brush, covered);
}

void AddConnectedRegion(const MosaicCanvas& canvas, const PageCodes& codes, GridPoint at,
                        SextantSet& covered) {
  const std::optional<SextantOfCell> first = canvas.At(at);
  if (!first) return;
  auto lit = [&](const SextantOfCell& sextant) {
    return (codes[static_cast<std::size_t>(CellNumber(sextant.cell))] & SextantBit(sextant.sextant)) != 0;
  };
  // The state of the first sextant decides whether the region runs through lit or dark ones. It is
  // read from codes, which the fill never changes, so covering sextants cannot affect the search.
  const bool state = lit(*first);
  std::vector<bool> seen(static_cast<std::size_t>(kSextantGridColumns * kSextantGridRows), false);
  std::vector<GridPoint> waiting{at};
  seen[GridIndex(at)] = true;
  while (!waiting.empty()) {
    const GridPoint point = waiting.back();
    waiting.pop_back();
    const std::optional<SextantOfCell> sextant = canvas.At(point);
    // A point that fails here is not expanded, so text, attributes and sextants of the other state
    // stop the region.
    if (!sextant || lit(*sextant) != state) continue;
    covered.Add(*sextant);
    const GridPoint neighbours[] = {
        {point.x - 1, point.y}, {point.x + 1, point.y}, {point.x, point.y - 1}, {point.x, point.y + 1}};
    for (const GridPoint next : neighbours) {
      // This must come before the lookup in seen, since a point off the grid has no valid index
      // there.
      if (next.x < 0 || next.y < 0 || next.x >= kSextantGridColumns || next.y >= kSextantGridRows) continue;
      if (seen[GridIndex(next)]) continue;
      // Marked when queued and not when taken out, so a point reached from several neighbours
      // waits only once and the loop ends after at most one visit to each grid point.
      seen[GridIndex(next)] = true;
      waiting.push_back(next);
    }
  }
}
