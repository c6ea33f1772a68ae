// SPDX-License-Identifier: GPL-3.0-or-later
// How long an upload may take, step by step and as a whole.
#pragma once

#include <chrono>
#include <cstdint>

// Limits that keep a silent, dead or crawling server from holding a publish
// forever.
struct UploadLimits {
  std::chrono::milliseconds connect{15000};
  // Long enough for servers that answer a refused login only after a delay.
  std::chrono::seconds response{20};
  // A transfer that moves less than a byte a second for this long is given up.
  std::chrono::seconds stall{30};
  // The whole transfer, from connecting to the rename, ends by its deadline:
  // `deadlineBase` and one second more for every `minimumRate` bytes.
  std::chrono::milliseconds deadlineBase{60000};
  std::uint64_t minimumRate = 64 * 1024;
  // The removal of an unfinished upload after a failure.
  std::chrono::milliseconds cleanup{5000};
  // The pause after a transfer attempt, before the connection is closed.
  std::chrono::milliseconds pauseAfterTransfer{1000};
};

// The deadline of a transfer of `bytes` under `limits`.
std::chrono::milliseconds TransferDeadline(const UploadLimits& limits, std::uint64_t bytes);
