// SPDX-License-Identifier: GPL-3.0-or-later
// The status line that follows every event: subpage, unsaved changes,
// cursor and the cell under it; and paints that leave the status bar alone.
#include <string>

#include "command_ids.h"
#include "page/ttx_carousel.h"
#include "page/ttx_page.h"
#include "stderr_capture.h"
#include "window_fixture.h"

namespace {

class StatusLineTest : public WindowTest {
 protected:
  std::string Status() const { return frame->GetStatusBar()->GetStatusText().utf8_string(); }
  void PlaceCursor(int column, int row) {
    Mouse(wxEVT_LEFT_DOWN, column * cw() + 1, row * ch() + 1, true);
    Mouse(wxEVT_LEFT_UP, column * cw() + 1, row * ch() + 1, false);
  }
};

TEST_F(StatusLineTest, FollowsTheCursorAndTheCellUnderIt) {
  OpenBlank();
  SetRow(3, "     A#");
  SetRow(4, "\x11\x20\x20");
  frame->Session().Carousel().ClearModified();
  struct Case {
    int column;
    int row;
    const char* text;
  };
  const Case cases[] = {
      {5, 3, "P1/1, (5,3) char=A 0x41"},
      {6, 3, "P1/1, (6,3) char=\xC2\xA3 0x23"},  // English set: # shows the pound sign
      {0, 3, "P1/1, (0,3) char=Space"},
      {0, 4, "P1/1, (0,4) char=Graphics Red=Ctrl-F1"},
  };
  for (const Case& c : cases) {
    PlaceCursor(c.column, c.row);
    EXPECT_EQ(Status(), c.text);
  }
}

TEST_F(StatusLineTest, MosaicCursorShowsTheSubCell) {
  OpenBlank();
  SetRow(4, "\x11\x20\x20");
  frame->Session().Carousel().ClearModified();
  PlaceCursor(0, 4);  // on the attribute: a click on a mosaic would draw
  Key(WXK_RIGHT);
  Key(WXK_RIGHT);
  Key(WXK_RIGHT);
  Key(WXK_RIGHT);  // in mosaic mode: to the right half of the same cell
  Key(WXK_DOWN);
  Key(WXK_DOWN);
  EXPECT_EQ(Status(), "P1/1, (2.1,4.2) Space");
}

TEST_F(StatusLineTest, MarksUnsavedChangesAndCountsSubpages) {
  Open("PN,10001\nSC,1\nOL,1,first\nPN,10002\nSC,2\nOL,1,second\n");
  EXPECT_EQ(Status(), "P1/2, (0,1) char=f 0x66");
  Key(WXK_PAGEUP);
  EXPECT_EQ(Status(), "P2/2, (0,1) char=s 0x73");
  Type("X");
  EXPECT_EQ(Status(), "* P2/2, (1,1) char=e 0x65");
}

// Typing over a letter that an enhancement draws changes nothing that shows,
// so the status line says what draws the cell.
TEST_F(StatusLineTest, NamesACellThatAnEnhancementDraws) {
  Open(ReadWholeFile(std::string(WXMIV_SAMPLES_DIR) + "/LEVEL25.tti"), "LEVEL25.tti");
  PlaceCursor(4, 5);  // the é of "Café"
  EXPECT_NE(Status().find(", shown as \u00e9 by an enhancement"), std::string::npos) << Status();
  PlaceCursor(3, 5);
  EXPECT_EQ(Status().find("enhancement"), std::string::npos) << Status();
}

TEST_F(StatusLineTest, KeepsTheMenuTextWhileAMenuIsOpen) {
  OpenBlank();
  EXPECT_EQ(Status(), "P1/1, (0,1) char=Space");
  wxMenuEvent open(wxEVT_MENU_OPEN, 0, nullptr);
  frame->GetEventHandler()->ProcessEvent(open);
  frame->GetStatusBar()->SetStatusText("Create a new page");
  PlaceCursor(4, 4);
  EXPECT_EQ(Status(), "Create a new page");
  Tick();
  Paint();
  EXPECT_EQ(Status(), "Create a new page");
  wxMenuEvent close(wxEVT_MENU_CLOSE, 0, nullptr);
  frame->GetEventHandler()->ProcessEvent(close);
  Idle();
  EXPECT_EQ(Status(), "P1/1, (4,4) char=Space");
}

TEST_F(StatusLineTest, RealPaintsThroughManyPastesAndEditsLeaveTheStatusBarAlone) {
  OpenBlank();
  int paints = 0;
  frame->Bind(wxEVT_PAINT, [&](wxPaintEvent& event) {
    ++paints;
    event.Skip();
  });
  DiagCapture quiet;
  StderrCapture errors;
  // Every change shows in the status line, and every paint of the window
  // (through GTK, as the timer provokes them) follows it.
  for (int i = 0; i < 120; ++i) {
    frame->SetClipboardText(wxString(L"AB\u00FFCD"));
    Command(Ids().paste);
    Key('x');
    Key(i % 2 == 0 ? WXK_RIGHT : WXK_DOWN);
    frame->Refresh();
    frame->Update();
    Pump(1);
  }
  EXPECT_GE(paints, 120);
  const std::string reported = errors.Text();
  EXPECT_EQ(reported.find("drawing context"), std::string::npos) << reported;
  EXPECT_EQ(reported.find("CRITICAL"), std::string::npos) << reported;

  // A paint leaves whatever the status bar holds; the window's next idle
  // time brings the status line back.
  Key(WXK_LEFT);
  frame->GetStatusBar()->SetStatusText("not from a paint");
  const int before = paints;
  frame->Refresh();
  frame->Update();
  EXPECT_GT(paints, before);
  EXPECT_EQ(Status(), "not from a paint");
  Idle();
  EXPECT_EQ(Status().substr(0, 7), "* P1/1,");
}

}  // namespace
