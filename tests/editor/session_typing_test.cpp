// SPDX-License-Identifier: GPL-3.0-or-later
// Typing in a session without a window: characters through the character
// set of the shown subpage, the spacing attributes by name, insert mode,
// Cut, and the paste of plain text.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "diag_capture.h"
#include "display/page_render_model.h"
#include "editor/editor_session.h"
#include "page/teletext_codes.h"
#include "page/ttx_carousel.h"
#include "page/ttx_page.h"

namespace {

std::string Row(const TTXPage& page, unsigned row) {
  const TTXLine* line = page.FindRow(row);
  std::string cells = line != nullptr ? std::string(line->Cells()) : std::string();
  cells.resize(kColumns, ' ');
  return cells;
}

std::string Trimmed(const TTXPage& page, unsigned row) {
  const std::string cells = Row(page, row);
  return cells.substr(0, cells.find_last_not_of(' ') + 1);
}

// A page of `region` and `language` with a header and `rows` from row 1 on.
std::string PageFile(int region, int language, const std::vector<std::string>& rows = {}) {
  char head[64];
  std::snprintf(head, sizeof head, "PN,10000\nPS,%X\nRE,%X\nOL,0,HEADER\n",
                0x8000U | (unsigned(language) << 7), unsigned(region));
  std::string tti = head;
  for (std::size_t i = 0; i < rows.size(); ++i) tti += "OL," + std::to_string(i + 1) + "," + rows[i] + "\n";
  return tti;
}

class TypingTest : public ::testing::Test {
 protected:
  void Start(const std::string& tti) { session.Start(folder.Write("page.tti", tti), false); }
  void At(int column, int row) {
    session.PressAt(static_cast<unsigned>(column), static_cast<unsigned>(row));
    session.EndDrag();
  }
  void Select(CellPoint from, CellPoint to) {
    session.PressAt(static_cast<unsigned>(from.x), static_cast<unsigned>(from.y));
    session.DragTo(to.x, to.y);
    session.EndDrag();
  }
  void TypeText(const std::u32string& text) {
    for (const char32_t character : text) session.TypeCharacter(character);
  }
  char Cell(int column, int row) const { return Row(session.Current(), static_cast<unsigned>(row))[column]; }
  int UndoSteps() const { return static_cast<int>(session.Carousel().History().DoneSteps()); }

  DiagCapture diag;
  TempFolder folder;
  EditorSession session;
};

// ------------------------------------------------------------------ characters

TEST_F(TypingTest, CharactersTakeTheCodeOfTheShownSubpagesSet) {
  const struct {
    int region, language;
    char32_t character;
    int code;
  } cases[] = {
      {0, 0, U'\u00A3', 0x23},                            // English: the pound sign
      {0, 0, U'#', 0x5F},       {0, 0, U'\u00AC', 0x7F},  // the not sign of the UK keyboard: the block
      {0, 1, U'\u00E9', 0x23},                            // French é
      {0, 1, U'#', 0x5F},       {0, 4, U'\u00DF', 0x7E},  // German ß
      {1, 0, U'\u0142', 0x7D},                            // Polish ł
      {1, 0, U'#', 0x23},       {2, 3, U'\u011F', 0x24},  // Turkish ğ
      {3, 7, U'\u0103', 0x7D},                            // Rumanian ă
      {4, 1, U'\u0416', 0x56},                            // Russian Ж
      {4, 5, U'\u0407', 0x5F},                            // Ukrainian Ї
      {4, 6, U'\u0173', 0x7C},                            // Lithuanian ų
      {6, 7, U'\u03A9', 0x59},                            // Greek Ω
      {10, 5, U'\u05E9', 0x79},                           // Hebrew ש
      {8, 7, U'\u0628', 0x47},                            // Arabic beh
      {8, 3, U'#', 0x23},                                 // a language without a table of its own: plain
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "region " << c.region << " language " << c.language << " U+"
                                    << std::hex << static_cast<unsigned>(c.character));
    Start(PageFile(c.region, c.language));
    At(3, 2);
    session.TypeCharacter(c.character);
    EXPECT_EQ(Cell(3, 2), c.code);
    EXPECT_EQ(session.Cursor().x, 4);
    EXPECT_EQ(session.TakeNotice(), "");
    // Latin-1 characters also arrive as key codes: the same code.
    if (c.character < 0x100) {
      session.TypeKey(static_cast<int>(c.character), 0);
      EXPECT_EQ(Cell(4, 2), c.code);
    }
  }
}

