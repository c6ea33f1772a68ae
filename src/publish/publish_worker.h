// SPDX-License-Identifier: GPL-3.0-or-later
// A publish on a thread of its own, so that the window goes on answering
// while a server is slow or silent.
#pragma once

#include <atomic>
#include <functional>
#include <string>
#include <thread>

#include "publish/publish_page.h"
#include "publish/transfer_control.h"

class PublishWorker {
 public:
  // Starts `job` at once. `finished` is called on the worker's thread when
  // the outcome is ready; it must only hand the news on (post an event), as
  // the worker's owner may be waiting for the thread to end.
  PublishWorker(PublishJob job, std::function<void()> finished);
  // Cancels a publish still running and waits for its thread: after a
  // cancel, libcurl gives up at once and only the removal of an unfinished
  // upload, bounded by the job's cleanup limit, can take a moment.
  ~PublishWorker();
  PublishWorker(const PublishWorker&) = delete;
  PublishWorker& operator=(const PublishWorker&) = delete;

  void Cancel() { m_Control.Cancel(); }
  // Waits until the publish has ended.
  void Wait();
  bool Cancelled() const { return m_Control.Cancelled(); }
  bool Finished() const { return m_Finished.load(); }
  TransferControl::Progress Progress() const { return m_Control.GetProgress(); }
  const PublishJob& Job() const { return m_Job; }

  // Once Finished(): how the publish ended, the transfer's result and the
  // diagnostic lines it wrote, which the owner passes on to Diag() (the
  // diagnostic stream belongs to the window's thread).
  PublishOutcome Outcome() const { return m_Outcome; }
  const TransferResult& Result() const { return m_Result; }
  const std::string& Log() const { return m_Log; }

 private:
  void Run();

  const PublishJob m_Job;
  const std::function<void()> m_OnFinished;
  TransferControl m_Control;
  PublishOutcome m_Outcome = PublishOutcome::kFailed;
  TransferResult m_Result;
  std::string m_Log;
  std::atomic<bool> m_Finished{false};
  std::thread m_Thread;  // last: it starts once everything above exists
};
