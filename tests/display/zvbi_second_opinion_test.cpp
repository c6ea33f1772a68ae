// SPDX-License-Identifier: GPL-3.0-or-later
// Enhanced pages decided here and formatted by libzvbi from the same
// packets: both must show the same cells. Where libzvbi is known to draw
// less than a receiver (full row colours, double size from triplets) the
// fixtures stay away from it; those features have tests of their own.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "display/enhanced_test_pages.h"
#include "display/packet_fixtures.h"
#include "display/page_render_model.h"
#include "display/zvbi_comparison.h"
#include "display/zvbi_reference.h"
#include "page/row_editing.h"
#include "page/teletext_codes.h"
#include "page/ttx_carousel.h"
#include "page/ttx_page.h"

namespace {

// Rows 1-24 of the carousel's first subpage, both ways, cell by cell.
void ExpectSameAsZvbi(const TTXCarousel& carousel, PresentationLevel level,
                      const std::vector<TTXPacket>* magazine = nullptr, ServiceObjects objects = {}) {
  const ZvbiComparison comparison = CompareWithZvbi(carousel, level, magazine, objects);
  ASSERT_TRUE(comparison.formatted);
  for (const std::string& difference : comparison.differences) ADD_FAILURE() << difference;
  EXPECT_GT(comparison.compared, 20 * kColumns);
}

// Text, accents and signs the national set lacks, as Level 1.5 pages carry them.
void FillLevel15Page(TTXCarousel& carousel) {
  carousel.SetPageNumber(0x15000);
  TTXPage& page = carousel.First();
  page.SetRow(1,
              "\x0d\x03"
              "Caf  in M nchen"
              "\x07"
              "news");
  page.SetRow(4,
              "\x06"
              "Mail: info*example.org, price  3");
  page.SetRow(6,
              "\x12\x7f\x23\x1e\x01"
              "Held\x1a\x7f"
              "more text");
  page.SetRow(9, "plain text row with no enhancement");
  page.AddPacket(26, PacketCells(0, {{RowAddress(1), kSetActivePosition, 0},
                                     {5, G0WithDiacritic(2), 0x65},   // é
                                     {11, G0WithDiacritic(8), 0x75},  // ü
                                     {RowAddress(4), kSetActivePosition, 0},
                                     {15, kG0WithoutDiacritic, 0x2A},  // @
                                     {31, kG2Character, 0x23},         // £ from G2
                                     {32, G0WithDiacritic(3), 0x61},   // â over the space
                                     {RowAddress(9), kSetActivePosition, 0},
                                     {0, G0WithDiacritic(1), 0x50},   // P with a grave accent
                                     {6, G0WithDiacritic(11), 0x63},  // ç
                                     {11, G0WithDiacritic(4), 0x6E},  // ñ
                                     {12, kG2Character, 0x25},        // ¥
                                     kTermination}));
}

TEST(ZvbiSecondOpinionTest, Level15Page) {
  TTXCarousel carousel;
  FillLevel15Page(carousel);
  ExpectSameAsZvbi(carousel, PresentationLevel::Level15);
}

// A Cyrillic page of region 0 whose X/28/0 names its set, at Level 1.5:
// its letters, and the accented Latin letter that a triplet places.
TEST(ZvbiSecondOpinionTest, Level15PageOfAnotherCharacterSet) {
  TTXCarousel carousel;
  carousel.SetPageNumber(0x31000);
  TTXPage& page = carousel.First();
  TestSettings settings;
  settings.defaultG0G2 = 0x20;  // the group of region 4, the page's option 1: Russian
  page.AddPacket(28, SettingsCells(0, settings));
  page.SetLanguage(1);
  page.SetRow(2, "\x07Novosti dnq");
  page.SetRow(4, "plain text");
  page.AddPacket(
      26, PacketCells(0, {{RowAddress(4), kSetActivePosition, 0}, {2, kG2Character, 0x23}, kTermination}));
  ExpectSameAsZvbi(carousel, PresentationLevel::Level15);
}

// Colours from a redefined table, triplet colours and attributes, flashing
// modes, the second G0 set, double width and double size, and objects.
void FillLevel25Page(TTXCarousel& carousel) {
  carousel.SetPageNumber(0x25000);
  TTXPage& page = carousel.First();
  TestSettings settings;
  settings.secondG0 = 0x37;  // Greek after ESC
  settings.colours = {0xF80, 0x08F, 0x8F0, 0xFFF, 0x444, 0x888, 0xCCC, 0x000,
                      0x300, 0x030, 0x003, 0x330, 0x303, 0x033, 0x333, 0x999};
  settings.screenColour = 18;
  page.AddPacket(28, SettingsCells(0, settings));
  page.SetRow(1,
              "\x0f\x03"
              "WEATHER"
              "\x0c\x07"
              "today");
  page.SetRow(3,
              "\x04\x1d\x07"
              "North: sunny\x1c"
              " South: rain");
  page.SetRow(5, "Temperatures rise to twenty degrees");
  page.SetRow(7,
              "\x08"
              "Flash"
              "\x09"
              " steady, then a secret:\x18"
              "hidden\x07"
              "shown");
  page.SetRow(9,
              "\x0e"
              "WIDE"
              "\x0c"
              " and normal again");
  page.SetRow(11,
              "Greek: \x1b\x5b"
              "Kalimera\x1b\x5b"
              " back to Latin");
  page.SetRow(13,
              "\x16\x7f\x7f\x7f\x1e\x07"
              "held"
              "\x13\x35\x1a\x35");
  page.SetRow(15, "Objects below");
  page.SetRow(16, "under the adaptive object: ABCDEFGH");
  page.SetRow(18, "under the passive object:  abcdefgh");
  page.AddPacket(26, PacketCells(0, {{RowAddress(5), kSetActivePosition, 0},
                                     {0, kForegroundColour, 16},  // CLUT 2 colours
                                     {6, kBackgroundColour, 17},
                                     {13, kForegroundColour, 0x1B},
                                     {20, kBackgroundColour, 8 + 4},
                                     {26, kDisplayAttributes, kInvertBit},
                                     {30, kDisplayAttributes, kUnderlineBit},
                                     {RowAddress(7), kSetActivePosition, 0},
                                     {24, kAdditionalFlashFunctions, 0x02},  // inverted phase flash
                                     {RowAddress(16), kSetActivePosition, 27},
                                     {40, kAdaptiveObjectInvocation, 0x10},  // the adaptive object of X/26/1
                                     {RowAddress(18), kSetActivePosition, 27},
                                     {40, kPassiveObjectInvocation, 0x20}}));  // the passive object of X/26/2
  page.AddPacket(26, PacketCells(1, {{40, kAdaptiveObjectDefinition, 0x10},
                                     {0, kForegroundColour, 19},
                                     {1, kG2Character, 0x24},
                                     {4, kBackgroundColour, 20},
                                     {6, kG1Character, 0x7F},
                                     kTermination}));
  page.AddPacket(26, PacketCells(2, {{40, kPassiveObjectDefinition, 0x20},
                                     {0, kBackgroundColour, 4},
                                     {0, kG0WithoutDiacritic, 0x58},
                                     {2, kG2Character, 0x27},
                                     {41, kSetActivePosition, 0},
                                     {0, kG3CharacterLevel15, 0x2F},  // a G3 character
                                     {1, kDisplayAttributes, kInvertBit},
                                     {1, kG0WithoutDiacritic, 0x59},
                                     kTermination}));
}

TEST(ZvbiSecondOpinionTest, Level25Page) {
  TTXCarousel carousel;
  FillLevel25Page(carousel);
  ExpectSameAsZvbi(carousel, PresentationLevel::Level25);
}

// The one reading where the two differ on purpose: an invocation of a local
// object numbers the triplet that defines it. libzvbi starts the object at
// that triplet, the definition itself, and so shows nothing of it; the
// comparisons above send libzvbi every invocation one triplet further.
TEST(ZvbiSecondOpinionTest, LibzvbiStartsALocalObjectAtItsDefinition) {
  TTXCarousel carousel;
  carousel.SetPageNumber(0x28000);
  TTXPage& page = carousel.First();
  page.SetRow(3, "the object covers these letters");
  page.AddPacket(26, PacketCells(0, {{RowAddress(3), kSetActivePosition, 4},
                                     {40, kActiveObjectInvocation, 0x10},  // X/26/1, triplet 0
                                     kTermination}));
  page.AddPacket(26, PacketCells(1, {{40, kActiveObjectDefinition, 0x10},
                                     {0, kForegroundColour, 1},
                                     {0, kG0WithoutDiacritic, 0x4F},
                                     {1, kG0WithoutDiacritic, 0x4B},
                                     kTermination}));
  RenderView view;
  view.level = PresentationLevel::Level25;
  auto decided = std::make_unique<DecidedPage>();
  DecidePage(page, view, *decided);
  EXPECT_EQ(decided->cells[3][4].character, U'O');
  EXPECT_EQ(decided->cells[3][5].character, U'K');
  EXPECT_EQ(decided->cells[3][6].foreground, 1);

  const ReferencePage asWritten =
      FormatWithZvbi(page, carousel.GetPageNumber(), nullptr, 2, LocalObjectNumbers::AsWritten);
  ASSERT_TRUE(asWritten.formatted);
  EXPECT_EQ(asWritten.cells[3][4].unicode, U'o') << "libzvbi shows the page's own letter";
  EXPECT_EQ(asWritten.cells[3][6].foreground, kWhite);
  ExpectSameAsZvbi(carousel, PresentationLevel::Level25);
}

TEST(ZvbiSecondOpinionTest, RemappedColourCodes) {
  TTXCarousel carousel;
  TTXPage& page = carousel.First();
  carousel.SetPageNumber(0x26000);
  TestSettings settings;
  settings.remapping = 7;
  settings.rowColour = 24;  // black of CLUT 3, as libzvbi starts its rows then
  page.AddPacket(28, SettingsCells(0, settings));
  page.SetRow(2,
              "\x01"
              "red\x1d"
              "new background\x12\x7f\x1c"
              "black");
  ExpectSameAsZvbi(carousel, PresentationLevel::Level25);
}

// After the row commands move, copy or clear the rows and their X/26
// triplets, libzvbi reads the packets as broadcast (Hamming 24/18) and shows
// what the editor shows.
TEST(ZvbiSecondOpinionTest, PagesAfterRowCommands) {
  enum class Command { Insert, Delete, Duplicate, Clear };
  struct Case {
    const char* name;
    void (*fill)(TTXCarousel&);
    PresentationLevel level;
    Command command;
    int row;
  };
  const Case cases[] = {
      {"1.5: insert above the accented row 4", FillLevel15Page, PresentationLevel::Level15, Command::Insert,
       4},
      {"1.5: duplicate row 4", FillLevel15Page, PresentationLevel::Level15, Command::Duplicate, 4},
      {"1.5: delete the double-height row 1", FillLevel15Page, PresentationLevel::Level15, Command::Delete,
       1},
      {"1.5: duplicate the double-height row 1", FillLevel15Page, PresentationLevel::Level15,
       Command::Duplicate, 2},
      {"1.5: clear", FillLevel15Page, PresentationLevel::Level15, Command::Clear, 1},
      {"2.5: insert above row 2", FillLevel25Page, PresentationLevel::Level25, Command::Insert, 2},
      {"2.5: delete row 3", FillLevel25Page, PresentationLevel::Level25, Command::Delete, 3},
      {"2.5: duplicate row 9, the objects move down", FillLevel25Page, PresentationLevel::Level25,
       Command::Duplicate, 9},
      {"2.5: clear, the objects stay", FillLevel25Page, PresentationLevel::Level25, Command::Clear, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TTXCarousel carousel;
    c.fill(carousel);
    TTXPage& page = carousel.First();
    CellPoint cursor{0, c.row};
    bool changed = false;
    switch (c.command) {
      case Command::Insert: changed = InsertRow(page, cursor); break;
      case Command::Delete: changed = DeleteRow(page, cursor); break;
      case Command::Duplicate: changed = DuplicateRow(page, cursor); break;
      case Command::Clear: changed = ClearPage(page, cursor); break;
    }
    ASSERT_TRUE(changed);
    ExpectSameAsZvbi(carousel, c.level);
  }
  // The pound sign from G2 moved down with its row.
  TTXCarousel carousel;
  FillLevel15Page(carousel);
  TTXPage& page = carousel.First();
  CellPoint cursor{0, 4};
  ASSERT_TRUE(InsertRow(page, cursor));
  RenderView view;
  view.level = PresentationLevel::Level15;
  auto decided = std::make_unique<DecidedPage>();
  DecidePage(page, view, *decided);
  EXPECT_EQ(decided->cells[5][31].character, U'£');
  EXPECT_EQ(decided->cells[4][31].character, U' ');
}

// Double height from a triplet on a row without a double height code: the
// lower halves cover the cells under them, the rest of the row below shows.
// (libzvbi gives the triplet's size only to characters that triplets place.)
TEST(ZvbiSecondOpinionTest, DoubleHeightFromATripletCoversOnlyTheCellsBelow) {
  TTXCarousel carousel;
  carousel.SetPageNumber(0x30000);
  TTXPage& page = carousel.First();
  page.SetRow(5, "\x03tall letters in yellow");
  page.SetRow(6, "\x06the row below goes on in cyan");
  page.SetRow(10, "\x0d\x02Level 1 double height");
  page.SetRow(11, "never shown");
  page.AddPacket(26, PacketCells(0, {{RowAddress(5), kSetActivePosition, 0},
                                     {1, kDisplayAttributes, kDoubleHeightBit},
                                     {1, kG0WithoutDiacritic, 0x54},
                                     {2, kG0WithoutDiacritic, 0x41},
                                     {3, kG0WithoutDiacritic, 0x4C},
                                     {4, kG0WithoutDiacritic, 0x4C},
                                     {5, kDisplayAttributes, 0},
                                     kTermination}));
  ExpectSameAsZvbi(carousel, PresentationLevel::Level25);
}

// Newsflash and subtitle pages: the picture around the boxes, with boxes
// of the Level 1 codes and of the display attributes triplet.
TEST(ZvbiSecondOpinionTest, NewsflashAndSubtitlePages) {
  for (const unsigned int status : {kNewsflashBit, kSubtitleBit}) {
    TTXCarousel carousel;
    carousel.SetPageNumber(0x29000);
    TTXPage& page = carousel.First();
    page.SetPageStatus(status);
    page.SetRow(2, "no box on this row at all");
    page.SetRow(20,
                "\x0d\x0b\x0b\x07"
                "A subtitle in a box\x0a\x0a"
                "  then the picture");
    page.SetRow(22,
                "\x0b\x0b\x03"
                "boxed\x0a\x0a"
                "  \x0b"
                "one start box is no box");
    page.AddPacket(26, PacketCells(0, {{RowAddress(2), kSetActivePosition, 0},
                                       {3, kDisplayAttributes, kBoxingBit},
                                       {9, kDisplayAttributes, 0},
                                       kTermination}));
    for (const PresentationLevel level :
         {PresentationLevel::Level1, PresentationLevel::Level15, PresentationLevel::Level25}) {
      SCOPED_TRACE(std::to_string(status) + " at Level " + LevelName(level));
      ExpectSameAsZvbi(carousel, level);
    }
  }
}

// Level 3.5: X/28/4 redefines CLUTs 0 and 1 beside the CLUTs 2 and 3 of
// X/28/0, and the Level 1 colour codes take the new colours.
TEST(ZvbiSecondOpinionTest, Level35ColourTables) {
  TTXCarousel carousel;
  carousel.SetPageNumber(0x32000);
  TTXPage& page = carousel.First();
  TestSettings basic;
  basic.colours = {0x123, 0x456, 0x789};
  basic.remapping = 3;  // foreground CLUT 1, background CLUT 1
  TestSettings clut01;
  clut01.colours = {0xFFF, 0xF80, 0x8F0, 0x08F, 0x80F, 0xF08, 0x0F8, 0x888,
                    0x000, 0x400, 0x040, 0x004, 0x440, 0x404, 0x044, 0x444};
  page.AddPacket(28, SettingsCells(0, basic));
  page.AddPacket(28, SettingsCells(4, clut01));
  page.SetRow(3, "\x01red \x02green \x1d\x06cyan on green");
  page.SetRow(5, "\x15\x7f\x7f\x1d\x07white on magenta");
  ExpectSameAsZvbi(carousel, PresentationLevel::Level35);
}

// Level 3.5's font styles, over rows and from a column on; and at Level 2.5
// the sets that a triplet modifies for the characters placed after it.
TEST(ZvbiSecondOpinionTest, FontStylesAndModifiedCharacterSets) {
  TTXCarousel carousel;
  carousel.SetPageNumber(0x33000);
  TTXPage& page = carousel.First();
  for (int row = 2; row < 6; ++row)
    page.SetRow(static_cast<unsigned int>(row), "\x06styled text, row after row");
  page.SetRow(8, "\x03Greek letters: ....");
  page.AddPacket(26, PacketCells(0, {{RowAddress(2), kSetActivePosition, 0},
                                     {4, kFontStyle, kBoldBit | 1 << 4},
                                     {RowAddress(3), kSetActivePosition, 0},
                                     {20, kFontStyle, kItalicBit | kProportionalBit},
                                     {RowAddress(8), kSetActivePosition, 0},
                                     {16, kModifiedCharacterSets, 0x37},
                                     {16, kG0Character, 0x41},
                                     {17, kG0Character, 0x42},
                                     {18, kG2Character, 0x41},
                                     {19, kG1Character, 0x47},
                                     kTermination}));
  ExpectSameAsZvbi(carousel, PresentationLevel::Level35);
  ExpectSameAsZvbi(carousel, PresentationLevel::Level25);
}

// Objects of the public and global object pages: an adaptive and a
// passive one of the POP, an active one of the GPOP.
TEST(ZvbiSecondOpinionTest, ObjectsFromObjectPages) {
  for (const auto& page : EnhancedTestPages()) {
    if (page->name != "objects of the public and global object pages") continue;
    ExpectSameAsZvbi(page->carousel, PresentationLevel::Level25, nullptr, page->Objects());
    return;
  }
  FAIL() << "the page of object pages' objects is gone from the catalogue";
}

// A page for every triplet mode and every rule: libzvbi shows what this
// program does where it draws the feature; where it does not, the cells
// that show the feature are checked here.
TEST(ZvbiSecondOpinionTest, APageForEveryTripletModeAndRule) {
  const std::map<std::string, std::function<void(const DecidedPage&)>> ownChecks = {
      {"full row colours with black background substitution (0x01)",
       [](const DecidedPage& d) {
         EXPECT_EQ(d.cells[3][0].background, 12);
         EXPECT_EQ(d.cells[3][4].background, 4);
         EXPECT_EQ(d.cells[3][12].background, 12) << "after the black background code";
         EXPECT_EQ(d.cells[8][0].background, 12);
         EXPECT_EQ(d.cells[9][30].background, 5);
         EXPECT_EQ(d.cells[10][30].background, 12);
       }},
      {"DRCS mode (0x18) and DRCS characters",
       [](const DecidedPage& d) {
         EXPECT_EQ(d.cells[4][2].shape, CellShape::Drcs);
         EXPECT_TRUE(d.cells[4][2].drcs.normal);
         EXPECT_EQ(d.cells[4][2].drcs.subpage, 3);
         EXPECT_EQ(d.cells[4][2].drcs.character, 1);
         EXPECT_FALSE(d.cells[4][3].drcs.normal);
         EXPECT_EQ(d.cells[4][3].drcs.subpage, 5);
       }},
  };
  const auto pages = EnhancedTestPages();
  EXPECT_GE(pages.size(), 30U);
  for (const auto& page : pages) {
    SCOPED_TRACE(page->name);
    if (page->zvbiAgrees) {
      ExpectSameAsZvbi(page->carousel, page->level, nullptr, page->Objects());
      continue;
    }
    const auto check = ownChecks.find(page->name);
    ASSERT_NE(check, ownChecks.end()) << "a page that libzvbi does not draw needs a check of its own";
    RenderView view;
    view.level = page->level;
    view.service.publicObjects = page->publicObjects.get();
    view.service.globalObjects = page->globalObjects.get();
    auto decided = std::make_unique<DecidedPage>();
    DecidePage(page->carousel.First(), view, *decided);
    check->second(*decided);
  }
}

TEST(ZvbiSecondOpinionTest, MagazineSettings) {
  TTXCarousel carousel;
  TTXPage& page = carousel.First();
  carousel.SetPageNumber(0x27000);
  TestSettings settings;
  settings.defaultG0G2 = 0x30;  // the Greek group, with the page's option 7
  settings.colours = {0x123};
  page.SetLanguage(7);
  page.SetRegion(6);
  carousel.AddHeadPacket(SettingsCells(0, settings));
  page.SetRow(3, "Kalimera from the magazine");
  ExpectSameAsZvbi(carousel, PresentationLevel::Level25, &carousel.GetHeadPackets());
}

}  // namespace

namespace {

// A page with side panels of 4 and 12 columns: libzvbi draws no panels (it
// formats 40 columns and drops what objects place beyond column 39), so the
// page's own 40 columns are compared, the same with the panels as without.
// Objects reach the panels through origin modifiers here: libzvbi takes
// the page's own set active position to columns 40-71 for a reserved
// triplet and leaves the active position where it was, where this program
// moves it into the panels.
TEST(ZvbiSecondOpinionTest, ThePageBesideItsSidePanels) {
  TestSettings settings;
  settings.leftPanel = true;
  settings.rightPanel = true;
  settings.panelsAtLevel25 = true;
  settings.leftPanelColumns = 4;
  TTXCarousel carousel;
  carousel.SetPageNumber(0x29000);
  TTXPage& page = carousel.First();
  page.SetRow(2, "\x01red row running up to the right edge.");
  page.SetRow(4,
              "\x03"
              "yellow, and an object across column 39");
  page.AddPacket(28, SettingsCells(0, settings));
  page.AddPacket(26, PacketCells(0, {{RowAddress(4), kSetActivePosition, 0},
                                     {RowAddress(0), kOriginModifier, 36},  // origin: column 36
                                     {40, kActiveObjectInvocation, 0x10 | 0},
                                     {RowAddress(6), kSetActivePosition, 0},
                                     {RowAddress(0), kOriginModifier, 68},  // the left panel
                                     {40, kActiveObjectInvocation, 0x10 | 0},
                                     {RowAddress(2), kSetActivePosition, 0},
                                     {38, kBackgroundColour, 4},
                                     kTermination}));
  page.AddPacket(26, PacketCells(1, {{40, kActiveObjectDefinition, 0x10 | 0},
                                     {0, kBackgroundColour, 1},
                                     {0, kG0WithoutDiacritic, 'A'},
                                     {3, kG0WithoutDiacritic, 'B'},
                                     {4, kG0WithoutDiacritic, 'C'},  // column 40: the right panel's first
                                     {7, kG0WithoutDiacritic, 'D'},
                                     kTermination}));
  RenderView view;
  view.level = PresentationLevel::Level25;
  auto decided = std::make_unique<DecidedPage>();
  DecidePage(page, view, *decided);
  ASSERT_EQ(decided->panels, (SidePanels{4, 12}));
  EXPECT_EQ(decided->ShownCell(4, 4 + 40).character, U'C');
  EXPECT_EQ(decided->ShownCell(4, 4 + 43).character, U'D');
  EXPECT_EQ(decided->ShownCell(6, 0).character, U'A');
  EXPECT_EQ(decided->ShownCell(6, 3).character, U'B');
  EXPECT_EQ(decided->ShownCell(6, 0).background, 1);
  ExpectSameAsZvbi(carousel, PresentationLevel::Level25);
}

}  // namespace
