// SPDX-License-Identifier: GPL-3.0-or-later
// DRCS downloading pages for tests, as TTI text: characters drawn as rows of
// characters, their PTUs in the cells of rows 1-24, and the X/28/3 packet
// that gives each PTU's mode.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "display/packet_fixtures.h"

// Ten rows of twelve pixels (or five of six for a 6 x 5 character), each
// a hexadecimal digit of its value ('.' for 0, '#' for 1).
using DrcsPicture = std::vector<std::string>;

inline int DrcsPixelValue(const DrcsPicture& picture, int x, int y) {
  const char c = picture[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)];
  if (c == '.') return 0;
  if (c == '#') return 1;
  return c <= '9' ? c - '0' : c - 'a' + 10;
}

// The 20 cells of the PTU that carries bit `bit` of a 12 x 10 picture.
inline std::string DrcsPlanePtu(const DrcsPicture& picture, int bit = 0) {
  std::string cells;
  for (int y = 0; y < 10; ++y) {
    for (int half = 0; half < 2; ++half) {
      int value = 0;
      for (int x = 0; x < 6; ++x) value |= ((DrcsPixelValue(picture, half * 6 + x, y) >> bit) & 1) << (5 - x);
      cells += static_cast<char>(0x40 | value);
    }
  }
  return cells;
}

// The one PTU of a 6 x 5 picture of four bits a pixel.
inline std::string DrcsLowResolutionPtu(const DrcsPicture& picture) {
  std::string cells;
  for (int y = 0; y < 5; ++y) {
    for (int bit = 0; bit < 4; ++bit) {
      int value = 0;
      for (int x = 0; x < 6; ++x) value |= ((DrcsPixelValue(picture, x, y) >> bit) & 1) << (5 - x);
      cells += static_cast<char>(0x40 | value);
    }
  }
  return cells;
}

// The cells of an X/28/3 packet: page function 5 (a DRCS page; 4 a global
// one) and the modes of PTUs 0-47, 15 ("no data") where `modes` has none.
inline std::string DrcsModesCells(const std::map<int, int>& modes, int pageFunction = 5) {
  std::vector<int> bits;
  const auto put = [&bits](int value, int count) {
    for (int i = 0; i < count; ++i) bits.push_back((value >> i) & 1);
  };
  put(pageFunction, 4);
  put(0, 3 + 11);
  for (int ptu = 0; ptu < 48; ++ptu) {
    const auto mode = modes.find(ptu);
    put(mode != modes.end() ? mode->second : 15, 4);
  }
  std::string cells(1, static_cast<char>(0x40 | 3));
  for (std::size_t i = 0; i < 39 * 6; i += 6) {
    int value = 0;
    for (std::size_t b = 0; b < 6 && i + b < bits.size(); ++b) value |= bits[i + b] << b;
    cells += static_cast<char>(0x40 | value);
  }
  return cells;
}

// A subpage of a DRCS page in TTI lines: `ptus` by PTU number (0-47), each
// 20 cells; the packet of a PTU without a partner is filled with pattern
// cells of no pixels. `modes` empty: no X/28/3 packet (every PTU of mode 0).
inline std::string DrcsSubpageTti(int pageNumber, int subcode, const std::map<int, std::string>& ptus,
                                  const std::map<int, int>& modes = {}) {
  char head[64];
  std::snprintf(head, sizeof head, "PN,%05x\r\nSC,%04x\r\nPS,8000\r\n", pageNumber * 0x100 + subcode,
                subcode);
  std::string tti = head;
  std::map<int, std::string> rows;
  for (const auto& [ptu, cells] : ptus) {
    std::string& row = rows[1 + ptu / 2];
    if (row.empty()) row = std::string(40, '@');
    row.replace(static_cast<std::size_t>(ptu % 2) * 20, cells.size(), cells);
  }
  for (const auto& [row, cells] : rows) tti += "OL," + std::to_string(row) + "," + cells + "\r\n";
  if (!modes.empty()) tti += "OL,28," + DrcsModesCells(modes) + "\r\n";
  return tti;
}
