// SPDX-License-Identifier: GPL-3.0-or-later
// Tests of readers handed a pipe: a reader that waits on the pipe for a
// writer makes the test fail instead of hanging it.
#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <future>
#include <string>

// Runs `read`, which opens the pipe `fifo`, and tells whether it returned
// within `seconds` with no writer on the pipe. A reader still waiting then is
// let go by a writer that opens the pipe and closes it at once (a waiting
// reader lets that open succeed), so that the test goes on.
template <typename Read>
bool ReturnsWithoutAWriter(const std::string& fifo, Read read, int seconds = 10) {
  std::future<void> done = std::async(std::launch::async, read);
  const bool returned = done.wait_for(std::chrono::seconds(seconds)) == std::future_status::ready;
  while (done.wait_for(std::chrono::milliseconds(100)) != std::future_status::ready) {
    const int fd = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd >= 0) ::close(fd);
  }
  return returned;
}
