// SPDX-License-Identifier: GPL-3.0-or-later
#include "formats/page_file_reader.h"

#include <algorithm>
#include <cstring>

#include "formats/t42_stream.h"

namespace {
// At 65536 bytes a chunk, the 64 MB limit of a page file is used up after 1024 full chunks.
constexpr std::size_t kChunkBytes = 64u << 10;
}

// An empty file still gives true, with `out` empty. For a `maxBytes` of 10000 the loop asks for
// 8192 bytes and then for 1808.
bool ReadFilePrefix(const std::string& path, std::size_t maxBytes, std::string& out) {
  out.clear();
  const std::unique_ptr<std::FILE, FileCloser> file = OpenRegularFile(path);
  if (!file) return false;
  char chunk[8192];
  while (out.size() < maxBytes) {
    const std::size_t want = std::min(sizeof chunk, maxBytes - out.size());
    const std::size_t got = std::fread(chunk, 1, want, file.get());
    out.append(chunk, got);
    // A short count means the end of the file or a read error; either way, what was read so far
    // stays in `out`.
    if (got < want) break;
  }
  return true;
}

PageFileLines::PageFileLines(const std::string& path) : m_File(OpenRegularFile(path)) {
  if (m_File) m_Buffer.resize(kChunkBytes);
}

bool PageFileLines::Fill() {
  if (m_AtEnd || !m_File) return false;
  if (m_TotalRead >= kMaxPageFileBytes) {
    // Stop only if there is more to read.
    char probe;
    // A file of exactly the limit yields no byte here and so does not count as truncated.
    m_Truncated = std::fread(&probe, 1, 1, m_File.get()) == 1;
    m_AtEnd = true;
    return false;
  }
  const std::size_t want = std::min(kChunkBytes, kMaxPageFileBytes - m_TotalRead);
  const std::size_t got = std::fread(m_Buffer.data(), 1, want, m_File.get());
  m_TotalRead += got;
  m_Begin = 0;
  m_End = got;
  // A short read does not end the file yet; the next call, which gets nothing, does.
  if (got == 0) m_AtEnd = true;
  return got > 0;
}

// A line that lies whole in the buffer is returned as a view into it, without a copy. One that
// runs past the buffer's end is gathered in m_Carry first, because Fill overwrites the buffer.
bool PageFileLines::Next(std::string_view& line) {
  m_Carry.clear();
  m_LineCut = false;
  bool carrying = false;
  std::size_t lineBytes = 0;  // the whole line's, kept or not
  char lastByte = 0;
  for (;;) {
    if (m_Begin == m_End && !Fill()) {
      // A line that the size limit cut in two is not a line of the file.
      if (!carrying || m_Truncated) return false;
      break;  // the last line has no line end
    }
    const char* begin = m_Buffer.data() + m_Begin;
    const std::size_t available = m_End - m_Begin;
    const void* found = std::memchr(begin, '\n', available);
    const std::size_t length =
        found != nullptr ? static_cast<std::size_t>(static_cast<const char*>(found) - begin) : available;
    // Remembered apart from the kept text, which may lack the line's real end. When a chunk starts
    // with the LF, the value from the chunk before stands, so a CR there is still seen.
    if (length > 0) lastByte = begin[length - 1];
    lineBytes += length;
    if (found != nullptr && !carrying) {
      m_Begin += length + 1;
      line = std::string_view(begin, std::min(length, kMaxLineBytes));
      break;
    }
    // Past the limit the bytes are counted and skipped, so that the next call starts at a new
    // line.
    if (m_Carry.size() < kMaxLineBytes) {
      m_Carry.append(begin, std::min(length, kMaxLineBytes - m_Carry.size()));
    }
    carrying = true;
    m_Begin += length;
    if (found != nullptr) {
      ++m_Begin;
      break;
    }
  }
  if (carrying) line = m_Carry;
  // The CR before the LF is not part of the line; it does not count against the limit.
  const bool endsInCr = lineBytes > 0 && lastByte == '\r';
  const std::size_t textBytes = endsInCr ? lineBytes - 1 : lineBytes;
  // With 65535 bytes of text and a CR, the CR was kept and is removed here. With 65536 and a CR,
  // the cap has already dropped it, and the line does not count as cut.
  if (endsInCr && textBytes < kMaxLineBytes) line.remove_suffix(1);
  m_LineCut = textBytes > kMaxLineBytes;
  return true;
}

std::string LoadCutText(LoadCut cut) {
  switch (cut) {
    case LoadCut::Subpages:
      return "only its first " + std::to_string(kMaxCarouselSubpages) + " subpages were read";
    case LoadCut::FileSize:
      // The shift by 20 turns bytes into megabytes: 64 for the present limit.
      return "only its first " + std::to_string(kMaxPageFileBytes >> 20) + " MB were read";
    case LoadCut::LineLength:
      return "lines longer than " + std::to_string(PageFileLines::kMaxLineBytes >> 10) +
             " KB were read only in part";
    case LoadCut::StreamEnd: return "its " + StreamStopText();
    case LoadCut::None: break;
  }
  return "";
}
