// SPDX-License-Identifier: GPL-3.0-or-later
#include "publish_setup_dialog.h"

#include <wx/dirdlg.h>
#include <wx/intl.h>
#include <wx/utils.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>
#include <vector>

#include "user_prompts.h"

namespace {

// The dialog's design, in pixels for a font whose labels are 13 pixels high.
const wxSize kDesignClientSize(289, 322);
const wxSize kFieldSize(168, 21);
const wxSize kLabelSize(64, 13);

// Overwrites a copy of the password that this code made. The text control's
// own copy, inside GTK, is out of reach.
void Wipe(wxString& text) {
  for (wxString::iterator it = text.begin(); it != text.end(); ++it) *it = ' ';
}

// The typed password straight into its protected buffer, the conversions on
// the way wiped.
SecretText TypedPassword(const wxTextCtrl& control) {
  wxString typed = control.GetValue();
  wxScopedCharBuffer utf8 = typed.utf8_str();
  SecretText password(utf8.data(), utf8.length());
  ::explicit_bzero(utf8.data(), utf8.length());
  Wipe(typed);
  return password;
}

}  // namespace

PublishSetupDialog::PublishSetupDialog(wxWindow* parent, wxWindowID id, const wxPoint&, const wxSize&)
    : wxDialog(parent, id, wxEmptyString, wxDefaultPosition, wxDefaultSize, wxDEFAULT_DIALOG_STYLE, "id") {
  // Each control with its place and size in the design; default sizes are
  // the control's own.
  std::vector<std::pair<wxWindow*, wxRect>> design;
  auto place = [&design](wxWindow* window, wxPoint position, wxSize size) {
    design.emplace_back(window, wxRect(position, size));
  };

  place(new wxStaticText(this, wxNewId(), _("Publish to..."), wxPoint(8, 8), wxDefaultSize, 0,
                         "ID_STATICTEXT4"),
        {8, 8}, wxDefaultSize);
  Choice1 = new wxChoice(this, wxNewId(), wxPoint(16, 40), kFieldSize, 0, nullptr, 0, wxDefaultValidator,
                         "ID_CHOICE1");
  for (const PublishMethodInfo& method : kPublishMethods) Choice1->Append(wxGetTranslation(method.label));
  Choice1->SetSelection(0);
  place(Choice1, {16, 40}, kFieldSize);
  ButtonChooseFolder = new wxButton(this, wxNewId(), _("Choose folder..."), wxPoint(192, 40), wxSize(89, 21),
                                    0, wxDefaultValidator, "ID_BUTTONCHOOSEFOLDER");
  place(ButtonChooseFolder, {192, 40}, {89, 21});

  // Each label is measured with the longest of the texts it takes.
  auto field = [&](const wxString& longestLabel, const char* labelName, const wxString& placeholder,
                   long style, const char* name, int y, wxStaticText** label) {
    auto* text = new wxStaticText(this, wxNewId(), longestLabel, wxPoint(16, y), kLabelSize,
                                  wxST_NO_AUTORESIZE, labelName);
    place(text, {16, y}, kLabelSize);
    if (label != nullptr) *label = text;
    auto* control = new wxTextCtrl(this, wxNewId(), placeholder, wxPoint(88, y), kFieldSize, style,
                                   wxDefaultValidator, name);
    place(control, {88, y}, kFieldSize);
    return control;
  };
  TextCtrlFtpServer =
      field(_("SFTP server"), "ID_STATICTEXT2", "<server>", 0, "ID_TEXTCTRLFTPSERVER", 72, &m_ServerLabel);
  TextCtrlUsername =
      field(_("Username"), "ID_STATICTEXT1", "<username>", 0, "ID_TEXTCTRLUSERNAME", 112, nullptr);
  TextCtrlFtpPassword = field(_("Password"), "ID_STATICTEXT5", "<password>", wxTE_PASSWORD,
                              "ID_TEXTCTRLFTPPASSWORD", 152, nullptr);
  TextCtrlFtpRemote = field(_("Remote path"), "ID_STATICTEXT3", "<remote path>", 0, "ID_TEXTCTRLFTPREMOTE",
                            192, &m_RemoteLabel);
  TextCtrlCaFile = field(_("CA file"), "ID_STATICTEXT6", "", 0, "ID_TEXTCTRLCAFILE", 232, nullptr);
  TextCtrlCaFile->SetToolTip(
      _("FTP: a file of the certificates (PEM) of a private authority that the server's certificate comes "
        "from; empty for the authorities this computer trusts"));
  // Measured with the longest method name.
  StaticTextNote = new wxStaticText(
      this, wxNewId(), wxString::Format(_("%s is not available in this version."), "MIV Scheduler"),
      wxPoint(16, 256), wxSize(257, 13), wxST_NO_AUTORESIZE, "ID_STATICTEXTNOTE");
  place(StaticTextNote, {16, 256}, {257, 13});

  auto* ok =
      new wxButton(this, wxID_OK, _("OK"), wxPoint(96, 280), wxDefaultSize, 0, wxDefaultValidator, "wxID_OK");
  // Enter in a field accepts, as Escape cancels.
  ok->SetDefault();
  place(ok, {96, 280}, wxDefaultSize);
  place(new wxButton(this, wxID_CANCEL, _("Cancel"), wxPoint(192, 280), wxDefaultSize, 0, wxDefaultValidator,
                     "wxID_CANCEL"),
        {192, 280}, wxDefaultSize);

  // The design's sizes suit a small font. Where the desktop's font needs
  // more room, the whole design grows by one factor, so that no label or
  // field is cut off and the controls keep their places relative to each other.
  double scale = 1.0;
  for (const auto& [window, rect] : design) {
    if (rect.GetSize() == wxDefaultSize) continue;
    const wxSize best = window->GetBestSize();
    const bool fitsItsText =
        dynamic_cast<wxStaticText*>(window) != nullptr || dynamic_cast<wxButton*>(window);
    scale = std::max({scale, static_cast<double>(best.y) / rect.height,
                      fitsItsText ? static_cast<double>(best.x) / rect.width : 1.0});
  }
  auto scaled = [scale](int value) { return static_cast<int>(std::lround(value * scale)); };
  for (const auto& [window, rect] : design) {
    const wxSize best = window->GetBestSize();
    const wxSize size = rect.GetSize() == wxDefaultSize
                            ? best
                            : wxSize(scaled(rect.width), std::max(scaled(rect.height), best.y));
    window->SetSize(scaled(rect.x), scaled(rect.y), size.x, size.y);
  }
  SetClientSize(scaled(kDesignClientSize.x), scaled(kDesignClientSize.y));
  ShowMethodFields();

  Bind(wxEVT_CHOICE, &PublishSetupDialog::OnChoice, this, Choice1->GetId());
  Bind(wxEVT_BUTTON, &PublishSetupDialog::OnChooseFolder, this, ButtonChooseFolder->GetId());
  Bind(wxEVT_BUTTON, &PublishSetupDialog::OnOk, this, wxID_OK);
  Bind(wxEVT_BUTTON, &PublishSetupDialog::OnCancel, this, wxID_CANCEL);
}

