#include "formats/page_file_reader.h"

#include <algorithm>
#include <cstring>

namespace {
constexpr std::size_t kChunkBytes = 64u << 10;
}

bool ReadFilePrefix(const std::string& path, std::size_t maxBytes, std::string& out) {
  out.clear();
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"), &std::fclose);
  if (!file) return false;
  char chunk[8192];
  while (out.size() < maxBytes) {
    const std::size_t want = std::min(sizeof chunk, maxBytes - out.size());
    const std::size_t got = std::fread(chunk, 1, want, file.get());
    out.append(chunk, got);
    if (got < want) break;
  }
  return true;
}

PageFileLines::PageFileLines(const std::string& path) : m_File(std::fopen(path.c_str(), "rb")) {
  if (m_File) m_Buffer.resize(kChunkBytes);
}

bool PageFileLines::Fill() {
  if (m_AtEnd || !m_File) return false;
  if (m_TotalRead >= kMaxPageFileBytes) {
    // Stop only if there is more to read.
    char probe;
    m_Truncated = std::fread(&probe, 1, 1, m_File.get()) == 1;
    m_AtEnd = true;
    return false;
  }
  const std::size_t want = std::min(kChunkBytes, kMaxPageFileBytes - m_TotalRead);
  const std::size_t got = std::fread(m_Buffer.data(), 1, want, m_File.get());
  m_TotalRead += got;
  m_Begin = 0;
  m_End = got;
  if (got == 0) m_AtEnd = true;
  return got > 0;
}

bool PageFileLines::Next(std::string_view& line) {
  m_Carry.clear();
  bool carrying = false;
  for (;;) {
    if (m_Begin == m_End && !Fill()) {
      if (!carrying) return false;
      break;  // the last line has no line end
    }
    const char* begin = m_Buffer.data() + m_Begin;
    const std::size_t available = m_End - m_Begin;
    const void* found = std::memchr(begin, '\n', available);
    const std::size_t length =
        found != nullptr ? static_cast<std::size_t>(static_cast<const char*>(found) - begin) : available;
    if (found != nullptr && !carrying) {
      m_Begin += length + 1;
      line = std::string_view(begin, std::min(length, kMaxLineBytes));
      if (length <= kMaxLineBytes && !line.empty() && line.back() == '\r') line.remove_suffix(1);
      return true;
    }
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
  line = m_Carry;
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  return true;
}
