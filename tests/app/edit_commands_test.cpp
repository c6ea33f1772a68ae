// SPDX-License-Identifier: GPL-3.0-or-later
// The Edit menu through the window: Copy of a dragged selection and of the
// whole page through the real clipboard, Select All, Undo, the keys of the
// row and character commands and of the mosaic operations, inserting and
// deleting subpages at the first, a middle and the last position, and
// inserting one before the shown one or as its copy.
#include <wx/clipbrd.h>
#include <wx/dataobj.h>
#include <wx/uiaction.h>

#include <memory>
#include <string>
#include <vector>

#include "command_ids.h"
#include "formats/page_readers.h"
#include "page/teletext_codes.h"
#include "page/ttx_carousel.h"
#include "page/ttx_page.h"
#include "scripted_prompts.h"
#include "window_fixture.h"

namespace {

const char* const kCarousel =
    "DE,three of them\nPN,15001\nSC,1\nOL,1,first\nFL,101,102,103,104,8ff,100\nPN,15002\nSC,2\nOL,1,"
    "second\nFL,201,202,203,204,8ff,200\nPN,15003\nSC,3\nOL,1,third\nFL,301,302,303,304,8ff,300\n";

// What the clipboard holds as Unicode text, asked as another program would.
std::wstring ClipboardText() {
  std::wstring text;
  if (wxTheClipboard->Open()) {
    wxTextDataObject data;
    if (wxTheClipboard->IsSupported(wxDF_UNICODETEXT) && wxTheClipboard->GetData(data)) {
      text = data.GetText().ToStdWstring();
    }
    wxTheClipboard->Close();
  }
  return text;
}

void PutOnClipboard(const wxString& text) {
  if (wxTheClipboard->Open()) {
    wxTheClipboard->SetData(new wxTextDataObject(text));
    wxTheClipboard->Close();
  }
}

class EditCommandsTest : public WindowTest {
 protected:
  // Row 1 of every subpage, first to last.
  std::vector<std::string> Rows1() {
    std::vector<std::string> rows;
    TTXCarousel& carousel = frame->Session().Carousel();
    for (int i = 0; i < carousel.Count(); ++i) {
      TTXLine* line = carousel.SubPage(i).GetRow(1);
      const std::string text = line != nullptr ? line->GetLine() : std::string();
      rows.push_back(text.substr(0, text.find_last_not_of(' ') + 1));
    }
    return rows;
  }
  void GoToSubPage(int index) {
    while (frame->Session().SubPageIndex() < index) Key(WXK_PAGEUP);
  }

