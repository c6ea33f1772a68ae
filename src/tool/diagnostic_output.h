// SPDX-License-Identifier: GPL-3.0-or-later
// The library's diagnostic lines on standard error, for `wxmiv-tool
// --verbose`: gathered in a buffer and written in blocks, not a write for
// every line, and whatever is left when the stream is destroyed.
#pragma once

#include <array>
#include <ostream>
#include <streambuf>

class BufferedErrorStream : public std::ostream {
 public:
  BufferedErrorStream();
  ~BufferedErrorStream() override;
  BufferedErrorStream(const BufferedErrorStream&) = delete;
  BufferedErrorStream& operator=(const BufferedErrorStream&) = delete;

 private:
  class Buffer : public std::streambuf {
   public:
    Buffer();
    int_type overflow(int_type character) override;
    int sync() override;

   private:
    bool WriteOut();
    std::array<char, 1 << 16> m_Bytes{};
  };
  Buffer m_Buffer;
};
