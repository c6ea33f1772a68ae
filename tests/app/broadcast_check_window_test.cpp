// SPDX-License-Identifier: GPL-3.0-or-later
// Presentation > Check for broadcast through the window, as a user drives
// it on the X server: the menu opens the list of findings, a click on one
// shows its subpage with its cells selected, and the list follows the page.
#include <wx/button.h>
#include <wx/uiaction.h>

#include <string>

#include "broadcast_check_dialog.h"
#include "command_ids.h"
#include "page_view.h"
#include "window_fixture.h"

namespace {

// Double height on row 23 of the second subpage, columns 0-3.
const char* const kFaultyCarousel =
    "PN,10101\nSC,0001\nOL,1,one\nPN,10102\nSC,0002\nOL,1,two\nOL,23,\x1bMBig\x1bL small\n";

class CheckWindowTest : public WindowTest {
 protected:
  // Clicks the middle of `window` with the X server's pointer.
  void Click(wxUIActionSimulator& sim, wxWindow* window, wxPoint at) {
    sim.MouseMove(window->ClientToScreen(at));
    Pump(30);
    sim.MouseClick();
  }
  bool CheckWindowShown() const { return frame->CheckWindow() != nullptr && frame->CheckWindow()->IsShown(); }
};

TEST_F(CheckWindowTest, TheMenuListsTheFindingsAndAClickOnOneShowsItsCells) {
  Open(kFaultyCarousel);
  EXPECT_EQ(frame->CheckWindow(), nullptr);
  wxUIActionSimulator sim;
  PointAtWindow();
  // Alt+P opens the Presentation menu, and C chooses Check for broadcast.
  sim.Char('p', wxMOD_ALT);
  ASSERT_TRUE(PumpUntil([&] { return frame->MenuOpen(); }));
  sim.Char('c');
  ASSERT_TRUE(PumpUntil([&] { return CheckWindowShown(); }));
  BroadcastCheckDialog* window = frame->CheckWindow();
  EXPECT_FALSE(window->IsModal());
  EXPECT_EQ(window->Summary(), "P101: 1 error and 0 warnings. Choose one to see its cells.");
  wxListCtrl* list = window->List();
  ASSERT_EQ(list->GetItemCount(), 1);
  EXPECT_EQ(list->GetItemText(0, 0), "Error");
  EXPECT_EQ(list->GetItemText(0, 1), "2");  // as the title counts subpages
  EXPECT_EQ(list->GetItemText(0, 2), "23");
  EXPECT_EQ(list->GetItemText(0, 3), "0-3");
  EXPECT_EQ(list->GetItemText(0, 4).utf8_string(),
            "double height on row 23: receivers show the row at normal height, as its lower half would take "
            "row 24");
  // The page stays in sight, where the X server has put the window.
  Pump(200);
  const wxRect placed(window->ClientToScreen(wxPoint(0, 0)), window->GetClientSize());
  const wxRect page(frame->View()->ClientToScreen(wxPoint(0, 0)), frame->View()->GetClientSize());
  EXPECT_FALSE(placed.Intersects(page))
      << placed.x << "," << placed.y << " " << page.GetRight() << "," << page.GetBottom();

  EXPECT_EQ(frame->Session().SubPageIndex(), 0);
  wxRect item;
  ASSERT_TRUE(list->GetItemRect(0, item));
  Click(sim, list, item.GetPosition() + wxPoint(20, item.height / 2));
  ASSERT_TRUE(PumpUntil([&] { return frame->Session().SubPageIndex() == 1; }));
  const auto [start, end] = Selection();
  EXPECT_EQ(start.x, 0);
  EXPECT_EQ(start.y, 23);
  EXPECT_EQ(end.x, 4);
  EXPECT_EQ(end.y, 24);
  EXPECT_EQ(frame->Session().Cursor().y, 23);
  EXPECT_TRUE(frame->GetTitle().EndsWith("(2/2)")) << frame->GetTitle();
  // Its line whole, as wxmiv-tool check gives it, with the subpage as the title counts it.
  wxString detail = window->Detail();
  detail.Replace("\n", " ");
  EXPECT_EQ(detail.utf8_string(),
            "P101 subpage 2, row 23, columns 0-3: error: double height on row 23: receivers show the row at "
            "normal height, as its lower half would take row 24 [double-height-ignored]");
}

TEST_F(CheckWindowTest, TheListFollowsThePageAndSaysWhenNothingIsFound) {
  Open(kFaultyCarousel);
  Command(Ids().checkBroadcast);
  ASSERT_TRUE(PumpUntil([&] { return CheckWindowShown(); }));
  BroadcastCheckDialog* window = frame->CheckWindow();
  ASSERT_EQ(window->Findings().size(), 1u);
  frame->ShowFinding(window->Findings().front());

  // The double height code typed over in the page; Check again lists nothing.
  Key('x');
  wxUIActionSimulator sim;
  auto* again = dynamic_cast<wxButton*>(window->FindWindow(wxID_REFRESH));
  ASSERT_NE(again, nullptr);
  Click(sim, again, wxPoint(again->GetSize().x / 2, again->GetSize().y / 2));
  ASSERT_TRUE(PumpUntil([&] { return window->Findings().empty(); }));
  EXPECT_EQ(window->List()->GetItemCount(), 0);
  EXPECT_EQ(window->Summary(), "P101: nothing found");

  // Close hides the window; the menu shows it again, checked anew.
  auto* close = window->FindWindow(wxID_CLOSE);
  ASSERT_NE(close, nullptr);
  Click(sim, close, wxPoint(close->GetSize().x / 2, close->GetSize().y / 2));
  ASSERT_TRUE(PumpUntil([&] { return !window->IsShown(); }));
  frame->Session().Undo();
  Command(Ids().checkBroadcast);
  ASSERT_TRUE(PumpUntil([&] { return CheckWindowShown(); }));
  EXPECT_EQ(frame->CheckWindow(), window);
  EXPECT_EQ(window->Findings().size(), 1u);
  // Escape closes it as well.
  sim.MouseMove(window->ClientToScreen(wxPoint(20, 10)));
  Pump(30);
  sim.Char(WXK_ESCAPE);
  EXPECT_TRUE(PumpUntil([&] { return !window->IsShown(); }));
}

TEST_F(CheckWindowTest, TheSamplePageHasNothingToFind) {
  Open(ReadWholeFile(std::string(WXMIV_SAMPLES_DIR) + "/BBC100.tti"), "BBC100.tti");
  Command(Ids().checkBroadcast);
  ASSERT_TRUE(PumpUntil([&] { return CheckWindowShown(); }));
  EXPECT_EQ(frame->CheckWindow()->Summary(), "P100: nothing found");
  EXPECT_EQ(frame->CheckWindow()->List()->GetItemCount(), 0);
}

}  // namespace
