// SPDX-License-Identifier: GPL-3.0-or-later
#include "publish/publish_worker.h"

#include <sstream>
#include <utility>

// Runs one PublishPageFile call on a thread that lasts at most as long as the object. Run fills
// the outcome, result and log before it sets m_Finished, so a thread that sees Finished() return
// true can read them without a lock.
PublishWorker::PublishWorker(PublishJob job, std::function<void()> finished)
    : m_Job(std::move(job)), m_OnFinished(std::move(finished)), m_Thread(&PublishWorker::Run, this) {}

PublishWorker::~PublishWorker() {
  m_Control.Cancel();
  Wait();
}

void PublishWorker::Wait() {
  // A second join would throw; the test lets the destructor call Wait after the owner already has.
  if (m_Thread.joinable()) m_Thread.join();
}

void PublishWorker::Run() {
  std::ostringstream log;
  m_Outcome = PublishPageFile(m_Job, &m_Result, &m_Control, log);
  m_Log = log.str();
  m_Finished = true;
  if (m_OnFinished) m_OnFinished();
}
