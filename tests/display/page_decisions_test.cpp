// SPDX-License-Identifier: GPL-3.0-or-later
// The kept decisions: whatever changed of what the display is decided from,
// the next update gives what a fresh decision gives, and with nothing
// changed it keeps the page it has.
#include "display/page_decisions.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "display/object_page_fixtures.h"
#include "display/packet_fixtures.h"
#include "page/teletext_codes.h"
#include "page/ttx_carousel.h"
#include "page/ttx_page.h"

namespace {

// A field of DecidedCell left out of this list can go stale in the kept page without either test
// noticing, so a new field needs a comparison here too.
bool SameCell(const DecidedCell& a, const DecidedCell& b) {
  return a.shape == b.shape && a.height == b.height && a.width == b.width && a.foreground == b.foreground &&
         a.background == b.background && a.sextants == b.sextants && a.separated == b.separated &&
         a.underline == b.underline && a.flash == b.flash && a.flashRate == b.flashRate &&
         a.concealed == b.concealed && a.code == b.code && a.markerColour == b.markerColour &&
         a.marker == b.marker && a.character == b.character && a.transparent == b.transparent &&
         a.bold == b.bold && a.italic == b.italic && a.proportional == b.proportional &&
         a.drcs.normal == b.drcs.normal && a.drcs.subpage == b.drcs.subpage &&
         a.drcs.character == b.drcs.character;
}

bool SamePoint(CellPoint a, CellPoint b) { return a.x == b.x && a.y == b.y; }

// Where two decided pages differ, or an empty string.
std::string Difference(const DecidedPage& a, const DecidedPage& b) {
  // The search stops at the first difference, so one result can hide others further on. A cell is
  // named column first: typing over column 5 of row 2 gives "cell 5,2".
  for (int row = 0; row < kDisplayRows; ++row) {
    // The row's own flags are compared before its cells, so a row that changes its kind is
    // reported as a row and not as its first differing cell.
    if (a.rows[row].kind != b.rows[row].kind || a.rows[row].holdsDouble != b.rows[row].holdsDouble)
      return "row " + std::to_string(row);
    for (int column = 0; column < kColumns; ++column) {
      if (!SameCell(a.cells[row][column], b.cells[row][column]))
        return "cell " + std::to_string(column) + "," + std::to_string(row);
    }
  }
  const DecidedCursor& ca = a.cursor;
  const DecidedCursor& cb = b.cursor;
  // The sub-pixel position counts even while the cursor is an alpha one, so two pages can differ
  // here with the same picture.
  if (ca.visible != cb.visible || ca.alpha != cb.alpha || !SamePoint(ca.cell, cb.cell) ||
      !SamePoint(ca.subPixel, cb.subPixel) || ca.doubleHeight != cb.doubleHeight)
    return "cursor";
  if (a.selection.x0 != b.selection.x0 || a.selection.y0 != b.selection.y0 ||
      a.selection.x1 != b.selection.x1 || a.selection.y1 != b.selection.y1)
    return "selection";
  if (a.greyOutlines != b.greyOutlines || a.hasFlash != b.hasFlash || a.hasFastFlash != b.hasFastFlash ||
      a.level != b.level || a.screenColour != b.screenColour)
    return "page flags";
  // The palette is compared by itself because a redefined colour need not be used by a cell of the
  // page.
  for (int i = 0; i < kPaletteSize; ++i) {
    if (a.palette[i].red != b.palette[i].red || a.palette[i].green != b.palette[i].green ||
        a.palette[i].blue != b.palette[i].blue)
      return "palette entry " + std::to_string(i);
  }
  // Empty means equal. The tests use it both ways: to show that a change had an effect, and that
  // the kept page matches a fresh one.
  return std::string();
}

// One step of the long test. The step alters the page, its carousel or the view in place and
// nothing undoes it, so later steps start from what it leaves; the name goes into the failure
// messages.
struct Change {
  const char* name;
  std::function<void(TTXCarousel&, TTXPage&, RenderView&)> apply;
};

TEST(PageDecisionsTest, EveryChangeOfWhatThePageIsDecidedFromIsShown) {
  TTXCarousel carousel;
  TTXPage& page = carousel.First();
  // The clock starts at column 32, the first column where its placeholders are filled. This row is
  // what lets the steps for the page number, the second and the day show a difference.
  page.SetRow(0, "         wxMIV mpp DAY dd MTH \x03 hh:nn.ss");
  page.SetRow(2, "\x01Red text\x08 flashing");
  // The literal is split because D is a hexadecimal digit and would otherwise be read as part of
  // the \x02 escape. The same holds for the C of "Concealed" below.
  page.SetRow(4,
              "\x0d\x02"
              "Double\x0c");
  page.SetRow(7, "\x17\x7f\x2c\x1a\x35");
  // These punctuation codes are the ones that national character sets replace, so a change of
  // language shows here.
  page.SetRow(9, "#$@[\\]^_`{|}~ abcxyz ABCXYZ");
  page.SetRow(10,
              "\x18"
              "Concealed");
  RenderView view;
  view.blinkPhase = true;
  view.pageNumber = 0x10000;
  view.localTime.tm_hour = 9;
  view.localTime.tm_min = 30;
  // The view holds a pointer to the carousel's own list, so a packet added later reaches the
  // decision although the view itself stays as it was.
  view.magazinePackets = &carousel.GetHeadPackets();
  TestSettings magazineColours;
  // One colour is given, and SettingsCells writes the other fifteen as 0. It becomes colour 16,
  // the first of the sixteen that designation code 0 redefines.
  magazineColours.colours = {0x123};
  // An object of the public object page.
  const TestObject object{kPassiveObjectDefinition, 0, 0, {{2, kG2Character, 0x24}}};
  TTXCarousel objects;
  // The object's definition is triplet 0 of the data, so its pointer is 0. With subpage, half and
  // group all 0, InvocationData() is 0 as well, which is the value written out in the changed
  // packet below.
  FillObjectPage(objects.First(), {object});

  // The order matters, since each step must differ from the one before. Row 12 is made before it
  // is shortened, the header is shown again before its number and clock change, and the object
  // page comes after Level 2.5, below which objects are not placed.
  const Change changes[] = {
      {"a cell typed", [](TTXCarousel&, TTXPage& p, RenderView&) { p.GetRow(2)->SetCharAt(5, 'X'); }},
      {"a row made", [](TTXCarousel&, TTXPage& p, RenderView&) { p.SetRow(12, "\x03New row"); }},
      {"a row shortened", [](TTXCarousel&, TTXPage& p, RenderView&) { p.SetRow(12, "\x03New"); }},
      {"a double-height row under the cursor",
       [](TTXCarousel&, TTXPage& p, RenderView& v) {
         // The cursor moves onto row 4 in the same step, so the cursor's double height is compared
         // too.
         v.cursor = {3, 4};
         p.SetRow(4, "\x0d\x02");
       }},
      {"the language", [](TTXCarousel&, TTXPage& p, RenderView&) { p.SetLanguage(4); }},
      {"the region", [](TTXCarousel&, TTXPage& p, RenderView&) { p.SetRegion(8); }},
      {"a subtitle page",
       [](TTXCarousel&, TTXPage& p, RenderView&) { p.SetPageStatus(p.GetPageStatus() | kSubtitleBit); }},
      {"the cursor",
       [](TTXCarousel&, TTXPage&, RenderView& v) {
         v.cursor = {7, 9};
       }},
      {"the mosaic cursor",
       [](TTXCarousel&, TTXPage&, RenderView& v) {
         v.cursorIsAlpha = false;
         v.subPixel = {1, 2};
       }},
      {"the selection",
       [](TTXCarousel&, TTXPage&, RenderView& v) {
         v.selectStart = {3, 2};
         v.selectEnd = {10, 8};
       }},
      {"reveal", [](TTXCarousel&, TTXPage&, RenderView& v) { v.reveal = false; }},
      {"control codes", [](TTXCarousel&, TTXPage&, RenderView& v) { v.showControlCodes = true; }},
      {"the header hidden", [](TTXCarousel&, TTXPage&, RenderView& v) { v.showHeader = false; }},
      {"the header shown", [](TTXCarousel&, TTXPage&, RenderView& v) { v.showHeader = true; }},
      {"the page number", [](TTXCarousel&, TTXPage&, RenderView& v) { v.pageNumber = 0x1A200; }},
      {"the clock's second", [](TTXCarousel&, TTXPage&, RenderView& v) { v.localTime.tm_sec = 42; }},
      {"the day", [](TTXCarousel&, TTXPage&, RenderView& v) { v.localTime.tm_mday = 17; }},
      {"Level 1.5", [](TTXCarousel&, TTXPage&, RenderView& v) { v.level = PresentationLevel::Level15; }},
      {"a packet changed",
       [](TTXCarousel&, TTXPage& p, RenderView&) {
         // Index 0 exists because the X/26/0 packet is added to the page before the steps run. The
         // number of packets stays the same here, so the new contents alone must be noticed.
         std::vector<TTXPacket> packets = p.GetPackets();
         packets[0].line.SetCells(PacketCells(0, {{RowAddress(9), kSetActivePosition, 0},
                                                  {1, kG2Character, 0x24},
                                                  {RowAddress(12), kSetActivePosition, 0},
                                                  {48, kPassiveObjectInvocation, 0},
                                                  {0, kFontStyle, kBoldBit},
                                                  kTermination}));
         p.ReplacePackets(packets);
       }},
      {"Level 2.5", [](TTXCarousel&, TTXPage&, RenderView& v) { v.level = PresentationLevel::Level25; }},
      {"the public object page",
       [&objects](TTXCarousel&, TTXPage&, RenderView& v) { v.service.publicObjects = &objects; }},
      {"Level 3.5", [](TTXCarousel&, TTXPage&, RenderView& v) { v.level = PresentationLevel::Level35; }},
      {"a magazine packet",
       [&magazineColours](TTXCarousel& c, TTXPage&, RenderView&) {
         // The packet goes to the carousel and the view is left alone: the pointer is the same as
         // before, and the longer list behind it must be noticed.
         c.AddHeadPacket(SettingsCells(0, magazineColours));
       }},
      {"the magazine packets gone",
       [](TTXCarousel&, TTXPage&, RenderView& v) { v.magazinePackets = nullptr; }},
      {"back to Level 1", [](TTXCarousel&, TTXPage&, RenderView& v) { v.level = PresentationLevel::Level1; }},
  };

  // Packets that Level 1 does not show: X/26/0 invokes an object of the
  // public object page and sets bold text.
  page.AddPacket(26, PacketCells(0, {{RowAddress(9), kSetActivePosition, 0},
                                     {0, kG2Character, 0x23},
                                     {RowAddress(12), kSetActivePosition, 0},
                                     {48, kPassiveObjectInvocation, object.InvocationData()},
                                     {0, kFontStyle, kBoldBit},
                                     kTermination}));

  PageDecisions decisions;
  auto previous = std::make_unique<DecidedPage>();
  auto fresh = std::make_unique<DecidedPage>();
  // Nothing has been decided yet, so the first update has to report a new page.
  ASSERT_TRUE(decisions.Update(page, view));
  DecidePage(page, view, *previous);
  for (const Change& change : changes) {
    change.apply(carousel, page, view);
    EXPECT_TRUE(decisions.Update(page, view)) << change.name;
    DecidePage(page, view, *fresh);
    // Without this check a step that alters nothing visible would make the comparison below prove
    // nothing.
    EXPECT_NE(Difference(*previous, *fresh), "") << change.name << " shows no change at all";
    EXPECT_EQ(Difference(decisions.Page(), *fresh), "") << change.name;
    // A class that decided the page again on each call would pass the checks above; this one fails
    // it.
    EXPECT_FALSE(decisions.Update(page, view)) << "nothing changed after " << change.name;
    // Swapping the pointers makes this page the baseline of the next step without copying its
    // cells, and the next DecidePage writes over the older one.
    std::swap(previous, fresh);
  }
}

TEST(PageDecisionsTest, TheBlinkShowsOrHidesTheCursorAlone) {
  TTXPage page;
  page.SetRow(3,
              "\x08"
              "Flashing");
  RenderView view;
  // Column 2 of row 3, inside the flashing word, so the cursor and flashing text share a cell.
  view.cursor = {2, 3};
  view.blinkPhase = true;
  PageDecisions decisions;
  ASSERT_TRUE(decisions.Update(page, view));
  EXPECT_TRUE(decisions.Page().cursor.visible);
  EXPECT_TRUE(decisions.Page().hasFlash);

  view.blinkPhase = false;
  // The blink phase is the sole difference from the last update, and it still has to count as a
  // change.
  EXPECT_TRUE(decisions.Update(page, view));
  auto fresh = std::make_unique<DecidedPage>();
  DecidePage(page, view, *fresh);
  EXPECT_EQ(Difference(decisions.Page(), *fresh), "");
  EXPECT_FALSE(decisions.Page().cursor.visible);
  // The new phase must have been remembered, or the page would be reported as changed again.
  EXPECT_FALSE(decisions.Update(page, view));

  // Forgotten, the page is decided again even with nothing changed.
  decisions.Forget();
  EXPECT_TRUE(decisions.Update(page, view));
}

}  // namespace
