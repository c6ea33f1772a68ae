// SPDX-License-Identifier: GPL-3.0-or-later
// Drawing mosaics with the pointer: the sextant under a point of the page as
// the display shows it, the cells that take drawing, and the way of a stroke.
#include "editor/mosaic_drawing.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <vector>

#include "diag_capture.h"
#include "page/ttx_carousel.h"

namespace {

// Mosaic red, then spaces (empty patterns).
const char kMosaicRow[] = "\x11                                       ";

// SextantAt and TakesDrawing work on a decided page, so the same codes can answer differently with
// another level or a hidden header. The defaults show the header and decide at Level 1; a test of
// double width has to ask for Level 2.5.
std::unique_ptr<DecidedPage> Decided(const TTXPage& page, bool showHeader = true,
                                     PresentationLevel level = PresentationLevel::Level1) {
  auto decided = std::make_unique<DecidedPage>();
  RenderView view;
  view.showHeader = showHeader;
  view.level = level;
  DecidePage(page, view, *decided);
  return decided;
}

// A normal cell is 2 points wide and 6 high, so each sextant takes 1 by 2 points: offset 2 from
// the cell's top gives sextant row 2 / 2 = 1. Double height stretches a cell to 12 points and a
// sextant to 4, so offset 5 gives row 1, offset 7 still row 1, and offset 11 row 2. Double width
// makes a sextant 2 points wide: for column 2, x = 5 falls in the left half and x = 6 in the
// right.
TEST(MosaicDrawingTest, ThePointFindsTheSextantTheDisplayShowsThere) {
  TTXPage page;
  page.SetRow(0, "HEADER");
  page.SetRow(3, kMosaicRow);
  page.SetRow(5, "\x11\x0D    ");  // double height from column 1
  // Covered cells are reported as the double-height cell above them, so this row's own codes must
  // not show up in the results.
  page.SetRow(6, kMosaicRow);      // covered by row 5
  page.SetRow(8, "\x11\x0E    ");  // double width from column 1 (Level 2.5)
  const auto decided = Decided(page, true, PresentationLevel::Level25);
  const struct Case {
    const char* what;
    DrawingPoint point;
    std::optional<SextantOfCell> expected;
  } cases[] = {
      {"top left of a normal cell", {2 * 4, 6 * 3}, SextantOfCell{{4, 3}, {0, 0}}},
      {"bottom right of a normal cell", {2 * 4 + 1, 6 * 3 + 5}, SextantOfCell{{4, 3}, {1, 2}}},
      {"middle of a normal cell", {2 * 4, 6 * 3 + 2}, SextantOfCell{{4, 3}, {0, 1}}},
      {"upper half of a double-height cell", {2 * 3, 6 * 5 + 5}, SextantOfCell{{3, 5}, {0, 1}}},
      {"its lower half, in the row below", {2 * 3 + 1, 6 * 6 + 1}, SextantOfCell{{3, 5}, {1, 1}}},
      {"its bottom", {2 * 3, 6 * 6 + 5}, SextantOfCell{{3, 5}, {0, 2}}},
      {"below a normal cell of a double row", {0, 6 * 6 + 2}, std::nullopt},
      {"left half of a double-width cell", {2 * 2 + 1, 6 * 8}, SextantOfCell{{2, 8}, {0, 0}}},
      {"its right half, over the next cell", {2 * 3, 6 * 8}, SextantOfCell{{2, 8}, {1, 0}}},
      {"left of the page", {-1, 6 * 3}, std::nullopt},
      {"below the page", {2 * 4, kDrawingRows}, std::nullopt},
      {"right of the page", {kDrawingColumns, 6 * 3}, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::optional<SextantOfCell> found = SextantAt(*decided, c.point);
    // A mismatch has to stop the test here: past the check below, the expected value is
    // dereferenced on the strength of this equality.
    ASSERT_EQ(found.has_value(), c.expected.has_value());
    if (!found) continue;
    EXPECT_EQ(found->cell.x, c.expected->cell.x);
    EXPECT_EQ(found->cell.y, c.expected->cell.y);
    EXPECT_EQ(found->sextant.x, c.expected->sextant.x);
    EXPECT_EQ(found->sextant.y, c.expected->sextant.y);
  }
  // A hidden header row is not drawn: nothing lies under the pointer there.
  EXPECT_FALSE(SextantAt(*Decided(page, false), {2 * 10, 1}).has_value());
}

TEST(MosaicDrawingTest, OnlyMosaicCellsOfEditableRowsTakeDrawing) {
  TTXPage page;
  // The attribute sits at column 8, which makes column 9 the first header cell that can show a
  // mosaic.
  page.SetRow(0, "        \x11   ");
  // By column: 0 mosaic red, 1 blank, 2 full pattern, 3 capital, 4 hold mosaics, 5 alphanumeric
  // red, 6 space, 7 mosaic red, 8 pattern. The space codes at 1 and 6 are equal; only the colour
  // before them decides whether they take drawing.
  page.SetRow(2, "\x11 \x7F\x41\x1E\x01 \x11\x35");
  const auto decided = Decided(page);
  const struct Case {
    const char* what;
    CellPoint cell;
    bool takes;
  } cases[] = {
      {"an empty pattern", {1, 2}, true},
      {"a full pattern", {2, 2}, true},
      {"a capital, shown as a letter", {3, 2}, false},
      {"a spacing attribute", {4, 2}, false},
      {"a space after an alphanumeric colour", {6, 2}, false},
      {"a pattern after mosaics again", {8, 2}, true},
      {"a space before any colour", {1, 3}, false},
      {"the header row's mosaics", {9, 0}, true},
      {"outside the page", {40, 2}, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TakesDrawing(page, *decided, c.cell, true), c.takes) << c.what;
  }
  // The page is decided without its header and the last argument says the same, so the two agree
  // as they do in the calls above.
  const auto hidden = Decided(page, false);
  EXPECT_FALSE(TakesDrawing(page, *hidden, {9, 0}, false)) << "the header row while it is hidden";
}

TEST(MosaicDrawingTest, TheCellsAfterTheEndOfAShortRowTakeDrawingQuietly) {
  DiagCapture diag;
  TTXPage page;
  // The text ends at column 2. The capital does not end the mosaics, so columns 3 to 39 are still
  // blank patterns.
  page.SetRow(2, "\x11 A");
  const auto decided = Decided(page);
  EXPECT_TRUE(TakesDrawing(page, *decided, {3, 2}, true)) << "blank mosaics after the row's end";
  EXPECT_TRUE(TakesDrawing(page, *decided, {39, 2}, true));
  EXPECT_FALSE(TakesDrawing(page, *decided, {2, 2}, true)) << "the capital";
  // Asking about cells beyond the three given characters must not raise a diagnostic.
  EXPECT_EQ(diag.Text(), "");
}

TEST(MosaicDrawingTest, SextantsAreLitAndClearedInTheUndoLog) {
  DiagCapture diag;
  TTXCarousel carousel;
  // The page belongs to a carousel because the undo below goes through the carousel.
  TTXPage& page = carousel.First();
  page.SetRow(4, kMosaicRow);
  // Setting the row up counts as a change; clearing the flag lets the later IsModified check speak
  // for the drawing alone.
  carousel.ClearModified();
  EXPECT_TRUE(DrawSextant(page, {{3, 4}, {1, 2}}, false));
  // A blank is 0x20 and the bottom right sextant is bit 0x40, giving 0x60. The top left one then
  // adds 0x01 for 0x61, and clearing 0x40 leaves 0x21.
  EXPECT_EQ(page.FindRow(4)->GetCharAt(3), 0x60);
  EXPECT_FALSE(DrawSextant(page, {{3, 4}, {1, 2}}, false)) << "already lit";
  EXPECT_TRUE(DrawSextant(page, {{3, 4}, {0, 0}}, false));
  EXPECT_EQ(page.FindRow(4)->GetCharAt(3), 0x61);
  EXPECT_TRUE(DrawSextant(page, {{3, 4}, {1, 2}}, true));
  EXPECT_EQ(page.FindRow(4)->GetCharAt(3), 0x21);
  EXPECT_FALSE(DrawSextant(page, {{3, 4}, {1, 2}}, true)) << "already clear";
  EXPECT_FALSE(DrawSextant(page, {{3, 4}, {2, 0}}, false)) << "no such sextant";
  EXPECT_TRUE(page.IsModified());
  CellPoint cursor;
  // One undo must go straight back to 0x61: the two refused calls before it may leave no step of
  // their own.
  carousel.Undo(cursor);
  EXPECT_EQ(page.FindRow(4)->GetCharAt(3), 0x61);
}

TEST(MosaicDrawingTest, TheWayOfAStrokeSkipsNoPoint) {
  const struct {
    DrawingPoint from, to;
  } cases[] = {
      {{0, 0}, {79, 5}}, {{70, 140}, {3, 2}}, {{10, 10}, {10, 10}}, {{5, 0}, {5, 149}}, {{0, 9}, {8, 1}}};
  for (const auto& c : cases) {
    std::vector<DrawingPoint> way;
    ForEachPointOnTheWay(c.from, c.to, [&](DrawingPoint point) { way.push_back(point); });
    // The start itself is not visited, so the first point is measured against it. When both ends
    // are the same, nothing is visited and this value already equals the end.
    DrawingPoint last = c.from;
    for (const DrawingPoint point : way) {
      EXPECT_LE(std::abs(point.x - last.x), 1);
      EXPECT_LE(std::abs(point.y - last.y), 1);
      last = point;
    }
    EXPECT_EQ(last.x, c.to.x);
    EXPECT_EQ(last.y, c.to.y);
    // With steps of at most one, this exact count means that every step advances along the longer
    // axis and no point repeats: from (0, 0) to (79, 5) there are 79 points, from (0, 9) to (8, 1)
    // eight diagonal ones.
    EXPECT_EQ(way.size(),
              static_cast<std::size_t>(std::max(std::abs(c.to.x - c.from.x), std::abs(c.to.y - c.from.y))));
  }
}

}  // namespace
