// SPDX-License-Identifier: GPL-3.0-or-later
// The display decisions at Levels 1.5 and 2.5: what the enhancement packets
// add to the Level 1 page.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "display/object_page_fixtures.h"
#include "display/packet_fixtures.h"
#include "display/page_render_model.h"
#include "display/supplementary_sets.h"
#include "page/teletext_codes.h"
#include "page/ttx_carousel.h"
#include "page/ttx_page.h"

namespace {

class EnhancedRenderTest : public ::testing::Test {
 protected:
  void SetUp() override { view.cursor = {0, 0}; }  // the header as stored, no clock
  const DecidedPage& Decide(PresentationLevel level) {
    view.level = level;
    view.magazinePackets = &carousel.GetHeadPackets();
    DecidePage(page, view, *decided);
    return *decided;
  }
  const DecidedCell& At(int row, int column) const { return decided->cells[row][column]; }

  // The file's head, with the magazine packets, and its page.
  TTXCarousel carousel;
  TTXPage& page = carousel.First();
  RenderView view;
  std::unique_ptr<DecidedPage> decided = std::make_unique<DecidedPage>();
};

TEST_F(EnhancedRenderTest, Level15PlacesCharactersOnly) {
  page.SetRow(2, "abcdefgh");
  page.AddPacket(26, PacketCells(0, {{RowAddress(2), kSetActivePosition, 0},
                                     {0, G0WithDiacritic(2), 0x65},      // e with an acute accent
                                     {1, kG2Character, 0x23},            // G2: the pound sign
                                     {2, kG0WithoutDiacritic, 0x2A},     // the commercial at
                                     {3, kG3CharacterLevel15, 0x30},     // G3 at Level 1.5
                                     {4, kForegroundColour, 0x11},       // a colour: Level 2.5
                                     {5, kG3CharacterLevel25, 0x30},     // G3 at Level 2.5
                                     {6, kG0WithoutDiacritic, 0x23}}));  // G0 without the national option
  Decide(PresentationLevel::Level1);
  EXPECT_EQ(At(2, 0).character, U'a');

  Decide(PresentationLevel::Level15);
  EXPECT_EQ(At(2, 0).character, WithDiacritic(U'e', kAcute));
  EXPECT_EQ(At(2, 0).character, U'\u00E9');
  EXPECT_EQ(At(2, 1).character, U'\u00A3');
  EXPECT_EQ(At(2, 2).character, U'@');
  EXPECT_EQ(At(2, 3).character, G3Character(0x30));
  EXPECT_EQ(At(2, 4).foreground, kWhite);
  EXPECT_EQ(At(2, 5).character, U'f');
  EXPECT_EQ(At(2, 6).character, U'#');  // English shows a pound sign at 0x23
  EXPECT_EQ(At(2, 7).character, U'h');
  for (int column = 0; column < 8; ++column) EXPECT_EQ(At(2, column).shape, CellShape::Text) << column;

  Decide(PresentationLevel::Level25);
  EXPECT_EQ(At(2, 4).foreground, 0x11);
  EXPECT_EQ(At(2, 5).character, G3Character(0x30));
}

TEST_F(EnhancedRenderTest, TripletCharactersTakeTheCellsAttributesAndBeatMosaics) {
  // Graphics red with mosaics; a G0 letter and a G1 mosaic placed on them.
  page.SetRow(3, "\x11\x7f\x7f\x7f\x03xyz");
  page.AddPacket(26,
                 PacketCells(0, {{RowAddress(3), kSetActivePosition, 0},
                                 {1, kG0WithoutDiacritic, 0x41},
                                 {5, kG1Character, 0x23},            // a mosaic in a text cell
                                 {6, kG1Character, 0x41},            // G1 capitals are text
                                 {2, G0WithDiacritic(15), 0x20}}));  // a space with a caron: the mark alone
  Decide(PresentationLevel::Level25);
  EXPECT_EQ(At(3, 1).shape, CellShape::Text);
  EXPECT_EQ(At(3, 1).character, U'A');
  EXPECT_EQ(At(3, 1).foreground, 1);
  EXPECT_EQ(At(3, 2).character, WithDiacritic(U' ', kCaron));
  EXPECT_EQ(At(3, 3).shape, CellShape::Mosaic);
  EXPECT_EQ(At(3, 5).shape, CellShape::Mosaic);
  EXPECT_EQ(At(3, 5).sextants, 0x03);
  EXPECT_EQ(At(3, 6).character, U'A');
}

TEST_F(EnhancedRenderTest, PageSettingsRedefineColoursAndRemapTheColourCodes) {
  TestSettings settings;
  settings.colours = {0x123, 0x000, 0x000, 0x000, 0x000, 0x000, 0x000, 0x000,  // CLUT 2
                      0x000, 0x0A0};                                           // CLUT 3, entries 0 and 1
  settings.remapping = 7;  // foreground CLUT 2, background CLUT 3
  settings.rowColour = 9;
  page.AddPacket(28, SettingsCells(0, settings));
  page.SetRow(1, "\x01red\x1d new\x1c black");
  const DecidedPage& decided = Decide(PresentationLevel::Level25);
  EXPECT_EQ(decided.palette[16].red, 0x11);
  EXPECT_EQ(decided.palette[16].green, 0x22);
  EXPECT_EQ(decided.palette[16].blue, 0x33);
  EXPECT_EQ(decided.palette[25].green, 0xAA);
  EXPECT_EQ(decided.palette[9].red, 0x77) << "CLUT 1 keeps its half intensities";
  EXPECT_EQ(At(1, 0).foreground, 16 + 7) << "white at the row's start, remapped";
  EXPECT_EQ(At(1, 0).background, 24) << "black of CLUT 3: the row colour is not substituted for it";
  EXPECT_EQ(At(1, 1).foreground, 16 + 1);
  EXPECT_EQ(At(1, 4).background, 24 + 1) << "new background: the colour code's number in CLUT 3";
  EXPECT_EQ(At(1, 9).background, 24) << "black background: black of CLUT 3";

  // Level 1 knows none of it.
  const DecidedPage& level1 = Decide(PresentationLevel::Level1);
  EXPECT_EQ(level1.palette[16].red, 0xFF);
  EXPECT_EQ(At(1, 1).foreground, 1);
  EXPECT_EQ(At(1, 0).background, kBlack);
}

TEST_F(EnhancedRenderTest, RowScreenAndSubstitutedColours) {
  TestSettings settings;
  settings.blackBackgroundSubstitution = true;
  settings.screenColour = 4;
  page.AddPacket(28, SettingsCells(0, settings));
  page.AddPacket(26, PacketCells(0, {{RowAddress(5), kFullRowColour, 0x60 | 12},  // rows 5-24
                                     {RowAddress(7), kFullRowColour, 2},          // row 7 alone
                                     {RowAddress(1), kFullScreenColour, 21}}));   // the screen
  page.SetRow(5,
              "\x04\x1d"
              "blue\x1c"
              "back to the row colour");
  page.SetRow(7, "green row");
  const DecidedPage& decided = Decide(PresentationLevel::Level25);
  EXPECT_EQ(decided.screenColour, 21);
  EXPECT_EQ(At(4, 0).background, kBlack);
  EXPECT_EQ(At(5, 0).background, 12);
  EXPECT_EQ(At(5, 2).background, 4);
  EXPECT_EQ(At(5, 7).background, 12) << "black background gives way to the row colour";
  EXPECT_EQ(At(6, 0).background, 12) << "an empty row shows its row colour";
  EXPECT_EQ(At(7, 3).background, 2);
  EXPECT_EQ(At(24, 39).background, 12);
}

// The full row colour takes the place of black backgrounds only where the
// page asks for the substitution; otherwise they stay black.
TEST_F(EnhancedRenderTest, RowColoursReplaceBlackOnlyWhenSubstituted) {
  struct Case {
    bool substitution;
    int remapping;
    int black;  // the background of the row's start and after the black background code
  };
  const Case cases[] = {{false, 0, kBlack}, {true, 0, 12}, {false, 2, 16}, {true, 2, 12}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("substitution ") + (c.substitution ? "on" : "off") + ", remapping " +
                 std::to_string(c.remapping));
    TTXPage fresh;
    TestSettings settings;
    settings.blackBackgroundSubstitution = c.substitution;
    settings.remapping = c.remapping;
    fresh.AddPacket(28, SettingsCells(0, settings));
    fresh.AddPacket(26, PacketCells(0, {{RowAddress(5), kFullRowColour, 12}}));
    fresh.SetRow(5,
                 "black\x04\x1d"
                 "blue\x1c"
                 "black again");
    view.level = PresentationLevel::Level25;
    DecidePage(fresh, view, *decided);
    EXPECT_EQ(At(5, 0).background, c.black);
    EXPECT_EQ(At(5, 8).background, c.remapping == 0 ? 4 : 16 + 4);
    EXPECT_EQ(At(5, 15).background, c.black);
    EXPECT_EQ(At(4, 0).background, c.substitution ? kBlack : c.black) << "the default row colour is black";
  }
}

