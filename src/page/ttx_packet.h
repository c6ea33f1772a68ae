// SPDX-License-Identifier: GPL-3.0-or-later
// A packet of a page file kept beside its display rows.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "page/page_geometry.h"
#include "page/ttx_line.h"

// One enhancement or magazine packet of a page file: an "OL" line of row 25
// to 29. Its first cell is the designation code, the rest its data.
struct TTXPacket {
  std::uint8_t row = kFirstPacketRow;
  TTXLine line;
  // Received from a packet stream with bits that could not be corrected.
  bool damaged = false;

  // The designation code 0-15 (the low four bits of the first cell); -1 for
  // a packet without cells.
  int Designation() const { return line.Length() > 0 ? line.Cells()[0] & 0x0F : -1; }
};

// Both lists hold the same packets, rows and cells alike, in the same order
// (whether they came damaged aside).
inline bool SamePacketCells(const std::vector<TTXPacket>& a, const std::vector<TTXPacket>& b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const TTXPacket& x, const TTXPacket& y) {
    return x.row == y.row && x.line.Cells() == y.line.Cells();
  });
}
