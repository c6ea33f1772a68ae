// SPDX-License-Identifier: GPL-3.0-or-later
// The smallest wxWidgets program that shows a window: one frame of the
// editor's size, painted once, then it ends. The paint benchmark starts it
// as it starts the editor, so that the editor's start-up is measured against
// what any program on the toolkit takes. On standard output it prints the
// steady clock, in nanoseconds, when its paint has finished.
#include <wx/app.h>
#include <wx/dcclient.h>
#include <wx/frame.h>

#include <chrono>
#include <cstdio>

namespace {

class MinimalFrameApp : public wxApp {
 public:
  bool OnInit() override {
    auto* frame =
        new wxFrame(nullptr, wxID_ANY, "wxMIV start-up comparison", wxDefaultPosition, wxSize(480, 544));
    auto* view = new wxWindow(frame, wxID_ANY);
    view->SetBackgroundColour(*wxBLACK);
    view->Bind(wxEVT_PAINT, [this, frame, view](wxPaintEvent&) {
      wxPaintDC dc(view);
      dc.SetBrush(*wxWHITE_BRUSH);
      dc.DrawRectangle(10, 10, 100, 50);
      if (m_Reported) return;
      m_Reported = true;
      // Runs when the paint handler has returned.
      CallAfter([frame] {
        const auto now = std::chrono::duration_cast<std::chrono::nanoseconds>(
            std::chrono::steady_clock::now().time_since_epoch());
        std::printf("%lld\n", static_cast<long long>(now.count()));
        std::fflush(stdout);
        frame->Destroy();
      });
    });
    frame->Show(true);
    SetTopWindow(frame);
    return true;
  }

 private:
  bool m_Reported = false;
};

}  // namespace

wxIMPLEMENT_APP(MinimalFrameApp);