TEST_F(EnhancedRenderTest, TripletColoursLastUntilAColourCode) {
  page.SetRow(1, "ABCDEFGH\x01IJKLMNOP\x1dQRSTUVWX");
  page.AddPacket(26, PacketCells(0, {{RowAddress(1), kSetActivePosition, 0},
                                     {2, kForegroundColour, 20},
                                     {4, kBackgroundColour, 21},
                                     {12, kForegroundColour, 22}}));
  Decide(PresentationLevel::Level25);
  const int foreground[] = {7, 7, 20, 20, 20, 20, 20, 20, 20, 1, 1, 1, 22, 22, 22, 22, 22, 22, 22};
  const int background[] = {0, 0, 0, 0, 21, 21, 21, 21, 21, 21, 21, 21, 21, 21, 21, 21, 21, 1, 1};
  for (int column = 0; column < 19; ++column) {
    EXPECT_EQ(At(1, column).foreground, foreground[column]) << column;
    EXPECT_EQ(At(1, column).background, background[column]) << column;
  }
}

TEST_F(EnhancedRenderTest, DisplayAttributes) {
  page.SetRow(1, "ABCDEFGHIJKLMNOPQRSTUVWXYZ");
  page.SetRow(2, "row below");
  page.AddPacket(26, PacketCells(0, {{RowAddress(1), kSetActivePosition, 0},
                                     {1, kDisplayAttributes, kDoubleWidthBit},
                                     {3, kDisplayAttributes, 0},
                                     {4, kDisplayAttributes, kUnderlineBit},
                                     {5, kDisplayAttributes, kInvertBit},
                                     {6, kDisplayAttributes, kConcealBit},
                                     {7, kDisplayAttributes, kDoubleHeightBit},
                                     {8, kDisplayAttributes, kDoubleHeightBit | kDoubleWidthBit},
                                     {10, kDisplayAttributes, 0}}));
  view.reveal = false;
  const DecidedPage& decided = Decide(PresentationLevel::Level25);
  EXPECT_EQ(At(1, 1).width, CellWidth::DoubleLeft);
  EXPECT_EQ(At(1, 1).character, U'B');
  EXPECT_EQ(At(1, 2).width, CellWidth::DoubleRight) << "C is covered by B's right half";
  EXPECT_EQ(At(1, 2).character, U'B');
  EXPECT_EQ(At(1, 3).width, CellWidth::Normal);
  EXPECT_TRUE(At(1, 4).underline);
  EXPECT_EQ(At(1, 5).foreground, kBlack);
  EXPECT_EQ(At(1, 5).background, kWhite);
  EXPECT_EQ(At(1, 6).character, U' ');
  EXPECT_TRUE(At(1, 6).concealed);
  EXPECT_EQ(At(1, 7).height, CellHeight::DoubleTop);
  EXPECT_EQ(At(1, 8).height, CellHeight::DoubleTop);
  EXPECT_EQ(At(1, 8).width, CellWidth::DoubleLeft);
  EXPECT_EQ(At(1, 9).width, CellWidth::DoubleRight);
  // Without a double height code the row below is drawn: the lower halves
  // cover only the cells under the double-height ones.
  EXPECT_EQ(decided.rows[2].kind, RowKind::Drawn);
  EXPECT_EQ(At(2, 7).height, CellHeight::DoubleBottom);
  EXPECT_EQ(At(2, 7).character, U'H');
  EXPECT_EQ(At(2, 9).width, CellWidth::DoubleRight);
  EXPECT_EQ(At(2, 10).height, CellHeight::Normal);
  EXPECT_EQ(At(2, 0).character, U'r');
  EXPECT_EQ(At(2, 6).character, U'l');
  EXPECT_EQ(At(2, 10).shape, CellShape::Text);
}