  ScriptedPrompts prompts;
};

TEST_F(EditCommandsTest, CopyOfARealDragGoesToTheClipboard) {
  OpenBlank();
  SetRow(1, "abcdefgh");
  PutOnClipboard("something else");
  PointAtWindow();
  // Dragged backwards, from cell (5, 2) to cell (3, 1): columns 3 to 5 of rows 1 and 2.
  wxUIActionSimulator sim;
  sim.MouseMove(PageToScreen(wxPoint(5 * cw() + 2, 2 * ch() + 2)));
  sim.MouseDown();
  sim.MouseMove(PageToScreen(wxPoint(4 * cw() + 2, 2 * ch() - 2)));
  sim.MouseMove(PageToScreen(wxPoint(3 * cw() + 2, 1 * ch() + 2)));
  sim.MouseUp();
  ASSERT_TRUE(PumpUntil([&] { return Selection().first.x == 3 && Selection().first.y == 1; }));
  sim.Char('c', wxMOD_CONTROL);
  EXPECT_TRUE(PumpUntil([&] { return ClipboardText() == std::wstring(L"def\u00FF   \u00FF"); }))
      << wxString(ClipboardText()).utf8_string();

  // A plain click selects nothing, and copies an empty text.
  Mouse(wxEVT_LEFT_DOWN, 7 * cw(), 7 * ch(), true);
  Mouse(wxEVT_LEFT_UP, 7 * cw(), 7 * ch(), false);
  Command(Ids().copy);
  EXPECT_EQ(ClipboardText(), L"");
}

TEST_F(EditCommandsTest, SelectAllAndCopyTakeTheWholePageWithTheHeaderRow) {
  OpenBlank();
  Command(Ids().selectAll);
  EXPECT_EQ(Selection().first.x, 0);
  EXPECT_EQ(Selection().first.y, 0);
  EXPECT_EQ(Selection().second.x, 40);
  EXPECT_EQ(Selection().second.y, 25);

  // Control codes travel as U+0001 to U+001F, except double height, which
  // would be a carriage return, and alpha black, which would end the text.
  SetRow(0, std::string(40, ' '));
  SetRow(3, std::string("\x01red\x0dtall\x1dnew\x00"
                        "black",
                        19));
  SetRow(24, "last row");
  Command(Ids().copy);
  const std::wstring text = ClipboardText();
  ASSERT_EQ(text.size(), 1025u);
  std::wstring expected;
  for (int row = 0; row < 25; ++row) {
    const std::string cells = Row(row);
    for (int column = 0; column < 40; ++column) {
      const unsigned char c = static_cast<unsigned char>(cells[static_cast<std::size_t>(column)]);
      expected += c == kDoubleHeight ? wchar_t{0x8D}
                  : c == kAlphaBlack ? wchar_t{0x80}
                                     : static_cast<wchar_t>(c);
    }
    expected += wchar_t{0xFF};
  }
  EXPECT_EQ(text, expected);
  EXPECT_EQ(text.substr(3 * 41, 20), std::wstring(L"\u0001red\u008Dtall\u001Dnew\u0080black "));

  // The selection stays with the window when the subpage changes.
  Open(kCarousel);
  Command(Ids().selectAll);
  Key(WXK_PAGEUP);
  Command(Ids().copy);
  EXPECT_EQ(ClipboardText().substr(41, 6), L"second");
}

TEST_F(EditCommandsTest, UndoTakesTheEditsBackToTheSavedPage) {
  OpenBlank();
  const std::string before = Row(1);
  Command(Ids().undo);  // nothing to take back
  EXPECT_EQ(Row(1), before);
  Type("AB");
  Command(Ids().undo);
  EXPECT_EQ(Row(1).substr(0, 2), "A ");
  EXPECT_TRUE(frame->Session().Carousel().IsModified());
  Command(Ids().undo);
  EXPECT_EQ(Row(1), before);
  EXPECT_EQ(frame->Session().Cursor().x, 0);
  EXPECT_EQ(frame->Session().Cursor().y, 1);
  EXPECT_FALSE(frame->Session().Carousel().IsModified());
}

TEST_F(EditCommandsTest, InsertPutsANewSubpageBehindTheShownOne) {
  struct Case {
    int shown;
    std::vector<std::string> rows;
    const char* inserted;
    // The subcodes as read and inserted (none), and as the writers number them.
    std::vector<int> subcodes;
    std::vector<int> numbered;
  };
  const Case cases[] = {
      {0,
       {"first", "New subpage inserted 2/4", "second", "third"},
       "New subpage inserted 2/4",
       {1, -1, 2, 3},
       {1, 4, 2, 3}},
      {1,
       {"first", "second", "New subpage inserted 3/4", "third"},
       "New subpage inserted 3/4",
       {1, 2, -1, 3},
       {1, 2, 4, 3}},
      {2,
       {"first", "second", "third", "New subpage inserted 4/4"},
       "New subpage inserted 4/4",
       {1, 2, 3, -1},
       {1, 2, 3, 4}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shown);
    Open(kCarousel);
    GoToSubPage(c.shown);
    // The menus follow the new subpage, not the one it was inserted after.
    frame->Session().Current().SetLanguage(3);
    frame->Session().Current().SetRegion(6);
    Idle();
    ASSERT_TRUE(frame->RegionItems()[5]->IsChecked());
    Command(Ids().insertSubpage);
    EXPECT_EQ(frame->Session().SubPageIndex(), c.shown + 1);
    EXPECT_EQ(frame->Session().SubPageCount(), 4);
    TTXCarousel& carousel = frame->Session().Carousel();
    EXPECT_EQ(&frame->Session().Current(), &carousel.SubPage(c.shown + 1));
    EXPECT_EQ(Rows1(), c.rows);
    // The new subpage starts with the defaults; the page number is the carousel's.
    EXPECT_EQ(frame->Session().Current().GetSubCode(), -1);
    EXPECT_EQ(carousel.GetPageNumber(), 0x15001);
    EXPECT_EQ(frame->Session().Current().GetRegion(), 0);
    EXPECT_TRUE(frame->LanguageItems()[0]->IsChecked());
    EXPECT_TRUE(frame->RegionItems()[0]->IsChecked());
    std::vector<int> subcodes;
    for (int i = 0; i < carousel.Count(); ++i) subcodes.push_back(carousel.SubPage(i).GetSubCode());
    EXPECT_EQ(subcodes, c.subcodes);
    EXPECT_EQ(NumberedSubcodes(carousel), c.numbered);
    EXPECT_TRUE(frame->Session().Carousel().IsModified());
  }

  // Inserted subpages are saved with the carousel, and the save ends the question.
  Command(Ids().fileSave);
  EXPECT_FALSE(frame->Session().Carousel().IsModified());
  const std::unique_ptr<TTXCarousel> reread = LoadPageFile(folder.Path("page.tti"), "page.tti");
  EXPECT_EQ(reread->Count(), 4);
  frame->Close();
  EXPECT_TRUE(prompts.messages.empty());
  frame = nullptr;
}

TEST_F(EditCommandsTest, DeleteRemovesTheShownSubpageAndShowsTheOneBefore) {
  struct Case {
    int shown;
    int index;
    const char* current;
    std::vector<std::string> rows;
    // The file's first fastext link and subcode of the subpage now first.
    int firstLink;
    int firstSubcode;
  };
  const Case cases[] = {
      {0, 0, "second", {"second", "third"}, 0x201, 2},
      {1, 0, "first", {"first", "third"}, 0x101, 1},
      {2, 1, "second", {"first", "second"}, 0x101, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shown);
    Open(kCarousel);
    GoToSubPage(c.shown);
    prompts.messageAnswers = {wxYES};
    Command(Ids().deleteSubpage);
    EXPECT_EQ(frame->Session().SubPageIndex(), c.index);
    EXPECT_EQ(frame->Session().SubPageCount(), 2);
    EXPECT_EQ(&frame->Session().Current(), &frame->Session().Carousel().SubPage(c.index));
    EXPECT_EQ(Rows1()[static_cast<std::size_t>(c.index)], c.current);
    EXPECT_EQ(Rows1(), c.rows);
    // The carousel keeps its properties, and each subpage its own.
    EXPECT_EQ(frame->Session().Carousel().GetPageNumber(), 0x15001);
    EXPECT_EQ(frame->Session().Carousel().GetDescription(), "three of them");
    EXPECT_EQ(frame->Session().Carousel().First().GetFastextLink(0), c.firstLink);
    EXPECT_EQ(frame->Session().Carousel().First().GetSubCode(), c.firstSubcode);
    EXPECT_TRUE(frame->Session().Carousel().IsModified());
  }

  // With the first subpage gone the carousel's flag went with the chain:
  // closing asks, and saving ends the question.
  prompts.messages.clear();
  Open(kCarousel);
  prompts.messageAnswers = {wxYES, wxNO};
  Command(Ids().deleteSubpage);
  frame->Close();
  EXPECT_EQ(prompts.messages.size(), 2u);
  Command(Ids().fileSave);
  EXPECT_FALSE(frame->Session().Carousel().IsModified());
  const std::unique_ptr<TTXCarousel> reread = LoadPageFile(folder.Path("page.tti"), "page.tti");
  EXPECT_EQ(reread->Count(), 2);

  // The last subpage stays, and nothing counts as changed, nor is asked.
  prompts.messageAnswers = {wxYES};
  Command(Ids().deleteSubpage);
  prompts.messages.clear();
  Command(Ids().deleteSubpage);
  EXPECT_EQ(frame->Session().SubPageCount(), 1);
  EXPECT_EQ(Rows1(), std::vector<std::string>{"third"});
  Command(Ids().fileSave);
  Command(Ids().deleteSubpage);
  EXPECT_EQ(frame->Session().SubPageCount(), 1);
  EXPECT_FALSE(frame->Session().Carousel().IsModified());
  EXPECT_TRUE(prompts.messages.empty());
}

TEST_F(EditCommandsTest, RealCtrlZAndCtrlShiftZUndoAndRedoWholeCommands) {
  OpenBlank();
  EXPECT_FALSE(frame->UndoItem()->IsEnabled());
  EXPECT_FALSE(frame->RedoItem()->IsEnabled());
  PointAtWindow();
  wxUIActionSimulator sim;
  sim.Text("ab");
  frame->SetClipboardText(wxString(L"XYZ\u00FFXYZ"));
  sim.Char('v', wxMOD_CONTROL);
  ASSERT_TRUE(PumpUntil([&] { return Row(2).substr(2, 3) == "XYZ"; }));
  EXPECT_EQ(Row(1).substr(0, 5), "abXYZ");
  EXPECT_TRUE(frame->UndoItem()->IsEnabled());

  // The paste goes back whole, then the last key.
  sim.Char('z', wxMOD_CONTROL);
  ASSERT_TRUE(PumpUntil([&] { return Row(1).substr(0, 5) == "ab   "; }));
  EXPECT_EQ(Row(2).substr(2, 3), "   ");
  EXPECT_TRUE(frame->RedoItem()->IsEnabled());
  sim.Char('z', wxMOD_CONTROL);
  ASSERT_TRUE(PumpUntil([&] { return Row(1).substr(0, 2) == "a "; }));
  sim.Char('z', wxMOD_CONTROL | wxMOD_SHIFT);
  sim.Char('z', wxMOD_CONTROL | wxMOD_SHIFT);
  ASSERT_TRUE(PumpUntil([&] { return Row(2).substr(2, 3) == "XYZ"; }));
  EXPECT_EQ(Row(1).substr(0, 5), "abXYZ");
  EXPECT_FALSE(frame->RedoItem()->IsEnabled());

  // An edit after an undo leaves nothing to redo; Redo's key then does nothing.
  sim.Char('z', wxMOD_CONTROL);
  ASSERT_TRUE(PumpUntil([&] { return Row(2).substr(2, 3) == "   "; }));
  sim.Char('q');
  ASSERT_TRUE(PumpUntil([&] { return Row(1).substr(0, 3) == "abq"; }));
  EXPECT_FALSE(frame->RedoItem()->IsEnabled());
  sim.Char('z', wxMOD_CONTROL | wxMOD_SHIFT);
  Pump(100);
  EXPECT_EQ(Row(1).substr(0, 5), "abq  ");
  EXPECT_EQ(Row(2).substr(2, 3), "   ");
}

TEST_F(EditCommandsTest, RealKeysOfTheRowAndCharacterCommands) {
  OpenBlank();
  SetRow(1, "one");
  SetRow(2, "two");
  const std::string header = Row(0);
  // Rows 1 to 4, trimmed.
  auto rows = [&] {
    std::vector<std::string> shown;
    for (int row = 1; row <= 4; ++row) {
      const std::string cells = Row(row);
      shown.push_back(cells.substr(0, cells.find_last_not_of(' ') + 1));
    }
    return shown;
  };
  PointAtWindow();
  wxUIActionSimulator sim;
  const struct {
    const char* what;
    int key, modifiers;
    std::vector<std::string> rows;
    int cursorRow;  // afterwards
  } steps[] = {
      {"duplicate row", 'c', wxMOD_CONTROL | wxMOD_SHIFT, {"one", "one", "two", ""}, 2},
      {"insert space", WXK_INSERT, 0, {"one", " one", "two", ""}, 2},
      {"delete character", 'f', wxMOD_CONTROL | wxMOD_SHIFT, {"one", "one", "two", ""}, 2},
      {"insert row", WXK_INSERT, wxMOD_CONTROL, {"one", "", "one", "two"}, 2},
      {"delete row", 'e', wxMOD_CONTROL | wxMOD_SHIFT, {"one", "one", "two", ""}, 2},
      {"clear page", 'p', wxMOD_CONTROL | wxMOD_SHIFT, {"", "", "", ""}, 2},
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(step.what);
    sim.Char(step.key, step.modifiers);
    EXPECT_TRUE(PumpUntil([&] { return rows() == step.rows; })) << testing::PrintToString(rows());
    EXPECT_EQ(frame->Session().Cursor().y, step.cursorRow);
    EXPECT_EQ(Row(0), header);
  }
  EXPECT_TRUE(frame->Session().Carousel().IsModified());
  // One Ctrl-Z takes back the whole clear, the next the whole deletion.
  sim.Char('z', wxMOD_CONTROL);
  EXPECT_TRUE(PumpUntil([&] { return rows() == steps[4].rows; })) << testing::PrintToString(rows());
  sim.Char('z', wxMOD_CONTROL);
  EXPECT_TRUE(PumpUntil([&] { return rows() == steps[3].rows; })) << testing::PrintToString(rows());
}

// The mosaic operations' keys through the X server, on a selection dragged
// with the mouse and on the cell under the cursor; Ctrl-Z takes each back.
TEST_F(EditCommandsTest, RealKeysOfTheMosaicOperations) {
  OpenBlank();
  // Mosaic red, then in columns 1 to 3: top left lit, a capital, bottom right lit.
  SetRow(2, std::string("\x11\x21\x41\x60", 4));
  SetRow(3, std::string("\x11\x20\x20\x20", 4));
  PointAtWindow();
  wxUIActionSimulator sim;
  // Dragged from cell (0, 2), the mosaic colour (a press over a mosaic draws), to cell (3, 3).
  sim.MouseMove(PageToScreen(wxPoint(0 * cw() + 2, 2 * ch() + 2)));
  sim.MouseDown();
  sim.MouseMove(PageToScreen(wxPoint(2 * cw() + 2, 3 * ch() + 2)));
  sim.MouseMove(PageToScreen(wxPoint(3 * cw() + 2, 3 * ch() + 2)));
  sim.MouseUp();
  ASSERT_TRUE(PumpUntil([&] { return Selection().second.x == 4 && Selection().second.y == 4; }));
  const CellPoint cursor = frame->Session().Cursor();
  const auto cells = [&] { return Row(2).substr(1, 3) + Row(3).substr(1, 3); };
  const struct {
    const char* what;
    int key, modifiers;
    std::string cells;  // columns 1 to 3 of rows 2 and 3 afterwards
  } steps[] = {
      // The top left sextant moves right, and the bottom right leaves the selection.
      {"shift right", WXK_RIGHT, wxMOD_CONTROL | wxMOD_SHIFT, std::string("\x22\x41\x20\x20\x20\x20", 6)},
      // Its bottom line goes into the row below.
      {"shift down", WXK_DOWN, wxMOD_CONTROL | wxMOD_SHIFT, std::string("\x28\x41\x20\x20\x20\x20", 6)},
      {"shift down", WXK_DOWN, wxMOD_CONTROL | wxMOD_SHIFT, std::string("\x60\x41\x20\x20\x20\x20", 6)},
      {"shift down", WXK_DOWN, wxMOD_CONTROL | wxMOD_SHIFT, std::string("\x20\x41\x20\x22\x20\x20", 6)},
      {"shift left", WXK_LEFT, wxMOD_CONTROL | wxMOD_SHIFT, std::string("\x20\x41\x20\x21\x20\x20", 6)},
      {"shift up", WXK_UP, wxMOD_CONTROL | wxMOD_SHIFT, std::string("\x30\x41\x20\x20\x20\x20", 6)},
      {"invert", 'r', wxMOD_CONTROL | wxMOD_SHIFT, std::string("\x6F\x41\x7F\x7F\x7F\x7F", 6)},
      {"clear", 'k', wxMOD_CONTROL | wxMOD_SHIFT, std::string("\x20\x41\x20\x20\x20\x20", 6)},
      {"fill", 'l', wxMOD_CONTROL | wxMOD_SHIFT, std::string("\x7F\x41\x7F\x7F\x7F\x7F", 6)},
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(step.what);
    sim.Char(step.key, step.modifiers);
    EXPECT_TRUE(PumpUntil([&] { return cells() == step.cells; })) << testing::PrintToString(cells());
    // The keys are the menus': the cursor stays, and nothing is typed.
    EXPECT_EQ(frame->Session().Cursor().x, cursor.x);
    EXPECT_EQ(frame->Session().Cursor().y, cursor.y);
    EXPECT_EQ(Row(2)[0], kMosaicRed);
  }
  // One Ctrl-Z takes back the whole fill.
  sim.Char('z', wxMOD_CONTROL);
  EXPECT_TRUE(PumpUntil([&] { return cells() == steps[7].cells; })) << testing::PrintToString(cells());

  // A click (which lights a sextant of the mosaic there) selects nothing:
  // the cell under the cursor alone is filled.
  Mouse(wxEVT_LEFT_DOWN, 1 * cw() + 2, 3 * ch() + 2, true);
  Mouse(wxEVT_LEFT_UP, 1 * cw() + 2, 3 * ch() + 2, false);
  Command(Ids().mosaic[static_cast<int>(MosaicOperation::Fill)]);
  EXPECT_EQ(cells(), std::string("\x20\x41\x20\x7F\x20\x20", 6));
}

TEST_F(EditCommandsTest, InsertBeforeAndInsertACopyOfTheShownSubpage) {
  Open(kCarousel);
  GoToSubPage(1);
  Command(Ids().insertSubpageBefore);
  EXPECT_EQ(frame->Session().SubPageIndex(), 1);
  EXPECT_EQ(Rows1(), (std::vector<std::string>{"first", "New subpage inserted 2/4", "second", "third"}));
  EXPECT_EQ(frame->GetTitle(), folder.Path("page.tti") + " (2/4)");
  Command(Ids().undo);
  EXPECT_EQ(Rows1(), (std::vector<std::string>{"first", "second", "third"}));
  EXPECT_EQ(frame->Session().SubPageIndex(), 1) << "the subpage it was inserted before";

  Command(Ids().insertSubpageCopy);
  EXPECT_EQ(frame->Session().SubPageIndex(), 2);
  EXPECT_EQ(Rows1(), (std::vector<std::string>{"first", "second", "second", "third"}));
  EXPECT_EQ(frame->Session().Current().GetFastextLink(0), 0x201);
  EXPECT_EQ(frame->GetTitle(), folder.Path("page.tti") + " (3/4)");
  // Saved, the copy is a subpage of its own number.
  Command(Ids().fileSave);
  const std::unique_ptr<TTXCarousel> reread = LoadPageFile(folder.Path("page.tti"), "page.tti");
  ASSERT_EQ(reread->Count(), 4);
  EXPECT_EQ(reread->SubPage(2).GetSubCode(), 4);
  EXPECT_EQ(reread->SubPage(2).GetFastextLink(5), 0x200);
}

// With Num Lock off, as the X server starts, the keypad's Ins is Insert.
TEST_F(EditCommandsTest, TheKeypadsInsKeyInsertsASpaceAndWithCtrlARow) {
  OpenBlank();
  SetRow(1, "one");
  PointAtWindow();
  wxUIActionSimulator sim;
  sim.Char(WXK_NUMPAD_INSERT);
  EXPECT_TRUE(PumpUntil([&] { return Row(1).substr(0, 4) == " one"; })) << Row(1);
  sim.Char(WXK_NUMPAD_INSERT, wxMOD_CONTROL);
  EXPECT_TRUE(PumpUntil([&] { return Row(2).substr(0, 4) == " one"; })) << Row(2);
  EXPECT_EQ(Row(1), std::string(40, ' '));
}

TEST_F(EditCommandsTest, RealF9AndShiftF9PageThroughTheCarouselAndTheTitleFollows) {
  Open(kCarousel);
  const std::string path = folder.Path("page.tti");
  const auto title = [&] { return frame->GetTitle().utf8_string(); };
  const auto enabled = [&](int id) { return frame->GetMenuBar()->IsEnabled(id); };
  const auto at = [&](int index) {
    return [this, index] { return frame->Session().SubPageIndex() == index; };
  };
  EXPECT_EQ(title(), path + " (1/3)");
  EXPECT_TRUE(enabled(Ids().nextSubpage));
  EXPECT_FALSE(enabled(Ids().previousSubpage));

  PointAtWindow();
  wxUIActionSimulator sim;
  sim.Char(WXK_F9);
  ASSERT_TRUE(PumpUntil(at(1)));
  EXPECT_TRUE(PumpUntil([&] { return title() == path + " (2/3)"; })) << title();
  sim.Char(WXK_F9);
  ASSERT_TRUE(PumpUntil(at(2)));
  EXPECT_TRUE(PumpUntil([&] { return !enabled(Ids().nextSubpage); }));
  EXPECT_TRUE(enabled(Ids().previousSubpage));
  // On the last subpage F9 stays idle; Shift-F9 goes back.
  sim.Char(WXK_F9);
  Pump(100);
  EXPECT_EQ(frame->Session().SubPageIndex(), 2);
  sim.Char(WXK_F9, wxMOD_SHIFT);
  ASSERT_TRUE(PumpUntil(at(1)));
  EXPECT_TRUE(PumpUntil([&] { return title() == path + " (2/3)"; })) << title();
  // Neither key typed into a page.
  EXPECT_EQ(Rows1(), (std::vector<std::string>{"first", "second", "third"}));
  EXPECT_FALSE(frame->Session().Carousel().IsModified());

  // The title counts again after a deletion and an insertion.
  prompts.messageAnswers = {wxYES};
  Command(Ids().deleteSubpage);
  EXPECT_EQ(title(), path + " (1/2)");
  Command(Ids().insertSubpage);
  EXPECT_EQ(title(), path + " (2/3)");
  Command(Ids().nextSubpage);
  EXPECT_EQ(title(), path + " (3/3)");
  Command(Ids().previousSubpage);
  Command(Ids().previousSubpage);
  EXPECT_EQ(title(), path + " (1/3)");
}

TEST_F(EditCommandsTest, DeleteAsksFirstAndUndoPutsTheSubpageBack) {
  Open(kCarousel);
  Type("Q");  // an older edit of the first subpage, at (0, 1)
  GoToSubPage(1);
  Type("RS");  // at (1, 1) and (2, 1) of the second
  Command(Ids().fileSave);

  // "No" keeps everything as it was.
  prompts.messageAnswers = {wxNO};
  Command(Ids().deleteSubpage);
  ASSERT_EQ(prompts.messages.size(), 1u);
  EXPECT_EQ(prompts.messages[0].message, "Delete subpage 2 of 3?");
  EXPECT_EQ(prompts.messages[0].caption, "Please confirm");
  EXPECT_EQ(prompts.messages[0].style, wxYES_NO | wxICON_QUESTION);
  EXPECT_EQ(frame->Session().SubPageCount(), 3);
  EXPECT_FALSE(frame->Session().Carousel().IsModified());

  // Deleted, then Ctrl-Z: the subpage comes back in its place, with its
  // edits and their undo, and the subpage shown meanwhile is untouched.
  prompts.messageAnswers = {wxYES};
  Command(Ids().deleteSubpage);
  EXPECT_EQ(Rows1(), (std::vector<std::string>{"Qirst", "third"}));
  PointAtWindow();
  wxUIActionSimulator sim;
  sim.Char('z', wxMOD_CONTROL);
  EXPECT_TRUE(PumpUntil([&] { return frame->Session().SubPageCount() == 3; }));
  EXPECT_EQ(Rows1(), (std::vector<std::string>{"Qirst", "sRSond", "third"}));
  EXPECT_EQ(frame->Session().SubPageIndex(), 1);
  EXPECT_EQ(&frame->Session().Current(), &frame->Session().Carousel().SubPage(1));
  EXPECT_EQ(frame->Session().SubPageCount(), 3);
  EXPECT_FALSE(frame->Session().Carousel().IsModified()) << "the carousel is back as it was saved";
  Command(Ids().undo);
  EXPECT_EQ(Rows1(), (std::vector<std::string>{"Qirst", "sRcond", "third"}));
  EXPECT_TRUE(frame->Session().Carousel().IsModified());

  // The first subpage deleted and put back takes its place back. The
  // carousel's properties stay the carousel's throughout, and the subpage
  // that became the first keeps its own.
  TTXCarousel& carousel = frame->Session().Carousel();
  carousel.SubPage(1).SetCycleTime(20);
  Key(WXK_PAGEDOWN);
  prompts.messageAnswers = {wxYES};
  Command(Ids().deleteSubpage);
  EXPECT_EQ(carousel.GetDescription(), "three of them");
  EXPECT_EQ(carousel.GetPageNumber(), 0x15001);
  EXPECT_EQ(Rows1(), (std::vector<std::string>{"sRcond", "third"}));
  EXPECT_EQ(carousel.First().GetCycleTime(), 20);
  EXPECT_EQ(carousel.First().GetFastextLink(0), 0x201);
  EXPECT_EQ(carousel.First().GetSubCode(), 2);
  Command(Ids().undo);
  EXPECT_EQ(Rows1(), (std::vector<std::string>{"Qirst", "sRcond", "third"}));
  EXPECT_EQ(frame->Session().SubPageIndex(), 0);
  EXPECT_EQ(carousel.GetDescription(), "three of them");
  ASSERT_EQ(carousel.Count(), 3);
  EXPECT_EQ(carousel.First().GetFastextLink(0), 0x101);
  EXPECT_EQ(carousel.First().GetSubCode(), 1);
  EXPECT_EQ(carousel.First().GetCycleTime(), 8);
  EXPECT_EQ(carousel.SubPage(1).GetFastextLink(0), 0x201);
  EXPECT_EQ(carousel.SubPage(1).GetSubCode(), 2);
  EXPECT_EQ(carousel.SubPage(1).GetCycleTime(), 20);

  // After an edit, Undo takes back the edit and then the deletion before it:
  // the subpage commands are steps of the one history.
  prompts.messageAnswers = {wxYES};
  GoToSubPage(2);
  Command(Ids().deleteSubpage);
  Type("T");
  EXPECT_EQ(Rows1(), (std::vector<std::string>{"Qirst", "sRTond"}));
  Command(Ids().undo);
  EXPECT_EQ(frame->Session().SubPageCount(), 2);
  EXPECT_EQ(Rows1(), (std::vector<std::string>{"Qirst", "sRcond"}));
  Command(Ids().undo);
  EXPECT_EQ(frame->Session().SubPageCount(), 3);
  EXPECT_EQ(frame->Session().SubPageIndex(), 2);
  EXPECT_EQ(Rows1(), (std::vector<std::string>{"Qirst", "sRcond", "third"}));
  // The edit of the second subpage before them comes next, and it is shown.
  Command(Ids().undo);
  EXPECT_EQ(frame->Session().SubPageIndex(), 1);
  EXPECT_EQ(Rows1(), (std::vector<std::string>{"Qirst", "second", "third"}));

  // Saved as it is now, the file has what the window shows.
  Command(Ids().fileSave);
  EXPECT_FALSE(frame->Session().Carousel().IsModified());
  const std::unique_ptr<TTXCarousel> reread = LoadPageFile(folder.Path("page.tti"), "page.tti");
  EXPECT_EQ(reread->Count(), 3);
}

}  // namespace
