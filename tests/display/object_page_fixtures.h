// SPDX-License-Identifier: GPL-3.0-or-later
// Object pages (POP, GPOP) for tests: their objects laid one after another
// in the data from packet 3 on, and packet 1 pointing at each.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "display/packet_fixtures.h"
#include "page/ttx_page.h"

struct TestObject {
  int mode;   // the definition's mode: kActiveObjectDefinition and on
  int group;  // 0-3: the pointer triplet's group of three, one of each type
  int half;   // 0 or 1: which pointer of the triplet
  std::vector<TestTriplet> triplets;
  // The data that invocations and the definition give: the subpage (S1)
  // in bits 0-3, the half in bit 4, the group in bits 5-6.
  int InvocationData(int s1 = 0) const { return s1 | (half << 4) | (group << 5); }
};

// The object's pointer triplet in packet 1: its group of three, one for
// each type (1 active, 2 adaptive, 3 passive).
inline int PointerTriplet(const TestObject& object) { return object.group * 3 + (object.mode & 3); }

// Fills `page` (subpage S1 `s1`) with `objects`: packet 1 (designation code
// 1, so it holds pointers) and the data from packet 3 on; every object
// starts with its definition and ends with a termination marker.
inline void FillObjectPage(TTXPage& page, const std::vector<TestObject>& objects, int s1 = 0) {
  std::vector<TestTriplet> data;
  std::uint32_t pointers[13] = {};
  for (const TestObject& object : objects) {
    const auto at = static_cast<std::uint32_t>(data.size());
    pointers[PointerTriplet(object)] |= object.half != 0 ? at << 9 : at;
    data.push_back({40, object.mode, object.InvocationData(s1)});
    data.insert(data.end(), object.triplets.begin(), object.triplets.end());
    data.push_back(kTermination);
  }
  std::string pointerCells(1, static_cast<char>(0x41));
  for (int t = 0; t < 13; ++t) {
    // 18 bits as the three fields of a triplet, for AppendTriplet.
    const std::uint32_t bits = pointers[t];
    AppendTriplet(pointerCells, {static_cast<int>(bits & 0x3F), static_cast<int>((bits >> 6) & 0x1F),
                                 static_cast<int>((bits >> 11) & 0x7F)});
  }
  page.SetRow(1, pointerCells);
  page.SetSubCode(s1);
  for (std::size_t first = 0, row = 3; first < data.size(); first += 13, ++row) {
    std::string cells(1, static_cast<char>(0x40));
    for (std::size_t i = first; i < first + 13; ++i)
      AppendTriplet(cells, i < data.size() ? data[i] : kTermination);
    page.SetRow(static_cast<unsigned int>(row), cells);
  }
}
