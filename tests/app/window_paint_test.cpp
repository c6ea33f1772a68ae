// SPDX-License-Identifier: GPL-3.0-or-later
// The page as the window paints it, checked pixel by pixel in a bitmap
// painted through the window's own paint code.
#include <ctime>

#include "command_ids.h"
#include "display/header_fill.h"
#include "display/packet_fixtures.h"
#include "page/teletext_codes.h"
#include "page/ttx_carousel.h"
#include "page/ttx_line.h"
#include "page/ttx_page.h"
#include "page_view.h"
#include "window_fixture.h"

namespace {

class PaintTest : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    OpenBlank();
    SetBlinkPhase(true);
  }
  // A pixel inside a lit top-left mosaic part, and one in the gap at the
  // right edge that separated mosaics leave.
  int partX() const { return 1; }
  int partY() const { return 1; }
  int gapX() const { return cw() - 1; }
  int gapY() const { return 2; }
  void PlaceCursor(int column, int row) {
    Mouse(wxEVT_LEFT_DOWN, column * cw() + 1, row * ch() + 1, true);
    Mouse(wxEVT_LEFT_UP, column * cw() + 1, row * ch() + 1, false);
  }
};

TEST_F(PaintTest, AttributesTakeEffectAtOrAfterTheirCell) {
  SetRow(2,
         "\x04\x1d\x07"
         "A");
  SetRow(3, "\x11\x23\x1e\x1e");
  PlaceCursor(39, 20);
  const wxImage image = Paint();
  // Alpha blue colours from the next cell on; new background from its own.
  EXPECT_FALSE(CellHas(image, 0, 2, kBluePixel));
  EXPECT_EQ(CellPixel(image, 1, 2, 1, 1), kBluePixel);
  EXPECT_EQ(CellPixel(image, 2, 2, 1, 1), kBluePixel);
  EXPECT_TRUE(CellHas(image, 3, 2, kWhitePixel));
  EXPECT_TRUE(CellHas(image, 3, 2, kBluePixel));
  // Graphics red from the next cell: two top parts lit, then held twice.
  EXPECT_FALSE(CellHas(image, 0, 3, kRedPixel));
  EXPECT_EQ(CellPixel(image, 1, 3, partX(), partY()), kRedPixel);
  EXPECT_EQ(CellPixel(image, 1, 3, cw() - 2, partY()), kRedPixel);
  EXPECT_EQ(CellPixel(image, 1, 3, partX(), ch() - 2), kBlackPixel);
  EXPECT_EQ(CellPixels(image, 2, 3), CellPixels(image, 1, 3));
  EXPECT_EQ(CellPixels(image, 3, 3), CellPixels(image, 1, 3));
}

TEST_F(PaintTest, HoldLastsThroughAnAlphaColourCellAndCapitalsBlastThrough) {
  SetRow(2, "\x11\x7f\x1e\x03");
  SetRow(3, "\x11\x7f\x1e\x1f\x20");
  SetRow(4, "\x11\x7f\x41");
  SetRow(5, "\x01\x20\x41");
  SetRow(6, "\x11\x7f\x1e\x41\x1f");
  PlaceCursor(39, 20);
  const wxImage image = Paint();
  EXPECT_EQ(CellPixel(image, 2, 2, cw() / 2, ch() / 2), kRedPixel);
  EXPECT_EQ(CellPixels(image, 3, 2), CellPixels(image, 1, 2));  // alpha yellow acts after its held cell
  EXPECT_EQ(CellPixels(image, 3, 3), CellPixels(image, 1, 3));  // release acts after its cell
  EXPECT_FALSE(CellHas(image, 4, 3, kRedPixel));
  // A capital in graphics mode is a character, under hold too.
  EXPECT_EQ(CellPixels(image, 2, 4), CellPixels(image, 2, 5));
  EXPECT_TRUE(CellHas(image, 2, 4, kBlackPixel));
  EXPECT_EQ(CellPixels(image, 3, 6), CellPixels(image, 2, 5));
  EXPECT_EQ(CellPixels(image, 4, 6), CellPixels(image, 1, 6));
}

