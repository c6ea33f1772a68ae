// SPDX-License-Identifier: GPL-3.0-or-later
// The 18-bit triplets of an enhancement packet as page files hold them:
// cell 0 the designation code, then 13 triplets of three cells, each cell
// 0x40 plus six bits, the lowest bits first.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

constexpr int kTripletsPerPacket = 13;
constexpr int kCellsPerTriplet = 3;

struct Triplet {
  std::uint8_t address = 0;  // 0-39 a column, 40-63 a row
  std::uint8_t mode = 0;     // 0-31
  std::uint8_t data = 0;     // 0-127
};

// The 18 bits of triplet `index` (0-12); cells past the end count as zero bits.
std::uint32_t PacketTripletBits(std::string_view cells, int index);
// Triplet `index` (0-12) of a packet from its cells, as PacketTripletBits reads it.
Triplet PacketTriplet(std::string_view cells, int index);
// The three cells that hold `triplet`.
std::string PacketTripletCells(const Triplet& triplet);

// Row addresses of a page's triplets: 40 names row 24, 41 to 63 rows 1 to 23.
constexpr int kFirstRowAddress = 40;
int RowOfAddress(int address);
int AddressOfRow(int row);
