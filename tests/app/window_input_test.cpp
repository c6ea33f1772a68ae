// SPDX-License-Identifier: GPL-3.0-or-later
// The window's input handlers: keys through to the page's editing, subpage
// paging, reveal, undo, the Alt latch, mouse placement, selection dragging,
// drawing mosaics with the mouse, the wheel, focus, menus, the timer and
// Toggle Conceal.
#include <wx/uiaction.h>

#include <cstdlib>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "command_ids.h"
#include "page/teletext_codes.h"
#include "page/ttx_carousel.h"
#include "page/ttx_page.h"
#include "page_view.h"
#include "scripted_prompts.h"
#include "window_fixture.h"

namespace {

const char* const kCarousel =
    "PN,10001\nSC,1\nOL,1,first\nPN,10002\nSC,2\nOL,1,second\nPN,10003\nSC,3\nOL,1,third\n";

using InputTest = WindowTest;

TEST_F(InputTest, TypedCharactersReachThePageAndMoveTheCursor) {
  OpenBlank();
  Type("Hi");
  EXPECT_EQ(Row(1).substr(0, 2), "Hi");
  EXPECT_EQ(frame->Session().Cursor().x, 2);
  EXPECT_TRUE(frame->Session().Carousel().IsModified());
  EXPECT_TRUE(frame->View()->BlinkPhase());
  EXPECT_TRUE(frame->Session().CursorIsAlpha());
}

TEST_F(InputTest, ControlKeysAreTellApartAsGtkDeliversThem) {
  OpenBlank();
  SetRow(2, "abc");
  // Ctrl-H and Ctrl-Backspace both arrive as 8 with Ctrl; the key down differs.
  Key('H', wxMOD_CONTROL, 8);
  EXPECT_EQ(Row(1)[0], kFlash);
  Key(WXK_DOWN);
  EXPECT_EQ(frame->Session().Cursor().y, 2);
  Key(WXK_BACK, wxMOD_CONTROL, 8);
  EXPECT_EQ(Row(2), std::string(40, ' '));
  EXPECT_EQ(frame->Session().Cursor().x, 0);

  // Shift-F1 writes alpha red; the keypad arrows move like the main ones.
  Key(WXK_F1, wxMOD_SHIFT);
  EXPECT_EQ(Row(2)[0], kAlphaRed);
  Key(WXK_NUMPAD_LEFT);
  EXPECT_EQ(frame->Session().Cursor().x, 0);
  Key(WXK_NUMPAD_RIGHT);
  EXPECT_EQ(frame->Session().Cursor().x, 1);
}

TEST_F(InputTest, RealKeyPressesTypeAndDeleteARow) {
  OpenBlank();
  wxUIActionSimulator sim;
  PointAtWindow();
  sim.Text("ok");
  EXPECT_TRUE(PumpUntil([&] { return Row(1).substr(0, 2) == "ok"; })) << Row(1);
  sim.Char('h', wxMOD_CONTROL);
  EXPECT_TRUE(PumpUntil([&] { return Row(1)[2] == '\x08'; })) << Row(1);
  sim.Char(WXK_BACK, wxMOD_CONTROL);
  EXPECT_TRUE(PumpUntil([&] { return Row(1) == std::string(40, ' '); })) << Row(1);
  EXPECT_EQ(frame->Session().Cursor().x, 0);
}

TEST_F(InputTest, MenuKeysGoToTheMenusAndOtherKeysToThePage) {
  OpenBlank();
  {
    // Save without a target, as after a start with the default page: a file
    // that no reader takes.
    ScriptedPrompts noTarget;
    noTarget.AnswerFile(folder.Write("notes.txt", "just some words\n"));
    Command(Ids().fileOpen);
  }
  std::vector<int> commands;
  frame->Bind(wxEVT_MENU, [&](wxCommandEvent& event) {
    commands.push_back(event.GetId());
    event.Skip();
  });
  PointAtWindow();
  wxUIActionSimulator sim;
  sim.Char('n', wxMOD_CONTROL);   // New
  sim.Char(WXK_F1);               // About
  sim.Char('s', wxMOD_CONTROL);   // Save, disabled: the key does nothing
  sim.Char(WXK_F1, wxMOD_SHIFT);  // not the F1 accelerator: alpha red
  EXPECT_TRUE(PumpUntil([&] { return Row(1)[0] == '\x01'; })) << Row(1);
  EXPECT_EQ(commands, (std::vector<int>{Ids().fileNew, Ids().about}));
  EXPECT_EQ(Row(1).substr(1, 3), "   ");

  bool destroyed = false;
  frame->Bind(wxEVT_DESTROY, [&](wxWindowDestroyEvent& event) {
    if (event.GetEventObject() == frame) destroyed = true;
    event.Skip();
  });
  // The page was edited: Quit asks before it closes the window.
  ScriptedPrompts prompts;
  prompts.messageAnswers = {wxYES};
  sim.Char(WXK_F4, wxMOD_ALT);  // Quit
  EXPECT_TRUE(PumpUntil([&] { return destroyed; }));
  ASSERT_EQ(prompts.messages.size(), 1u);
  EXPECT_EQ(prompts.messages[0].caption, "Please confirm");
  frame = nullptr;
}

// Ctrl-Shift-S is Save as, which asks for the file; the page gets nothing.
TEST_F(InputTest, CtrlShiftSIsSaveAs) {
  OpenBlank();
  const std::string row = Row(1);
  std::vector<int> commands;
  frame->Bind(wxEVT_MENU, [&](wxCommandEvent& event) {
    commands.push_back(event.GetId());
    event.Skip();
  });
  ScriptedPrompts prompts;  // the file dialog is cancelled
  PointAtWindow();
  wxUIActionSimulator sim;
  sim.Char('s', wxMOD_CONTROL | wxMOD_SHIFT);
  ASSERT_TRUE(PumpUntil([&] { return !prompts.files.empty(); }));
  EXPECT_EQ(commands, std::vector<int>{Ids().fileSaveAs});
  EXPECT_EQ(prompts.files[0].message, "Save file as...");
  EXPECT_EQ(Row(1), row);
  EXPECT_FALSE(frame->Session().IsModified());
}

TEST_F(InputTest, PageKeysAndTheWheelMoveThroughTheCarousel) {
  Open(kCarousel);
  Key(WXK_PAGEUP);
  EXPECT_EQ(frame->Session().SubPageIndex(), 1);
  EXPECT_EQ(Row(1).substr(0, 6), "second");
  Key(WXK_PAGEUP);
  Key(WXK_PAGEUP);
  EXPECT_EQ(frame->Session().SubPageIndex(), 2);
  Wheel(-120);
  EXPECT_EQ(frame->Session().SubPageIndex(), 1);
  Wheel(0);  // no rotation counts as forwards
  EXPECT_EQ(frame->Session().SubPageIndex(), 2);
  Key(WXK_PAGEDOWN);
  Key(WXK_PAGEDOWN);
  Key(WXK_PAGEDOWN);
  EXPECT_EQ(frame->Session().SubPageIndex(), 0);
  EXPECT_EQ(&frame->Session().Current(), &frame->Session().Carousel().First());
  EXPECT_EQ(frame->Session().SubPageCount(), 3);
}

TEST_F(InputTest, PageUpFromTheHeaderRowMovesTheCursorDownButPageDownDoesNot) {
  OpenBlank();
  Key(WXK_UP);
  ASSERT_EQ(frame->Session().Cursor().y, 0);
  Key(WXK_PAGEDOWN);
  EXPECT_EQ(frame->Session().Cursor().y, 0);
  Key(WXK_PAGEUP);  // already on the only subpage
  EXPECT_EQ(frame->Session().Cursor().y, 1);
  EXPECT_EQ(frame->Session().SubPageIndex(), 0);
}

TEST_F(InputTest, RevealUndoAndTheUndoLogDump) {
  OpenBlank();
  Key(WXK_F11);
  EXPECT_FALSE(frame->Session().Reveal());
  Command(Ids().toggleConceal);
  EXPECT_TRUE(frame->Session().Reveal());

  Type("AB");
  DiagCapture diag;
  Key('y', wxMOD_CONTROL, 25);
  EXPECT_FALSE(diag.Text().empty());
  // Ctrl-Z is the Undo accelerator; a 26 that comes from another key reaches the page.
  Key(26, wxMOD_CONTROL);
  EXPECT_EQ(Row(1).substr(0, 2), "A ");
  EXPECT_EQ(frame->Session().Cursor().x, 1);
}

TEST_F(InputTest, AltAloneTogglesControlCodesOncePerPress) {
  OpenBlank();
  KeyDown(WXK_ALT);
  KeyDown(WXK_ALT);  // key repeat
  KeyDown(WXK_ALT);
  EXPECT_FALSE(frame->Session().ShowControlCodes());  // a chord may still follow
  KeyUp(WXK_ALT);
  EXPECT_TRUE(frame->Session().ShowControlCodes());
  Key(WXK_ALT);
  EXPECT_FALSE(frame->Session().ShowControlCodes());

  // Alt with another key, or with a click or a menu between, is no toggle;
  // nor does it take the next Alt alone.
  const auto withKey = [&] {
    KeyDown(WXK_ALT);
    Key('X', wxMOD_ALT);
    KeyUp(WXK_ALT);
  };
  const auto withClick = [&] {
    KeyDown(WXK_ALT);
    Mouse(wxEVT_LEFT_DOWN, 5, 5, true);
    Mouse(wxEVT_LEFT_UP, 5, 5, false);
    KeyUp(WXK_ALT);
  };
  const auto withMenu = [&] {
    KeyDown(WXK_ALT);
    wxMenuEvent open(wxEVT_MENU_OPEN, 0, nullptr);
    frame->GetEventHandler()->ProcessEvent(open);
    wxMenuEvent close(wxEVT_MENU_CLOSE, 0, nullptr);
    frame->GetEventHandler()->ProcessEvent(close);
    KeyUp(WXK_ALT);
  };
  DiagCapture quiet;
  for (const auto& chord :
       {std::function<void()>(withKey), std::function<void()>(withClick), std::function<void()>(withMenu)}) {
    chord();
    EXPECT_FALSE(frame->Session().ShowControlCodes());
    Key(WXK_ALT);
    EXPECT_TRUE(frame->Session().ShowControlCodes());
    Key(WXK_ALT);
  }
}

TEST_F(InputTest, RealAltChordsLeaveTheControlCodesAndAltAloneSwitchesThem) {
  OpenBlank();
  wxUIActionSimulator sim;
  PointAtWindow();
  sim.KeyDown(WXK_ALT);
  sim.KeyUp(WXK_ALT);
  EXPECT_TRUE(PumpUntil([&] { return frame->Session().ShowControlCodes(); }));

  // Alt+F opens the File menu, and Escape closes it again.
  DiagCapture menus;
  sim.Char('f', wxMOD_ALT);
  EXPECT_TRUE(PumpUntil([&] { return frame->MenuOpen(); }));
  sim.Char(WXK_ESCAPE);
  EXPECT_TRUE(PumpUntil([&] { return !frame->MenuOpen(); }));
  Pump(50);
  EXPECT_TRUE(frame->Session().ShowControlCodes());
  // Alt with a key that no menu takes.
  sim.Char('k', wxMOD_ALT);
  Pump(50);
  EXPECT_TRUE(frame->Session().ShowControlCodes());

  // The next Alt alone is not swallowed.
  sim.KeyDown(WXK_ALT);
  sim.KeyUp(WXK_ALT);
  EXPECT_TRUE(PumpUntil([&] { return !frame->Session().ShowControlCodes(); }));
}

// Every menu of the bar opens with Alt and its underlined letter, F10 opens
// the first, and Alt with a letter that no menu takes does nothing: no Alt
// chord types into the page.
TEST_F(InputTest, AltWithAMenuLetterOrF10OpensTheMenuAndNoAltChordTypes) {
  OpenBlank();
  const std::string row = Row(1);
  wxMenuBar* bar = frame->GetMenuBar();
  std::vector<wxMenu*> opened;
  frame->Bind(wxEVT_MENU_OPEN, [&](wxMenuEvent& event) {
    opened.push_back(event.GetMenu());
    event.Skip();
  });
  wxUIActionSimulator sim;
  PointAtWindow();
  DiagCapture menus;
  struct Case {
    int key;
    int modifiers;
    size_t menu;
  };
  for (const Case& c : {Case{'f', wxMOD_ALT, 0}, Case{'e', wxMOD_ALT, 1}, Case{'v', wxMOD_ALT, 2},
                        Case{'p', wxMOD_ALT, 3}, Case{'h', wxMOD_ALT, 4}, Case{WXK_F10, 0, 0}}) {
    SCOPED_TRACE(c.key);
    opened.clear();
    sim.Char(c.key, c.modifiers);
    ASSERT_TRUE(PumpUntil([&] { return frame->MenuOpen(); }));
    ASSERT_FALSE(opened.empty());
    EXPECT_EQ(opened.front(), bar->GetMenu(c.menu));
    sim.Char(WXK_ESCAPE);
    // Escape may step back from the menu to the bar before it closes it.
    if (!PumpUntil([&] { return !frame->MenuOpen(); })) sim.Char(WXK_ESCAPE);
    ASSERT_TRUE(PumpUntil([&] { return !frame->MenuOpen(); }));
    EXPECT_EQ(Row(1), row);
  }
  for (const int key : {int{'k'}, int{'x'}, int{'3'}, int{WXK_F1}, int{WXK_SPACE}}) {
    sim.Char(key, wxMOD_ALT);
    sim.Char(key, wxMOD_ALT | wxMOD_SHIFT);
  }
  // A plain key after them, which does type: the Alt chords came first.
  sim.Char('z');
  ASSERT_TRUE(PumpUntil([&] { return Row(1) != row; }));
  EXPECT_EQ(Row(1), "z" + row.substr(1));
  EXPECT_FALSE(frame->MenuOpen());
}

// The X server's keyboard layout, switched for the object's lifetime.
class KeyboardLayout {
 public:
  explicit KeyboardLayout(const std::string& layout) : m_Set(Run("setxkbmap " + layout)) {}
  ~KeyboardLayout() { Run("setxkbmap us"); }
  KeyboardLayout(const KeyboardLayout&) = delete;
  KeyboardLayout& operator=(const KeyboardLayout&) = delete;
  bool IsSet() const { return m_Set; }
  static bool Run(const std::string& command) { return std::system(command.c_str()) == 0; }

