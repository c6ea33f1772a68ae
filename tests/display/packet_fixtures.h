// SPDX-License-Identifier: GPL-3.0-or-later
// Enhancement packets for tests, in the TTI form: the designation code and
// then six bits per cell (0x40 + the bits), three cells per triplet.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "page/teletext_codes.h"

struct TestTriplet {
  int address;
  int mode;
  int data;
};

// A triplet that ends the enhancement data.
constexpr TestTriplet kTermination{63, kTerminationMarker, 0};

// Row addresses of page triplets: 40 is row 24, 41-63 rows 1-23.
constexpr int RowAddress(int row) { return row == 24 ? 40 : 40 + row; }

inline void AppendTriplet(std::string& cells, const TestTriplet& t) {
  const std::uint32_t value = static_cast<std::uint32_t>(t.address & 0x3F) |
                              (static_cast<std::uint32_t>(t.mode & 0x1F) << 6) |
                              (static_cast<std::uint32_t>(t.data & 0x7F) << 11);
  for (int shift = 0; shift < 18; shift += 6) cells += static_cast<char>(0x40 | ((value >> shift) & 0x3F));
}

// The 40 cells of one packet: up to 13 triplets, the rest termination markers.
inline std::string PacketCells(int designation, std::initializer_list<TestTriplet> triplets) {
  std::string cells(1, static_cast<char>(0x40 | (designation & 0x0F)));
  int count = 0;
  for (const TestTriplet& t : triplets) {
    if (count++ == 13) break;
    AppendTriplet(cells, t);
  }
  for (; count < 13; ++count) AppendTriplet(cells, kTermination);
  return cells;
}

// The cells of a page settings packet (X/28/0 format 1, X/28/4, M/29/0,
// M/29/4) from its fields, as a bit stream of 13 triplets.
struct TestSettings {
  int pageFunction = 0;
  int defaultG0G2 = 0;
  int secondG0 = 0;
  std::vector<int> colours;  // 0xRGB, up to 16
  int screenColour = 0;
  int rowColour = 0;
  bool blackBackgroundSubstitution = false;
  int remapping = 0;
  // The side panels: enabled, shown at Level 2.5 too, the left one's columns.
  bool leftPanel = false;
  bool rightPanel = false;
  bool panelsAtLevel25 = false;
  int leftPanelColumns = 0;
};

inline std::string SettingsCells(int designation, const TestSettings& s) {
  std::vector<int> bits;
  const auto put = [&bits](int value, int count) {
    for (int i = 0; i < count; ++i) bits.push_back((value >> i) & 1);
  };
  put(s.pageFunction, 4);
  put(0, 3);
  put(s.defaultG0G2, 7);
  put(s.secondG0, 7);
  put(s.leftPanel ? 1 : 0, 1);
  put(s.rightPanel ? 1 : 0, 1);
  put(s.panelsAtLevel25 ? 1 : 0, 1);
  put(s.leftPanelColumns, 4);
  for (int i = 0; i < 16; ++i) {
    const int rgb = i < static_cast<int>(s.colours.size()) ? s.colours[static_cast<std::size_t>(i)] : 0;
    put((rgb >> 8) & 0xF, 4);  // red first
    put((rgb >> 4) & 0xF, 4);
    put(rgb & 0xF, 4);
  }
  put(s.screenColour, 5);
  put(s.rowColour, 5);
  put(s.blackBackgroundSubstitution ? 1 : 0, 1);
  put(s.remapping, 3);
  std::string cells(1, static_cast<char>(0x40 | (designation & 0x0F)));
  for (std::size_t i = 0; i < bits.size(); i += 6) {
    int value = 0;
    for (std::size_t b = 0; b < 6 && i + b < bits.size(); ++b) value |= bits[i + b] << b;
    cells += static_cast<char>(0x40 | value);
  }
  return cells;
}