TEST_F(PaintTest, HeldMosaicIsForgottenWhenTheSizeChanges) {
  // As a receiver shows it: the held mosaic does not survive a change of size.
  SetRow(2, "\x11\x7f\x1e\x0d\x0c");
  PlaceCursor(39, 20);
  const wxImage image = Paint();
  EXPECT_EQ(CellPixels(image, 3, 2), CellPixels(image, 1, 2));
  EXPECT_FALSE(CellHas(image, 4, 2, kRedPixel));
}

TEST_F(PaintTest, SeparatedGapsShowTheCellsBackground) {
  // Blue text background above; below it separated mosaics on black, then on green.
  SetRow(3, "\x04\x1d    ");
  SetRow(4, "\x11\x1a\x7f\x7f\x02\x1d\x11\x7f");
  SetRow(6, "\x12\x1d\x11\x1a\x0d\x7f");
  PlaceCursor(39, 20);
  const wxImage image = Paint();
  for (int column : {2, 3}) {
    EXPECT_EQ(CellPixel(image, column, 4, partX(), partY()), kRedPixel) << column;
    EXPECT_EQ(CellPixel(image, column, 4, gapX(), gapY()), kBlackPixel) << column;
  }
  EXPECT_EQ(CellPixel(image, 7, 4, partX(), partY()), kRedPixel);
  EXPECT_EQ(CellPixel(image, 7, 4, gapX(), gapY()), kGreenPixel);
  // Double height: the gaps of both halves.
  EXPECT_EQ(CellPixel(image, 5, 6, gapX(), gapY()), kGreenPixel);
  EXPECT_EQ(CellPixel(image, 5, 6, gapX(), ch() + gapY()), kGreenPixel);
  EXPECT_EQ(CellPixel(image, 5, 6, partX(), 2 * partY()), kRedPixel);
}

TEST_F(PaintTest, DoubleHeightStretchesTheRowAndHidesTheNextOne) {
  SetRow(5,
         "\x0d\x07"
         "AB");
  SetRow(6, "\x01XXXXXXXX");
  SetRow(8, "  AB");
  SetRow(23,
         "\x0d"
         "AB");
  SetRow(24, "\x01RED");
  PlaceCursor(39, 20);
  const wxImage image = Paint();
  for (int column = 0; column < 8; ++column) {
    EXPECT_FALSE(CellHas(image, column, 6, kRedPixel)) << column;
    EXPECT_FALSE(CellHas(image, column, 24, kRedPixel)) << column;
  }
  // Each pixel row of the normal "A" shows twice.
  for (int y = 0; y < 2 * ch(); ++y) {
    for (int x = 0; x < cw(); ++x) {
      ASSERT_EQ(CellPixel(image, 2, 5, x, y), CellPixel(image, 2, 8, x, y / 2)) << x << "," << y;
    }
  }
  EXPECT_TRUE(CellHas(image, 2, 24, kWhitePixel));  // the lower half of row 23's "A"
}

TEST_F(PaintTest, UnderADoubleHeightRowTheNormalCellsBackgroundsReachDown) {
  // Green background, then a double "A", then normal-height mosaics and text.
  SetRow(5,
         "\x02\x1d\x0d\x07"
         "A\x0c\x11\x7f\x1a\x7f\x04x");
  SetRow(6, "\x01XXXXXXXXXXXX");
  SetRow(23,
         "\x06\x1d\x0d"
         "A\x0c"
         "b");
  PlaceCursor(39, 20);
  const wxImage image = Paint();
  for (int column : {1, 2, 3, 5, 6, 7, 8, 9, 10}) {
    for (int y : {0, ch() / 2, ch() - 1}) {
      EXPECT_EQ(CellPixel(image, column, 6, cw() / 2, y), kGreenPixel) << column << "," << y;
    }
  }
  EXPECT_EQ(CellPixel(image, 0, 6, cw() / 2, ch() / 2), kBlackPixel);
  for (int column : {1, 2, 4, 5})
    EXPECT_EQ(CellPixel(image, column, 24, cw() / 2, ch() / 2), kCyanPixel) << column;
}

