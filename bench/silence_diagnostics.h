// SPDX-License-Identifier: GPL-3.0-or-later
// Benchmarks measure the work, not the writing of diagnostic lines.
#pragma once

#include <ostream>
#include <streambuf>

#include "page/diagnostics.h"

// Sends the library's diagnostic lines nowhere from now on.
inline void SilenceDiagnostics() {
  class NullBuffer : public std::streambuf {
   protected:
    int overflow(int c) override { return c; }
    std::streamsize xsputn(const char*, std::streamsize count) override { return count; }
  };
  static NullBuffer buffer;
  static std::ostream null(&buffer);
  SetDiagStream(&null);
}