TEST_F(EnhancedRenderTest, UnderlineSeparatesMosaics) {
  page.SetRow(3, "\x12\x7f\x7f");
  page.AddPacket(
      26, PacketCells(0, {{RowAddress(3), kSetActivePosition, 0}, {2, kDisplayAttributes, kUnderlineBit}}));
  Decide(PresentationLevel::Level25);
  EXPECT_FALSE(At(3, 1).separated);
  EXPECT_TRUE(At(3, 2).separated);
  EXPECT_FALSE(At(3, 2).underline);
}

TEST_F(EnhancedRenderTest, DoubleWidthAndDoubleSizeCodesAreLevel25) {
  // The literal is cut after the double-width code because C, D, E and F are hexadecimal digits
  // and would be read into the escape. The size codes stand in columns 2, 7 and 12.
  page.SetRow(1,
              "AB\x0e"
              "CDEF\x0f"
              "GHIJ\x0c"
              "KL");
  const DecidedPage& level1 = Decide(PresentationLevel::Level1);
  EXPECT_EQ(At(1, 3).width, CellWidth::Normal);
  // The double-size code in row 1 is not obeyed at Level 1, so row 2 is drawn as an ordinary row.
  EXPECT_EQ(level1.rows[2].kind, RowKind::Drawn);

  const DecidedPage& decided = Decide(PresentationLevel::Level25);
  const CellWidth widths[] = {CellWidth::Normal,      CellWidth::Normal,      CellWidth::Normal,
                              CellWidth::DoubleLeft,  CellWidth::DoubleRight, CellWidth::DoubleLeft,
                              CellWidth::DoubleRight, CellWidth::DoubleLeft,  CellWidth::DoubleRight,
                              CellWidth::DoubleLeft,  CellWidth::DoubleRight, CellWidth::DoubleLeft,
                              CellWidth::DoubleRight, CellWidth::Normal};
  const char32_t characters[] = {U'A', U'B', U' ', U'C', U'C', U'E', U'E',
                                 U' ', U' ', U'H', U'H', U'J', U'J', U'K'};
  for (int column = 0; column < 14; ++column) {
    EXPECT_EQ(At(1, column).width, widths[column]) << column;
    EXPECT_EQ(At(1, column).character, characters[column]) << column;
  }
  EXPECT_EQ(At(1, 9).height, CellHeight::DoubleTop);
  EXPECT_EQ(decided.rows[2].kind, RowKind::UnderDouble);
  EXPECT_EQ(At(2, 9).height, CellHeight::DoubleBottom);
}

