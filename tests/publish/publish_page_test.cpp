// SPDX-License-Identifier: GPL-3.0-or-later
// Publish as the window runs it: on a worker thread, with the notices the
// user is shown afterwards.
#include "publish/publish_page.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>
#include <thread>

#include "diag_capture.h"
#include "ftp_test_server.h"
#include "publish/publish_worker.h"

namespace {

// Waits for the worker's news; a hang guard, not a measure of speed.
class FinishedFlag {
 public:
  // The returned function keeps a pointer to this object. The flag must therefore outlive the
  // worker, which is why the tests declare it first.
  std::function<void()> Callback() {
    return [this] {
      // The thread id is stored under the same lock as m_Finished, so whoever sees the flag set
      // also reads the right id.
      const std::lock_guard<std::mutex> lock(m_Mutex);
      m_Finished = true;
      m_Thread = std::this_thread::get_id();
      m_Woken.notify_all();
    };
  }
  bool Wait() {
    std::unique_lock<std::mutex> lock(m_Mutex);
    // The predicate is checked before sleeping, so a callback that ran before Wait() is not missed
    // and a spurious wakeup does not end the wait. After 60 seconds without news the result is
    // false.
    return m_Woken.wait_for(lock, std::chrono::seconds(60), [this] { return m_Finished; });
  }
  std::thread::id Thread() {
    // Before the callback has run, this returns the default id, which stands for no thread.
    const std::lock_guard<std::mutex> lock(m_Mutex);
    return m_Thread;
  }

