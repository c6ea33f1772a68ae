// SPDX-License-Identifier: GPL-3.0-or-later
// Publish and Publish settings: the upload of the saved page file by FTP,
// SFTP or into a local folder, on a thread of its own, and the settings it
// uses, kept in the configuration and the desktop's keyring.
#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/log.h>
#include <wx/time.h>
#include <wx/utils.h>

#include <utility>

#include "locale_text.h"
#include "page/diagnostics.h"
#include "page/ttx_page.h"
#include "publish/credential_store.h"
#include "publish/ftp_server_trust.h"
#include "publish/publish_page.h"
#include "publish/publish_question.h"
#include "publish/publish_settings.h"
#include "publish/publish_worker.h"
#include "publish_progress_dialog.h"
#include "publish_setup_dialog.h"
#include "user_prompts.h"
#include "wx_settings_store.h"
#include "wxmiv_frame.h"

namespace {

constexpr wxWindowID kPublishSetupDialogId = 1001;
// Long enough to be read after the publish has ended.
constexpr int kStatusNoticeMilliseconds = 4000;

wxString DescribeJob(const PublishJob& job) {
  const wxString name = wxString::FromUTF8(job.shortFilename);
  if (job.settings.method == PublishMethod::kLocalFolder) {
    return wxString::Format(_("Writing %s into %s"), name, wxString::FromUTF8(job.settings.remote));
  }
  return wxString::Format(_("Publishing %s to %s by %s"), name, wxString::FromUTF8(job.settings.server),
                          wxGetTranslation(MethodInfo(job.settings.method).label));
}

}  // namespace

// A publish under way: the worker thread that sends the page, and the notice
// that shows its progress. Everything here lives on the window's thread; the
// worker only posts one event to the window when it has ended.
class PublishTask {
 public:
  PublishTask(wxMIVFrame* frame, PublishJob job) : m_Frame(frame), m_EventId(wxWindow::NewControlId()) {
    m_Frame->Bind(wxEVT_THREAD, &wxMIVFrame::OnPublishFinished, m_Frame, m_EventId);
    const wxString what = DescribeJob(job);
    wxMIVFrame* target = m_Frame;
    const int eventId = m_EventId;
    // Posting is safe from any thread while the window exists, and the window
    // outlives the worker: the task, its member, waits for the thread.
    m_Worker = std::make_unique<PublishWorker>(std::move(job), [target, eventId] {
      wxQueueEvent(target, new wxThreadEvent(wxEVT_THREAD, eventId));
    });
    PublishWorker* worker = m_Worker.get();
    m_Dialog = new PublishProgressDialog(
        m_Frame, what, [worker] { return worker->Progress(); }, [worker] { worker->Cancel(); });
  }

  ~PublishTask() {
    m_Worker->Cancel();
    m_Worker->Wait();
    WriteLog();
    m_Worker.reset();
    m_Dialog->Detach();
    m_Dialog->Destroy();
    m_Frame->Unbind(wxEVT_THREAD, &wxMIVFrame::OnPublishFinished, m_Frame, m_EventId);
  }
  PublishTask(const PublishTask&) = delete;
  PublishTask& operator=(const PublishTask&) = delete;

  const PublishWorker& Worker() const { return *m_Worker; }
  // Passes the worker's diagnostic lines on, once it has ended.
  void WriteLog() {
    if (m_LogWritten || !m_Worker->Finished()) return;
    Diag() << m_Worker->Log();
    m_LogWritten = true;
  }
  PublishProgressDialog* Dialog() const { return m_Dialog; }

 private:
  wxMIVFrame* m_Frame;
  const int m_EventId;
  std::unique_ptr<PublishWorker> m_Worker;
  PublishProgressDialog* m_Dialog = nullptr;  // a child window, destroyed with the task
  bool m_LogWritten = false;
};

void PublishTaskDeleter::operator()(PublishTask* task) const { delete task; }

const PublishSettings& wxMIVFrame::GetPublishSettings() const {
  if (!m_PublishSettingsRead) {
    SecretServiceStore keyring;
    WxSettingsStore config(*m_Config);
    m_PublishSettings = ReadPublishSettings(config, keyring);
    m_PublishSettingsRead = true;
  }
  return m_PublishSettings;
}

