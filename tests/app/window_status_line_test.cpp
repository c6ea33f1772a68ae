// The status line that every paint writes: subpage, unsaved changes, cursor
// and the cell under it.
#include "page/ttx_page.h"
#include "window_fixture.h"

namespace {

class StatusLineTest : public WindowTest {
 protected:
  std::string StatusAfterPaint() {
    Paint();
    return frame->GetStatusBar()->GetStatusText().utf8_string();
  }
  void PlaceCursor(int column, int row) {
    Mouse(wxEVT_LEFT_DOWN, column * cw() + 1, row * ch() + 1, true);
    Mouse(wxEVT_LEFT_UP, column * cw() + 1, row * ch() + 1, false);
  }
};

TEST_F(StatusLineTest, FollowsTheCursorAndTheCellUnderIt) {
  OpenBlank();
  SetRow(3, "     A#");
  SetRow(4, "\x11\x20\x20");
  frame->RootPage()->ClearModified();
  struct Case {
    int column;
    int row;
    const char* text;
  };
  const Case cases[] = {
      {5, 3, "P1/1, (5,3) char=unknown 65A"},
      {6, 3, "P1/1, (6,3) char=unknown 35\xC2\xA3"},  // English set: # shows the pound sign
      {0, 3, "P1/1, (0,3) char=Space"},
      {0, 4, "P1/1, (0,4) char=Graphics Red=Ctrl-F1"},
  };
  for (const Case& c : cases) {
    PlaceCursor(c.column, c.row);
    EXPECT_EQ(StatusAfterPaint(), c.text);
  }
}

TEST_F(StatusLineTest, MosaicCursorShowsTheSubCell) {
  OpenBlank();
  SetRow(4, "\x11\x20\x20");
  frame->RootPage()->ClearModified();
  PlaceCursor(2, 4);
  Key(WXK_RIGHT);  // in mosaic mode: to the right half of the same cell
  Key(WXK_DOWN);
  Key(WXK_DOWN);
  EXPECT_EQ(StatusAfterPaint(), "P1/1, (2.1,4.2) Space");
}

TEST_F(StatusLineTest, MarksUnsavedChangesAndCountsSubpages) {
  Open("PN,10001\nSC,1\nOL,1,first\nPN,10002\nSC,2\nOL,1,second\n");
  EXPECT_EQ(StatusAfterPaint(), "P1/2, (0,1) char=unknown 102f");
  Key(WXK_PAGEUP);
  EXPECT_EQ(StatusAfterPaint(), "P2/2, (0,1) char=unknown 115s");
  Type("X");
  EXPECT_EQ(StatusAfterPaint(), "* P2/2, (1,1) char=unknown 101e");
}

TEST_F(StatusLineTest, KeepsTheMenuTextWhileAMenuIsOpen) {
  OpenBlank();
  EXPECT_EQ(StatusAfterPaint(), "P1/1, (0,1) char=Space");
  wxMenuEvent open(wxEVT_MENU_OPEN, 0, nullptr);
  frame->GetEventHandler()->ProcessEvent(open);
  frame->GetStatusBar()->SetStatusText("Create a new page");
  PlaceCursor(4, 4);
  EXPECT_EQ(StatusAfterPaint(), "Create a new page");
  EXPECT_EQ(StatusAfterPaint(), "Create a new page");
  wxMenuEvent close(wxEVT_MENU_CLOSE, 0, nullptr);
  frame->GetEventHandler()->ProcessEvent(close);
  EXPECT_EQ(StatusAfterPaint(), "P1/1, (4,4) char=Space");
}

}  // namespace
