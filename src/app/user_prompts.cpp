// SPDX-License-Identifier: GPL-3.0-or-later
#include "user_prompts.h"

#include <wx/log.h>
#include <wx/msgdlg.h>
#include <wx/utils.h>

namespace {

// Answers the editor's questions with real toolkit windows, and holds the pointer that decides
// which prompts are in use. Callers reach that pointer through Prompts() at each question, so a
// replacement takes effect from the next one. The pointer is never null, as it starts at the
// toolkit's object and SetPrompts falls back to it.
class ToolkitPrompts : public UserPrompts {
 public:
  int MessageBox(const wxString& message, const wxString& caption, long style) override {
    return wxMessageBox(message, caption, style, nullptr);
  }
  int LabelledMessageBox(const wxString& message, const wxString& caption, long style,
                         const ButtonLabels& labels) override {
    wxMessageDialog dialog(nullptr, message, caption, style);
    if ((style & wxCANCEL) != 0) {
      dialog.SetYesNoCancelLabels(labels.yes, labels.no, labels.cancel);
    } else {
      dialog.SetYesNoLabels(labels.yes, labels.no);
    }
    // ShowModal gives button ids, while callers compare with the style flags that wxMessageBox
    // returns.
    switch (dialog.ShowModal()) {
      case wxID_YES: return wxYES;
      case wxID_NO: return wxNO;
      case wxID_OK: return wxOK;
      default: return wxCANCEL;
    }
  }
  FileChoice ChooseFile(wxFileDialog& dialog) override {
    FileChoice choice;
    // A cancelled dialog leaves the defaults: chosen false, empty names.
    if (dialog.ShowModal() != wxID_OK) return choice;
    choice.chosen = true;
    choice.path = dialog.GetPath();
    choice.name = dialog.GetFilename();
    choice.filterIndex = dialog.GetFilterIndex();
    return choice;
  }
  int ShowModal(wxDialog& dialog) override { return dialog.ShowModal(); }
  bool OpenAddress(const wxString& address) override {
    // The toolkit's own message box would say nothing of the clipboard: the
    // caller tells the user.
    wxLogNull quiet;
    return wxLaunchDefaultBrowser(address);
  }
};

ToolkitPrompts g_toolkitPrompts;
UserPrompts* g_prompts = &g_toolkitPrompts;

}  // namespace

UserPrompts& Prompts() { return *g_prompts; }

UserPrompts* SetPrompts(UserPrompts* prompts) {
  // The built-in prompts are reported as nullptr, so handing the result back to SetPrompts
  // restores them.
  UserPrompts* previous = g_prompts == &g_toolkitPrompts ? nullptr : g_prompts;
  g_prompts = prompts != nullptr ? prompts : &g_toolkitPrompts;
  return previous;
}
