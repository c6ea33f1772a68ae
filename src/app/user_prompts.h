// SPDX-License-Identifier: GPL-3.0-or-later
// The editor's questions to the user: message boxes, file dialogs and modal
// dialogs; and the web browser that shows an address. Every command goes
// through these, so that the window tests can give the answers instead of a
// person, and no test starts a program of the desktop.
#pragma once

#include <wx/dialog.h>
#include <wx/filedlg.h>
#include <wx/string.h>

// The file picked in a file dialog.
struct FileChoice {
  bool chosen = false;  // false when the dialog was cancelled
  wxString path;        // full path
  wxString name;        // file name without the folder
  int filterIndex = 0;  // the file type chosen in the dialog, from 0
};

// What the buttons of a question say in place of Yes, No and Cancel, so
// that each names what it does.
struct ButtonLabels {
  wxString yes;
  wxString no;
  wxString cancel;  // used with wxCANCEL in the style
};

class UserPrompts {
 public:
  virtual ~UserPrompts() = default;
  // A message box without a parent window; returns wxYES, wxNO, wxOK or wxCANCEL.
  virtual int MessageBox(const wxString& message, const wxString& caption, long style) = 0;
  // The same, with buttons of wxYES_NO (and wxCANCEL) that say `labels`.
  virtual int LabelledMessageBox(const wxString& message, const wxString& caption, long style,
                                 const ButtonLabels& labels) {
    static_cast<void>(labels);
    return MessageBox(message, caption, style);
  }
  virtual FileChoice ChooseFile(wxFileDialog& dialog) = 0;
  // Shows `dialog` modally and returns the id that ended it.
  virtual int ShowModal(wxDialog& dialog) = 0;
  // Opens `address` in the desktop's web browser. False when no browser
  // could be started; true says only that the desktop took the address, as
  // a launcher may still find no browser.
  virtual bool OpenAddress(const wxString& address) = 0;
};

// The prompts in use: the toolkit's own unless replaced.
UserPrompts& Prompts();
// Replaces the prompts with `prompts` (not owned; nullptr restores the
// toolkit's) and returns the ones that were in use.
UserPrompts* SetPrompts(UserPrompts* prompts);

inline int AskUser(const wxString& message, const wxString& caption, long style) {
  return Prompts().MessageBox(message, caption, style);
}
inline int AskUser(const wxString& message, const wxString& caption, long style, const ButtonLabels& labels) {
  return Prompts().LabelledMessageBox(message, caption, style, labels);
}
inline FileChoice ChooseFile(wxFileDialog& dialog) { return Prompts().ChooseFile(dialog); }
inline int ShowModalDialog(wxDialog& dialog) { return Prompts().ShowModal(dialog); }
inline bool OpenInBrowser(const wxString& address) { return Prompts().OpenAddress(address); }
