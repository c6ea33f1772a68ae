// SPDX-License-Identifier: GPL-3.0-or-later
// The page's pixels: what known cells look like, and redrawing only the
// cells whose look changed gives exactly the picture of a redraw from scratch.
#include "raster/page_raster.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <vector>

#include "display/packet_fixtures.h"
#include "page/teletext_codes.h"
#include "page/ttx_page.h"
#include "raster/glyph_masks.h"
#include "raster/teletext_font.h"
#include "test_font.h"

namespace {

// Draws small teletext pages into memory and checks single pixels, then checks that a raster kept
// through many changes equals one drawn from nothing. A page goes through two stages: DecidePage
// turns the page and the view into a DecidedPage, and PageRaster::Compose paints that with the
// glyph masks and the flash phase. SetGeometry must come before the first Compose. The raster
// keeps its pixels between calls and counts the cells that it redrew, which the last tests rely
// on. These constants give the 12 by 20 cell that most of the tests use.
constexpr int kCw = 12;
constexpr int kCh = 20;
constexpr Pixel kRed = 0xFF0000;
constexpr Pixel kWhite = 0xFFFFFF;
constexpr Pixel kBlack = 0x000000;

// A page composed once, with the cursor out of sight.
struct Composed {
  GlyphMasks glyphs{Font()};
  PageRaster raster;
  DecidedPage decided;