 private:
  std::mutex m_Mutex;
  std::condition_variable m_Woken;
  bool m_Finished = false;
  std::thread::id m_Thread;
};

TEST(PublishPage, AnUnsavedCarouselIsNotSent) {
  DiagCapture diag;
  PublishJob job{"", "", {"127.0.0.1:1", "wxmiv", "pass", "pages/"}, {}, ""};
  TransferResult details;
  // A value set by hand: if it is still there after the call, the details were not touched for an
  // unsaved page.
  details.replyCode = -1;

  EXPECT_EQ(PublishPageFile(job, &details), PublishOutcome::kNotSaved);
  EXPECT_EQ(details.replyCode, -1);
  EXPECT_EQ(diag.Text(), "");
}

TEST(PublishPage, MethodsThatAreListedButNotBuiltSaySo) {
  TempFolder local;
  for (const PublishMethodInfo& info : kPublishMethods) {
    // Methods that are available are tested elsewhere by real transfers; here a loop without
    // unavailable methods would simply pass.
    if (info.available) continue;
    SCOPED_TRACE(info.label);
    // The local page really exists, so the failure comes from the method and not from a missing
    // file.
    PublishJob job{local.Write("P100.tti", "PN,10000\n"), "P100.tti", {"", "", "", "", info.method}, {}, ""};
    TransferResult details;
    DiagCapture diag;
    EXPECT_EQ(PublishPageFile(job, &details), PublishOutcome::kFailed);
    EXPECT_EQ(details.failure, TransferFailure::kNotAvailable);
    const PublishNotice notice = NoticeForPublish(PublishOutcome::kFailed, info.method, details);
    EXPECT_NE(notice.message.find(std::string("Publishing by ") + info.label + " is not available"),
              std::string::npos)
        << notice.message;
  }
}

TEST(PublishPage, NoticesForEachOutcome) {
  TransferResult plain;
  TransferResult encrypted;
  encrypted.encrypted = true;
  TransferResult refused;
  refused.failure = TransferFailure::kLoginRefused;
  refused.serverReply = "530 Authentication failed.";
  TransferResult cut;
  cut.failure = TransferFailure::kConnectionLost;
  // The same path is used again for renamedAside below, yet the wording has to differ: after a
  // lost connection the file may be an unfinished upload, after a refused rename it is the
  // complete new page.
  cut.leftBehind = "pages/P100.tti.part";
  TransferResult renamedAside;
  renamedAside.failure = TransferFailure::kOnlyTheTemporaryName;
  renamedAside.leftBehind = "pages/P100.tti.part";
  TransferResult other;
  other.failure = TransferFailure::kOther;
  other.errorText = "Weird server reply";
  struct Case {
    PublishOutcome outcome;
    PublishMethod method;
    // Only a reference: the results above must stay alive for as long as the table is used.
    const TransferResult& details;
    bool messageBox;
    std::string message;
    std::string caption;
  };
  // A message box goes with the outcomes where the user has to act, not saved and failed; sent and
  // cancelled do without one. The unencrypted warning depends on the method as well: the same
  // plain result adds it for FTP but not for a local folder.
  const Case cases[] = {
      {PublishOutcome::kNotSaved, PublishMethod::kFtp, plain, true, "To publish this Page, do Save As first",
       "Page not sent"},
      {PublishOutcome::kSent, PublishMethod::kFtp, encrypted, false, "FTP Finished OK", ""},
      {PublishOutcome::kSent, PublishMethod::kFtp, plain, false,
       "FTP Finished OK, not encrypted: the server offers no TLS", ""},
      {PublishOutcome::kSent, PublishMethod::kSftp, encrypted, false, "SFTP Finished OK", ""},
      {PublishOutcome::kSent, PublishMethod::kLocalFolder, plain, false, "Local folder Finished OK", ""},
      {PublishOutcome::kCancelled, PublishMethod::kFtp, plain, false,
       "Publish cancelled: the page on the server is unchanged", ""},
      {PublishOutcome::kFailed, PublishMethod::kFtp, refused, true,
       "Publish failed\n\nThe server refused the user name or password.\n\nThe server said: 530 "
       "Authentication "
       "failed.",
       "Page not sent"},
      {PublishOutcome::kFailed, PublishMethod::kFtp, cut, true,
       "Publish failed\n\nThe connection to the server was lost. The page on the server is unchanged.\n\nThe "
       "unfinished upload may be left on the server as pages/P100.tti.part.",
       "Page not sent"},
      {PublishOutcome::kFailed, PublishMethod::kFtp, renamedAside, true,
       "Publish failed\n\nThe server let the old page be deleted, but refused to give the uploaded page its "
       "name.\n\nThe complete new page is on the server as pages/P100.tti.part.",
       "Page not sent"},
      {PublishOutcome::kFailed, PublishMethod::kFtp, other, true,
       "Publish failed\n\nThe transfer failed.\n\nWeird server reply", "Page not sent"},
  };
  for (const Case& c : cases) {
    // The message serves as the trace because it is different in each row and so names the failing
    // case.
    SCOPED_TRACE(c.message);
    const PublishNotice notice = NoticeForPublish(c.outcome, c.method, c.details);
    EXPECT_EQ(notice.messageBox, c.messageBox);
    EXPECT_EQ(notice.message, c.message);
    EXPECT_EQ(notice.caption, c.caption);
  }
}

TEST(PublishWorker, PublishesOnItsOwnThreadAndKeepsTheLog) {
  TempFolder local;
  TempFolder inserter;
  FinishedFlag finished;
  DiagCapture diag;
  PublishWorker worker({local.Write("P100.tti", "PN,10000\n"),
                        "P100.tti",
                        {"", "", "", inserter.Path(""), PublishMethod::kLocalFolder},
                        {},
                        ""},
                       finished.Callback());
  ASSERT_TRUE(finished.Wait());

  EXPECT_TRUE(worker.Finished());
  EXPECT_NE(finished.Thread(), std::this_thread::get_id());
  EXPECT_EQ(worker.Outcome(), PublishOutcome::kSent);
  EXPECT_EQ(ReadWholeFile(inserter.Path("P100.tti")), "PN,10000\n");
  EXPECT_EQ(worker.Progress().sent, 9u);
  EXPECT_TRUE(worker.Progress().stored);
  // The lines wait for the window's thread; the diagnostic stream is its own.
  EXPECT_NE(worker.Log().find("Writing into folder="), std::string::npos) << worker.Log();
  EXPECT_EQ(diag.Text(), "");
}

TEST(PublishWorker, CancelEndsTheWaitForASilentServer) {
  TempFolder local;
  const SilentPort silent;
  FinishedFlag finished;
  const PublishSettings settings{"127.0.0.1:" + std::to_string(silent.Port()), "wxmiv", "pass", "pages/"};
  PublishWorker worker({local.Write("P100.tti", "PN,10000\n"), "P100.tti", settings, {}, ""},
                       finished.Callback());
  // The publish holds the window's own buffer of the password, not a copy.
  EXPECT_EQ(worker.Job().settings.password.c_str(), settings.password.c_str());
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  EXPECT_FALSE(worker.Finished());
  worker.Cancel();
  ASSERT_TRUE(finished.Wait());

  EXPECT_EQ(worker.Outcome(), PublishOutcome::kCancelled);
  EXPECT_EQ(worker.Result().failure, TransferFailure::kCancelled);
}

// The window may close at any moment of a publish: the worker is cancelled
// and its thread ends before the worker is gone.
TEST(PublishWorker, CanBeDestroyedWhileItRuns) {
  TempFolder local;
  const SilentPort silent;
  const std::string page = local.Write("P100.tti", "PN,10000\n");
  // The delays aim at different stages, from a thread that has hardly started to one waiting for
  // the server. Each pass destroys its worker at the closing brace without calling Cancel(), so a
  // destructor that failed to end the thread would hang the test.
  for (int wait : {0, 1, 20, 100}) {
    PublishWorker worker(
        {page, "P100.tti", {"127.0.0.1:" + std::to_string(silent.Port()), "u", "p", ""}, {}, ""}, [] {});
    std::this_thread::sleep_for(std::chrono::milliseconds(wait));
  }
}

}  // namespace