TEST_F(PaintTest, DoubleHeightInTheLastRowReachesBelowThePage) {
  SetRow(24,
         "\x0d\x01"
         "AAAA");
  PlaceCursor(39, 20);
  const wxImage image = Paint();
  bool redBelow = false;
  const int below = image.GetHeight() - frame->View()->PageOrigin().y;
  for (int y = 25 * ch(); y < std::min(26 * ch(), below); ++y) {
    for (int x = 2 * cw(); x < 3 * cw(); ++x) redBelow = redBelow || PagePixel(image, x, y) == kRedPixel;
  }
  EXPECT_TRUE(redBelow);
}

TEST_F(PaintTest, FlashShowsInTheOnPhaseAndTakesTheBackgroundInTheOff) {
  SetRow(7,
         "\x08"
         "ABC");
  SetRow(8, "\x17\x08\x7f");
  SetRow(9,
         "\x04\x1d\x03\x08"
         "A");
  PlaceCursor(39, 20);
  SetBlinkPhase(true);
  wxImage image = Paint();
  EXPECT_TRUE(CellHas(image, 1, 7, kWhitePixel));
  EXPECT_EQ(CellPixel(image, 2, 8, cw() / 2, ch() / 2), kWhitePixel);
  EXPECT_TRUE(CellHas(image, 4, 9, kYellowPixel));
  SetBlinkPhase(false);
  image = Paint();
  EXPECT_FALSE(CellHas(image, 1, 7, kWhitePixel));
  EXPECT_FALSE(CellHas(image, 2, 8, kWhitePixel));
  EXPECT_FALSE(CellHas(image, 4, 9, kYellowPixel));
  EXPECT_EQ(CellPixel(image, 4, 9, 1, 1), kBluePixel);
}

TEST_F(PaintTest, ConcealedTextShowsOnlyWhenRevealed) {
  SetRow(9, "\x01\x18HIDDEN\x02shown");
  PlaceCursor(39, 20);
  wxImage image = Paint();
  EXPECT_TRUE(CellHas(image, 2, 9, kRedPixel));
  Key(WXK_F11);
  image = Paint();
  for (int column = 2; column <= 7; ++column) EXPECT_FALSE(CellHas(image, column, 9, kRedPixel)) << column;
  EXPECT_TRUE(CellHas(image, 9, 9, kGreenPixel));
  Command(Ids().toggleConceal);
  image = Paint();
  EXPECT_TRUE(CellHas(image, 2, 9, kRedPixel));
}

TEST_F(PaintTest, HeaderShowsThePageNumberAndKeepsThePlaceholdersInThePage) {
  Open(
      "PN,1ab00\nOL,0,         wxMIV mpp DAY dd MTH \x1b"
      "C hh:nn.ss\n");
  SetBlinkPhase(true);
  SetRow(10, "P1abm");
  const wxImage image = Paint();
  for (int column = 0; column < 4; ++column) {
    EXPECT_EQ(CellPixels(image, column, 0), CellPixels(image, column, 10)) << column;
  }
  for (int column = 15; column < 18; ++column) {
    EXPECT_EQ(CellPixels(image, column, 0), CellPixels(image, column - 14, 10)) << column;
  }
  EXPECT_TRUE(CellHas(image, 33, 0, kYellowPixel));  // the clock, after alpha yellow
  EXPECT_EQ(Row(0).substr(15, 3), "mpp");
  TTXLine copy = *frame->Session().Current().GetRow(0);
  // Filled as the display fills it: the carousel's page number, the clock.
  const std::time_t now = std::time(nullptr);
  FillHeaderLine(copy, frame->Session().Carousel().GetPageNumber(), *std::localtime(&now));
  EXPECT_EQ(copy.GetLine().substr(0, 18), "P1ab     wxMIV 1ab");
  EXPECT_EQ(DisplayCharacter(0x23), wxString::FromUTF8("\xC2\xA3"));  // English set: pound

  // With the cursor on the header row it is drawn as stored.
  Key(WXK_UP);
  ASSERT_EQ(frame->Session().Cursor().y, 0);
  PlaceCursor(39, 0);
  const wxImage stored = Paint();
  EXPECT_EQ(CellPixels(stored, 15, 0), CellPixels(stored, 4, 10));
  EXPECT_FALSE(CellHas(stored, 0, 0, kWhitePixel));
}

