#include "publish/publish_setup_dialog.h"

#include <wx/button.h>
#include <wx/intl.h>
#include <wx/stattext.h>
#include <wx/utils.h>

namespace {

const wxSize kFieldSize(168, 21);
const wxSize kLabelSize(64, 13);

}  // namespace

PublishSetupDialog::PublishSetupDialog(wxWindow* parent, wxWindowID id, const wxPoint&, const wxSize&)
    : wxDialog(parent, id, wxEmptyString, wxDefaultPosition, wxDefaultSize, wxDEFAULT_DIALOG_STYLE, "id") {
  SetClientSize(289, 282);

  new wxStaticText(this, wxNewId(), _("Publish to..."), wxPoint(8, 8), wxDefaultSize, 0, "ID_STATICTEXT4");
  Choice1 = new wxChoice(this, wxNewId(), wxPoint(16, 40), kFieldSize, 0, nullptr, 0, wxDefaultValidator,
                         "ID_CHOICE1");
  // "RAVO " carries its trailing space.
  for (const char* method :
       {"FTP", "MIV Scheduler", "RAVO ", "Local folder", "MRG Serial", "MRG Network", "Astet serial"}) {
    Choice1->Append(wxGetTranslation(method));
  }
  Choice1->SetSelection(0);

  new wxStaticText(this, wxNewId(), _("FTP server"), wxPoint(16, 72), kLabelSize, 0, "ID_STATICTEXT2");
  TextCtrlFtpServer = new wxTextCtrl(this, wxNewId(), "<server>", wxPoint(88, 72), kFieldSize, 0,
                                     wxDefaultValidator, "ID_TEXTCTRLFTPSERVER");
  new wxStaticText(this, wxNewId(), _("Username"), wxPoint(16, 112), kLabelSize, 0, "ID_STATICTEXT1");
  TextCtrlUsername = new wxTextCtrl(this, wxNewId(), "<username>", wxPoint(88, 112), kFieldSize, 0,
                                    wxDefaultValidator, "ID_TEXTCTRLUSERNAME");
  new wxStaticText(this, wxNewId(), _("Password"), wxPoint(16, 152), kLabelSize, 0, "ID_STATICTEXT5");
  TextCtrlFtpPassword = new wxTextCtrl(this, wxNewId(), "<password>", wxPoint(88, 152), kFieldSize,
                                       wxTE_PASSWORD, wxDefaultValidator, "ID_TEXTCTRLFTPPASSWORD");
  new wxStaticText(this, wxNewId(), _("Remote path"), wxPoint(16, 192), kLabelSize, 0, "ID_STATICTEXT3");
  TextCtrlFtpRemote = new wxTextCtrl(this, wxNewId(), "<remote path>", wxPoint(88, 192), kFieldSize, 0,
                                     wxDefaultValidator, "ID_TEXTCTRLFTPREMOTE");

  new wxButton(this, wxID_OK, _("OK"), wxPoint(96, 240), wxDefaultSize, 0, wxDefaultValidator, "wxID_OK");
  new wxButton(this, wxID_CANCEL, _("Cancel"), wxPoint(192, 240), wxDefaultSize, 0, wxDefaultValidator,
               "wxID_CANCEL");

  Bind(wxEVT_CHOICE, &PublishSetupDialog::OnChoice, this, Choice1->GetId());
  Bind(wxEVT_BUTTON, &PublishSetupDialog::OnOk, this, wxID_OK);
  Bind(wxEVT_BUTTON, &PublishSetupDialog::OnCancel, this, wxID_CANCEL);
}

void PublishSetupDialog::OnChoice(wxCommandEvent&) {}

void PublishSetupDialog::OnOk(wxCommandEvent&) { AcceptAndClose(); }

void PublishSetupDialog::OnCancel(wxCommandEvent&) { EndModal(wxID_CANCEL); }
