// SPDX-License-Identifier: GPL-3.0-or-later
// Lets the window follow a transfer that runs on another thread, and stop it.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>

class TransferControl {
 public:
  TransferControl();
  ~TransferControl();
  TransferControl(const TransferControl&) = delete;
  TransferControl& operator=(const TransferControl&) = delete;

  // Stops the transfer as soon as it can; any thread may call it. A transfer
  // that is waiting for the network is woken at once.
  void Cancel();
  bool Cancelled() const { return m_Cancelled.load(); }

  // Bytes of the page sent so far, and of the whole page (0 until known);
  // and whether the other end has said that it has them all. Bytes sent are
  // bytes handed to the network, which a slow server may take long to read.
  struct Progress {
    std::uint64_t sent = 0;
    std::uint64_t total = 0;
    bool stored = false;
  };
  Progress GetProgress() const { return {m_Sent.load(), m_Total.load(), m_Stored.load()}; }
  void SetProgress(std::uint64_t sent, std::uint64_t total);
  // The server (or the disk) has confirmed the whole page.
  void SetStored() { m_Stored = true; }

  // Waits `duration`, or less when the transfer is cancelled meanwhile.
  void Pause(std::chrono::milliseconds duration);

  // The libcurl multi handle that the transfers of this control run on, so
  // that Cancel can wake them; nullptr when libcurl could not start.
  void* MultiHandle() const { return m_Multi; }

 private:
  std::atomic<bool> m_Cancelled{false};
  std::atomic<std::uint64_t> m_Sent{0};
  std::atomic<std::uint64_t> m_Total{0};
  std::atomic<bool> m_Stored{false};
  std::mutex m_Mutex;
  std::condition_variable m_Woken;
  void* m_Multi = nullptr;
};