TEST_F(PaintTest, PageWithoutHeaderRowGetsThePlaceholderHeader) {
  Open("PN,10000\nOL,1,Row one\n");
  SetBlinkPhase(true);
  SetRow(10, "P100QUINEL");
  const wxImage image = Paint();
  ASSERT_NE(frame->Session().Current().FindRow(0), nullptr);
  EXPECT_EQ(Row(0).substr(0, 14), "XXXXXXXXQUINEL");
  for (int column = 0; column < 4; ++column) {
    EXPECT_EQ(CellPixels(image, column, 0), CellPixels(image, column, 10)) << column;
  }
  for (int column = 4; column < 8; ++column) EXPECT_FALSE(CellHas(image, column, 0, kWhitePixel));
  EXPECT_EQ(CellPixels(image, 8, 0), CellPixels(image, 4, 10));
}

TEST_F(PaintTest, BlockCursorCoversItsCellWithAnOutline) {
  SetRow(3, "\x04\x1d    ");
  SetRow(12,
         "\x0d"
         "AB");
  PlaceCursor(3, 3);
  wxImage image = Paint();
  EXPECT_EQ(CellPixel(image, 3, 3, cw() / 2, ch() / 2), kWhitePixel);
  EXPECT_EQ(CellPixel(image, 3, 3, 0, 0), kBlackPixel);
  EXPECT_EQ(CellPixel(image, 4, 3, 1, 1), kBluePixel);
  SetBlinkPhase(false);
  image = Paint();
  EXPECT_FALSE(CellHas(image, 3, 3, kWhitePixel));
  EXPECT_EQ(CellPixel(image, 3, 3, 0, 0), kBluePixel);

  PlaceCursor(2, 12);
  image = Paint();
  EXPECT_EQ(CellPixel(image, 2, 12, cw() / 2, ch() + ch() / 2), kWhitePixel);
}

TEST_F(PaintTest, MosaicCursorIsAFrameWithTheSubCell) {
  SetRow(14, "\x11   ");
  PlaceCursor(2, 14);
  Key(WXK_CONTROL);  // brings the cursor's mode up to date
  ASSERT_FALSE(frame->Session().CursorIsAlpha());
  wxImage image = Paint();
  const int x = 2 * cw();
  const int y = 14 * ch();
  EXPECT_EQ(PagePixel(image, x - 1, y + ch() / 2), kWhitePixel);
  EXPECT_EQ(PagePixel(image, x + cw() / 2, y - 1), kWhitePixel);
  EXPECT_EQ(PagePixel(image, x + cw(), y + ch() / 2), kWhitePixel);
  EXPECT_EQ(PagePixel(image, x + cw() / 2, y + ch()), kWhitePixel);
  EXPECT_EQ(PagePixel(image, x + 2, y + 2), kWhitePixel);
  EXPECT_EQ(PagePixel(image, x + cw() - 2, y + ch() / 2), kBlackPixel);

  Key(WXK_RIGHT);
  Key(WXK_DOWN);
  ASSERT_EQ(frame->Session().SubPixel().x, 1);
  ASSERT_EQ(frame->Session().SubPixel().y, 1);
  image = Paint();
  // The click lit the sextant under it, which shows once the sub-cell has moved on.
  EXPECT_EQ(PagePixel(image, x + 2, y + 2), kRedPixel);
  EXPECT_EQ(PagePixel(image, x + cw() / 2 + 2, y + ch() / 3 + 2), kWhitePixel);
}

