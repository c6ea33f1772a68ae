// SPDX-License-Identifier: GPL-3.0-or-later
// The page's pixels kept between paints: redrawing only the cells whose look
// changed must give exactly the picture of a redraw from scratch.
#include "page_pixels.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <vector>

#include "display_font.h"
#include "glyph_cache.h"
#include "page/ttx_page.h"

namespace {

// The grid of 40 columns and 25 rows takes 40 * 13 = 520 by 25 * 23 = 575 pixels, so the area of
// 530 by 600 leaves 10 and 25 pixels outside it. The comparison of the whole buffer covers those
// margins as well.
constexpr int kCellWidth = 13;
constexpr int kCellHeight = 23;
constexpr int kAreaWidth = 530;
constexpr int kAreaHeight = 600;

// One change to the page or to its view. The changes add up, since both objects live through the
// whole run; the name is printed when the pictures differ.
struct Step {
  const char* name;
  std::function<void(TTXPage&, RenderView&)> change;
};

// One PagePixels goes through the steps and redraws what it finds changed, while a new one with
// nothing kept draws the same decided page. Both use the same glyphs, so a difference means a
// stale cell, not a wrong glyph or a wrong decision about the page.
TEST(PagePixelsTest, RedrawingChangedCellsMatchesAFullRedraw) {
  GlyphCache glyphs;
  glyphs.SetFont(CreateDisplayFont(16), kCellWidth, kCellHeight);
  TTXPage page;
  page.SetRow(0, "         wxMIV mpp DAY dd MTH \x03 hh:nn.ss");
  page.SetRow(2,
              "\x04\x1d\x07"
              "Blue background   \x1c"
              "black");
  page.SetRow(3,
              "\x11\x1a\x7f\x7f\x1e\x19\x7f\x08\x7f\x1f  "
              "\x03"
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
  view.rootPageNumber = 0x10000;
  view.localTime.tm_hour = 9;
  view.localTime.tm_min = 30;

  // The order matters: a step tests the passage from the look that the one before it left, so
  // moving a step changes what its neighbours test.
  const Step steps[] = {
      {"start", [](TTXPage&, RenderView&) {}},
      {"flash off", [](TTXPage&, RenderView& v) { v.blinkPhase = false; }},
      {"flash on", [](TTXPage&, RenderView& v) { v.blinkPhase = true; }},
      {"cursor moves",
       [](TTXPage&, RenderView& v) {
         v.cursor = {10, 3};
       }},
      {"mosaic cursor",
       [](TTXPage&, RenderView& v) {
         v.cursorIsAlpha = false;
         v.subPixel = {1, 2};
       }},
      {"cursor on the last column",
       [](TTXPage&, RenderView& v) {
         v.cursor = {39, 24};
       }},
      {"cursor in double height",
       [](TTXPage&, RenderView& v) {
         v.cursor = {4, 5};
         v.cursorIsAlpha = true;
       }},
      {"cursor on a lower half",
       [](TTXPage&, RenderView& v) {
         // Row 6 lies under the lower halves of row 5, and the next step must restore them when
         // the cursor goes.
         v.cursor = {6, 6};
       }},
      {"cursor leaves it",
       [](TTXPage&, RenderView& v) {
         v.cursor = {6, 8};
       }},
      {"selection",
       [](TTXPage&, RenderView& v) {
         // The end lies one past the last cell, as columns run from 0 to 39 and rows from 0 to 24.
         v.selectStart = {2, 2};
         v.selectEnd = {40, 25};
       }},
      {"selection reversed",
       [](TTXPage&, RenderView& v) {
         v.selectStart = {30, 20};
         v.selectEnd = {1, 1};
       }},
      {"clock ticks", [](TTXPage&, RenderView& v) { v.localTime.tm_sec = 42; }},
      {"control codes", [](TTXPage&, RenderView& v) { v.showControlCodes = true; }},
      {"conceal",
       [](TTXPage&, RenderView& v) {
         v.reveal = false;
         v.showControlCodes = false;
       }},
      {"double height ends",
       [](TTXPage& p, RenderView&) {
         // Row 6 keeps its text but comes back into view, so cells of a row that this step does
         // not set have to be redrawn.
         p.SetRow(5,
                  "\x02"
                  "Single height now");
       }},
      {"double height in the last row",
       [](TTXPage& p, RenderView&) {
         // Row 24 is the last one, with no row below it to take the lower halves.
         p.SetRow(24,
                  "\x0d\x01"
                  "Big");
       }},
      {"and gone again",
       [](TTXPage& p, RenderView&) {
         p.SetRow(24,
                  "\x01"
                  "Small");
       }},
      {"header hidden", [](TTXPage&, RenderView& v) { v.showHeader = false; }},
      {"selection collapsed",
       [](TTXPage&, RenderView& v) {
         v.selectStart = v.selectEnd = {0, 0};
       }},
  };

  PagePixels kept;
  kept.SetGeometry(kAreaWidth, kAreaHeight, kCellWidth, kCellHeight);
  DecidedPage decided;
  std::vector<char32_t> characters;
  for (const Step& step : steps) {
    step.change(page, view);
    DecidePage(page, view, decided);
    // The characters come from the decided page, and their glyphs are prepared before either
    // object composes.
    PagePixels::CollectCharacters(decided, characters);
    glyphs.Prepare(characters);
    kept.Compose(decided, view.blinkPhase, glyphs);

    PagePixels fresh;
    fresh.SetGeometry(kAreaWidth, kAreaHeight, kCellWidth, kCellHeight);
    fresh.Compose(decided, view.blinkPhase, glyphs);
    ASSERT_EQ(std::memcmp(kept.Data(), fresh.Data(), sizeof(Pixel) * kAreaWidth * kAreaHeight), 0)
        << step.name;
  }
}

TEST(PagePixelsTest, RepaintRedrawsOnlyWhatChanged) {
  GlyphCache glyphs;
  glyphs.SetFont(CreateDisplayFont(16), kCellWidth, kCellHeight);
  TTXPage page;
  page.SetRow(1,
              "\x08"
              "Flashing"
              "\x09"
              "steady");
  RenderView view;
  view.blinkPhase = true;
  PagePixels pixels;
  pixels.SetGeometry(kAreaWidth, kAreaHeight, kCellWidth, kCellHeight);
  DecidedPage decided;
  std::vector<char32_t> characters;
  // Captures by reference, so a change to the view counts at the next call; the number returned is
  // that of the Compose just made.
  auto compose = [&] {
    DecidePage(page, view, decided);
    PagePixels::CollectCharacters(decided, characters);
    glyphs.Prepare(characters);
    pixels.Compose(decided, view.blinkPhase, glyphs);
    return pixels.CellsRedrawn();
  };
  EXPECT_EQ(compose(), 25 * 40);
  EXPECT_EQ(compose(), 1);  // the cursor's own cell, restored and drawn over again
  view.blinkPhase = false;
  EXPECT_EQ(compose(), 1 + 8);  // the cursor cell and the eight flashing letters
}

}  // namespace