  // Runs the stages in their order: decide, set the geometry, compose. The defaults give an area
  // exactly as large as the page, 480 by 500. The members stay open to the tests, which may change
  // decided or raster and compose again.
  Composed(TTXPage& page, int width = kColumns * kCw, int height = kDisplayRows * kCh, int ox = 0, int oy = 0,
           FlashPhase phase = FlashPhase{true, -1}, RenderView view = RenderView()) {
    // Set on the constructor's own copy of the view, so the cursor stays hidden whatever the
    // caller passes. The flash phase is a separate argument and can still be on.
    view.blinkPhase = false;
    DecidePage(page, view, decided);
    raster.SetGeometry(width, height, kCw, kCh, ox, oy);
    raster.Compose(decided, phase, glyphs);
  }
  Pixel At(int x, int y) const { return raster.Data()[y * raster.Width() + x]; }
  // Pixel (x, y) of cell (column, row).
  Pixel Cell(int column, int row, int x, int y) const {
    return At(raster.OriginX() + column * kCw + x, raster.OriginY() + row * kCh + y);
  }
};

TEST(PageRasterTest, TextCellsShowTheGlyphInTheirColours) {
  TTXPage page;
  // Each code takes up a cell of its own. The first H is in column 1, red on black. Blue, new
  // background and white fill columns 2 to 4, so the second H in column 5 is white on blue.
  page.SetRow(1, "\x01H\x04\x1d\x07H");
  Composed c(page);
  const std::uint8_t* h = c.glyphs.Mask(U'H');
  // An ASSERT, because the loops below read through the pointer.
  ASSERT_NE(h, nullptr);
  for (int y = 0; y < kCh; ++y) {
    for (int x = 0; x < kCw; ++x) {
      // The mask has one byte a pixel, row by row in the cell's size, and 255 stands for fully
      // lit.
      const bool lit = h[y * kCw + x] == 255;
      ASSERT_EQ(c.Cell(1, 1, x, y), lit ? kRed : kBlack) << x << "," << y;
      ASSERT_EQ(c.Cell(5, 1, x, y), lit ? kWhite : 0x0000FF) << x << "," << y;
      ASSERT_EQ(c.Cell(0, 1, x, y), kBlack);  // the attribute's own cell: a space
    }
  }
}

TEST(PageRasterTest, MosaicPartsAreRectanglesOfTheCell) {
  TTXPage page;
  // Part 0 alone, contiguous and separated; all six parts.
  page.SetRow(1, "\x17\x21\x1a\x21\x19\x7f");
  Composed c(page);
  // Contiguous part 0 covers the top left sixth; the unlit parts after it
  // take the pixel by which it overlaps them.
  EXPECT_EQ(c.Cell(1, 1, 0, 0), kWhite);
  // The visible part is 6 by 6 pixels: (5, 5) is its last lit pixel, and the checks below find the
  // background from 6 on in both directions.
  EXPECT_EQ(c.Cell(1, 1, 5, 5), kWhite);
  EXPECT_EQ(c.Cell(1, 1, 6, 0), kBlack);
  EXPECT_EQ(c.Cell(1, 1, 0, 6), kBlack);
  EXPECT_EQ(c.Cell(1, 1, 11, 19), kBlack);
  // Separated: two pixels less across and down, the gap in the background.
  EXPECT_EQ(c.Cell(3, 1, 0, 0), kWhite);
  // Here the last lit pixel is (3, 3) and the gap starts at 4, because 6 less 2 leaves 4 pixels.
  EXPECT_EQ(c.Cell(3, 1, 3, 3), kWhite);
  EXPECT_EQ(c.Cell(3, 1, 4, 0), kBlack);
  EXPECT_EQ(c.Cell(3, 1, 0, 4), kBlack);
  // With all six parts lit, no seam of background may show between them.
  for (int y = 0; y < kCh; ++y) {
    for (int x = 0; x < kCw; ++x) ASSERT_EQ(c.Cell(5, 1, x, y), kWhite);
  }
}

TEST(PageRasterTest, DoubleHeightStretchesTheGlyphOverTwoRows) {
  TTXPage page;
  page.SetRow(1, "\x0dH");
  // This text lies under the lower half of the double height row and must not appear.
  page.SetRow(2, "\x01hidden");
  Composed c(page);
  const std::uint8_t* h = c.glyphs.Mask(U'H');
  ASSERT_NE(h, nullptr);
  // Runs over 40 pixel rows, so from 20 on it reads the cell below. Each mask row appears twice: y
  // of 0 and 1 show mask row 0, and 38 and 39 show row 19.
  for (int y = 0; y < 2 * kCh; ++y) {
    for (int x = 0; x < kCw; ++x) {
      ASSERT_EQ(c.Cell(1, 1, x, y), h[(y / 2) * kCw + x] == 255 ? kWhite : kBlack) << x << "," << y;
    }
  }
}

TEST(PageRasterTest, ColoursComeFromThePagesPalette) {
  TTXPage page;
  page.SetRow(1, "\x01\x7f");  // the block, in red
  Composed c(page);
  // Changed in the decided page, without another DecidePage, which would decide the page anew.
  // Entry 1 is the colour that the code \x01 selects.
  c.decided.palette[1] = {0x12, 0x34, 0x56};
  c.decided.screenColour = 2;
  c.raster.Compose(c.decided, FlashPhase{true, -1}, c.glyphs);
  EXPECT_EQ(c.Cell(1, 1, 5, 5), 0x123456u);
  // A palette change redraws everything, the area around the page too.
  EXPECT_EQ(c.raster.CellsRedrawn(), kColumns * kDisplayRows);
}

// Around the boxes of a subtitle page the picture would show: a
// checkerboard of two greys in squares of half a cell, whatever the cell
// holds; the boxed text keeps its colours.
TEST(PageRasterTest, ThePictureShowsAsACheckerboardAroundTheBoxes) {
  TTXPage page;
  page.SetPageStatus(kSubtitleBit);
  page.SetRow(1, "\x01Hidden\x0b\x0b\x01H\x0a\x0a ");
  Composed c(page);
  const Pixel dark = c.Cell(2, 1, 0, 0);
  const Pixel light = c.Cell(2, 1, kCw / 2, 0);
  EXPECT_NE(dark, light);
  for (const Pixel grey : {dark, light}) {
    EXPECT_NE(grey, kBlack);
    EXPECT_NE(grey, kRed);
  }
  for (int y = 0; y < kCh; ++y) {
    for (int x = 0; x < kCw; ++x) {
      const Pixel square = ((x / (kCw / 2) + y / (kCh / 2)) & 1) != 0 ? light : dark;
      ASSERT_EQ(c.Cell(2, 1, x, y), square) << "the H of Hidden does not show, " << x << "," << y;
      ASSERT_EQ(c.Cell(5, 3, x, y), square) << "an empty row, " << x << "," << y;
      ASSERT_EQ(c.Cell(12, 1, x, y), square) << "the second end box code, " << x << "," << y;
    }
  }
  const std::uint8_t* h = c.glyphs.Mask(U'H');
  ASSERT_NE(h, nullptr);
  for (int y = 0; y < kCh; ++y) {
    for (int x = 0; x < kCw; ++x) {
      ASSERT_EQ(c.Cell(10, 1, x, y), h[y * kCw + x] == 255 ? kRed : kBlack) << "boxed, " << x << "," << y;
    }
  }
}

// Level 3.5's bold draws each stroke a half-dot wider to the right; italic
// slants the glyph, its top a dot to the right, its foot in place.
TEST(PageRasterTest, BoldIsThickerAndItalicSlanted) {
  TTXPage page;
  page.SetRow(1, "HHH");
  page.AddPacket(26, PacketCells(0, {{RowAddress(1), kSetActivePosition, 0},
                                     {1, kFontStyle, kBoldBit},
                                     {2, kFontStyle, kItalicBit},
                                     kTermination}));
  RenderView view;
  view.level = PresentationLevel::Level35;
  Composed c(page, kColumns * kCw, kDisplayRows * kCh, 0, 0, FlashPhase{true, -1}, view);
  const std::uint8_t* h = c.glyphs.Mask(U'H');
  ASSERT_NE(h, nullptr);
  const auto plain = [&](int x, int y) { return x >= 0 && x < kCw && h[y * kCw + x] == 255; };
  int added = 0;
  for (int y = 0; y < kCh; ++y) {
    for (int x = 0; x < kCw; ++x) {
      ASSERT_EQ(c.Cell(0, 1, x, y) == kWhite, plain(x, y)) << "plain, " << x << "," << y;
      const bool bold = c.Cell(1, 1, x, y) == kWhite;
      ASSERT_EQ(bold, plain(x, y) || plain(x - 1, y)) << "bold, " << x << "," << y;
      added += bold && !plain(x, y);
    }
  }
  EXPECT_GT(added, 0);
  for (int x = 0; x < kCw; ++x) {
    EXPECT_EQ(c.Cell(2, 1, x, 2) == kWhite, plain(x - 2, 2)) << "the top of the H, " << x;
    EXPECT_EQ(c.Cell(2, 1, x, 15) == kWhite, plain(x, 15)) << "its foot, " << x;
  }
}

TEST(PageRasterTest, TheCursorIsAWhiteBlockWithABlackOutline) {
  TTXPage page;
  // Built by hand, because Composed hides the cursor.
  GlyphMasks glyphs(Font());
  RenderView view;
  view.blinkPhase = true;
  view.cursor = {3, 2};
  DecidedPage decided;
  DecidePage(page, view, decided);
  PageRaster raster;
  raster.SetGeometry(kColumns * kCw, kDisplayRows * kCh, kCw, kCh);
  raster.Compose(decided, FlashPhase{true, 0}, glyphs);
  auto at = [&](int x, int y) { return raster.Data()[y * raster.Width() + x]; };
  // The cell at (3, 2) begins at pixel (36, 40) and ends at (47, 59). Both corner pixels are
  // outline, and one pixel further in, at (37, 41) and (46, 58), the block is white.
  EXPECT_EQ(at(3 * kCw, 2 * kCh), kBlack);
  EXPECT_EQ(at(3 * kCw + 1, 2 * kCh + 1), kWhite);
  EXPECT_EQ(at(4 * kCw - 2, 3 * kCh - 2), kWhite);
  EXPECT_EQ(at(4 * kCw - 1, 3 * kCh - 1), kBlack);
  EXPECT_EQ(at(4 * kCw, 3 * kCh), kBlack);  // the next cell, a black space
}

TEST(PageRasterTest, ThePageLiesAtItsOriginOnTheScreenColour) {
  TTXPage page;
  page.SetRow(1, "\x02Green\x17\x7f");
  page.SetRow(24, "\x04\x1d\x07Blue");
  Composed plain(page);
  // The area is 520 by 540 and the page 480 by 500, so at this origin a margin is left on all
  // sides: 17 and 23 pixels left and right, 9 and 31 above and below.
  constexpr int kOx = 17;
  constexpr int kOy = 9;
  const int width = kColumns * kCw + 40;
  const int height = (kDisplayRows + 2) * kCh;
  Composed moved(page, width, height, kOx, kOy);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const int px = x - kOx;
      const int py = y - kOy;
      // Inside the page, each pixel must equal the one from the page drawn at the corner.
      // Everything else is the screen colour, here black.
      const bool inside = px >= 0 && py >= 0 && px < plain.raster.Width() && py < plain.raster.Height();
      ASSERT_EQ(moved.At(x, y), inside ? plain.At(px, py) : kBlack) << x << "," << y;
    }
  }
}