TEST_F(PaintTest, SelectionFramesTheSelectedCellsWhicheverWayItWasDragged) {
  Mouse(wxEVT_LEFT_DOWN, 2 * cw() + 1, 3 * ch() + 1, true);
  Mouse(wxEVT_MOTION, 5 * cw() + 1, 6 * ch() + 1, true);
  Mouse(wxEVT_LEFT_UP, 5 * cw() + 1, 6 * ch() + 1, false);
  SetBlinkPhase(false);
  wxImage image = Paint();
  EXPECT_EQ(PagePixel(image, 2 * cw(), 3 * ch()), kWhitePixel);
  EXPECT_EQ(PagePixel(image, 2 * cw() + 3, 3 * ch()), kWhitePixel);
  EXPECT_EQ(PagePixel(image, 2 * cw(), 3 * ch() + 3), kWhitePixel);
  EXPECT_EQ(PagePixel(image, 3 * cw(), 4 * ch()), kBlackPixel);

  // Both end cells are inside the frame.
  EXPECT_EQ(PagePixel(image, 6 * cw(), 7 * ch()), kWhitePixel);
  EXPECT_EQ(PagePixel(image, 2 * cw(), 7 * ch()), kWhitePixel);
  EXPECT_EQ(PagePixel(image, 6 * cw(), 3 * ch()), kWhitePixel);

  // Dragged up and to the left between the same cells: the same frame.
  Mouse(wxEVT_LEFT_DOWN, 5 * cw() + 1, 6 * ch() + 1, true);
  Mouse(wxEVT_MOTION, 2 * cw() + 1, 3 * ch() + 1, true);
  Mouse(wxEVT_LEFT_UP, 2 * cw() + 1, 3 * ch() + 1, false);
  SetBlinkPhase(false);
  const wxImage backwards = Paint();
  // Rows 2 to 7 hold the frame; the header's clock above may have moved on.
  const wxRect strip(0, 2 * ch(), 40 * cw(), 6 * ch());
  const wxImage a = backwards.GetSubImage(strip);
  const wxImage b = image.GetSubImage(strip);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(a.GetData()), strip.width * strip.height * 3),
            std::string(reinterpret_cast<const char*>(b.GetData()), strip.width * strip.height * 3));

  // A click collapses it; the frame is gone from the picture.
  Mouse(wxEVT_LEFT_DOWN, 20 * cw() + 1, 20 * ch() + 1, true);
  Mouse(wxEVT_LEFT_UP, 20 * cw() + 1, 20 * ch() + 1, false);
  SetBlinkPhase(false);
  image = Paint();
  EXPECT_EQ(PagePixel(image, 6 * cw(), 7 * ch()), kBlackPixel);
  EXPECT_EQ(PagePixel(image, 2 * cw(), 3 * ch()), kBlackPixel);
}

TEST_F(PaintTest, ControlCodeMarkersOnGreyAndOutlinedMosaics) {
  SetRow(15, std::string("\x09\x00\x10", 3));
  SetRow(16, "\x11\x7f");
  PlaceCursor(39, 20);
  wxImage image = Paint();
  EXPECT_FALSE(CellHas(image, 0, 15, kMarkerGreyPixel));
  EXPECT_FALSE(CellHas(image, 1, 16, 0x808080));
  KeyDown(WXK_ALT);
  KeyUp(WXK_ALT);
  ASSERT_TRUE(frame->Session().ShowControlCodes());
  image = Paint();
  EXPECT_TRUE(CellHas(image, 0, 15, kMarkerGreyPixel));
  EXPECT_TRUE(CellHas(image, 0, 15, kWhitePixel));
  EXPECT_FALSE(CellHas(image, 1, 15, kMarkerGreyPixel));  // alpha black has no marker
  EXPECT_TRUE(CellHas(image, 2, 15, kMarkerGreyPixel));
  EXPECT_TRUE(CellHas(image, 1, 16, 0x808080));
  EXPECT_EQ(CellPixel(image, 1, 16, cw() / 4, ch() / 6), kRedPixel);
}