TEST_F(EnhancedRenderTest, EscapeSwitchesToTheSecondSetAndDefaultSetsComeFromTheSettings) {
  TestSettings settings;
  settings.defaultG0G2 = 0x20;  // the group of region 4; the page's option chooses within it
  settings.secondG0 = 0x37;     // Greek
  page.AddPacket(28, SettingsCells(0, settings));
  page.SetLanguage(1);  // Russian/Bulgarian in region 4
  page.SetRow(1,
              "ABCD\x1b\x5b"
              "EFGH\x1b\x5b"
              "IJKL");  // ESC itself is written ESC 0x5B
  Decide(PresentationLevel::Level25);
  EXPECT_EQ(At(1, 0).character, U'\u0410');
  EXPECT_EQ(At(1, 4).character, U' ');
  EXPECT_EQ(At(1, 5).character, U'\u0395');
  EXPECT_EQ(At(1, 10).character, U'\u0418');

  Decide(PresentationLevel::Level1);
  // The packet's default sets are ignored at Level 1, and the letter is Latin.
  EXPECT_EQ(At(1, 0).character, U'A');
}

// Typing takes the set that each cell is drawn with: the settings' default
// set, and the second set after an ESC, at Level 2.5 only.
TEST_F(EnhancedRenderTest, TheSetAtACellIsTheOneItIsDrawnWith) {
  TestSettings settings;
  settings.defaultG0G2 = 0x20;
  settings.secondG0 = 0x37;
  page.AddPacket(28, SettingsCells(0, settings));
  page.SetLanguage(1);
  page.SetRow(1,
              "ABCD\x1b\x5b"
              "EFGH\x1b\x5b"
              "IJKL");
  for (const PresentationLevel level : {PresentationLevel::Level1, PresentationLevel::Level15,
                                       PresentationLevel::Level25, PresentationLevel::Level35}) {
    Decide(level);
    for (int column = 0; column < 14; ++column) {
      if (column == 4 || column == 9) continue;  // the ESC cells
      const CellCharacterSet set = CharacterSetAt(page, view, {column, 1});
      const int code = static_cast<unsigned char>(page.FindRow(1)->Cells()[static_cast<std::size_t>(column)]);
      EXPECT_EQ(MapCharacterIn(code, set.table, set.region), At(1, column).character)
          << "column " << column << " at level " << static_cast<int>(level);
    }
  }
  EXPECT_EQ(CharacterSetAt(page, view, {5, 1}).table, CharacterTable::Greek);
  EXPECT_EQ(CharacterSetAt(page, view, {10, 1}).table, CharacterTable::RussianBulgarian);
  view.level = PresentationLevel::Level1;
  EXPECT_EQ(CharacterSetAt(page, view, {5, 1}).table, CharacterTable::French);
}

