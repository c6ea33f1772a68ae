// SPDX-License-Identifier: GPL-3.0-or-later
// libzvbi, the teletext decoder of Linux viewers, on the same packets as the
// benchmarks read here: the comparison runs in the same program.
#pragma once

#include <libzvbi.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

// The packets as libzvbi takes them: sliced lines, 32 a frame (the teletext
// lines of both fields), a frame every 40 ms; a gap in the times would make
// it forget its pages as at a change of channel.
constexpr std::size_t kLinesPerFrame = 32;

inline std::vector<vbi_sliced> SlicedLines(const std::string& bytes) {
  std::vector<vbi_sliced> lines(bytes.size() / 42);
  for (std::size_t n = 0; n < lines.size(); ++n) {
    lines[n].id = VBI_SLICED_TELETEXT_B;
    lines[n].line = static_cast<unsigned int>(7 + n % kLinesPerFrame);
    std::memcpy(lines[n].data, bytes.data() + 42 * n, 42);
  }
  return lines;
}

// A new decoder that has decoded every line, a frame every 40 ms; it keeps
// the pages in its cache. The caller deletes it (vbi_decoder_delete).
inline vbi_decoder* DecodeWithLibzvbi(const std::vector<vbi_sliced>& lines) {
  vbi_decoder* decoder = vbi_decoder_new();
  // It keeps pages only while someone listens for them.
  vbi_event_handler_register(
      decoder, VBI_EVENT_TTX_PAGE, [](vbi_event*, void*) {}, nullptr);
  double time = 0.04;
  for (std::size_t at = 0; at < lines.size(); at += kLinesPerFrame, time += 0.04) {
    const std::size_t count = std::min(kLinesPerFrame, lines.size() - at);
    vbi_decode(decoder, const_cast<vbi_sliced*>(lines.data() + at), static_cast<int>(count), time);
  }
  return decoder;
}