 private:
  bool m_Set;
};

// GTK reports a character typed with AltGr as one with Ctrl and Alt; it is
// typed all the same, and AltGr alone still switches the control codes.
TEST_F(InputTest, AltGrOfANationalKeyboardTypesItsCharacters) {
  OpenBlank();
  PointAtWindow();
  const KeyboardLayout german("de");
  ASSERT_TRUE(german.IsSet());
  Pump(100);
  // AltGr+Q is "@" on the German keyboard; then a plain "a" and an Alt chord.
  ASSERT_TRUE(KeyboardLayout::Run("xdotool key ISO_Level3_Shift+q a alt+k"));
  ASSERT_TRUE(PumpUntil([&] { return Row(1)[1] != ' '; })) << Row(1);
  Pump(50);
  EXPECT_EQ(Row(1).substr(0, 3), "@a ");
  EXPECT_FALSE(frame->Session().ShowControlCodes());
  ASSERT_TRUE(KeyboardLayout::Run("xdotool key ISO_Level3_Shift"));
  EXPECT_TRUE(PumpUntil([&] { return frame->Session().ShowControlCodes(); }));
}

// The cells of a row of the current subpage as text, attributes as spaces.
std::string RowText(wxMIVFrame* frame, int row) {
  const TTXLine* line = frame->Session().Current().FindRow(static_cast<unsigned>(row));
  std::string text = line != nullptr ? std::string(line->Cells()) : std::string();
  for (char& c : text) {
    if (IsSpacingAttribute(static_cast<unsigned char>(c))) c = ' ';
  }
  return text;
}

// The first row of the current subpage that holds `words`, or -1.
int RowWith(wxMIVFrame* frame, const std::string& words) {
  for (int row = 1; row < kDisplayRows; ++row) {
    if (RowText(frame, row).find(words) != std::string::npos) return row;
  }
  return -1;
}

TEST_F(InputTest, TheSamplePageNamesTheKeysThatDoWhatItSays) {
  Open(ReadWholeFile(WXMIV_SAMPLES_DIR "/BBC100.tti"), "BBC100.tti");
  ASSERT_EQ(frame->Session().SubPageCount(), 3);

  // "Page Up for more" or "Page Down for more": that key shows the next subpage.
  const int more = RowWith(frame, " for more");
  ASSERT_GE(more, 0);
  const std::string sentence = RowText(frame, more);
  const bool up = sentence.find("Page Up for more") != std::string::npos;
  ASSERT_TRUE(up || sentence.find("Page Down for more") != std::string::npos) << sentence;
  Key(up ? WXK_PAGEUP : WXK_PAGEDOWN);
  EXPECT_EQ(frame->Session().SubPageIndex(), 1) << sentence;

  // The pixel keys that the mosaic subpage lists, each a letter of its own,
  // light the six pixels of a mosaic cell one by one.
  const int keysRow = RowWith(frame, "keys");
  ASSERT_GE(keysRow, 0);
  std::istringstream words(RowText(frame, keysRow).substr(RowText(frame, keysRow).find("keys") + 4));
  std::vector<char> keys;
  for (std::string word; words >> word;) {
    if (word.size() == 1) keys.push_back(word[0]);
  }
  ASSERT_EQ(keys.size(), 6u) << RowText(frame, keysRow);
  SetRow(20, "\x12 ");
  // A click on the attribute places the cursor; a click on the mosaic would draw.
  Mouse(wxEVT_LEFT_DOWN, 1, 20 * ch() + 1, true);
  Mouse(wxEVT_LEFT_UP, 1, 20 * ch() + 1, false);
  Key(WXK_RIGHT);
  int lit = 0x20;
  for (const char key : keys) {
    SCOPED_TRACE(key);
    Key(key);
    const int cell = static_cast<unsigned char>(Row(20)[1]);
    EXPECT_EQ(cell & lit, lit);  // the pixels lit before stay lit
    EXPECT_NE(cell, lit);        // and one more comes on
    lit = cell;
  }
  EXPECT_EQ(lit, 0x7F);
}

TEST_F(InputTest, ClicksInsideThePagePlaceTheCursorAndOutsideOnlyCollapseTheSelection) {
  OpenBlank();
  const int right = 40 * cw();
  const int bottom = 25 * ch();
  Mouse(wxEVT_LEFT_DOWN, right - 1, bottom - 1, true);
  EXPECT_EQ(frame->Session().Cursor().x, 39);
  EXPECT_EQ(frame->Session().Cursor().y, 24);
  Mouse(wxEVT_LEFT_UP, right - 1, bottom - 1, false);

  Mouse(wxEVT_LEFT_DOWN, 3 * cw(), 4 * ch(), true);
  Mouse(wxEVT_MOTION, 8 * cw(), 9 * ch(), true);
  Mouse(wxEVT_LEFT_UP, 8 * cw(), 9 * ch(), false);
  const auto [start, end] = Selection();
  EXPECT_EQ(start.x, 3);
  EXPECT_EQ(start.y, 4);
  EXPECT_EQ(end.x, 9);
  EXPECT_EQ(end.y, 10);

  for (const wxPoint outside : {wxPoint(right, 10), wxPoint(10, bottom), wxPoint(-1, 10), wxPoint(10, -1)}) {
    Mouse(wxEVT_LEFT_DOWN, outside.x, outside.y, true);
    EXPECT_EQ(frame->Session().Cursor().x, 3);
    EXPECT_EQ(frame->Session().Cursor().y, 4);
    const auto [s, e] = Selection();
    EXPECT_EQ(s.x, 3);
    EXPECT_EQ(e.x, 3);
    EXPECT_EQ(e.y, 4);
    Mouse(wxEVT_LEFT_UP, outside.x, outside.y, false);
  }
}

TEST_F(InputTest, ADragSelectsBothEndCellsWhicheverWayItGoes) {
  OpenBlank();
  struct Case {
    int column, row;    // where the drag ends; it begins at (5, 5)
    int left, top;      // the selection's top left cell
    int right, bottom;  // its corner after the bottom right cell
  };
  const Case cases[] = {
      {8, 7, 5, 5, 9, 8},      // down and right
      {2, 3, 2, 3, 6, 6},      // up and left
      {8, 3, 5, 3, 9, 6},      // up and right
      {2, 7, 2, 5, 6, 8},      // down and left
      {5, 2, 5, 2, 6, 6},      // straight up: one column
      {-30, -30, 0, 0, 6, 6},  // beyond the page's top left corner
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.column << "," << c.row);
    Mouse(wxEVT_LEFT_DOWN, 5 * cw() + 1, 5 * ch() + 1, true);
    Mouse(wxEVT_MOTION, c.column * cw() + cw() / 2, c.row * ch() + ch() / 2, true);
    Mouse(wxEVT_LEFT_UP, c.column * cw() + cw() / 2, c.row * ch() + ch() / 2, false);
    const auto [start, end] = Selection();
    EXPECT_EQ(start.x, c.left);
    EXPECT_EQ(start.y, c.top);
    EXPECT_EQ(end.x, c.right);
    EXPECT_EQ(end.y, c.bottom);
  }

