// SPDX-License-Identifier: GPL-3.0-or-later
// Bounded reading of page files: no reader takes in more of a file than its
// format can use, whatever the file holds, and only regular files are read,
// so that a pipe or a device named as a page never blocks the reader.
#pragma once

#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "page/page_load_outcome.h"
#include "page/regular_file.h"

// The largest page file read whole; a carousel of thousands of subpages is a
// few megabytes.
constexpr std::size_t kMaxPageFileBytes = 64u << 20;
// The most subpages a carousel read from a file holds.
constexpr int kMaxCarouselSubpages = 10000;

// What a cut dropped, as a phrase: "only its first 10000 subpages were read".
std::string LoadCutText(LoadCut cut);

// Reads at most `maxBytes` from the start of the file into `out`. False when
// the file cannot be opened.
bool ReadFilePrefix(const std::string& path, std::size_t maxBytes, std::string& out);

// The lines of a text file, read in chunks. A line ends at LF; a CR before the
// LF is not part of it. Lines longer than kMaxLineBytes keep only their start,
// and reading stops after kMaxPageFileBytes (a line that the limit cuts in two
// is not returned).
class PageFileLines {
 public:
  static constexpr std::size_t kMaxLineBytes = 64u << 10;

  explicit PageFileLines(const std::string& path);
  bool IsOpen() const { return m_File != nullptr; }
  // The next line, valid until the following call; false at the end.
  bool Next(std::string_view& line);
  // True when reading stopped at the size limit before the end of the file.
  bool Truncated() const { return m_Truncated; }
  // True when the line last returned was longer than kMaxLineBytes.
  bool LineCut() const { return m_LineCut; }

 private:
  bool Fill();

  std::unique_ptr<std::FILE, FileCloser> m_File;
  std::vector<char> m_Buffer;
  std::size_t m_Begin = 0;  // unread part of the buffer
  std::size_t m_End = 0;
  std::size_t m_TotalRead = 0;
  bool m_AtEnd = false;
  bool m_Truncated = false;
  bool m_LineCut = false;
  std::string m_Carry;  // a line that spans two chunks
};