// A Level 2.5 page: a redefined colour, a triplet colour, a full row
// colour, double width and the screen colour around the page.
TEST_F(PaintTest, Level25PageShowsWhatItsPacketsAskFor) {
  TestSettings settings;
  settings.colours = {0x48C, 0xF70};  // CLUT 2 entries 0 and 1
  settings.screenColour = 4;
  settings.blackBackgroundSubstitution = true;  // the row colour shows on the black backgrounds
  const std::string x26 = PacketCells(0, {{RowAddress(2), kSetActivePosition, 0},
                                          {2, kForegroundColour, 16},           // the redefined colour
                                          {RowAddress(4), kFullRowColour, 17},  // row 4 in CLUT 2 entry 1
                                          {RowAddress(6), kSetActivePosition, 0},
                                          {5, kDisplayAttributes, kDoubleWidthBit},
                                          {6, kDisplayAttributes, 0}});
  Open(
      "PN,10000\nOL,0,         wxMIV mpp DAY dd MTH \x1b"
      "C hh:nn.ss\nOL,28," +
      SettingsCells(0, settings) + "\nOL,26," + x26 +
      "\nOL,2,\x1b\x43"
      "XXXXXX\nOL,6,     I    I\n");
  SetBlinkPhase(true);
  PlaceCursor(39, 20);
  ASSERT_EQ(frame->Session().Level(), PresentationLevel::Level25);
  wxImage image = Paint();
  const unsigned redefined = 0x4488CC;
  EXPECT_FALSE(CellHas(image, 1, 2, redefined));
  EXPECT_TRUE(CellHas(image, 2, 2, redefined));
  EXPECT_TRUE(CellHas(image, 6, 2, redefined)) << "a triplet colour lasts to the end of the row";
  EXPECT_EQ(CellPixel(image, 20, 4, cw() / 2, ch() / 2), 0xFF7700u);
  EXPECT_EQ(CellPixel(image, 20, 5, cw() / 2, ch() / 2), kBlackPixel);
  // The I at column 5 takes two cells; the one at column 10 is a plain I.
  EXPECT_NE(CellPixels(image, 5, 6), CellPixels(image, 10, 6));
  EXPECT_TRUE(CellHas(image, 5, 6, kWhitePixel) || CellHas(image, 6, 6, kWhitePixel));
  EXPECT_EQ(Pixel(image, image.GetWidth() - 1, 10 * ch()), kBluePixel) << "the screen colour around the page";

  // The same page at Level 1.
  Command(Ids().level[0]);
  ASSERT_EQ(frame->Session().Level(), PresentationLevel::Level1);
  image = Paint();
  EXPECT_FALSE(CellHas(image, 2, 2, redefined));
  EXPECT_TRUE(CellHas(image, 2, 2, kYellowPixel));
  EXPECT_EQ(CellPixel(image, 20, 4, cw() / 2, ch() / 2), kBlackPixel);
  EXPECT_EQ(CellPixels(image, 5, 6), CellPixels(image, 10, 6));
  EXPECT_EQ(Pixel(image, image.GetWidth() - 1, 10 * ch()), kBlackPixel);
}

// Fast flash steps three times in each half second, on a timer of its own
// that runs only while the page holds such a flash.
TEST_F(PaintTest, FastFlashStepsOnItsOwnTimer) {
  const std::string x26 = PacketCells(0, {{RowAddress(3), kSetActivePosition, 0},
                                          {1, kAdditionalFlashFunctions, 0x01 | 2 << 2}});  // fast, phase 2
  Open(
      "PN,10000\nOL,3,\x1bG"
      "FAST\nOL,26," +
      x26 + "\n");
  SetBlinkPhase(true);
  PlaceCursor(39, 20);
  ASSERT_EQ(frame->Session().Level(), PresentationLevel::Level25);
  Idle();
  ASSERT_TRUE(frame->View()->FastFlashTimer().IsRunning());
  bool shown[3];
  for (bool& step : shown) {
    step = CellHas(Paint(), 1, 3, kWhitePixel);
    wxTimerEvent tick(frame->View()->FastFlashTimer());
    frame->View()->GetEventHandler()->ProcessEvent(tick);
  }
  EXPECT_TRUE(shown[0]);
  EXPECT_FALSE(shown[1]) << "phase 2 is off in the second step";
  EXPECT_TRUE(shown[2]);

  // At Level 1 nothing flashes fast, and the timer stops.
  Command(Ids().level[0]);
  Paint();
  Idle();
  EXPECT_FALSE(frame->View()->FastFlashTimer().IsRunning());
}

}  // namespace
