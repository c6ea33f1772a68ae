// SPDX-License-Identifier: GPL-3.0-or-later
// Typing in the window as a user types, keys through the X server: the
// characters of every kind of set, dead keys and Compose through the input
// method, a character that the set cannot show, insert mode, the spacing
// attributes by key and by name, Cut and the paste of plain text.
#include <wx/uiaction.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "command_ids.h"
#include "page/teletext_codes.h"
#include "page/ttx_carousel.h"
#include "window_fixture.h"

namespace {

// A page of `region` and `language` with nothing but a header row.
std::string PageFile(int region, int language) {
  char tti[96];
  std::snprintf(tti, sizeof tti, "PN,10000\nPS,%X\nRE,%X\nOL,0,HEADER\n", 0x8000U | (unsigned(language) << 7),
                unsigned(region));
  return tti;
}

bool RunCommand(const std::string& command) { return std::system(command.c_str()) == 0; }

// The X server's keyboard layout, switched for the object's lifetime.
class Layout {
 public:
  explicit Layout(const std::string& layout) : m_Set(RunCommand("setxkbmap " + layout)) {}
  ~Layout() { RunCommand("setxkbmap us"); }
  Layout(const Layout&) = delete;
  Layout& operator=(const Layout&) = delete;
  bool IsSet() const { return m_Set; }

