// SPDX-License-Identifier: GPL-3.0-or-later
// An open file descriptor, closed with its owner.
#pragma once

#include <unistd.h>

#include <utility>

// Holds at most one descriptor, with any negative number standing for none. A move hands the
// number over and leaves -1 behind, so two owners never close the same one. Get only lends the
// number: the object still closes it.
class FileDescriptor {
 public:
  explicit FileDescriptor(int fd = -1) : m_Fd(fd) {}
  ~FileDescriptor() {
    if (m_Fd >= 0) ::close(m_Fd);
  }
  FileDescriptor(FileDescriptor&& other) noexcept : m_Fd(std::exchange(other.m_Fd, -1)) {}
  FileDescriptor& operator=(FileDescriptor&& other) noexcept {
    if (this != &other) {
      if (m_Fd >= 0) ::close(m_Fd);
      m_Fd = std::exchange(other.m_Fd, -1);
    }
    return *this;
  }
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;

  int Get() const { return m_Fd; }
  bool IsOpen() const { return m_Fd >= 0; }

 private:
  int m_Fd;
};
