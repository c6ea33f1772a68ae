// SPDX-License-Identifier: GPL-3.0-or-later
// What the process writes to standard error, where GTK reports its
// warnings, sent to a file while the object lives.
#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "diag_capture.h"

class StderrCapture {
 public:
  StderrCapture() : m_Saved(::dup(2)) {
    std::fflush(stderr);
    const int file = ::open(m_Folder.Path("stderr").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ::dup2(file, 2);
    ::close(file);
  }
  ~StderrCapture() { Restore(); }
  StderrCapture(const StderrCapture&) = delete;
  StderrCapture& operator=(const StderrCapture&) = delete;
  // What was written; standard error goes back where it went before.
  std::string Text() {
    Restore();
    return ReadWholeFile(m_Folder.Path("stderr"));
  }

 private:
  void Restore() {
    if (m_Saved < 0) return;
    std::fflush(stderr);
    ::dup2(m_Saved, 2);
    ::close(m_Saved);
    m_Saved = -1;
  }
  TempFolder m_Folder;
  int m_Saved;
};
