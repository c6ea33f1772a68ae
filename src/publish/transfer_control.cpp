// SPDX-License-Identifier: GPL-3.0-or-later
#include "publish/transfer_control.h"

#include <curl/curl.h>

#include "publish/libcurl_start.h"

// Shares cancellation and progress between a transfer and other threads; the multi handle lives as
// long as the object, so that Cancel can wake a waiting transfer.
TransferControl::TransferControl() : m_Multi(LibcurlReady() ? Libcurl().multi_init() : nullptr) {}

TransferControl::~TransferControl() {
  if (m_Multi != nullptr) Libcurl().multi_cleanup(static_cast<CURLM*>(m_Multi));
}

void TransferControl::Cancel() {
  {
    // Without the lock, a Pause about to sleep could miss the wake-up.
    const std::lock_guard<std::mutex> lock(m_Mutex);
    m_Cancelled = true;
  }
  m_Woken.notify_all();
  if (m_Multi != nullptr) Libcurl().multi_wakeup(static_cast<CURLM*>(m_Multi));
}

void TransferControl::SetProgress(std::uint64_t sent, std::uint64_t total) {
  m_Sent = sent;
  // A zero total keeps the earlier one.
  if (total > 0) m_Total = total;
}

void TransferControl::Pause(std::chrono::milliseconds duration) {
  std::unique_lock<std::mutex> lock(m_Mutex);
  m_Woken.wait_for(lock, duration, [this] { return m_Cancelled.load(); });
}
