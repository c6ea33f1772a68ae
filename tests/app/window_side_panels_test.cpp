// SPDX-License-Identifier: GPL-3.0-or-later
// A page with side panels in the window, through the X server: the view as
// wide as the page and its panels, the pixels that wxmiv-tool render writes,
// and the mouse on the page's own columns.
#include <wx/uiaction.h>

#include <string>
#include <vector>

#include "command_ids.h"
#include "display/side_panel_page.h"
#include "page_view.h"
#include "raster/image_readers.h"
#include "tool/tool_runner.h"
#include "window_fixture.h"

namespace {

class SidePanelWindowTest : public WindowTest {
 protected:
  // Opens the page at a fixed zoom of 20-pixel cells, the window sized to it.
  void OpenAtFontSize() {
    Open(SidePanelPageTti(), "panels.tti");
    Command(Ids().zoomFit);
    frame->View()->SetZoom(20);
    frame->SetClientSize(frame->View()->PageSizeAt(20));
    ASSERT_TRUE(PumpUntil([&] { return frame->View()->GetClientSize() == frame->View()->PageSizeAt(20); }));
  }
};

TEST_F(SidePanelWindowTest, TheViewIsAsWideAsThePageAndItsPanels) {
  OpenAtFontSize();
  EXPECT_EQ(frame->View()->ShownPanels(), (SidePanels{4, 12}));
  EXPECT_EQ(frame->View()->PageSizeAt(20), wxSize(kSidePanelPageColumns * 12, 25 * 20));
  EXPECT_EQ(frame->View()->GetBestSize(), frame->View()->PageSizeAt(20));
  EXPECT_EQ(frame->View()->CellOrigin().x - frame->View()->PageOrigin().x, kSidePanelPageLeft * cw());

  // The pixels that render writes, the panels' among them (no cursor in the off phase).
  const std::string png = folder.Path("panels.png");
  ASSERT_EQ(Tool({"render", folder.Path("panels.tti"), png}).status, 0);
  const ReadPng still = ReadPngFile(png);
  ASSERT_TRUE(still.ok);
  ASSERT_EQ(still.width, kSidePanelPageColumns * cw());
  SetBlinkPhase(false);
  const wxImage painted = Paint();
  int differing = 0;
  for (int y = 0; y < still.height; ++y) {
    for (int x = 0; x < still.width; ++x) {
      if (PagePixel(painted, x, y) != still.pixels[static_cast<std::size_t>(y) * still.width + x])
        ++differing;
    }
  }
  EXPECT_EQ(differing, 0);

  // Level 1.5 shows no panels: the window follows the page's width at the
  // same zoom, and back.
  Command(Ids().level[1]);
  EXPECT_TRUE(PumpUntil([&] { return frame->View()->GetClientSize().x == 40 * cw(); }))
      << frame->View()->GetClientSize().x;
  Command(Ids().level[2]);
  EXPECT_TRUE(PumpUntil([&] { return frame->View()->GetClientSize().x == kSidePanelPageColumns * cw(); }))
      << frame->View()->GetClientSize().x;
}

TEST_F(SidePanelWindowTest, AtZoomToFitTheCellsFitThePanelsToo) {
  Open(SidePanelPageTti(), "panels.tti");
  Command(Ids().zoomFit);
  // A view a little wider than 56 cells of 12 pixels and far taller than
  // 25 rows: the width decides (40 columns would take cells of 16 x 27).
  const wxSize client(kSidePanelPageColumns * 12 + 5, 800);
  frame->SetClientSize(client);
  ASSERT_TRUE(PumpUntil([&] { return frame->View()->GetClientSize() == client; }));
  EXPECT_TRUE(PumpUntil([&] { return frame->View()->CharHeight() == 20; })) << frame->View()->CharHeight();
  EXPECT_EQ(frame->View()->CharWidth(), 12);
  EXPECT_EQ(frame->View()->PageOrigin().x, 2);  // in the middle
}

TEST_F(SidePanelWindowTest, AClickOnColumn0LandsOnColumn0AndThePanelsTakeNoCursor) {
  OpenAtFontSize();
  wxUIActionSimulator sim;
  // Real clicks at (x, y) pixels from the left panel's edge.
  const auto click = [&](int x, int y) {
    sim.MouseMove(PageToScreen(wxPoint(x, y)));
    sim.MouseClick();
    Pump();
  };
  click(kSidePanelPageLeft * cw() + 2, 5 * ch() + 2);
  EXPECT_TRUE(PumpUntil([&] { return frame->Session().Cursor().x == 0 && frame->Session().Cursor().y == 5; }))
      << frame->Session().Cursor().x << "," << frame->Session().Cursor().y;
  click((kSidePanelPageLeft + 39) * cw() + 2, 7 * ch() + 2);
  EXPECT_TRUE(PumpUntil([&] {
    return frame->Session().Cursor().x == 39 && frame->Session().Cursor().y == 7;
  })) << frame->Session().Cursor().x
      << "," << frame->Session().Cursor().y;
  // In the left panel and in the right one the cursor stays where it was.
  click(cw() + 2, 9 * ch() + 2);
  click((kSidePanelPageLeft + 41) * cw() + 2, 9 * ch() + 2);
  Pump(100);
  EXPECT_EQ(frame->Session().Cursor().x, 39);
  EXPECT_EQ(frame->Session().Cursor().y, 7);
}

}  // namespace
