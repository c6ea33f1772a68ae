// SPDX-License-Identifier: GPL-3.0-or-later
// The dialog of "Publish settings...": how and where the saved page file
// goes when it is published.
#pragma once

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/dialog.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "publish/publish_settings.h"

class PublishSetupDialog : public wxDialog {
 public:
  // The position and size are not used: the controls stand at fixed places.
  PublishSetupDialog(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
                     const wxSize& size = wxDefaultSize);

  // Shows `settings`: their method selected, their texts in the fields (the
  // password masked).
  void SetSettings(const PublishSettings& settings);
  // The settings as the fields and the choice hold them now.
  PublishSettings Settings() const;

  wxChoice* Choice1;
  wxTextCtrl* TextCtrlFtpServer;
  wxTextCtrl* TextCtrlUsername;
  wxTextCtrl* TextCtrlFtpPassword;  // shows its characters masked
  wxTextCtrl* TextCtrlFtpRemote;    // the remote folder, or the local folder's full path
  wxTextCtrl* TextCtrlCaFile;       // FTP: the certificates of a private authority
  wxButton* ButtonChooseFolder;     // shown for a local folder
  wxStaticText* StaticTextNote;     // says when a method is not available

 private:
  // The publishing method: the items of kPublishMethods, in their order.
  PublishMethod Method() const;
  // Selects `method` and shows the fields that it uses.
  void SetMethod(PublishMethod method);
  void OnChoice(wxCommandEvent& event);
  void OnChooseFolder(wxCommandEvent& event);
  void OnOk(wxCommandEvent& event);
  void OnCancel(wxCommandEvent& event);
  // Fits the labels and fields to the selected method.
  void ShowMethodFields();

  wxStaticText* m_ServerLabel = nullptr;
  wxStaticText* m_RemoteLabel = nullptr;
};