// The page's own X/28/0 names its character sets from Level 1.5 on: a
// Cyrillic or Arabic page shows its letters there; the magazine's M/29/0
// only from Level 2.5.
TEST_F(EnhancedRenderTest, ThePagesCharacterSetDesignationCountsFromLevel15) {
  struct Case {
    const char* name;
    int designation;
    int language;
    bool magazine;
    PresentationLevel level;
    char32_t shown;  // code 0x41
  };
  const Case cases[] = {
      {"Cyrillic at Level 1", 0x20, 1, false, PresentationLevel::Level1, U'A'},
      {"Cyrillic at Level 1.5", 0x20, 1, false, PresentationLevel::Level15, U'\u0410'},
      {"Cyrillic at Level 2.5", 0x20, 1, false, PresentationLevel::Level25, U'\u0410'},
      {"Arabic at Level 1.5", 0x40, 7, false, PresentationLevel::Level15, U'\uE621'},
      {"the magazine's at Level 1.5", 0x20, 1, true, PresentationLevel::Level15, U'A'},
      {"the magazine's at Level 2.5", 0x20, 1, true, PresentationLevel::Level25, U'\u0410'},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TTXCarousel file;
    TTXPage& fresh = file.First();
    TestSettings settings;
    settings.defaultG0G2 = c.designation;
    if (c.magazine) {
      file.AddHeadPacket(SettingsCells(0, settings));
    } else {
      fresh.AddPacket(28, SettingsCells(0, settings));
    }
    fresh.SetLanguage(c.language);
    fresh.SetRow(3, "ABC");
    view.level = c.level;
    view.magazinePackets = &file.GetHeadPackets();
    DecidePage(fresh, view, *decided);
    EXPECT_EQ(At(3, 0).character, c.shown);
  }
}

TEST_F(EnhancedRenderTest, FlashModesAndRates) {
  page.SetRow(1, "abcdefghijklmnop");
  page.AddPacket(26, PacketCells(0, {{RowAddress(1), kSetActivePosition, 0},
                                     {0, kForegroundColour, 2},
                                     {0, kAdditionalFlashFunctions, 0x01},            // normal, slow
                                     {2, kAdditionalFlashFunctions, 0x02},            // inverted phase
                                     {4, kAdditionalFlashFunctions, 0x03},            // adjacent CLUT
                                     {6, kAdditionalFlashFunctions, 0x01 | 2 << 2},   // fast, phase 2
                                     {8, kAdditionalFlashFunctions, 0x01 | 4 << 2},   // rising phases
                                     {11, kAdditionalFlashFunctions, 0x01 | 6 << 2},  // reserved rate
                                     {13, kAdditionalFlashFunctions, 0x00}}));
  const DecidedPage& decided = Decide(PresentationLevel::Level25);
  const FlashPhase on{true, 0};
  const FlashPhase off{false, 0};
  EXPECT_EQ(At(1, 0).InkColour(on), 2);
  EXPECT_EQ(At(1, 0).InkColour(off), kBlack);
  EXPECT_EQ(At(1, 2).InkColour(on), kBlack);
  EXPECT_EQ(At(1, 2).InkColour(off), 2);
  EXPECT_EQ(At(1, 4).InkColour(off), 2 + 8);
  EXPECT_EQ(At(1, 6).flashRate, FlashRate::FastPhase2);
  EXPECT_EQ(At(1, 6).InkColour(FlashPhase{true, 1}), kBlack);
  EXPECT_EQ(At(1, 6).InkColour(FlashPhase{false, 0}), 2) << "the slow phase does not touch it";
  EXPECT_EQ(At(1, 8).flashRate, FlashRate::FastPhase1);
  EXPECT_EQ(At(1, 9).flashRate, FlashRate::FastPhase2);
  EXPECT_EQ(At(1, 10).flashRate, FlashRate::FastPhase3);
  EXPECT_EQ(At(1, 11).flashRate, FlashRate::FastPhase1) << "the reserved rate is skipped";
  EXPECT_EQ(At(1, 13).flash, FlashMode::Steady);
  EXPECT_TRUE(decided.hasFlash);
  EXPECT_TRUE(decided.hasFastFlash);
}

