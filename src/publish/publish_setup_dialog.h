// SPDX-License-Identifier: GPL-3.0-or-later
// The dialog of "Publish settings...": where the saved page file goes when it
// is published.
#pragma once

#include <wx/choice.h>
#include <wx/dialog.h>
#include <wx/textctrl.h>

class PublishSetupDialog : public wxDialog {
 public:
  // The position and size are not used: the controls stand at fixed places.
  PublishSetupDialog(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
                     const wxSize& size = wxDefaultSize);

  // The publishing method. Only FTP exists, so the choice is never read and
  // every new dialog shows "FTP".
  wxChoice* Choice1;
  wxTextCtrl* TextCtrlFtpServer;
  wxTextCtrl* TextCtrlUsername;
  wxTextCtrl* TextCtrlFtpPassword;  // shows its characters masked
  wxTextCtrl* TextCtrlFtpRemote;

 private:
  void OnChoice(wxCommandEvent& event);
  void OnOk(wxCommandEvent& event);
  void OnCancel(wxCommandEvent& event);
};
