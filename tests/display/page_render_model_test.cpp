// SPDX-License-Identifier: GPL-3.0-or-later
// The display decisions: what each cell of a subpage shows, row by row
// through the attribute machine.
#include "display/page_render_model.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>

#include "diag_capture.h"
#include "display/header_fill.h"
#include "page/teletext_codes.h"
#include "page/ttx_page.h"

namespace {

// These tests build teletext rows from raw attribute codes, run them through DecidePage and
// compare the cells it decides with expected shapes, colours and heights. The fixture owns the
// page, the view and one DecidedPage that is reused for a whole test, so a cell pointer got from
// DecideRow shows the new result after each later Decide(). Rows written earlier stay on the page
// until they are set again, and a change to the page or view shows only once Decide() has run.
std::string Codes(std::initializer_list<int> codes) {
  std::string text;
  for (int code : codes) text += static_cast<char>(code);
  return text;
}

class RenderModelTest : public ::testing::Test {
 protected:
  // Decides the page with row `row` holding `codes` (and nothing else).
  const DecidedCell* DecideRow(int row, const std::string& codes) {
    page.SetRow(static_cast<unsigned int>(row), codes);
    Decide();
    return decided->cells[row];
  }
  void Decide() { DecidePage(page, view, *decided); }

  TTXPage page;
  RenderView view;
  std::unique_ptr<DecidedPage> decided = std::make_unique<DecidedPage>();
};

// The expected value packs six parts into six bits: the low five bits of the code stay, 0x40 moves
// down to 0x20, and the code's own 0x20 is dropped. So 0x7F gives 0x3F, 0x35 gives 0x15 and 0x23
// gives 0x03. Background, height and separation are not compared here; tests that depend on them
// check them on their own.
void ExpectMosaic(const DecidedCell& cell, int sextants, int foreground, const char* where) {
  EXPECT_EQ(cell.shape, CellShape::Mosaic) << where;
  EXPECT_EQ(cell.sextants, sextants) << where;
  EXPECT_EQ(cell.foreground, foreground) << where;
}

// Colours are palette indexes as the colour codes set them: 1 red, 2 green, 3 yellow, 4 blue.
// Unlike ExpectMosaic this also compares the background.
void ExpectText(const DecidedCell& cell, char16_t character, int foreground, int background,
                const char* where) {
  EXPECT_EQ(cell.shape, CellShape::Text) << where;
  EXPECT_EQ(cell.character, character) << where;
  EXPECT_EQ(cell.foreground, foreground) << where;
  EXPECT_EQ(cell.background, background) << where;
}

TEST_F(RenderModelTest, ColourCodesTakeEffectAfterTheirCellAndHoldBeforeIt) {
  // Graphics red, the two top parts, hold, hold.
  const DecidedCell* cells = DecideRow(3, Codes({kMosaicRed, 0x23, kHoldMosaics, kHoldMosaics}));
  ExpectText(cells[0], u' ', kWhite, kBlack, "graphics red is a space in the old colour");
  ExpectMosaic(cells[1], 0x03, 1, "top two parts");
  // Hold acts at its own cell, so the first hold code already repeats the mosaic of cell 1 instead
  // of showing a space.
  ExpectMosaic(cells[2], 0x03, 1, "held");
  ExpectMosaic(cells[3], 0x03, 1, "held");

  // An alpha colour ends graphics mode after its cell: under hold, its own
  // cell still shows the held mosaic.
  cells = DecideRow(3, Codes({kMosaicRed, 0x7F, kHoldMosaics, kAlphaYellow, 0x41}));
  ExpectMosaic(cells[2], 0x3F, 1, "held block");
  ExpectMosaic(cells[3], 0x3F, 1, "alpha yellow shows the held block");
  // 0x41 would show as A in graphics mode too, so it is the yellow foreground that proves the
  // alpha code has taken effect.
  ExpectText(cells[4], u'A', 3, kBlack, "yellow text after it");

  // 0x40-0x5F in graphics mode blast through as text, under hold too; the
  // attribute cells around them keep showing the held mosaic.
  cells = DecideRow(3, Codes({kMosaicRed, 0x7F, 0x41}));
  ExpectText(cells[2], u'A', 1, kBlack, "blast-through A");
  cells = DecideRow(3, Codes({kMosaicRed, 0x7F, kHoldMosaics, 0x41, 0x5A, kMosaicYellow}));
  ExpectText(cells[3], u'A', 1, kBlack, "A under hold");
  ExpectText(cells[4], u'Z', 1, kBlack, "Z under hold");
  // The block comes from cell 1, across two text cells, and is still red because the yellow
  // applies only from the next cell.
  ExpectMosaic(cells[5], 0x3F, 1, "graphics yellow after them still holds the block");
  // The escape code is no character there: under hold it shows the held
  // mosaic as well. (Set through the cell: in row text 0x1B is an escape.)
  page.SetRow(3, Codes({kMosaicRed, 0x7F, kHoldMosaics}));
  page.GetRow(3)->SetCharAt(3, kEscape);
  Decide();
  ExpectMosaic(cells[3], 0x3F, 1, "escape under hold");

  // Release takes effect after its own cell.
  cells = DecideRow(3, Codes({kMosaicRed, 0x7F, kHoldMosaics, kReleaseMosaics, kHoldMosaics}));
  ExpectMosaic(cells[3], 0x3F, 1, "release cell still held");
  // Release ends the holding but does not forget the mosaic: the hold in cell 4 brings back the
  // block from cell 1.
  ExpectMosaic(cells[4], 0x3F, 1, "hold again");
  cells = DecideRow(3, Codes({kMosaicRed, 0x7F, kHoldMosaics, kReleaseMosaics, 0x20}));
  // In graphics mode 0x20 is a mosaic with no parts lit, so the shape is still Mosaic and not
  // Text.
  ExpectMosaic(cells[4], 0x00, 1, "after release");
}

TEST_F(RenderModelTest, HeldMosaicIsTheLastMosaicCharacterMetInGraphicsMode) {
  // Text before the graphics code never becomes the held character.
  const DecidedCell* cells = DecideRow(2, Codes({0x61, 0x7F, kMosaicRed, kHoldMosaics}));
  ExpectText(cells[1], u'\uE65F', kWhite, kBlack, "alpha block character");
  // Cell 3 is in graphics mode and under hold, but no mosaic has been met since the mode began, so
  // it is an empty mosaic and not the 0x7F of cell 1.
  ExpectMosaic(cells[3], 0x00, 1, "nothing held yet");

  // A change to alpha and back to graphics resets it; hold itself lasts
  // through alpha mode until a release.
  cells = DecideRow(2, Codes({kMosaicRed, 0x7F, kAlphaRed, kMosaicRed, kHoldMosaics}));
  ExpectMosaic(cells[4], 0x00, 1, "reset by the mode change");
  // Hold is switched on once, in cell 2, and never released. Cell 3 still shows the block because
  // alpha red acts after it; cells 4 and 5 are alpha text. Cell 6 is graphics again and still
  // under hold, but the mode change has emptied the held mosaic. 0x35 in cell 7 fills it again,
  // and cell 8 repeats it as 0x15.
  cells = DecideRow(2, Codes({kMosaicRed, 0x7F, kHoldMosaics, kAlphaRed, 'a', kMosaicGreen, kNewBackground,
                              0x35, kBlackBackground}));
  ExpectMosaic(cells[3], 0x3F, 1, "alpha red under hold");
  ExpectText(cells[4], u'a', 1, kBlack, "text in alpha mode");
  ExpectText(cells[5], u' ', 1, kBlack, "graphics green is a space: alpha mode until after it");
  ExpectMosaic(cells[6], 0x00, 2, "still held, but nothing since the mode change");
  ExpectMosaic(cells[8], 0x15, 2, "black background shows the new held mosaic");
  EXPECT_EQ(cells[8].background, kBlack);
  // A change of graphics colour is no change of mode.
  cells = DecideRow(2, Codes({kMosaicRed, 0x7F, kMosaicGreen, kHoldMosaics}));
  // The held shape survives, but it is drawn in the present colour: a red block in cell 1 is green
  // in cell 3.
  ExpectMosaic(cells[3], 0x3F, 2, "kept over a colour change");
  // Nor is 0x40-0x5F in graphics mode a mosaic character.
  cells = DecideRow(2, Codes({kMosaicRed, 0x35, 0x41, kHoldMosaics}));
  ExpectMosaic(cells[3], 0x15, 1, "blast-through does not replace it");

  // Double height on resets it after its cell, normal height at its cell.
  cells = DecideRow(2, Codes({kMosaicRed, 0x7F, kHoldMosaics, kDoubleHeight, kHoldMosaics}));
  ExpectMosaic(cells[3], 0x3F, 1, "the double height code still shows it");
  ExpectMosaic(cells[4], 0x00, 1, "reset by the size change");
  EXPECT_EQ(cells[4].height, CellHeight::DoubleTop);
  // Here the block is met when the row is already double height, so the hold in cell 3 can show
  // it. Normal size acts at its own cell, so cell 4 has lost both the double height and the held
  // mosaic before it is decided, whereas the double height code in the row above still showed the
  // block.
  cells = DecideRow(2, Codes({kMosaicRed, kDoubleHeight, 0x7F, kHoldMosaics, kNormalSize, kHoldMosaics}));
  ExpectMosaic(cells[3], 0x3F, 1, "held within double height");
  EXPECT_EQ(cells[3].height, CellHeight::DoubleTop);
  ExpectMosaic(cells[4], 0x00, 1, "normal height resets at its cell");
  EXPECT_EQ(cells[4].height, CellHeight::Normal);
  // Double height when already double is no change.
  cells = DecideRow(2, Codes({kMosaicRed, kDoubleHeight, 0x7F, kHoldMosaics, kDoubleHeight, kHoldMosaics}));
  ExpectMosaic(cells[5], 0x3F, 1, "kept over a repeated double height");
}

TEST_F(RenderModelTest, HeldMosaicKeepsTheFormItWasShownIn) {
  const DecidedCell* cells = DecideRow(4, Codes({kMosaicRed, 0x7F, kHoldMosaics, kSeparatedMosaics,
                                                 kHoldMosaics, 0x35, kContiguousMosaics, kHoldMosaics}));
  EXPECT_FALSE(cells[1].separated);
  EXPECT_FALSE(cells[3].separated) << "shown contiguous, held contiguous";
  EXPECT_FALSE(cells[4].separated);
  // 0x35 & 0x1F is 0x15, the same value cell 7 expects. The mask alone is enough because 0x35 does
  // not have the 0x40 bit set.
  ExpectMosaic(cells[5], 0x35 & 0x1F, 1, "new mosaic");
  EXPECT_TRUE(cells[5].separated);
  ExpectMosaic(cells[7], 0x15, 1, "held separated after contiguous");
  EXPECT_TRUE(cells[7].separated);
  // Without hold the present form counts.
  cells = DecideRow(4, Codes({kMosaicRed, kSeparatedMosaics, 0x7F, kContiguousMosaics, 0x7F}));
  EXPECT_TRUE(cells[2].separated);
  EXPECT_FALSE(cells[4].separated);
}

TEST_F(RenderModelTest, SeparatedGapsShowTheCellsOwnBackground) {
  // What the row above shows never reaches the gaps.
  page.SetRow(5, Codes({kAlphaBlue, kNewBackground, 'A', 'B'}));
  // Row 5 is blue from its cell 1 on, so a background leaking down would give 4 in cell 2 instead
  // of black. In this row the background turns red at cell 3 and black again at cell 5, and the
  // double height code in cell 6 acts from cell 7.
  page.SetRow(6, Codes({kMosaicRed, kSeparatedMosaics, 0x7F, kNewBackground, 0x7F, kBlackBackground,
                        kDoubleHeight, 0x7F}));
  Decide();
  const DecidedCell* cells = decided->cells[6];
  EXPECT_TRUE(cells[2].separated);
  EXPECT_EQ(cells[2].background, kBlack);
  EXPECT_EQ(cells[4].background, 1) << "red background from the new background code";
  EXPECT_EQ(cells[7].height, CellHeight::DoubleTop);
  EXPECT_TRUE(cells[7].separated);
  EXPECT_EQ(cells[7].background, kBlack);
}

TEST_F(RenderModelTest, DoubleHeightRowHidesTheRowBelow) {
  page.SetRow(5, Codes({kAlphaBlue, kNewBackground, 0x20, kDoubleHeight, 'A', kMosaicRed, 0x7F,
                        kSeparatedMosaics, 0x7F}));
  page.SetRow(7, "below");
  Decide();
  EXPECT_EQ(decided->rows[5].kind, RowKind::Drawn);
  EXPECT_TRUE(decided->rows[5].holdsDouble);
  EXPECT_EQ(decided->rows[6].kind, RowKind::UnderDouble);
  EXPECT_EQ(page.FindRow(6), nullptr) << "a row that is not drawn is not created";
  EXPECT_EQ(decided->rows[7].kind, RowKind::Drawn);

  const DecidedCell* top = decided->cells[5];
  const DecidedCell* bottom = decided->cells[6];
  EXPECT_EQ(top[3].height, CellHeight::Normal) << "the double height code is normal height";
  // The ink and the background are both blue: new background copies the foreground, and no colour
  // code has come since.
  ExpectText(top[4], u'A', 4, 4, "double A");
  EXPECT_EQ(top[4].height, CellHeight::DoubleTop);
  EXPECT_EQ(bottom[4].height, CellHeight::DoubleBottom);
  EXPECT_EQ(bottom[4].character, u'A');
  // Under the normal-height cells the row below shows their backgrounds.
  EXPECT_EQ(bottom[0].shape, CellShape::None);
  EXPECT_EQ(bottom[0].background, kBlack);
  // The background turned blue at cell 1 of row 5, so cells 2 and 3 pass blue down, while cell 0
  // was still black.
  EXPECT_EQ(bottom[2].background, 4);
  EXPECT_EQ(bottom[3].background, 4);

  // Under normal-height mosaics too, and under the last row but one.
  page.SetRow(5, Codes({kDoubleHeight, 'A', kNormalSize, kMosaicRed, kNewBackground, 0x7F, kSeparatedMosaics,
                        0x7F, 0x20}));
  page.SetRow(23, Codes({kAlphaYellow, kNewBackground, kDoubleHeight, 'X', kNormalSize, 'y'}));
  page.SetRow(24, "gone");
  Decide();
  // The A in column 1 is enough to hide row 6, and normal size ends the double height in column 2.
  // These columns are therefore single height on red, and row 6 repeats only the red, without the
  // mosaics.
  for (int column : {4, 5, 7, 8}) {
    EXPECT_EQ(decided->cells[5][column].height, CellHeight::Normal) << column;
    EXPECT_EQ(decided->cells[6][column].shape, CellShape::None) << column;
    EXPECT_EQ(decided->cells[6][column].background, 1) << column;
  }
  // In row 23 it hides row 24; in row 24 it reaches below the page.
  EXPECT_EQ(decided->rows[24].kind, RowKind::UnderDouble);
  EXPECT_EQ(decided->cells[24][3].height, CellHeight::DoubleBottom);
  EXPECT_EQ(decided->cells[24][1].background, 3);
  EXPECT_EQ(decided->cells[24][5].background, 3);
  // Row 23 has to lose its double height first; otherwise row 24 would still be UnderDouble and
  // its own codes would not be drawn.
  page.SetRow(23, "");
  page.SetRow(24, Codes({kDoubleHeight, 'X'}));
  Decide();
  EXPECT_EQ(decided->rows[24].kind, RowKind::Drawn);
  EXPECT_TRUE(decided->rows[24].holdsDouble);
  EXPECT_EQ(decided->cells[24][1].height, CellHeight::DoubleTop);
}

TEST_F(RenderModelTest, FlashShowsInkOnlyInTheOnPhase) {
  const DecidedCell* cells =
      DecideRow(8, Codes({kAlphaRed, kFlash, 'F', kSteady, 'S', kMosaicGreen, kFlash, 0x7F}));
  EXPECT_EQ(cells[1].flash, FlashMode::Steady) << "flash is set after its cell";
  EXPECT_EQ(cells[2].flash, FlashMode::Normal);
  EXPECT_EQ(cells[2].InkColour(true), 1);
  // Off phase hides the ink by returning black; a steady cell, such as the S in cell 4, keeps its
  // foreground in both phases.
  EXPECT_EQ(cells[2].InkColour(false), kBlack);
  EXPECT_EQ(cells[3].flash, FlashMode::Steady) << "steady is set at its cell";
  EXPECT_EQ(cells[4].InkColour(false), 1);
  ExpectMosaic(cells[7], 0x3F, 2, "flashing block");
  EXPECT_EQ(cells[7].InkColour(true), 2);
  EXPECT_EQ(cells[7].InkColour(false), kBlack);
  EXPECT_TRUE(decided->hasFlash);
  DecideRow(8, "steady");
  // The same DecidedPage held flashing cells a moment ago, so the flag has to be worked out afresh
  // by each DecidePage.
  EXPECT_FALSE(decided->hasFlash);
}

TEST_F(RenderModelTest, ConcealHidesUpToTheNextColourUnlessRevealed) {
  // Conceal starts with cell 2 and lasts through B; the green code ends it, so C is shown. The
  // second conceal hides the block in cell 8, and the holds in cells 9 and 10 then have nothing to
  // repeat.
  const std::string row = Codes({kAlphaYellow, kConceal, 'A', 'B', kAlphaGreen, 'C', kMosaicRed, kConceal,
                                 0x7F, kHoldMosaics, kHoldMosaics});
  view.reveal = false;
  const DecidedCell* cells = DecideRow(9, row);
  ExpectText(cells[2], u' ', 3, kBlack, "hidden A");
  EXPECT_TRUE(cells[2].concealed);
  ExpectText(cells[3], u' ', 3, kBlack, "hidden B");
  ExpectText(cells[5], u'C', 2, kBlack, "shown after the colour code");
  EXPECT_FALSE(cells[5].concealed);
  ExpectMosaic(cells[8], 0x00, 1, "hidden mosaic");
  ExpectMosaic(cells[10], 0x00, 1, "nothing held from a hidden mosaic");

  // Only the view changes. The stored row is the same, so the hidden characters come back, and the
  // block is held again in cell 10.
  view.reveal = true;
  Decide();
  ExpectText(cells[2], u'A', 3, kBlack, "revealed A");
  EXPECT_FALSE(cells[2].concealed);
  ExpectMosaic(cells[8], 0x3F, 1, "revealed mosaic");
  ExpectMosaic(cells[10], 0x3F, 1, "held");
}

TEST_F(RenderModelTest, NewAndBlackBackground) {
  const DecidedCell* cells =
      DecideRow(10, Codes({kAlphaBlue, kNewBackground, kAlphaWhite, 'A', kBlackBackground, 'B'}));
  ExpectText(cells[0], u' ', kWhite, kBlack, "alpha blue");
  // New background copies the foreground at its own cell, so ink and background are both 4 here.
  // Alpha white acts after cell 2 and changes only the ink, which gives white on blue from cell 3.
  ExpectText(cells[1], u' ', 4, 4, "new background at its cell");
  ExpectText(cells[2], u' ', 4, 4, "alpha white");
  ExpectText(cells[3], u'A', kWhite, 4, "white on blue");
  ExpectText(cells[4], u' ', kWhite, kBlack, "black background at its cell");
  ExpectText(cells[5], u'B', kWhite, kBlack, "white on black");
}

TEST_F(RenderModelTest, MarkersForEverySpacingAttribute) {
  // A marker of 0 means that the code shows none, and its colour is then not compared. Colour
  // codes with a marker show it in the colour they select, although the cell's own foreground
  // changes only after the code; other markers are white.
  struct Expected {
    int code;
    char16_t marker;
    int colour;
  };
  const Expected table[] = {
      {kAlphaBlack, 0, kWhite},           {kAlphaRed, u'\u03B1', 1},      {kAlphaMagenta, u'\u03B1', 5},
      {kAlphaWhite, u'\u03B1', 7},        {kFlash, u'\uEFC6', kWhite},    {kSteady, u'\uEFC9', kWhite},
      {kEndBox, u'\uEF57', kWhite},       {kStartBox, u'\uEF56', kWhite}, {kNormalSize, u'\uEF5E', kWhite},
      {kDoubleHeight, u'\uEF5D', kWhite}, {kDoubleWidth, 0, kWhite},      {kDoubleSize, 0, kWhite},
      {kMosaicBlack, u'\u00AC', kWhite},  {kMosaicRed, u'\uE6F6', 1},     {kMosaicCyan, u'\uE6F6', 6},
      {kMosaicWhite, u'\uE6F6', 7},       {kConceal, u'?', kWhite},       {kContiguousMosaics, u'c', kWhite},
      {kSeparatedMosaics, u's', kWhite},  {kEscape, 0, kWhite},           {kBlackBackground, u'b', kWhite},
      {kNewBackground, u'n', kWhite},     {kHoldMosaics, u'h', kWhite},   {kReleaseMosaics, u'r', kWhite},
  };
  view.showControlCodes = true;
  for (const Expected& expected : table) {
    // Through the cell, not the row text: 0x1B there would be an escape.
    page.SetRow(12, "");
    page.GetRow(12)->SetCharAt(1, expected.code);
    Decide();
    const DecidedCell& cell = decided->cells[12][1];
    EXPECT_EQ(cell.marker, expected.marker) << expected.code;
    if (expected.marker != 0) {
      EXPECT_EQ(cell.markerColour, expected.colour) << expected.code;
    }
    EXPECT_EQ(decided->cells[12][2].marker, 0) << "a space has no marker";
    if (expected.code == kEscape) {
      EXPECT_EQ(cell.shape, CellShape::Text) << "the escape code is drawn as a character";
      EXPECT_EQ(cell.character, u'\x1b');
    }
  }
  EXPECT_TRUE(decided->greyOutlines);
  view.showControlCodes = false;
  DecideRow(12, Codes({kSteady}));
  // Steady has a marker in the table above, so the 0 here comes from the view switch and not from
  // the code.
  EXPECT_EQ(decided->cells[12][0].marker, 0);
  EXPECT_FALSE(decided->greyOutlines);
}

TEST_F(RenderModelTest, CharactersComeFromTheSubpagesNationalSet) {
  const DecidedCell* cells = DecideRow(2, "#$[");
  EXPECT_EQ(cells[0].character, u'\u00A3');
  EXPECT_EQ(cells[2].character, u'\u2190');
  // The stored codes stay as they are and only their reading changes: # goes from a pound sign to
  // #, and [ from an arrow to A umlaut.
  page.SetLanguage(4);  // German
  Decide();
  EXPECT_EQ(cells[0].character, u'#');
  EXPECT_EQ(cells[2].character, u'\u00C4');

  page.SetRegion(5);
  DiagCapture diag;
  Decide();
  EXPECT_EQ(cells[0].character, u'?');
  // Column 3 lies past the three stored characters, so in an unknown region even the padding shows
  // a question mark.
  EXPECT_EQ(cells[3].character, u'?');
  EXPECT_TRUE(diag.Contains("Sorry, region not implemented: 5"));
}

TEST_F(RenderModelTest, HeaderIsFilledOnlyWhileTheCursorIsOffRowZero) {
  page.SetRow(0, kDefaultHeaderRow);
  // The header shows the digits above the low byte: 0x1AB00 gives 1ab, and 0x10000 in the next
  // test gives 100.
  view.pageNumber = 0x1AB00;
  // These are struct tm fields: weekdays count from Sunday as 0 and months from January as 0, so 2
  // and 2 mean Tuesday and March. Single digits are padded, 9:5 to 09:05.
  view.localTime.tm_mday = 7;
  view.localTime.tm_wday = 2;
  view.localTime.tm_mon = 2;
  view.localTime.tm_hour = 9;
  view.localTime.tm_min = 5;
  view.localTime.tm_sec = 59;
  Decide();
  std::u16string shown;
  for (const DecidedCell& cell : decided->cells[0]) shown += cell.character;
  EXPECT_EQ(shown, u"P1ab     wxMIV 1ab Tue 07 Mar   09:05.59");
  EXPECT_EQ(decided->cells[0][31].foreground, 3);
  EXPECT_EQ(page.FindRow(0)->Cells(), kDefaultHeaderRow) << "the page keeps its placeholders";

  // A cursor is {column, row}, so this one is on row 0. The placeholders then show as stored, and
  // the P1ab at the left is not put in.
  view.cursor = {4, 0};
  Decide();
  shown.clear();
  for (const DecidedCell& cell : decided->cells[0]) shown += cell.character;
  EXPECT_EQ(shown, u"         wxMIV mpp DAY dd MTH   hh:nn.ss");
}

TEST_F(RenderModelTest, PageWithoutHeaderRowShowsThePlaceholderHeaderAndStaysAsItIs) {
  // The header is drawn only with the cursor off row 0 and showHeader on. The first two steps each
  // break one of these conditions, the third meets both.
  view.pageNumber = 0x10000;
  view.cursor = {0, 0};
  Decide();
  EXPECT_EQ(decided->rows[0].kind, RowKind::NotDrawn);

  view.showHeader = false;
  view.cursor = {0, 1};
  Decide();
  EXPECT_EQ(decided->rows[0].kind, RowKind::NotDrawn);

  view.showHeader = true;
  Decide();
  EXPECT_EQ(decided->rows[0].kind, RowKind::Drawn);
  std::u16string shown;
  for (const DecidedCell& cell : decided->cells[0]) shown += cell.character;
  EXPECT_EQ(shown.substr(0, 14), u"P100    QUINEL");
  EXPECT_EQ(page.FindRow(0), nullptr) << "the display only reads the page";
}

TEST_F(RenderModelTest, AbsentAndShortRowsShowSpacesAndAreLeftAsTheyAre) {
  // The hex escape ends before r, which is no hex digit, so the row holds five codes. 0x01 is
  // alpha red in cell 2: it colours r, t and the padding up to column 39.
  page.SetRow(3, "sh\x01rt");
  Decide();
  EXPECT_EQ(page.FindRow(3)->Length(), 5);
  for (unsigned int row = 4; row < kDisplayRows; ++row) EXPECT_EQ(page.FindRow(row), nullptr) << row;
  ExpectText(decided->cells[3][4], u't', 1, kBlack, "the stored cells");
  ExpectText(decided->cells[3][39], u' ', 1, kBlack, "the padding, in the row's colour");
  ExpectText(decided->cells[7][0], u' ', kWhite, kBlack, "an absent row");
  EXPECT_EQ(decided->rows[3].kind, RowKind::Drawn);
  EXPECT_EQ(decided->rows[7].kind, RowKind::Drawn);
}

TEST_F(RenderModelTest, SelectionFrameRunsAlongTheOuterEdges) {
  // On each axis the start gains one when the end lies before it, which keeps the start cell
  // inside the frame; the end is passed on unchanged. Dragging from {10, 3} to {2, 8} moves x0 to
  // 11 but leaves y0 at 3. So x0 can be larger than x1, and equal points give an empty frame.
  struct Case {
    CellPoint start, end;
    int x0, y0, x1, y1;
  };
  const Case cases[] = {
      {{2, 3}, {10, 8}, 2, 3, 10, 8},    // dragged down and right: the end is exclusive
      {{10, 8}, {2, 3}, 11, 9, 2, 3},    // dragged up and left: the start cell is inside
      {{10, 3}, {2, 8}, 11, 3, 2, 8},    // up-right to down-left
      {{0, 0}, {40, 25}, 0, 0, 40, 25},  // Select All
      {{5, 5}, {5, 5}, 5, 5, 5, 5},      // nothing selected
  };
  for (const Case& c : cases) {
    view.selectStart = c.start;
    view.selectEnd = c.end;
    Decide();
    EXPECT_EQ(decided->selection.x0, c.x0);
    EXPECT_EQ(decided->selection.y0, c.y0);
    EXPECT_EQ(decided->selection.x1, c.x1);
    EXPECT_EQ(decided->selection.y1, c.y1);
  }
}

}  // namespace