TEST_F(EnhancedRenderTest, ObjectsOfEachType) {
  const auto object = [](int type) {
    return PacketCells(1, {{40, kActiveObjectDefinition + type, 0x10},
                           {2, kG2Character, 0x42},
                           {4, kBackgroundColour, 1},
                           {5, kG2Character, 0x43},
                           {12, kG2Character, 0x44},
                           {41, kSetActivePosition, 0},
                           {1, kG2Character, 0x45}});
  };
  const char* names[] = {"active", "adaptive", "passive"};
  // The background the cells of row 1 end with, columns 0-15, and that of
  // the object's character on row 2.
  const int rowOne[3][16] = {
      {0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1},  // active: to the end of the row
      {0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 0, 0},  // adaptive: to its last character in the row
      {0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0},  // passive: its own characters
  };
  const int rowTwo[3] = {0, 0, 1};
  for (int type = 0; type < 3; ++type) {
    TTXPage fresh;
    fresh.SetRow(1, "ABCDEFGH\x02IJKLMNOP");
    fresh.SetRow(2, "abcdefghijklmnop");
    fresh.AddPacket(
        26, PacketCells(0, {{41, kSetActivePosition, 0}, {40, kActiveObjectInvocation + type, 0x10}}));
    fresh.AddPacket(26, object(type));
    view.level = PresentationLevel::Level25;
    DecidePage(fresh, view, *decided);
    for (int column = 0; column < 16; ++column) {
      EXPECT_EQ(At(1, column).background, rowOne[type][column]) << names[type] << " " << column;
    }
    EXPECT_EQ(At(1, 2).character, G2Character(G2Set::Latin, 0x42)) << names[type];
    EXPECT_EQ(At(1, 12).character, G2Character(G2Set::Latin, 0x44)) << names[type];
    EXPECT_EQ(At(2, 1).character, G2Character(G2Set::Latin, 0x45)) << names[type];
    EXPECT_EQ(At(2, 1).background, rowTwo[type]) << names[type];
    // The passive object's characters are white: the page's green does not reach them.
    EXPECT_EQ(At(1, 12).foreground, type == 2 ? kWhite : 2) << names[type];
  }
}

