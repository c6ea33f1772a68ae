// SPDX-License-Identifier: GPL-3.0-or-later
// The window's size under a window manager, which adds its frame around the
// window: the first start and every size after it show the page's rows whole.
#include <wx/display.h>

#include <string>

#include "page_view.h"
#include "window_fixture.h"

namespace {

const char* const kPage = "PN,10000\nOL,1,first row\nOL,24,last row\n";

class WindowManagerTest : public WindowTest {
 protected:
  // Every row and every column of the page within the client area, above
  // the status bar.
  bool PageWhole() const {
    const wxSize client = frame->GetClientSize();
    const int width = frame->View()->CharWidth() * 40;
    const int height = frame->View()->CharHeight() * 25;
    // The status bar starts where the client area ends.
    const wxRect bar = frame->GetStatusBar()->GetScreenRect();
    return width <= client.x && height <= client.y && bar.y >= frame->ClientToScreen(wxPoint(0, height)).y;
  }
  // The window manager's answers to a new size and the font fitted to it
  // come in several events: waits for them to settle before judging.
  void ExpectPageWhole() const {
    PumpUntil([&] { return PageWhole(); });
    const wxSize client = frame->GetClientSize();
    EXPECT_LE(frame->View()->CharWidth() * 40, client.x);
    EXPECT_LE(frame->View()->CharHeight() * 25, client.y);
    const wxRect bar = frame->GetStatusBar()->GetScreenRect();
    EXPECT_GE(bar.y, frame->ClientToScreen(wxPoint(0, frame->View()->CharHeight() * 25)).y);
  }
  // Waits until the window manager has framed the shown window.
  bool Framed() const {
    return PumpUntil([&] { return frame->GetScreenPosition() != frame->ClientToScreen(wxPoint(0, 0)); });
  }
};

TEST_F(WindowManagerTest, TheFirstStartShowsEveryRowWhole) {
  frame = new wxMIVFrame(nullptr, wxID_ANY, wxString::FromUTF8(folder.Write("page.tti", kPage)));
  frame->Show();
  ASSERT_TRUE(Framed());
  Pump(200);  // the frame's extents arrive after the window is mapped
  ExpectPageWhole();
  // Cells of the first start's size, and the whole window on the display.
  EXPECT_GE(frame->View()->CharHeight(), 20);
  EXPECT_LE(frame->View()->CharHeight(), 23);
  EXPECT_TRUE(wxDisplay(0u).GetClientArea().Contains(frame->GetRect()));
}

TEST_F(WindowManagerTest, EverySizeShowsEveryRowWhole) {
  frame = new wxMIVFrame(nullptr, wxID_ANY, wxString::FromUTF8(folder.Write("page.tti", kPage)));
  frame->Show();
  ASSERT_TRUE(Framed());
  for (const wxSize size : {wxSize(530, 638), wxSize(700, 560), wxSize(500, 900), wxSize(1100, 990)}) {
    SCOPED_TRACE(testing::Message() << size.x << "x" << size.y);
    frame->SetSize(size);
    PumpUntil([&] { return frame->GetSize() == size; });
    Pump(50);
    ExpectPageWhole();
  }
}

}  // namespace