  // Moving inside the cell where the drag began selects nothing; coming back
  // to it after leaving selects that one cell.
  Mouse(wxEVT_LEFT_DOWN, 5 * cw() + 1, 5 * ch() + 1, true);
  Mouse(wxEVT_MOTION, 5 * cw() + cw() - 1, 5 * ch() + ch() - 1, true);
  EXPECT_EQ(Selection().first.x, Selection().second.x);
  Mouse(wxEVT_MOTION, 6 * cw() + 1, 5 * ch() + 1, true);
  Mouse(wxEVT_MOTION, 5 * cw() + 1, 5 * ch() + 1, true);
  Mouse(wxEVT_LEFT_UP, 5 * cw() + 1, 5 * ch() + 1, false);
  EXPECT_EQ(Selection().first.x, 5);
  EXPECT_EQ(Selection().second.x, 6);
  EXPECT_EQ(Selection().second.y, 6);
}

TEST_F(InputTest, DraggingPastThePageSelectsToItsEdgesAndEndsWithTheButton) {
  OpenBlank();
  Mouse(wxEVT_LEFT_DOWN, 5, 5, true);
  Mouse(wxEVT_MOTION, 60 * cw(), 30 * ch(), true);
  auto [start, end] = Selection();
  EXPECT_EQ(end.x, 40);
  EXPECT_EQ(end.y, 25);
  // A motion without the button ends the drag; later motion changes nothing.
  Mouse(wxEVT_MOTION, 2 * cw(), 2 * ch(), false);
  EXPECT_FALSE(frame->Session().IsDragging());
  Mouse(wxEVT_MOTION, 2 * cw(), 2 * ch(), true);
  std::tie(start, end) = Selection();
  EXPECT_EQ(end.x, 40);
}