TEST(PageRasterTest, TheGridOutlinesEveryCell) {
  TTXPage page;
  page.SetRow(1, "\x07\x1d\x04Blue on white");
  // One pixel wider and higher than the page, to have room for the closing lines at x = 480 and y
  // = 500.
  Composed c(page, kColumns * kCw + 1, kDisplayRows * kCh + 1);
  c.raster.SetGrid(true);
  c.raster.Compose(c.decided, FlashPhase{true, -1}, c.glyphs);
  // Halfway between the colour under the line and grey.
  EXPECT_EQ(c.Cell(0, 0, 0, 0), 0x404040u);
  // A white background gives (0xFF + 0x80) / 2 = 0xBF, rounded down, and black gives 0x40. Pixel
  // (1, 1) of the same cell, checked below, is already off the line.
  EXPECT_EQ(c.Cell(5, 1, 0, 1), 0xBFBFBFu);
  EXPECT_EQ(c.Cell(5, 1, 6, 0), 0xBFBFBFu);
  EXPECT_EQ(c.Cell(5, 1, 1, 1), kWhite);
  EXPECT_EQ(c.At(kColumns * kCw, 30), 0x404040u);  // the right edge, just outside the page
  EXPECT_EQ(c.At(30, kDisplayRows * kCh), 0x404040u);
  // Taking the grid away must also clean the lines outside the page, which belong to no cell.
  c.raster.SetGrid(false);
  c.raster.Compose(c.decided, FlashPhase{true, -1}, c.glyphs);
  EXPECT_EQ(c.Cell(5, 1, 0, 1), kWhite);
  EXPECT_EQ(c.At(kColumns * kCw, 30), kBlack);
}