// On newsflash and subtitle pages receivers show the picture outside the
// boxes: a box runs from between two start box codes to between two end
// box codes, or (Level 2.5) from a display attributes triplet that boxes.
TEST_F(EnhancedRenderTest, NewsflashAndSubtitlePagesShowThePictureOutsideTheirBoxes) {
  struct Case {
    const char* name;
    unsigned int status;
    PresentationLevel level;
    const char* boxedColumns;  // row 2, columns 0-19: '#' boxed, '.' the picture
  };
  const Case cases[] = {
      {"an ordinary page is opaque", 0x8000, PresentationLevel::Level1, "####################"},
      {"newsflash", 0x8000 | kNewsflashBit, PresentationLevel::Level1, ".########......####."},
      {"subtitle", kSubtitleBit, PresentationLevel::Level15, ".########......####."},
      {"a subtitle at Level 2.5, the triplet's box", kSubtitleBit, PresentationLevel::Level25,
       ".########...##.####."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TTXPage fresh;
    fresh.SetPageStatus(c.status);
    // Columns 0-1: the box starts between the start box codes; 8-9: it ends
    // between the end box codes; 11: a lone start box; 14-15 and 18-19: a
    // second box. The triplets box columns 12 and 13.
    fresh.SetRow(2,
                 "\x0b\x0b"
                 "Boxed\x0d\x0a\x0a \x0b"
                 "x \x0b\x0b"
                 "ab\x0a\x0a"
                 "z");
    fresh.SetRow(1, "over the picture");
    fresh.AddPacket(26, PacketCells(0, {{RowAddress(2), kSetActivePosition, 0},
                                        {12, kDisplayAttributes, kBoxingBit},
                                        {14, kDisplayAttributes, 0}}));
    view.level = c.level;
    view.showHeader = false;
    DecidePage(fresh, view, *decided);
    std::string boxed;
    for (int column = 0; column < 20; ++column) boxed += At(2, column).transparent ? '.' : '#';
    EXPECT_EQ(boxed, c.boxedColumns);
    const bool picture = c.status != 0x8000;
    EXPECT_EQ(At(1, 3).transparent, picture) << "a row without boxes";
    EXPECT_EQ(At(0, 3).transparent, picture) << "the hidden header row";
    // Below the double-height text the row shows what the row above shows.
    EXPECT_EQ(At(3, 8).transparent, false);
    EXPECT_EQ(At(3, 10).transparent, picture);
    EXPECT_EQ(At(2, 3).character, U'o') << "the boxed text";
  }
}

// Objects of the public and the global object page, which the view hands
// in: an adaptive and a passive object of the POP, an active one of the
// GPOP that invokes a passive one of the POP.
TEST_F(EnhancedRenderTest, ObjectsFromObjectPages) {
  const TestObject adaptive{kAdaptiveObjectDefinition,
                            0,
                            0,
                            {{0, kForegroundColour, 1},
                             {0, kG0WithoutDiacritic, 0x50},
                             {1, kG0WithoutDiacritic, 0x4F},
                             {2, kG0WithoutDiacritic, 0x50}}};
  const TestObject passive{
      kPassiveObjectDefinition,
      1,
      1,
      {{0, kG0WithoutDiacritic, 0x47}, {41, kSetActivePosition, 0}, {0, kG2Character, 0x23}}};
  const TestObject active{kActiveObjectDefinition,
                          0,
                          0,
                          {{0, kBackgroundColour, 4},
                           {3, kG0WithoutDiacritic, 0x21},
                           {42, kSetActivePosition, 1},
                           {48, kPassiveObjectInvocation, passive.InvocationData()},  // nested, from the POP
                           {40, kActiveObjectInvocation, 0x10},  // a local object: not from an object
                           {48, kAdaptiveObjectInvocation, adaptive.InvocationData()}}};  // a lower type: no
  TTXCarousel pop;
  FillObjectPage(pop.First(), {adaptive, passive});
  TTXCarousel gpop;
  FillObjectPage(gpop.First(), {active});
  page.SetRow(4, "adaptive here: abc and more");
  page.SetRow(8, "passive here: xyz");
  page.SetRow(12, "global: 123456");
  page.SetRow(16, "refused: 123456");
  page.AddPacket(
      26, PacketCells(
              0, {{RowAddress(4), kSetActivePosition, 15},
                  {48, kAdaptiveObjectInvocation, adaptive.InvocationData()},
                  {RowAddress(8), kSetActivePosition, 14},
                  {48, kPassiveObjectInvocation, passive.InvocationData()},
                  {RowAddress(12), kSetActivePosition, 8},
                  {56, kActiveObjectInvocation, active.InvocationData()},
                  {RowAddress(16), kSetActivePosition, 9},
                  {48, kPassiveObjectInvocation, passive.InvocationData(3)},  // no subpage 3
                  {49, kPassiveObjectInvocation, passive.InvocationData()},   // no pointer packet 2
                  {48, kAdaptiveObjectInvocation, passive.InvocationData()},  // names another place
                  {48, kActiveObjectInvocation, adaptive.InvocationData()},   // a definition of another type
                  kTermination}));
  view.service.publicObjects = &pop;
  view.service.globalObjects = &gpop;
  Decide(PresentationLevel::Level25);
  EXPECT_EQ(At(4, 15).character, U'P');
  EXPECT_EQ(At(4, 16).character, U'O');
  EXPECT_EQ(At(4, 17).foreground, 1);
  EXPECT_EQ(At(4, 18).foreground, kWhite) << "the adaptive object's colour ends with its characters";
  EXPECT_EQ(At(8, 14).character, U'G');
  EXPECT_EQ(At(9, 14).character, U'\u00A3');
  EXPECT_EQ(At(12, 7).background, kBlack);
  EXPECT_EQ(At(12, 11).character, U'!');
  EXPECT_EQ(At(12, 30).background, 4) << "the active object's background to the end of the row";
  EXPECT_EQ(At(14, 9).character, U'G') << "the passive object that the global one invokes";
  EXPECT_EQ(At(15, 9).character, U'\u00A3');
  const std::string refused = "refused: 123456";
  for (int column = 0; column < kColumns; ++column) {
    const char own =
        column < static_cast<int>(refused.size()) ? refused[static_cast<std::size_t>(column)] : ' ';
    EXPECT_EQ(At(16, column).character, static_cast<char32_t>(own)) << column;
    EXPECT_EQ(At(16, column).foreground, kWhite) << column;
  }

  // Without the object pages, or at Level 1.5, only the page's own cells.
  view.service = ServicePages{};
  Decide(PresentationLevel::Level25);
  EXPECT_EQ(At(4, 15).character, U'a');
  EXPECT_EQ(At(12, 30).background, kBlack);
  view.service.publicObjects = &pop;
  Decide(PresentationLevel::Level15);
  EXPECT_EQ(At(4, 15).character, U'a');
}

// Level 3.5's font style lasts from its cell to the end of the row, on as
// many rows below as it counts; Level 2.5 does not know it.
TEST_F(EnhancedRenderTest, FontStylesAreLevel35) {
  for (int row = 2; row < 7; ++row) page.SetRow(static_cast<unsigned int>(row), "styled text on every row");
  page.AddPacket(26, PacketCells(0, {{RowAddress(2), kSetActivePosition, 0},
                                     {5, kFontStyle, kBoldBit | kItalicBit | 2 << 4},  // and two rows below
                                     {RowAddress(3), kSetActivePosition, 0},
                                     {12, kFontStyle, kProportionalBit},
                                     kTermination}));
  Decide(PresentationLevel::Level35);
  struct Expected {
    int row;
    int column;
    bool bold;
    bool italic;
    bool proportional;
  };
  const Expected cells[] = {
      {2, 4, false, false, false}, {2, 5, true, true, false},   {2, 39, true, true, false},
      {3, 11, true, true, false},  {3, 12, false, false, true}, {4, 5, true, true, false},
      {4, 4, false, false, false}, {5, 5, false, false, false}, {6, 20, false, false, false}};
  for (const Expected& e : cells) {
    SCOPED_TRACE(std::to_string(e.row) + "," + std::to_string(e.column));
    EXPECT_EQ(At(e.row, e.column).bold, e.bold);
    EXPECT_EQ(At(e.row, e.column).italic, e.italic);
    EXPECT_EQ(At(e.row, e.column).proportional, e.proportional);
  }
  Decide(PresentationLevel::Level25);
  EXPECT_FALSE(At(2, 5).bold);
}

// A DRCS character triplet makes its cell a DRCS character: the page's own
// set or the global one, from the subpage that Level 3.5's DRCS mode names
// (subpage 0 at Level 2.5).
TEST_F(EnhancedRenderTest, DrcsCharactersNameTheirSetSubpageAndPlace) {
  page.SetRow(2, "abcdef");
  page.AddPacket(26, PacketCells(0, {{RowAddress(2), kSetActivePosition, 0},
                                     {1, kDrcsCharacter, kNormalDrcsBit | 5},
                                     {2, kDrcsCharacter, 47},
                                     {3, kDrcsCharacter, 48},  // beyond the set's 48 characters
                                     {RowAddress(2), kDrcsMode, 0x40 | 7},
                                     {4, kDrcsCharacter, kNormalDrcsBit | 6},
                                     kTermination}));
  Decide(PresentationLevel::Level25);
  EXPECT_EQ(At(2, 1).shape, CellShape::Drcs);
  EXPECT_TRUE(At(2, 1).drcs.normal);
  EXPECT_EQ(At(2, 1).drcs.character, 5);
  EXPECT_EQ(At(2, 2).shape, CellShape::Drcs);
  EXPECT_FALSE(At(2, 2).drcs.normal);
  EXPECT_EQ(At(2, 2).drcs.character, 47);
  EXPECT_EQ(At(2, 3).character, U'd');
  EXPECT_EQ(At(2, 4).drcs.subpage, 0);
  Decide(PresentationLevel::Level35);
  EXPECT_EQ(At(2, 4).drcs.subpage, 7);
  EXPECT_EQ(At(2, 1).drcs.subpage, 0) << "placed before the mode";
  Decide(PresentationLevel::Level15);
  EXPECT_EQ(At(2, 1).shape, CellShape::Text);
}

// A triplet that modifies the G0 and G2 sets gives the characters that
// triplets place after it the set it names, letters with marks too; the
// page's own text keeps its set.
TEST_F(EnhancedRenderTest, ModifiedCharacterSetsForTheCharactersOfTriplets) {
  page.SetRow(2, "ABCDEFGH");
  page.AddPacket(26, PacketCells(0, {{RowAddress(2), kSetActivePosition, 0},
                                     {0, kG0Character, 0x41},
                                     {1, kModifiedCharacterSets, 0x37},  // Greek
                                     {1, kG0Character, 0x41},
                                     {2, kG2Character, 0x41},
                                     {3, kG1Character, 0x44},
                                     {4, G0WithDiacritic(2), 0x65},
                                     {5, kModifiedCharacterSets, 0x7F},  // no set: the page's again
                                     {5, kG0Character, 0x41},
                                     kTermination}));
  Decide(PresentationLevel::Level25);
  EXPECT_EQ(At(2, 0).character, U'A');
  EXPECT_EQ(At(2, 1).character, U'\u0391');
  EXPECT_EQ(At(2, 2).character, G2Character(G2Set::Greek, 0x41));
  EXPECT_EQ(At(2, 3).character, U'\u0394');
  EXPECT_EQ(At(2, 4).character, U'\u03AD');  // epsilon with tonos
  EXPECT_EQ(At(2, 5).character, U'A');
  EXPECT_EQ(At(2, 6).character, U'G');
  Decide(PresentationLevel::Level15);
  EXPECT_EQ(At(2, 1).character, U'B');
}

TEST_F(EnhancedRenderTest, MagazinePacketsSetThePagesOfTheFile) {
  TestSettings settings;
  settings.rowColour = 6;
  settings.blackBackgroundSubstitution = true;  // the row colour shows on black backgrounds
  carousel.AddHeadPacket(SettingsCells(0, settings));
  page.SetRow(1, "text");
  Decide(PresentationLevel::Level25);
  EXPECT_EQ(At(1, 0).background, 6);
  view.magazinePackets = nullptr;
  view.level = PresentationLevel::Level25;
  DecidePage(page, view, *decided);
  EXPECT_EQ(At(1, 0).background, kBlack);
}

}  // namespace