TEST_F(TypingTest, ACharacterThatTheSetCannotShowIsRefusedWithANotice) {
  const struct {
    int region, language;
    char32_t character;
    const char* notice;
  } cases[] = {
      {0, 0, U'\u00E9', "\"\u00E9\" is not in the English character set"},
      {0, 1, U'\u00C9', "\"\u00C9\" is not in the French character set"},
      {4, 1, U'Q', "\"Q\" is not in the Russian/Bulgarian character set"},
      {6, 7, U'a', "\"a\" is not in the Greek character set"},
      {3, 0, U'A', "\"A\" cannot be typed: no character set for the page's language"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.notice);
    Start(PageFile(c.region, c.language, {"words"}));
    At(1, 1);
    session.TypeCharacter(c.character);
    EXPECT_EQ(Trimmed(session.Current(), 1), "words");
    EXPECT_EQ(session.Cursor().x, 1);
    EXPECT_FALSE(session.IsModified());
    EXPECT_FALSE(session.CanUndo());
    EXPECT_EQ(session.TakeNotice(), c.notice);
    EXPECT_EQ(session.TakeNotice(), "") << "a notice is told once";
  }
  // The English keyboard's # and £ keep their places; a key code of Latin-1 too.
  Start(PageFile(0, 0));
  At(0, 1);
  session.TypeKey(0xE9, 0);
  EXPECT_EQ(Cell(0, 1), ' ');
  EXPECT_EQ(session.TakeNotice(), "\"\u00E9\" is not in the English character set");
}

// On an enhanced page the cell's set decides: after an ESC, the second G0 set.
TEST_F(TypingTest, AfterAnEscapeTheSecondSetTakesTheCharacters) {
  session.Start(std::string(WXMIV_SAMPLES_DIR) + "/LEVEL25.tti", false);
  ASSERT_EQ(session.Level(), PresentationLevel::Level25);
  // Row 8 reads "Greek: " and switches to Greek with an ESC.
  const std::string row = Row(session.Current(), 8);
  const std::size_t escape = row.find(kEscape);
  ASSERT_NE(escape, std::string::npos) << row;
  At(static_cast<int>(escape) + 1, 8);
  session.TypeCharacter(U'\u03A9');
  EXPECT_EQ(Cell(static_cast<int>(escape) + 1, 8), 0x59);
  At(1, 8);
  session.TypeCharacter(U'\u03A9');
  EXPECT_EQ(session.TakeNotice(), "\"\u03A9\" is not in the English character set");
  session.SetLevel(PresentationLevel::Level1);
  At(static_cast<int>(escape) + 2, 8);
  session.TypeCharacter(U'\u03A9');
  EXPECT_FALSE(session.TakeNotice().empty()) << "at Level 1 no ESC switches";
}

TEST_F(TypingTest, EachCharacterIsAnUndoStepAndMosaicsTakeThePixelKeys) {
  Start(PageFile(4, 1, {"\x11"}));
  At(1, 1);
  // q is no Cyrillic letter, but a pixel key in the mosaic; "я" at 0x71 is
  // no pixel key and draws nothing; Ж at 0x56 shows through as a capital.
  TypeText(U"q\u044F\u0416");
  EXPECT_EQ(Cell(1, 1), 0x56);
  EXPECT_EQ(Cell(2, 1), ' ');
  EXPECT_EQ(UndoSteps(), 2);
  session.Undo();
  EXPECT_EQ(Cell(1, 1), 0x21);
  session.Undo();
  EXPECT_EQ(Cell(1, 1), ' ');
  EXPECT_FALSE(session.IsModified());
}

// ------------------------------------------------------------------ attributes

