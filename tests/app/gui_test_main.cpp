// SPDX-License-Identifier: GPL-3.0-or-later
// Runs the window tests inside a real application object with an active
// event loop, on the display that scripts/run_gui_tests.sh provides.
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/config.h>
#include <wx/evtloop.h>
#include <wx/image.h>
#include <wx/log.h>

#include "display_font.h"
#include "scripted_prompts.h"

namespace {

class TestApp : public wxApp {
 public:
  bool OnInit() override {
    // A logged error would wait in a message box for a click that never comes.
    delete wxLog::SetActiveTarget(new wxLogStderr);
    wxInitAllImageHandlers();
    LoadDisplayFont();
    return true;
  }
  int OnExit() override {
    delete wxConfigBase::Set(nullptr);
    return wxApp::OnExit();
  }
};

}  // namespace

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  // Listing the tests needs no display.
  if (testing::GTEST_FLAG(list_tests)) return RUN_ALL_TESTS();

  wxApp::SetInstance(new TestApp);
  if (!wxEntryStart(argc, argv) || !wxTheApp->CallOnInit()) {
    fprintf(stderr, "The toolkit could not start: is there a display?\n");
    return 1;
  }
  int result = 0;
  {
    // No test waits on a message box or a dialog: unscripted ones are
    // answered at once with the answer that changes nothing.
    ScriptedPrompts unanswered;
    wxGUIEventLoop loop;
    wxEventLoopActivator activate(&loop);
    result = RUN_ALL_TESTS();
  }
  wxTheApp->OnExit();
  wxEntryCleanup();
  return result;
}