 private:
  bool m_Set;
};

class TypingTest : public WindowTest {
 protected:
  std::string Status() const { return frame->GetStatusBar()->GetStatusText().utf8_string(); }
  // Keys for xdotool, which runs beside the event loop: its `type` binds a
  // character that the keymap lacks to a spare key for a moment, and the
  // window must see the key while it is bound, as a national keyboard gives
  // the character. Returns once xdotool has ended.
  void Xdotool(const std::string& arguments) {
    const std::string done = folder.Path("xdotool.done");
    std::remove(done.c_str());
    ASSERT_TRUE(RunCommand("(LC_ALL=C.UTF-8 xdotool " + arguments + "; touch '" + done + "') &"))
        << arguments;
    ASSERT_TRUE(PumpUntil([&] { return std::ifstream(done).good(); })) << arguments;
    Pump(50);
  }
  bool RowIs(int row, const std::string& start) {
    return PumpUntil([&] { return Row(row).substr(0, start.size()) == start; });
  }
};

TEST_F(TypingTest, CharactersOfEveryKindOfSetTypeTheirCodes) {
  const struct {
    int region, language;
    const char* typed;  // UTF-8
    std::string codes;
  } cases[] = {
      {0, 1, "\xC3\xA9t\xC3\xA9", "\x23t\x23"},  // French: été
      {0, 4, "\xC3\x9F\xC3\xA4", "\x7E\x7B"},    // German: ßä
      {1, 0, "\xC5\x82\xC3\xB3", "\x7D\x5F"},    // Polish: łó
      {4, 1, "\xD0\x96\xD1\x8F", "\x56\x71"},    // Russian: Жя
      {6, 7, "\xCE\xA9\xCE\xB1", "\x59\x61"},    // Greek: Ωα
      {10, 5, "\xD7\xA9\xD7\x9C", "\x79\x6C"},   // Hebrew: של
      {8, 7, "\xD8\xA8\xD9\x8A", "\x47\x63"},    // Arabic: beh, yeh
      {0, 0, "\xC2\xA3#", "\x23\x5F"},           // English: £#
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    Open(PageFile(c.region, c.language));
    PointAtWindow();
    Xdotool(std::string("type '") + c.typed + "'");
    EXPECT_TRUE(RowIs(1, c.codes)) << Row(1);
    EXPECT_EQ(frame->Session().Cursor().x, static_cast<int>(c.codes.size()));
  }
}

TEST_F(TypingTest, DeadKeysAndComposeGoThroughTheInputMethod) {
  Open(PageFile(0, 1));  // French
  PointAtWindow();
  const Layout international("-layout us -variant intl");
  ASSERT_TRUE(international.IsSet());
  Pump(100);
  // é with the dead acute, è with the dead grave, ç with Compose.
  Xdotool("key dead_acute e dead_grave e Multi_key comma c");
  EXPECT_TRUE(RowIs(1, "\x23\x60\x7E")) << Row(1);
  EXPECT_EQ(frame->Session().Cursor().x, 3);
  // A dead key before a letter that its set lacks: refused, with a notice.
  Xdotool("key dead_acute a");
  EXPECT_TRUE(PumpUntil([&] {
    return Status().find("is not in the French character set") != std::string::npos;
  })) << Status();
  EXPECT_EQ(Row(1).substr(0, 4), "\x23\x60\x7E ");
  EXPECT_EQ(frame->Session().Cursor().x, 3);
}

TEST_F(TypingTest, ACharacterThatTheSetCannotShowIsRefusedWithAStatusMessage) {
  Open(PageFile(0, 0));
  PointAtWindow();
  Xdotool("type 'a\xCE\xA9z'");  // aΩz
  EXPECT_TRUE(RowIs(1, "az ")) << Row(1);
  EXPECT_TRUE(PumpUntil([&] { return Status() == "\"\xCE\xA9\" is not in the English character set"; }))
      << Status();
}

// Ctrl-Shift-I switches insert mode, which the menu and the status line show.
TEST_F(TypingTest, InsertModePushesTheRowRight) {
  Open("PN,10000\nOL,0,HEADER\nOL,1,abcdef\n");
  PointAtWindow();
  wxUIActionSimulator sim;
  sim.Char('i', wxMOD_CONTROL | wxMOD_SHIFT);
  ASSERT_TRUE(PumpUntil([&] { return frame->Session().InsertMode(); }));
  EXPECT_TRUE(frame->InsertModeItem()->IsChecked());
  Xdotool("type XY");
  Xdotool("key shift+F1");
  EXPECT_TRUE(RowIs(1,
                    "XY\x01"
                    "abcdef"))
      << Row(1);
  Idle();
  EXPECT_NE(Status().find(", insert mode"), std::string::npos) << Status();
  sim.Char('i', wxMOD_CONTROL | wxMOD_SHIFT);
  ASSERT_TRUE(PumpUntil([&] { return !frame->Session().InsertMode(); }));
  Xdotool("type Z");
  EXPECT_TRUE(RowIs(1, "XY\x01Zbcdef")) << Row(1);
  Idle();
  EXPECT_EQ(Status().find("insert"), std::string::npos) << Status();
}

// The attribute keys reach the page once: the keys that the Insert
// attribute items show are not taken by the menus as well, neither before
// a menu has opened, when the items are not yet made, nor after.
TEST_F(TypingTest, EveryAttributeHasItsKeyAndItsItemByName) {
  OpenBlank();
  std::vector<int> commands;
  frame->Bind(wxEVT_MENU, [&](wxCommandEvent& event) {
    commands.push_back(event.GetId());
    event.Skip();
  });
  PointAtWindow();
  Xdotool("key ctrl+shift+n ctrl+shift+o ctrl+shift+g ctrl+shift+x ctrl+h");
  EXPECT_TRUE(RowIs(1, std::string{kDoubleWidth, kDoubleSize, kEscape, kReleaseMosaics, kFlash, ' '}))
      << Row(1);
  EXPECT_EQ(frame->Session().Cursor().x, 5);
  EXPECT_TRUE(commands.empty());

  ASSERT_TRUE(OpenAndCloseMenu('e'));
  commands.clear();
  Mouse(wxEVT_LEFT_DOWN, 1, 2 * ch() + 1, true);
  Mouse(wxEVT_LEFT_UP, 1, 2 * ch() + 1, false);
  PointAtWindow();
  Xdotool("key ctrl+shift+n ctrl+shift+o ctrl+shift+g ctrl+shift+x ctrl+h");
  EXPECT_TRUE(RowIs(2, std::string{kDoubleWidth, kDoubleSize, kEscape, kReleaseMosaics, kFlash, ' '}))
      << Row(2);
  EXPECT_TRUE(commands.empty());

  const CommandIds& ids = Ids();
  wxMenuBar* bar = frame->GetMenuBar();
  const struct {
    int code;
    const char* label;
  } items[] = {
      {kAlphaRed, "Alpha red\tShift-F1"},
      {kAlphaBlack, "Alpha black\tShift-F8"},
      {kMosaicWhite, "Mosaic white\tCtrl-F7"},
      {kFlash, "Flash\tCtrl-H"},
      {kDoubleHeight, "Double height\tCtrl-M"},
      {kDoubleWidth, "Double width\tCtrl-Shift-N"},
      {kEscape, "ESC (switch to the second G0 set)\tCtrl-Shift-G"},
      {kReleaseMosaics, "Release mosaics\tCtrl-Shift-X"},
  };
  for (const auto& item : items) {
    ASSERT_NE(bar->FindItem(ids.insertAttribute[item.code]), nullptr) << item.label;
    EXPECT_EQ(bar->FindItem(ids.insertAttribute[item.code])->GetItemLabel().utf8_string(), item.label);
  }
  // Each of the 32 items writes its code and moves on, one undo step each.
  for (int code = 0; code < 0x20; ++code) {
    SetRow(3, "");
    Mouse(wxEVT_LEFT_DOWN, 1, 3 * ch() + 1, true);
    Mouse(wxEVT_LEFT_UP, 1, 3 * ch() + 1, false);
    Command(ids.insertAttribute[code]);
    EXPECT_EQ(Row(3)[0], code) << code;
    EXPECT_EQ(frame->Session().Cursor().x, 1) << code;
  }
}

TEST_F(TypingTest, CtrlXCutsTheSelectionAndOnlyThen) {
  Open("PN,10000\nOL,0,HEADER\nOL,1,first row\nOL,2,second row\n");
  const std::string first = Row(1);
  EXPECT_FALSE(frame->CutItem()->IsEnabled());
  PointAtWindow();
  wxUIActionSimulator sim;
  // No selection: Ctrl-X does nothing, and writes no attribute either.
  sim.Char('x', wxMOD_CONTROL);
  Pump(100);
  EXPECT_EQ(Row(1), first);
  EXPECT_FALSE(frame->Session().IsModified());

  // A drag over "irst" and "econ".
  sim.MouseMove(PageToScreen(wxPoint(1 * cw() + 2, 1 * ch() + 2)));
  sim.MouseDown();
  sim.MouseMove(PageToScreen(wxPoint(4 * cw() + 2, 2 * ch() + 2)));
  sim.MouseUp();
  ASSERT_TRUE(PumpUntil([&] { return frame->CutItem()->IsEnabled(); }));
  sim.Char('x', wxMOD_CONTROL);
  EXPECT_TRUE(RowIs(1, "f     row")) << Row(1);
  EXPECT_EQ(Row(2).substr(0, 10), "s    d row");
  EXPECT_EQ(frame->GetClipboardText(), wxString(L"irst\u00FFecon\u00FF"));
  // One step: one Ctrl-Z gives both rows back.
  sim.Char('z', wxMOD_CONTROL);
  EXPECT_TRUE(RowIs(1, "first row")) << Row(1);
  EXPECT_EQ(Row(2).substr(0, 10), "second row");
  EXPECT_FALSE(frame->Session().IsModified());
}

TEST_F(TypingTest, PlainTextFromTheClipboardIsPastedInLines) {
  Open(PageFile(0, 1));  // French: é is 0x23
  Mouse(wxEVT_LEFT_DOWN, 30 * cw() + 1, 2 * ch() + 1, true);
  Mouse(wxEVT_LEFT_UP, 30 * cw() + 1, 2 * ch() + 1, false);
  frame->SetClipboardText(wxString::FromUTF8("un \xC3\xA9t\xC3\xA9 au soleil\nfin"));
  PointAtWindow();
  wxUIActionSimulator sim;
  sim.Char('v', wxMOD_CONTROL);
  EXPECT_TRUE(PumpUntil([&] { return Row(4).substr(30, 3) == "fin"; })) << Row(4);
  EXPECT_EQ(Row(2).substr(30, 10), "un \x23t\x23 au ");
  EXPECT_EQ(Row(3).substr(30, 10), "soleil    ");
  sim.Char('z', wxMOD_CONTROL);
  EXPECT_TRUE(PumpUntil([&] { return Row(4).substr(30, 3) == "   "; })) << Row(4);
  EXPECT_EQ(Row(2).substr(30, 10), std::string(10, ' '));
}

}  // namespace