TEST_F(InputTest, RealMouseClickPlacesTheCursor) {
  OpenBlank();
  wxUIActionSimulator sim;
  sim.MouseMove(PageToScreen(wxPoint(7 * cw() + 2, 5 * ch() + 2)));
  sim.MouseClick();
  EXPECT_TRUE(
      PumpUntil([&] { return frame->Session().Cursor().x == 7 && frame->Session().Cursor().y == 5; }));
  EXPECT_FALSE(frame->Session().IsDragging());
}

TEST_F(InputTest, RealMouseDrawsMosaicsAndClearsWithTheRightButton) {
  OpenBlank();
  SetRow(3, "words");
  SetRow(6, "\x11");
  const std::string blank = Row(6);
  wxUIActionSimulator sim;
  // The screen point at (x, y) quarters of cell (column, row) of the page
  // (a cell is four quarters wide and six sixths high).
  auto at = [&](int column, int row, int quarters, int sixths) {
    return PageToScreen(wxPoint(column * cw() + quarters * cw() / 4, row * ch() + sixths * ch() / 6 + 1));
  };
  // From the top left sextant of cell 1 to the top right one of cell 12 in
  // one jump: every cell on the way gets its top row.
  sim.MouseMove(at(1, 6, 1, 0));
  sim.MouseDown();
  sim.MouseMove(at(12, 6, 3, 0));
  sim.MouseUp();
  EXPECT_TRUE(PumpUntil([&] { return Row(6).substr(1, 13) == "############ "; })) << Row(6);
  EXPECT_EQ(frame->Session().Cursor().x, 1);
  EXPECT_EQ(frame->Session().Cursor().y, 6);
  EXPECT_TRUE(PumpUntil([&] { return !frame->Session().IsDrawing(); })) << "the release ends the stroke";

  // The stroke is one step: one Ctrl-Z takes it all back, Ctrl-Shift-Z brings it again.
  PointAtWindow();
  sim.Char('z', wxMOD_CONTROL);
  EXPECT_TRUE(PumpUntil([&] { return Row(6) == blank; })) << Row(6);
  sim.Char('z', wxMOD_CONTROL | wxMOD_SHIFT);
  EXPECT_TRUE(PumpUntil([&] { return Row(6)[12] == '#'; })) << Row(6);

  // The right button clears along its way, and with Shift (a cleared line)
  // a click clears the sextant under the pointer.
  sim.MouseMove(at(3, 6, 1, 1));
  sim.MouseDown(wxMOUSE_BTN_RIGHT);
  sim.MouseMove(at(5, 6, 3, 1));
  sim.MouseUp(wxMOUSE_BTN_RIGHT);
  EXPECT_TRUE(PumpUntil([&] { return Row(6).substr(2, 5) == "#   #"; })) << Row(6);
  sim.KeyDown(WXK_SHIFT);
  sim.MouseMove(at(8, 6, 3, 1));
  sim.MouseClick(wxMOUSE_BTN_RIGHT);
  sim.KeyUp(WXK_SHIFT);
  EXPECT_TRUE(PumpUntil([&] { return Row(6)[8] == '!'; })) << Row(6);
  EXPECT_EQ(frame->Session().SubPixel().x, 1) << "the click chose the sextant for the pixel keys";
  EXPECT_EQ(frame->Session().SubPixel().y, 0);

  // Over text a drag selects as it always did.
  sim.MouseMove(at(1, 3, 1, 1));
  sim.MouseDown();
  sim.MouseMove(at(4, 3, 1, 1));
  sim.MouseUp();
  EXPECT_TRUE(PumpUntil([&] { return Selection().second.x == 5; }));
  EXPECT_EQ(Selection().first.x, 1);
  EXPECT_EQ(Selection().first.y, 3);
  EXPECT_EQ(Row(3).substr(0, 5), "words");
}