TEST_F(TypingTest, EveryAttributeCommandWritesItsCodeAsItsKeyDoes) {
  Start(PageFile(0, 0));
  for (int code = 0; code < 0x20; ++code) {
    At(0, 3);
    session.InsertAttribute(code);
    EXPECT_EQ(Cell(0, 3), code) << code;
    EXPECT_EQ(session.Cursor().x, 1) << code;
  }
  EXPECT_EQ(UndoSteps(), 32);
  // As Ctrl-M, double height is refused in the last two rows.
  At(0, 23);
  session.InsertAttribute(kDoubleHeight);
  EXPECT_EQ(Cell(0, 23), ' ');
  EXPECT_NE(diag.Text().find("Control code sent: 31\n"), std::string::npos) << "as Ctrl-Shift-X says";
}

// ----------------------------------------------------------------- insert mode

TEST_F(TypingTest, InsertModePushesTheRowRightAndTheStatusLineSaysSo) {
  Start(PageFile(0, 0, {"abcdef"}));
  At(2, 1);
  EXPECT_EQ(session.StatusText().find("insert"), std::string::npos);
  session.SetInsertMode(true);
  EXPECT_EQ(session.StatusText(), "P1/1, (2,1) char=c 0x63, insert mode");
  TypeText(U"XY");
  session.InsertAttribute(kAlphaRed);
  session.TypeKey(KEY_F1 + 1, MOD_SHIFT);
  EXPECT_EQ(Trimmed(session.Current(), 1),
            "abXY\x01\x02"
            "cdef");
  EXPECT_EQ(UndoSteps(), 4);
  session.SetInsertMode(false);
  session.TypeCharacter(U'Z');
  EXPECT_EQ(Trimmed(session.Current(), 1), "abXY\x01\x02Zdef");
  for (int i = 0; i < 5; ++i) session.Undo();
  EXPECT_EQ(Trimmed(session.Current(), 1), "abcdef");
  EXPECT_FALSE(session.IsModified());
}

// The accent that an X/26 triplet puts on a letter moves with the letter
// when typing in insert mode pushes it along its row.
TEST_F(TypingTest, InsertModeTakesTheEnhancementsAlong) {
  session.Start(std::string(WXMIV_SAMPLES_DIR) + "/LEVEL25.tti", false);
  const auto accentAt = [this](int column) {
    RenderView view = session.View();
    auto decided = std::make_unique<DecidedPage>();
    DecidePage(session.Current(), view, *decided);
    return decided->cells[5][column].character == U'\u00e9';  // "Café"
  };
  ASSERT_TRUE(accentAt(4));
  session.SetInsertMode(true);
  At(1, 5);
  session.TypeCharacter(U'X');
  EXPECT_TRUE(accentAt(5));
  EXPECT_FALSE(accentAt(4));
  session.Undo();
  EXPECT_TRUE(accentAt(4));
  EXPECT_FALSE(session.IsModified());

  // A letter typed through a triplet pushes the row along too, in the same step.
  session.SetLevel(PresentationLevel::Level25);
  At(1, 5);
  const std::string row = std::string(session.Current().FindRow(5)->Cells());
  session.TypeCharacter(U'\u00F1');
  const std::string pushed = std::string(session.Current().FindRow(5)->Cells());
  EXPECT_EQ(pushed.substr(1, 1), "n");
  EXPECT_EQ(pushed.substr(2, 20), row.substr(1, 20));
  EXPECT_TRUE(accentAt(5));
  RenderView view = session.View();
  auto decided = std::make_unique<DecidedPage>();
  DecidePage(session.Current(), view, *decided);
  EXPECT_EQ(decided->cells[5][1].character, U'\u00F1');
  EXPECT_EQ(session.Cursor().x, 2);
  session.Undo();
  EXPECT_TRUE(accentAt(4));
  EXPECT_EQ(std::string(session.Current().FindRow(5)->Cells()), row);
  EXPECT_FALSE(session.IsModified());
}

// ------------------------------------------------------------------------- cut

