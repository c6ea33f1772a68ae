// SPDX-License-Identifier: GPL-3.0-or-later
// Publish and Publish settings: the FTP upload of the saved page file, and
// the settings it uses, kept in the configuration and the desktop's keyring.
#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/log.h>
#include <wx/time.h>
#include <wx/utils.h>

#include "locale_text.h"
#include "page/ttx_page.h"
#include "publish/credential_store.h"
#include "publish/publish_page.h"
#include "publish/publish_settings.h"
#include "publish/publish_setup_dialog.h"
#include "user_prompts.h"
#include "wx_settings_store.h"
#include "wxmiv_frame.h"

namespace {

constexpr wxWindowID kPublishSetupDialogId = 1001;
// Long enough to be read after the window comes back from the transfer.
constexpr int kStatusNoticeMilliseconds = 4000;

}  // namespace

void wxMIVFrame::LoadPublishSettings() {
  SecretServiceStore keyring;
  WxSettingsStore config(*m_Config);
  const PublishSettings settings = ReadPublishSettings(config, keyring);
  m_FtpServer = wxString::FromUTF8(settings.server);
  m_FtpUsername = wxString::FromUTF8(settings.username);
  m_FtpPassword = wxString::FromUTF8(settings.password);
  m_FtpRemote = wxString::FromUTF8(settings.remote);
}

void wxMIVFrame::OnPublishSettings(wxCommandEvent&) {
  PublishSetupDialog dialog(this, kPublishSetupDialogId, wxDefaultPosition, wxDefaultSize);
  dialog.TextCtrlFtpServer->SetValue(m_FtpServer);
  dialog.TextCtrlUsername->SetValue(m_FtpUsername);
  dialog.TextCtrlFtpPassword->SetValue(m_FtpPassword);
  dialog.TextCtrlFtpRemote->SetValue(m_FtpRemote);
  if (ShowModalDialog(dialog) == wxID_CANCEL) return;

  m_FtpServer = dialog.TextCtrlFtpServer->GetValue();
  m_FtpUsername = dialog.TextCtrlUsername->GetValue();
  m_FtpPassword = dialog.TextCtrlFtpPassword->GetValue();
  m_FtpRemote = dialog.TextCtrlFtpRemote->GetValue();

  // A configuration that cannot be written is not reported; when the keyring
  // cannot take the password, it lives on in this window only.
  wxLogNull quiet;
  SecretServiceStore keyring;
  WxSettingsStore config(*m_Config);
  StorePublishSettings({m_FtpServer.utf8_string(), m_FtpUsername.utf8_string(), m_FtpPassword.utf8_string(),
                        m_FtpRemote.utf8_string()},
                       config, keyring);
  m_Config->Flush();
}

void wxMIVFrame::OnPublish(wxCommandEvent&) {
  const std::string& localPath = m_RootPage->GetFilename();
  wxString shortName = LocaleWide(m_RootPage->GetShortFilename());
  // A carousel opened from the command line was never given its short name:
  // it is the name of the file it was loaded from.
  if (shortName.empty() && !localPath.empty()) shortName = wxFileName(LocaleWide(localPath)).GetFullName();

  PublishOutcome outcome = PublishOutcome::kNotSaved;
  {
    // The window does not answer while the file goes over.
    wxBusyCursor busy;
    outcome = PublishPageFile(localPath, shortName.utf8_string(),
                              {m_FtpServer.utf8_string(), m_FtpUsername.utf8_string(),
                               m_FtpPassword.utf8_string(), m_FtpRemote.utf8_string()});
  }
  const PublishNotice notice = NoticeForPublish(outcome);
  const wxString message = wxGetTranslation(wxString::FromUTF8(notice.message));
  if (notice.messageBox) {
    AskUser(message, wxGetTranslation(wxString::FromUTF8(notice.caption)), wxOK | wxCENTRE);
  } else {
    ShowStatusNotice(message);
  }
}

void wxMIVFrame::ShowStatusNotice(const wxString& text) {
  m_StatusNotice = text;
  m_StatusNoticeUntil = wxGetLocalTimeMillis() + kStatusNoticeMilliseconds;
  m_StatusBar->SetStatusText(text);
}