// Two quick clicks a few pixels apart reach GTK as a click and a double
// click: on neighbouring sextants both count, with either button.
TEST_F(InputTest, QuickClicksOnNeighbouringSextantsDrawBoth) {
  OpenBlank();
  SetRow(6, "\x11");
  wxUIActionSimulator sim;
  const wxPoint left = PageToScreen(wxPoint(5 * cw() + cw() / 2 - 2, 6 * ch() + 2));
  const wxPoint right = PageToScreen(wxPoint(5 * cw() + cw() / 2 + 1, 6 * ch() + 2));
  sim.MouseMove(left);
  sim.MouseClick();
  sim.MouseMove(right);
  sim.MouseClick();
  EXPECT_TRUE(PumpUntil([&] { return Row(6)[5] == '#'; })) << "both top sextants: " << Row(6);
  EXPECT_EQ(frame->Session().SubPixel().x, 1) << "the second click chose its sextant";
  sim.MouseMove(left);
  sim.MouseClick(wxMOUSE_BTN_RIGHT);
  sim.MouseMove(right);
  sim.MouseClick(wxMOUSE_BTN_RIGHT);
  EXPECT_TRUE(PumpUntil([&] { return Row(6)[5] == ' '; })) << "both cleared: " << Row(6);
}

TEST_F(InputTest, TimerBlinksWithTheFocusAndHoldsTheCursorOnWithout) {
  OpenBlank();
  SetBlinkPhase(true);
  Tick();
  EXPECT_FALSE(frame->View()->BlinkPhase());
  Tick();
  EXPECT_TRUE(frame->View()->BlinkPhase());
  Focus(false);
  EXPECT_FALSE(frame->View()->HasKeyboardFocus());
  Tick();
  EXPECT_TRUE(frame->View()->BlinkPhase());
  Tick();
  EXPECT_TRUE(frame->View()->BlinkPhase());
  Focus(true);
  Tick();
  EXPECT_FALSE(frame->View()->BlinkPhase());
}

TEST_F(InputTest, MenusCountedOpenUntilTheLastOneCloses) {
  OpenBlank();
  DiagCapture diag;
  auto send = [&](wxEventType type) {
    wxMenuEvent event(type, 0, nullptr);
    frame->GetEventHandler()->ProcessEvent(event);
  };
  send(wxEVT_MENU_OPEN);
  send(wxEVT_MENU_OPEN);
  EXPECT_EQ(frame->MenuOpenCount(), 2);
  send(wxEVT_MENU_CLOSE);
  EXPECT_TRUE(frame->MenuOpen());
  send(wxEVT_MENU_CLOSE);
  EXPECT_FALSE(frame->MenuOpen());
  EXPECT_EQ(frame->MenuOpenCount(), 0);
  EXPECT_EQ(diag.Text(), "Menu open\nMenu open\nMenu close\nMenu close\n");
}

}  // namespace