TEST_F(TypingTest, CutCopiesAndThenClearsTheSelectionAsOneStep) {
  Start(PageFile(0, 0, {"first row", "second row", "third row"}));
  At(2, 2);
  EXPECT_FALSE(session.HasSelection());
  session.ClearSelectedCells();
  EXPECT_FALSE(session.CanUndo()) << "no selection, nothing to clear";
  Select({1, 1}, {4, 2});
  ASSERT_TRUE(session.HasSelection());
  const std::wstring copied = session.CopyText();
  session.ClearSelectedCells();
  EXPECT_EQ(copied, std::wstring(L"irst") + L'\u00FF' + L"econ" + L'\u00FF');
  EXPECT_EQ(Trimmed(session.Current(), 1), "f     row");
  EXPECT_EQ(Trimmed(session.Current(), 2), "s    d row");
  EXPECT_EQ(Trimmed(session.Current(), 3), "third row");
  EXPECT_EQ(UndoSteps(), 1);
  // The cut cells paste back where they came from.
  At(1, 1);
  session.Paste(copied);
  EXPECT_EQ(Trimmed(session.Current(), 1), "first row");
  EXPECT_EQ(Trimmed(session.Current(), 2), "second row");
  session.Undo();
  session.Undo();
  EXPECT_FALSE(session.IsModified());
}

// ----------------------------------------------------------------- plain paste

TEST_F(TypingTest, PlainTextIsLaidOutInLinesWithItsWordsWrapped) {
  const struct {
    const char* what;
    std::wstring text;
    CellPoint from, to;  // a selection, or none when equal
    CellPoint cursor;
    std::vector<std::string> rows;  // rows 1 to 4 afterwards, trimmed
    const char* notice;
  } cases[] = {
      {"line breaks of every system start at the cursor's column",
       L"one\r\ntwo\nthree\rfour",
       {},
       {},
       {5, 1},
       {"     one", "     two", "     three", "     four"},
       ""},
      {"a long line wraps at a space within the room right of the cursor",
       L"the quick brown fox jumps over the lazy dog",
       {},
       {},
       {22, 1},
       {"                      the quick brown", "                      fox jumps over the",
        "                      lazy dog", ""},
       ""},
      {"within the selection's width, and no lower than its last row",
       L"the quick brown fox jumps over the lazy dog",
       {2, 2},
       {12, 3},
       {0, 1},
       {"", "  the quick", "  brown fox", ""},
       "Paste: 19 characters did not fit"},
      {"a word longer than the room is cut where the room ends",
       L"supercalifragilistic ok",
       {30, 1},
       {39, 4},
       {0, 1},
       {"                              supercalif", "                              ragilistic",
        "                              ok", ""},
       ""},
      {"characters of the set, and those it lacks left out",
       L"caf\u00E9 \u00A3 5 \u00BD",
       {},
       {},
       {0, 1},
       {"caf # 5 \\"},
       "Paste: 1 character not in the English character set left out"},
      {"past the last row nothing is written",
       L"a\nb\nc",
       {},
       {},
       {0, 23},
       {},
       "Paste: 1 character did not fit"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Start(PageFile(0, 0));
    At(c.cursor.x, c.cursor.y);
    if (c.from.x != c.to.x) Select(c.from, c.to);
    session.Paste(c.text);
    for (std::size_t i = 0; i < c.rows.size(); ++i) {
      EXPECT_EQ(Trimmed(session.Current(), static_cast<unsigned>(i + 1)), c.rows[i]) << "row " << i + 1;
    }
    EXPECT_EQ(session.TakeNotice(), c.notice);
    EXPECT_LE(UndoSteps(), 1);
    session.Undo();
    for (unsigned row = 1; row < kDisplayRows; ++row) EXPECT_EQ(Trimmed(session.Current(), row), "") << row;
  }
  // The English set shows its pound sign at 0x23 and # at 0x5F.
  Start(PageFile(0, 0));
  session.Paste(L"\u00A3#");
  EXPECT_EQ(Cell(0, 1), 0x23);
  EXPECT_EQ(Cell(1, 1), 0x5F);
}

}  // namespace
