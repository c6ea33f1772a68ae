// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "diag_capture.h"
#include "display/packet_fixtures.h"
#include "page/attribute_keys.h"
#include "page/row_editing.h"
#include "page/teletext_codes.h"
#include "page/ttx_carousel.h"

namespace {

// A subpage of a carousel, which records its undo history, with the cursor
// and sub-cell that the window would hold.
struct Editor {
  TTXCarousel carousel;
  TTXPage& page = carousel.First();
  CellPoint cursor{0, 1};
  CellPoint subPixel{0, 0};
  bool showHeader = true;

  bool insert = false;

  void Key(int code, int modifiers = 0) {
    page.SetCharAt(code, modifiers, cursor, subPixel, showHeader, insert);
  }
  TTXPage::Typed Typed(char32_t character, int code) {
    return page.TypeCharacter(character, code, cursor, subPixel, showHeader, insert);
  }
  void Type(const std::string& text) {
    for (char c : text) Key(static_cast<unsigned char>(c));
  }
  char Cell(int x, int y) { return page.GetRow(static_cast<unsigned int>(y))->GetCharAt(x); }
  void At(int x, int y) { cursor = {x, y}; }
};

TEST(CharacterEditingTest, TypingWritesAndAdvancesButStopsAtColumn39) {
  Editor e;
  e.At(38, 2);
  // 'X' moves the cursor from 38 to 39, and 'Y' is written there without moving it, so the next
  // key replaces 'Y'.
  e.Type("XY");
  EXPECT_EQ(e.Cell(38, 2), 'X');
  EXPECT_EQ(e.Cell(39, 2), 'Y');
  EXPECT_EQ(e.cursor.x, 39);
  e.Key('B');
  EXPECT_EQ(e.Cell(39, 2), 'B');
  EXPECT_EQ(e.cursor.x, 39);
  EXPECT_TRUE(e.page.IsModified());
}

TEST(CharacterEditingTest, ShiftFunctionKeysWriteAlphaColoursAndCtrlKeysControlCodes) {
  struct Case {
    int key;
    int modifiers;
    char code;
  };
  const Case cases[] = {
      {KEY_F1, MOD_SHIFT, kAlphaRed},
      {KEY_F1 + 6, MOD_SHIFT, kAlphaWhite},
      {KEY_F8, MOD_SHIFT, kAlphaBlack},
      {KEY_F1, MOD_SHIFT | MOD_CONTROL, kAlphaRed},  // Shift is tested first
      {2, MOD_CONTROL, kNewBackground},
      {4, MOD_CONTROL, kContiguousMosaics},
      {8, MOD_CONTROL, kFlash},
      {9, MOD_CONTROL, kSteady},
      {10, MOD_CONTROL, kEndBox},
      {11, MOD_CONTROL, kStartBox},
      {12, MOD_CONTROL, kNormalSize},
      {13, MOD_CONTROL, kDoubleHeight},
      {18, MOD_CONTROL, kConceal},
      {20, MOD_CONTROL, kSeparatedMosaics},
      {21, MOD_CONTROL, kBlackBackground},
      {23, MOD_CONTROL, kHoldMosaics},
      {24, MOD_CONTROL, kReleaseMosaics},
      {KEY_F1, MOD_CONTROL, kMosaicRed},
      {KEY_F1 + 6, MOD_CONTROL, kMosaicWhite},
      {KEY_F8, MOD_CONTROL, kMosaicBlack},
      {KEY_RETURN, 0, kDoubleHeight},
  };
  for (const Case& c : cases) {
    DiagCapture diag;
    Editor e;
    e.At(5, 4);
    e.Key(c.key, c.modifiers);
    EXPECT_EQ(e.Cell(5, 4), c.code) << "key " << c.key << " modifiers " << c.modifiers;
    EXPECT_EQ(e.cursor.x, 6);
    EXPECT_TRUE(e.page.IsModified());
    const bool controlLine = (c.modifiers & MOD_CONTROL) != 0 && (c.modifiers & MOD_SHIFT) == 0;
    EXPECT_EQ(diag.Contains("Control code sent: " + std::to_string(c.code) + "\n"), controlLine);
  }
}

TEST(CharacterEditingTest, DoubleHeightIsRefusedInTheLastTwoRows) {
  for (int row : {22, 23, 24}) {
    for (int modifiers : {0, static_cast<int>(MOD_CONTROL)}) {
      Editor e;
      e.At(3, row);
      e.Key(13, modifiers);
      EXPECT_EQ(e.Cell(3, row), row == 22 ? kDoubleHeight : ' ') << row;
    }
  }
}

TEST(CharacterEditingTest, HiddenHeaderKeepsEveryKeyOutOfRowZero) {
  Editor e;
  e.showHeader = false;
  e.page.SetRow(0, std::string(40, 'h'));
  e.At(10, 0);
  e.Type("AB");
  // Even the arrow key is ignored while the cursor stands in the hidden header, so it cannot walk
  // out either.
  e.Key(KEY_DOWN);
  EXPECT_EQ(e.Cell(10, 0), 'h');
  EXPECT_EQ(e.cursor.y, 0);
  // SetRow above does not count as a change, so the flag speaks for the keys alone.
  EXPECT_FALSE(e.page.IsModified());
  e.At(10, 1);
  e.Key(KEY_UP);
  EXPECT_EQ(e.cursor.y, 1);
}

TEST(CharacterEditingTest, EnglishKeyboardMapping) {
  struct Case {
    int language;
    int key;
    char stored;
  };
  // With language 0, cell code 0x23 is taken by key 0xA3, so '#' is stored as 0x5F. With language
  // 1, '#' keeps 0x23 and 0xA3 leaves the cell a space.
  const Case cases[] = {{0, '#', 0x5F}, {0, 0xA3, 0x23}, {0, 0xAC, 0x7F}, {1, '#', 0x23}, {1, 0xA3, ' '}};
  for (const Case& c : cases) {
    Editor e;
    e.page.SetLanguage(c.language);
    e.At(0, 5);
    e.Key(c.key);
    EXPECT_EQ(e.Cell(0, 5), c.stored) << c.language << " " << c.key;
  }
}

TEST(CharacterEditingTest, DeleteKeyTypesTheBlockAndUnknownControlKeysAreReported) {
  DiagCapture diag;
  Editor e;
  e.At(0, 5);
  e.Key(KEY_DELETE);
  EXPECT_EQ(e.Cell(0, 5), '\x7F');
  e.Key(5, MOD_CONTROL);  // Ctrl-E has no code
  EXPECT_TRUE(diag.Contains("[TTXPage::SetCharAt]TRACE 1\nThis key code is not implemented: 5\n"));
  // The one step comes from the Delete key; a key without a code does not move the cursor.
  EXPECT_EQ(e.cursor.x, 1);
}

TEST(CharacterEditingTest, BackspaceBlanksAndMovesLeftButNotPastColumnZero) {
  Editor e;
  e.At(0, 3);
  e.Type("AB");
  // Typing left the cursor at 2, so this steps back to 1 and blanks the 'B'. In column 0 the cell
  // is blanked in place.
  e.Key(KEY_BACK);
  EXPECT_EQ(e.cursor.x, 1);
  EXPECT_EQ(e.Cell(1, 3), ' ');
  e.At(0, 3);
  e.Key(KEY_BACK);
  EXPECT_EQ(e.cursor.x, 0);
  EXPECT_EQ(e.Cell(0, 3), ' ');
}

TEST(CharacterEditingTest, CtrlBackspaceBlanksTheRowInOneStep) {
  Editor e;
  e.page.SetRow(6, "  A  B  C");
  e.At(20, 6);
  e.Key(KEY_DELETE, MOD_CONTROL);
  EXPECT_TRUE(e.page.GetRow(6)->IsBlank());
  EXPECT_EQ(e.cursor.x, 0);
  EXPECT_TRUE(e.page.IsModified());
  // One undo brings the whole row back, with the cursor on its first changed cell.
  e.carousel.Undo(e.cursor);
  EXPECT_EQ(e.cursor.x, 2);
  EXPECT_EQ(e.page.GetRow(6)->Cells().substr(0, 9), "  A  B  C");
  EXPECT_FALSE(e.carousel.CanUndo());
  e.carousel.Redo(e.cursor);
  EXPECT_TRUE(e.page.GetRow(6)->IsBlank());
  EXPECT_EQ(e.cursor.x, 0);
}

struct MosaicEditor : Editor {
  MosaicEditor() {
    // The escape and the letter after it make one cell, so 39 spaces fill the row to 40. The cells
    // after the colour are mosaics, which puts the cursor in column 1 into pixel mode.
    page.SetRow(8, "\x1bQ" + std::string(39, ' '));  // mosaic red in column 0
    At(1, 8);
  }
};

TEST(CharacterEditingTest, PixelKeysToggleSextantsWithoutMoving) {
  MosaicEditor e;
  DiagCapture diag;
  e.subPixel = {1, 2};
  e.Key(' ');
  EXPECT_EQ(e.Cell(1, 8), '\x60');
  EXPECT_TRUE(diag.Contains("Toggle a graphics pixel\n"));
  e.Key('q');
  EXPECT_EQ(e.Cell(1, 8), '\x61');
  EXPECT_EQ(e.cursor.x, 1);
  const std::pair<char, int> keys[] = {{'w', kSextantBits[1]},
                                       {'a', kSextantBits[2]},
                                       {'s', kSextantBits[3]},
                                       {'z', kSextantBits[4]},
                                       {'x', kSextantBits[5]}};
  for (const auto& [key, bit] : keys) {
    const int before = e.Cell(1, 8);
    e.Key(key);
    EXPECT_EQ(e.Cell(1, 8), static_cast<char>(before ^ bit)) << key;
  }
  e.subPixel = {3, 2};  // sextant number 7: nothing
  const char before = e.Cell(1, 8);
  e.Key(' ');
  EXPECT_EQ(e.Cell(1, 8), before);
}

TEST(CharacterEditingTest, CapitalsAreTypedIntoMosaicsOtherKeysChangeNothing) {
  MosaicEditor e;
  e.Key('K');
  EXPECT_EQ(e.Cell(1, 8), 'K');
  EXPECT_EQ(e.cursor.x, 2);
  e.carousel.ClearModified();
  e.Key('k');
  EXPECT_EQ(e.Cell(2, 8), ' ');
  EXPECT_EQ(e.cursor.x, 2);
  // A key that changes no cell leaves the carousel matching its file.
  EXPECT_FALSE(e.page.IsModified());
  // Over a control code or a capital the cursor counts as alphanumeric.
  e.page.GetRow(8)->SetCharAt(3, kAlphaWhite);
  e.page.GetRow(8)->SetCharAt(4, 'M');
  e.At(3, 8);
  e.Key('k');
  EXPECT_EQ(e.Cell(3, 8), 'k');
  e.At(4, 8);
  e.Key('j');
  EXPECT_EQ(e.Cell(4, 8), 'j');
}

TEST(CharacterEditingTest, PixelModeFollowsTheCellAfterAMosaicColour) {
  Editor e;
  e.At(5, 9);
  // This stores the mosaic colour in column 5 and moves the cursor on to column 6.
  e.Key(KEY_F1, MOD_CONTROL);
  e.page.GetRow(9)->SetCharAt(7, 0x23);
  // Column 6 holds a space, a mosaic pattern: pixel mode.
  e.Key('q');
  EXPECT_EQ(e.Cell(6, 9), '\x21');
  e.At(7, 9);
  // 0x23 already has bit 0x02 set, so the key clears it: 0x23 ^ 0x02 = 0x21.
  e.Key('w');
  EXPECT_EQ(e.Cell(7, 9), '\x21');
}

TEST(CharacterEditingTest, HomeAndEndJumpThenScan) {
  Editor e;
  e.page.SetRow(4, "   Hello world      ");
  e.At(10, 4);
  e.Key(KEY_END);
  EXPECT_EQ(e.cursor.x, 39);
  // Pressed again at the edge, End scans left to the last character, the 'd' in column 13. Home
  // does the same from column 0, finding the 'H' in column 3.
  e.Key(KEY_END);
  EXPECT_EQ(e.cursor.x, 13);
  e.Key(KEY_HOME);
  EXPECT_EQ(e.cursor.x, 0);
  e.Key(KEY_HOME);
  EXPECT_EQ(e.cursor.x, 3);
  e.At(39, 5);
  e.Key(KEY_END);  // an empty row: stays
  EXPECT_EQ(e.cursor.x, 39);
}

TEST(CharacterEditingTest, LeftKeepsOutOfTheHeaderPageNumber) {
  Editor e;
  e.page.SetRow(0, std::string(40, ' '));
  e.At(8, 0);
  e.Key(KEY_LEFT);
  EXPECT_EQ(e.cursor.x, 8);
  e.At(9, 0);
  e.Key(KEY_LEFT);
  EXPECT_EQ(e.cursor.x, 8);
  e.At(3, 1);
  e.Key(KEY_LEFT);
  EXPECT_EQ(e.cursor.x, 2);
  // Moving left enters the cell from its right side, hence sub-cell column 1.
  EXPECT_EQ(e.subPixel.x, 1);
  e.At(3, 1);
  e.Key(KEY_UP);
  EXPECT_EQ(e.cursor.y, 0);
  // Column 3 would lie in the page number, so going up into the header pushes the cursor right to
  // column 8.
  EXPECT_EQ(e.cursor.x, 8);
}

TEST(CharacterEditingTest, UpAndDownSkipTheLowerHalfOfDoubleHeight) {
  Editor e;
  // The escape pair is one cell, so the double-height code is in column 2 and the cursor in column
  // 4 stands after it.
  e.page.SetRow(5, "ab\x1bMcd");
  e.At(4, 5);
  e.Key(KEY_DOWN);
  EXPECT_EQ(e.cursor.y, 7);
  EXPECT_EQ(e.subPixel.y, 0);
  e.Key(KEY_UP);
  EXPECT_EQ(e.cursor.y, 5);
  // Coming from below, the cursor enters the row at its bottom sub-cell.
  EXPECT_EQ(e.subPixel.y, 2);
  e.At(1, 5);  // before the double-height code
  e.Key(KEY_DOWN);
  EXPECT_EQ(e.cursor.y, 6);
  e.At(0, 24);
  e.Key(KEY_DOWN);
  EXPECT_EQ(e.cursor.y, 24);
}

TEST(CharacterEditingTest, DownFromDoubleHeightNearTheBottomStopsAtRow24) {
  // A file can hold double height in any row; the cursor must never leave the page.
  for (int row : {22, 23, 24}) {
    Editor e;
    e.page.SetRow(static_cast<unsigned int>(row), "ab\x1bMcd");
    e.At(4, row);
    e.Key(KEY_DOWN);
    EXPECT_EQ(e.cursor.y, 24) << "from row " << row;  // row 22 skips the lower half in row 23
    e.Key(KEY_DOWN);
    EXPECT_EQ(e.cursor.y, 24) << "from row " << row;
  }
}

TEST(CharacterEditingTest, PixelModeCursorMovesBySubCells) {
  MosaicEditor e;
  // A cell is two sub-cells wide and three high. The cursor changes cell only when a step would
  // leave that range, and then enters the next one at its near side.
  e.Key(KEY_RIGHT);
  EXPECT_EQ(e.cursor.x, 1);
  EXPECT_EQ(e.subPixel.x, 1);
  e.Key(KEY_RIGHT);
  EXPECT_EQ(e.cursor.x, 2);
  EXPECT_EQ(e.subPixel.x, 0);
  e.Key(KEY_LEFT);
  EXPECT_EQ(e.cursor.x, 1);
  EXPECT_EQ(e.subPixel.x, 1);
  e.Key(KEY_LEFT);
  EXPECT_EQ(e.cursor.x, 1);
  EXPECT_EQ(e.subPixel.x, 0);

  e.Key(KEY_DOWN);
  e.Key(KEY_DOWN);
  EXPECT_EQ(e.cursor.y, 8);
  EXPECT_EQ(e.subPixel.y, 2);
  e.Key(KEY_DOWN);
  EXPECT_EQ(e.cursor.y, 9);
  EXPECT_EQ(e.subPixel.y, 0);
  e.Key(KEY_UP);
  EXPECT_EQ(e.cursor.y, 8);
  EXPECT_EQ(e.subPixel.y, 2);
  // 7 lies outside the range 0 to 2; one step up has to bring it back to a valid sub-cell, not to
  // 6.
  e.subPixel.y = 7;
  e.Key(KEY_UP);
  EXPECT_EQ(e.subPixel.y, 0);
  EXPECT_FALSE(e.page.IsModified());
}

// Every spacing attribute has a key, which the Insert commands type.
TEST(CharacterEditingTest, EverySpacingAttributeHasAKeyThatWritesIt) {
  DiagCapture diag;
  for (int code = 0x00; code < 0x20; ++code) {
    const AttributeKey key = KeyForAttribute(code);
    Editor e;
    e.At(5, 4);
    e.Key(key.keyCode, key.modifiers);
    EXPECT_EQ(e.Cell(5, 4), code) << "code " << code;
    EXPECT_EQ(e.cursor.x, 6) << "code " << code;
  }
  EXPECT_EQ(KeyForAttribute(0x20).keyCode, 0);
}

// A typed character arrives as the code its set shows it with: written as
// it is, where the same number as a key code would go through the English
// keyboard's mapping.
TEST(CharacterEditingTest, ATypedCharacterWritesItsCodeAsItIs) {
  Editor e;
  e.At(3, 2);
  EXPECT_EQ(e.Typed(U'\u00A3', 0x23), TTXPage::Typed::Written);
  EXPECT_EQ(e.Cell(3, 2), 0x23);
  EXPECT_EQ(e.cursor.x, 4);
  e.Key(0x23);
  EXPECT_EQ(e.Cell(4, 2), 0x5F) << "the key code of # is mapped";

  // A character that the set does not show changes nothing.
  e.carousel.ClearModified();
  EXPECT_EQ(e.Typed(U'\u03A9', -1), TTXPage::Typed::NotInSet);
  EXPECT_EQ(e.Cell(5, 2), ' ');
  EXPECT_EQ(e.cursor.x, 5);
  EXPECT_FALSE(e.page.IsModified());
  // Nor does any character where no key edits.
  e.showHeader = false;
  e.At(10, 0);
  EXPECT_EQ(e.Typed(U'A', 0x41), TTXPage::Typed::Ignored);
  EXPECT_EQ(e.page.FindRow(0), nullptr);
}

// In mosaic mode the pixel keys are keys: q draws on a Cyrillic page too,
// where 0x71 shows "я", and "я" itself draws nothing.
TEST(CharacterEditingTest, TypedCharactersInMosaicsDrawWithThePixelKeysOnly) {
  DiagCapture diag;
  Editor e;
  e.page.SetRow(6, std::string("\x11") + "    ");
  e.At(1, 6);
  const struct {
    char32_t character;
    int code;  // in the set of the page
    TTXPage::Typed typed;
    char cell;  // at column 1 afterwards
    int column;
  } steps[] = {
      {U'q', -1, TTXPage::Typed::Toggled, 0x21, 1},
      {U'\u044F', 0x71, TTXPage::Typed::Ignored, 0x21, 1},
      {U' ', 0x20, TTXPage::Typed::Toggled, 0x20, 1},  // the sextant under the graphics cursor: q's
      {U'\u03A9', -1, TTXPage::Typed::NotInSet, 0x20, 1},
      {U'\u041A', 0x4B, TTXPage::Typed::Written, 0x4B, 2},  // К: a capital blasts through
  };
  for (const auto& step : steps) {
    EXPECT_EQ(e.Typed(step.character, step.code), step.typed)
        << std::hex << static_cast<unsigned>(step.character);
    EXPECT_EQ(e.Cell(1, 6), step.cell) << std::hex << static_cast<unsigned>(step.character);
    EXPECT_EQ(e.cursor.x, step.column);
  }
}

// In insert mode a key that writes pushes the rest of the row right, with
// the triplets of the cells it moves, as Insert space and then the key would;
// keys that draw or blank do not push.
TEST(CharacterEditingTest, InsertModePushesTheRowAndItsTripletsRight) {
  DiagCapture diag;
  const std::string row = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789abcd";
  auto editor = [&] {
    auto e = std::make_unique<Editor>();
    e->page.SetRow(2, row);
    e->page.AddPacket(
        26, PacketCells(
                0, {{RowAddress(2), kSetActivePosition, 0}, {5, G0WithDiacritic(2), 0x65}, kTermination}));
    e->carousel.ClearModified();
    e->At(2, 2);
    return e;
  };
  const struct {
    const char* what;
    std::function<void(Editor&)> type;
    std::string row;
  } cases[] = {
      {"a character", [](Editor& e) { e.Typed(U'x', 'x'); }, "ABxCDEFGHIJKLMNOPQRSTUVWXYZ0123456789abc"},
      {"a spacing attribute", [](Editor& e) { e.Key(8, MOD_CONTROL); },
       "AB\x08"
       "CDEFGHIJKLMNOPQRSTUVWXYZ0123456789abc"},
      {"an alpha colour", [](Editor& e) { e.Key(KEY_F1, MOD_SHIFT); },
       "AB\x01"
       "CDEFGHIJKLMNOPQRSTUVWXYZ0123456789abc"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto typed = editor();
    typed->insert = true;
    c.type(*typed);
    EXPECT_EQ(std::string(typed->page.FindRow(2)->Cells()), c.row);
    EXPECT_EQ(typed->cursor.x, 3);
    // The same as Insert space followed by the key in overwrite mode.
    auto stepwise = editor();
    ASSERT_TRUE(InsertSpace(stepwise->page, stepwise->cursor, true));
    c.type(*stepwise);
    EXPECT_EQ(std::string(stepwise->page.FindRow(2)->Cells()), c.row);
    ASSERT_EQ(typed->page.GetPackets().size(), 1u);
    EXPECT_EQ(typed->page.GetPackets()[0].line.Cells(), stepwise->page.GetPackets()[0].line.Cells());
    EXPECT_NE(typed->page.GetPackets()[0].line.Cells(), editor()->page.GetPackets()[0].line.Cells());
    // One step: Undo gives the row and the triplets back.
    CellPoint cursor;
    typed->carousel.Undo(cursor);
    EXPECT_EQ(std::string(typed->page.FindRow(2)->Cells()), row);
    EXPECT_EQ(typed->page.GetPackets()[0].line.Cells(), editor()->page.GetPackets()[0].line.Cells());
    EXPECT_FALSE(typed->page.IsModified());
    EXPECT_EQ(cursor.x, 2);
  }

  // Backspace blanks in place; a pixel key toggles in place.
  auto e = editor();
  e->insert = true;
  e->At(3, 2);
  e->Key(KEY_BACK);
  EXPECT_EQ(std::string(e->page.FindRow(2)->Cells()), "AB DEFGHIJKLMNOPQRSTUVWXYZ0123456789abcd");
  e->page.SetRow(7, std::string("\x11") + " ");
  e->At(1, 7);
  e->Typed(U'q', 'q');
  EXPECT_EQ(std::string(e->page.FindRow(7)->Cells().substr(0, 3)), "\x11! ");
}

}  // namespace