void wxMIVFrame::OnPublishSettings(wxCommandEvent&) {
  PublishSetupDialog dialog(this, kPublishSetupDialogId, wxDefaultPosition, wxDefaultSize);
  dialog.SetSettings(GetPublishSettings());
  if (ShowModalDialog(dialog) == wxID_CANCEL) return;
  m_PublishSettings = dialog.Settings();

  bool passwordKept = true;
  {
    // A configuration that cannot be written is not reported.
    wxLogNull quiet;
    SecretServiceStore keyring;
    WxSettingsStore config(*m_Config);
    passwordKept = StorePublishSettings(m_PublishSettings, config, keyring);
    m_Config->Flush();
  }
  // The password lives on in this window only: the user must know that the
  // next start will not have it, but once is enough.
  if (!passwordKept && !m_PublishSettings.password.empty() && !m_PasswordNotSavedTold) {
    m_PasswordNotSavedTold = true;
    AskUser(_("The password could not be saved in the desktop's keyring (none is running, or it is "
              "locked).\n\nThis window keeps it instead, in its own memory, which core dumps leave out. "
              "It is kept only until this window is closed, and is never written to the settings file: "
              "a new window or the next start asks for it again.\n\nThis is said once in this window."),
            _("Password not saved"), wxOK | wxICON_WARNING | wxCENTRE);
  }
}

void wxMIVFrame::OnPublish(wxCommandEvent&) {
  if (m_Publish) {
    // One publish at a time: bring its notice forward.
    m_Publish->Dialog()->Show();
    m_Publish->Dialog()->Raise();
    return;
  }
  const std::string& localPath = m_Session->Carousel().GetFilename();
  if (localPath.empty()) {
    const PublishNotice notice = NoticeForPublish(PublishOutcome::kNotSaved, GetPublishSettings().method, {});
    AskUser(wxGetTranslation(wxString::FromUTF8(notice.message)),
            wxGetTranslation(wxString::FromUTF8(notice.caption)), wxOK | wxCENTRE);
    return;
  }
  // What goes is the file as last saved: the author must know when the
  // window shows something else, or an old page goes out unseen.
  if (m_Session->IsModified()) {
    const int answer =
        AskUser(_("This page has changes that are not saved. Publish sends the page file as it "
                  "was last saved, without them.\n\nSave the page first and publish it with "
                  "the changes?\n\nYes saves, then publishes; No publishes the file as last "
                  "saved; Cancel publishes nothing."),
                _("Please confirm"), wxYES_NO | wxCANCEL | wxICON_QUESTION | wxCENTRE);
    if (answer != wxYES && answer != wxNO) return;
    if (answer == wxYES && !SaveToItsFile()) return;
  }
  // Read after the save: a page read from another format is saved as a TTI
  // file beside the file read.
  const std::string& savedPath = m_Session->Carousel().GetFilename();
  wxString shortName = LocaleWide(m_Session->Carousel().GetShortFilename());
  // A carousel opened from the command line was never given its short name:
  // it is the name of the file it was loaded from.
  if (shortName.empty()) shortName = wxFileName(LocaleWide(savedPath)).GetFullName();

  // The file as last saved goes, whatever is edited meanwhile.
  PublishJob job;
  job.localPath = savedPath;
  job.shortFilename = shortName.utf8_string();
  job.settings = GetPublishSettings();
  job.caFile = GetPublishSettings().caFile;
  if (job.settings.method == PublishMethod::kFtp) {
    job.trust = ReadServerTrust(WxSettingsStore(*m_Config), job.settings.server);
  }
  m_Publish.reset(new PublishTask(this, std::move(job)));
}

void wxMIVFrame::OnPublishFinished(wxThreadEvent&) {
  if (!m_Publish || !m_Publish->Worker().Finished()) return;
  std::unique_ptr<PublishTask, PublishTaskDeleter> task = std::move(m_Publish);
  const PublishWorker& worker = task->Worker();
  task->WriteLog();
  PublishJob job = worker.Job();
  const TransferResult result = worker.Result();
  const PublishOutcome outcome = worker.Outcome();
  // The notice of progress goes before the result is shown.
  task.reset();
  if (job.settings.method == PublishMethod::kFtp) {
    WxSettingsStore config(*m_Config);
    const FtpServerTrust learnt = TrustAfterPublish(job.trust, result);
    if (learnt != job.trust) {
      WriteServerTrust(config, job.settings.server, learnt);
      m_Config->Flush();
    }
    // Nothing has gone to the server yet: the user decides, and the publish
    // starts again with the answer.
    const PublishQuestion question = QuestionAfterPublish(outcome, job, result);
    if (question.kind != PublishQuestionKind::kNone) {
      const long style = wxYES_NO | wxICON_WARNING | wxCENTRE | (question.noIsDefault ? wxNO_DEFAULT : 0);
      if (AskUser(wxString::FromUTF8(question.message), wxString::FromUTF8(question.caption), style) !=
          wxYES) {
        ShowStatusNotice(wxString::FromUTF8(question.declined));
        return;
      }
      job.trust = TrustAfterYes(question.kind, learnt, result);
      WriteServerTrust(config, job.settings.server, job.trust);
      m_Config->Flush();
      m_Publish.reset(new PublishTask(this, std::move(job)));
      return;
    }
  }
  const PublishNotice notice = NoticeForPublish(outcome, job.settings.method, result);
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