PublishMethod PublishSetupDialog::Method() const {
  const int selection = Choice1->GetSelection();
  // No selection is reported as -1; that and an index past the table fall back to FTP.
  if (selection < 0 || selection >= static_cast<int>(kPublishMethods.size())) return PublishMethod::kFtp;
  return kPublishMethods[static_cast<std::size_t>(selection)].method;
}

// A method that is not in the table leaves the selection as it was. Setting the selection from
// code sends no choice event, so the fields are brought up to date here.
void PublishSetupDialog::SetMethod(PublishMethod method) {
  for (std::size_t i = 0; i < kPublishMethods.size(); ++i) {
    if (kPublishMethods[i].method == method) Choice1->SetSelection(static_cast<int>(i));
  }
  ShowMethodFields();
}

void PublishSetupDialog::SetSettings(const PublishSettings& settings) {
  SetMethod(settings.method);
  TextCtrlFtpServer->SetValue(wxString::FromUTF8(settings.server));
  TextCtrlUsername->SetValue(wxString::FromUTF8(settings.username));
  wxString password = wxString::FromUTF8(settings.password.c_str(), settings.password.size());
  TextCtrlFtpPassword->SetValue(password);
  Wipe(password);
  TextCtrlFtpRemote->SetValue(wxString::FromUTF8(settings.remote));
  TextCtrlCaFile->SetValue(wxString::FromUTF8(settings.caFile));
}

PublishSettings PublishSetupDialog::Settings() const {
  PublishSettings settings;
  settings.server = TextCtrlFtpServer->GetValue().utf8_string();
  settings.username = TextCtrlUsername->GetValue().utf8_string();
  settings.password = TypedPassword(*TextCtrlFtpPassword);
  settings.remote = TextCtrlFtpRemote->GetValue().utf8_string();
  settings.method = Method();
  settings.caFile = TextCtrlCaFile->GetValue().utf8_string();
  return settings;
}

void PublishSetupDialog::ShowMethodFields() {
  const PublishMethod method = Method();
  const bool local = method == PublishMethod::kLocalFolder;
  m_ServerLabel->SetLabel(method == PublishMethod::kSftp ? _("SFTP server") : _("FTP server"));
  m_RemoteLabel->SetLabel(local ? _("Folder") : _("Remote path"));
  // A local folder needs no server and no login.
  for (wxWindow* field : {static_cast<wxWindow*>(TextCtrlFtpServer), static_cast<wxWindow*>(TextCtrlUsername),
                          static_cast<wxWindow*>(TextCtrlFtpPassword)}) {
    field->Enable(!local);
  }
  // Only FTP checks a certificate against the authorities.
  TextCtrlCaFile->Enable(method == PublishMethod::kFtp);
  ButtonChooseFolder->Show(local);
  const bool available = MethodInfo(method).available;
  StaticTextNote->SetLabel(wxString::Format(_("%s is not available in this version."),
                                            wxGetTranslation(MethodInfo(method).label).Strip()));
  StaticTextNote->Show(!available);
  FindWindow(wxID_OK)->Enable(available);
}

void PublishSetupDialog::OnChoice(wxCommandEvent&) { ShowMethodFields(); }

void PublishSetupDialog::OnChooseFolder(wxCommandEvent&) {
  // Opens at the path now in the field; cancelling the chooser leaves the field unchanged.
  wxDirDialog chooser(this, _("Folder to publish into"), TextCtrlFtpRemote->GetValue(),
                      wxDD_DEFAULT_STYLE | wxDD_DIR_MUST_EXIST);
  if (ShowModalDialog(chooser) == wxID_OK) TextCtrlFtpRemote->SetValue(chooser.GetPath());
}

void PublishSetupDialog::OnOk(wxCommandEvent&) {
  // Asks again instead of relying on the disabled button, so an OK event that comes another way
  // does not accept an unavailable method.
  if (MethodInfo(Method()).available) AcceptAndClose();
}

// EndModal is valid only while the dialog runs under ShowModal, so the dialog has to be shown that
// way.
void PublishSetupDialog::OnCancel(wxCommandEvent&) { EndModal(wxID_CANCEL); }