// A page larger than its area, as while the window grows to a new zoom: the
// grid's edges beyond the area are not drawn, and nothing is drawn outside it.
TEST(PageRasterTest, TheGridOfAPageLargerThanItsAreaStaysInside) {
  TTXPage page;
  page.SetRow(1, "\x07\x1d\x04Blue on white");
  for (const int width : {kColumns * kCw - 50, kColumns * kCw, 7}) {
    Composed c(page, width, kDisplayRows * kCh / 2);
    c.raster.SetGrid(true);
    c.raster.Compose(c.decided, FlashPhase{true, -1}, c.glyphs);
    EXPECT_EQ(c.Cell(0, 0, 0, 0), 0x404040u) << width;
    if (width > 2 * kCw) {
      EXPECT_EQ(c.Cell(1, 1, 1, 1), kWhite) << width;
    }
  }
}

// One change to the page, the view or the raster. The name is printed when the pictures differ
// after it.
struct Step {
  const char* name;
  std::function<void(TTXPage&, RenderView&, PageRaster&)> change;
};

// Kept pixels against a fresh composition, through a sequence of changes,
// in a window larger than the page with the page away from its corner.
TEST(PageRasterTest, RedrawingChangedCellsMatchesAFullRedraw) {
  TTXPage page;
  page.SetRow(0, "         wxMIV mpp DAY dd MTH \x03 hh:nn.ss");
  page.SetRow(2,
              "\x04\x1d\x07"
              "Blue background   \x1c"
              "black");
  page.SetRow(3,
              "\x11\x1a\x7f\x7f\x1e\x19\x7f\x08\x7f\x1f  \x03"
              "Flash");
  page.SetRow(5,
              "\x0d\x02"
              "Double height\x0c"
              "normal");
  page.SetRow(6,
              "\x01"
              "hidden under the double row");
  page.SetRow(9,
              "\x01\x18"
              "secret\x02"
              "shown");
  page.SetRow(24,
              "\x06"
              "Index News Weather");

  RenderView view;
  view.blinkPhase = true;
  view.pageNumber = 0x10000;
  view.localTime.tm_hour = 9;
  view.localTime.tm_min = 30;
  constexpr int kCellWidth = 13;
  constexpr int kCellHeight = 23;
  constexpr int kAreaWidth = 560;
  constexpr int kAreaHeight = 640;
  constexpr int kOx = 9;
  constexpr int kOy = 4;

  const Step steps[] = {
      {"start", [](TTXPage&, RenderView&, PageRaster&) {}},
      {"flash off", [](TTXPage&, RenderView& v, PageRaster&) { v.blinkPhase = false; }},
      {"flash on", [](TTXPage&, RenderView& v, PageRaster&) { v.blinkPhase = true; }},
      {"cursor moves",
       [](TTXPage&, RenderView& v, PageRaster&) {
         v.cursor = {10, 3};
       }},
      {"mosaic cursor",
       [](TTXPage&, RenderView& v, PageRaster&) {
         v.cursorIsAlpha = false;
         v.subPixel = {1, 2};
       }},
      {"mosaic cursor in the first column",
       [](TTXPage&, RenderView& v, PageRaster&) {
         v.cursor = {0, 0};
       }},
      {"cursor on the last column",
       [](TTXPage&, RenderView& v, PageRaster&) {
         v.cursor = {39, 24};
       }},
      {"grid", [](TTXPage&, RenderView&, PageRaster& r) { r.SetGrid(true); }},
      {"cursor in double height",
       [](TTXPage&, RenderView& v, PageRaster&) {
         v.cursor = {4, 5};
         v.cursorIsAlpha = true;
       }},
      {"cursor on a lower half",
       [](TTXPage&, RenderView& v, PageRaster&) {
         v.cursor = {6, 6};
       }},
      {"cursor leaves it",
       [](TTXPage&, RenderView& v, PageRaster&) {
         v.cursor = {6, 8};
       }},
      {"selection",
       [](TTXPage&, RenderView& v, PageRaster&) {
         v.selectStart = {2, 2};
         v.selectEnd = {40, 25};
       }},
      {"no grid", [](TTXPage&, RenderView&, PageRaster& r) { r.SetGrid(false); }},
      {"selection reversed",
       [](TTXPage&, RenderView& v, PageRaster&) {
         v.selectStart = {30, 20};
         v.selectEnd = {1, 1};
       }},
      {"clock ticks", [](TTXPage&, RenderView& v, PageRaster&) { v.localTime.tm_sec = 42; }},
      {"control codes", [](TTXPage&, RenderView& v, PageRaster&) { v.showControlCodes = true; }},
      {"conceal",
       [](TTXPage&, RenderView& v, PageRaster&) {
         v.reveal = false;
         v.showControlCodes = false;
       }},
      {"double height ends",
       [](TTXPage& p, RenderView&, PageRaster&) {
         p.SetRow(5,
                  "\x02"
                  "Single height now");
       }},
      {"double height in the last row",
       [](TTXPage& p, RenderView&, PageRaster&) {
         p.SetRow(24,
                  "\x0d\x01"
                  "Big");
       }},
      {"grid over it", [](TTXPage&, RenderView&, PageRaster& r) { r.SetGrid(true); }},
      {"and gone again",
       [](TTXPage& p, RenderView&, PageRaster&) {
         p.SetRow(24,
                  "\x01"
                  "Small");
       }},
      {"header hidden", [](TTXPage&, RenderView& v, PageRaster&) { v.showHeader = false; }},
      {"selection collapsed",
       [](TTXPage&, RenderView& v, PageRaster&) {
         v.selectStart = v.selectEnd = {0, 0};
       }},
  };

  GlyphMasks glyphs(Font());
  PageRaster kept;
  kept.SetGeometry(kAreaWidth, kAreaHeight, kCellWidth, kCellHeight, kOx, kOy);
  DecidedPage decided;
  for (const Step& step : steps) {
    step.change(page, view, kept);
    DecidePage(page, view, decided);
    kept.Compose(decided, FlashPhase{view.blinkPhase, 0}, glyphs);

    PageRaster fresh;
    fresh.SetGeometry(kAreaWidth, kAreaHeight, kCellWidth, kCellHeight, kOx, kOy);
    fresh.SetGrid(kept.Grid());
    fresh.Compose(decided, FlashPhase{view.blinkPhase, 0}, glyphs);
    ASSERT_EQ(std::memcmp(kept.Data(), fresh.Data(), sizeof(Pixel) * kAreaWidth * kAreaHeight), 0)
        << step.name;
  }
}

TEST(PageRasterTest, RepaintRedrawsOnlyWhatChanged) {
  GlyphMasks glyphs(Font());
  TTXPage page;
  page.SetRow(1,
              "\x08"
              "Flash ing"
              "\x09"
              "steady");
  // A flashing space and empty mosaic show no ink: the same in both phases.
  page.SetRow(2, "\x11\x08\x20\x7f");
  RenderView view;
  view.blinkPhase = true;
  PageRaster raster;
  raster.SetGeometry(600, 600, kCw, kCh, 10, 10);
  DecidedPage decided;
  auto compose = [&] {
    DecidePage(page, view, decided);
    raster.Compose(decided, FlashPhase{view.blinkPhase, 0}, glyphs);
    return raster.CellsRedrawn();
  };
  EXPECT_EQ(compose(), 25 * 40);
  EXPECT_EQ(compose(), 1);  // the cursor's own cell, restored and drawn over again
  view.blinkPhase = false;
  EXPECT_EQ(compose(), 1 + 8 + 1);  // the cursor cell, the eight flashing letters and the block
}

}  // namespace
