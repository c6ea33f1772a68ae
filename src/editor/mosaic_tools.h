// SPDX-License-Identifier: GPL-3.0-or-later
// The mosaic drawing tools and the sextants that each covers on the page as
// the display shows it (editor/mosaic_canvas.h): a freehand stroke, a
// straight line and a rectangle drawn with a square brush one to three
// sextants wide, a filled rectangle, and the connected region of a flood fill.
#pragma once

#include "editor/mosaic_canvas.h"
#include "editor/mosaic_drawing.h"

enum class MosaicTool { Freehand, Line, Rectangle, FilledRectangle, FloodFill };
constexpr int kMosaicToolCount = 5;

// Brush sizes, in sextants of normal cells across and down.
constexpr int kSmallestBrush = 1;
constexpr int kLargestBrush = 3;
constexpr int kBrushSizeCount = kLargestBrush - kSmallestBrush + 1;

// The sextants under a brush `brush` grid points square at `at`: centred on
// it, or for an even size with `at` at the top left of its middle.
void AddBrush(const MosaicCanvas& canvas, GridPoint at, int brush, SextantSet& covered);

// A freehand stroke's part from `from` to `to`, in drawing units: the brush
// at every point on the way, `to` included and `from` not.
void AddWay(const MosaicCanvas& canvas, DrawingPoint from, DrawingPoint to, int brush, SextantSet& covered);

// The brush along the straight line of grid points from `from` to `to`,
// both ends included: one point in every column or row of the grid,
// whichever the line crosses more of.
void AddLine(const MosaicCanvas& canvas, GridPoint from, GridPoint to, int brush, SextantSet& covered);

// The rectangle with corners `corner` and `opposite` (grid points, both
// inside it): its outline drawn with the brush, or with `filled` the whole of
// it out to where the outline's brush would reach.
void AddRectangle(const MosaicCanvas& canvas, GridPoint corner, GridPoint opposite, int brush, bool filled,
                  SextantSet& covered);

// The sextant at `at` and every sextant joined to it, side by side on the
// grid, through sextants lit as it is (or dark as it is) in `codes`, across
// the borders of the cells that take drawing; nothing where no sextant takes
// drawing. The cells that do not take drawing bound the region.
void AddConnectedRegion(const MosaicCanvas& canvas, const PageCodes& codes, GridPoint at,
                        SextantSet& covered);
