// SPDX-License-Identifier: GPL-3.0-or-later
#include "tool/diagnostic_output.h"

#include <unistd.h>

#include <cerrno>

// Gathers characters in a fixed array and hands them to standard error with write() when the array
// is full, on a flush and on destruction. WriteOut empties the array even after a failed write, so
// overflow has room for the character that did not fit.
BufferedErrorStream::Buffer::Buffer() { setp(m_Bytes.data(), m_Bytes.data() + m_Bytes.size()); }

bool BufferedErrorStream::Buffer::WriteOut() {
  const char* at = pbase();
  while (at < pptr()) {
    const ssize_t written = ::write(STDERR_FILENO, at, static_cast<std::size_t>(pptr() - at));
    // A signal came before anything was written: the same bytes are tried again.
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) break;  // standard error is gone: the lines are dropped
    at += written;
  }
  setp(m_Bytes.data(), m_Bytes.data() + m_Bytes.size());
  return at == pptr();
}

BufferedErrorStream::Buffer::int_type BufferedErrorStream::Buffer::overflow(int_type character) {
  WriteOut();
  if (traits_type::eq_int_type(character, traits_type::eof())) return traits_type::not_eof(character);
  *pptr() = traits_type::to_char_type(character);
  pbump(1);
  return character;
}

int BufferedErrorStream::Buffer::sync() {
  WriteOut();
  return 0;
}

BufferedErrorStream::BufferedErrorStream() : std::ostream(&m_Buffer) {}

// Flushed while m_Buffer still exists; a streambuf's own destructor writes nothing out.
BufferedErrorStream::~BufferedErrorStream() { m_Buffer.pubsync(); }
