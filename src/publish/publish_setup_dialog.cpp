// SPDX-License-Identifier: GPL-3.0-or-later
#include "publish/publish_setup_dialog.h"

#include <wx/button.h>
#include <wx/intl.h>
#include <wx/stattext.h>
#include <wx/utils.h>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace {

// The dialog's design, in pixels for a font whose labels are 13 pixels high.
const wxSize kDesignClientSize(289, 282);
const wxSize kFieldSize(168, 21);
const wxSize kLabelSize(64, 13);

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
  // "RAVO " carries its trailing space.
  for (const char* method :
       {"FTP", "MIV Scheduler", "RAVO ", "Local folder", "MRG Serial", "MRG Network", "Astet serial"}) {
    Choice1->Append(wxGetTranslation(method));
  }
  Choice1->SetSelection(0);
  place(Choice1, {16, 40}, kFieldSize);

  auto field = [&](const wxString& label, const char* labelName, const wxString& placeholder, long style,
                   const char* name, int y) {
    place(new wxStaticText(this, wxNewId(), label, wxPoint(16, y), kLabelSize, 0, labelName), {16, y},
          kLabelSize);
    auto* text = new wxTextCtrl(this, wxNewId(), placeholder, wxPoint(88, y), kFieldSize, style,
                                wxDefaultValidator, name);
    place(text, {88, y}, kFieldSize);
    return text;
  };
  TextCtrlFtpServer = field(_("FTP server"), "ID_STATICTEXT2", "<server>", 0, "ID_TEXTCTRLFTPSERVER", 72);
  TextCtrlUsername = field(_("Username"), "ID_STATICTEXT1", "<username>", 0, "ID_TEXTCTRLUSERNAME", 112);
  TextCtrlFtpPassword =
      field(_("Password"), "ID_STATICTEXT5", "<password>", wxTE_PASSWORD, "ID_TEXTCTRLFTPPASSWORD", 152);
  TextCtrlFtpRemote =
      field(_("Remote path"), "ID_STATICTEXT3", "<remote path>", 0, "ID_TEXTCTRLFTPREMOTE", 192);

  auto* ok =
      new wxButton(this, wxID_OK, _("OK"), wxPoint(96, 240), wxDefaultSize, 0, wxDefaultValidator, "wxID_OK");
  // Enter in a field accepts, as Escape cancels.
  ok->SetDefault();
  place(ok, {96, 240}, wxDefaultSize);
  place(new wxButton(this, wxID_CANCEL, _("Cancel"), wxPoint(192, 240), wxDefaultSize, 0, wxDefaultValidator,
                     "wxID_CANCEL"),
        {192, 240}, wxDefaultSize);

  // The design's sizes suit a small font. Where the desktop's font needs
  // more room, the whole design grows by one factor, so that no label or
  // field is cut off and the controls keep their places relative to each other.
  double scale = 1.0;
  for (const auto& [window, rect] : design) {
    if (rect.GetSize() == wxDefaultSize) continue;
    const wxSize best = window->GetBestSize();
    scale = std::max(
        {scale, static_cast<double>(best.y) / rect.height,
         dynamic_cast<wxStaticText*>(window) != nullptr ? static_cast<double>(best.x) / rect.width : 1.0});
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

  Bind(wxEVT_CHOICE, &PublishSetupDialog::OnChoice, this, Choice1->GetId());
  Bind(wxEVT_BUTTON, &PublishSetupDialog::OnOk, this, wxID_OK);
  Bind(wxEVT_BUTTON, &PublishSetupDialog::OnCancel, this, wxID_CANCEL);
}

void PublishSetupDialog::OnChoice(wxCommandEvent&) {}

void PublishSetupDialog::OnOk(wxCommandEvent&) { AcceptAndClose(); }

void PublishSetupDialog::OnCancel(wxCommandEvent&) { EndModal(wxID_CANCEL); }
