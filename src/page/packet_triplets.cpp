// SPDX-License-Identifier: GPL-3.0-or-later
#include "page/packet_triplets.h"

namespace {

constexpr int kLastRow = 24;

std::uint32_t CellBits(std::string_view cells, std::size_t index) {
  return index < cells.size() ? static_cast<std::uint32_t>(static_cast<unsigned char>(cells[index]) & 0x3FU)
                              : 0U;
}

}  // namespace

std::uint32_t PacketTripletBits(std::string_view cells, int index) {
  // Skips the designation code in cell 0: triplet 2 starts at cell 1 + 3 * 2 = 7.
  const std::size_t first = 1 + kCellsPerTriplet * static_cast<std::size_t>(index);
  return CellBits(cells, first) | (CellBits(cells, first + 1) << 6) | (CellBits(cells, first + 2) << 12);
}

Triplet PacketTriplet(std::string_view cells, int index) {
  const std::uint32_t value = PacketTripletBits(cells, index);
  Triplet t;
  // From the lowest bit up: six bits of address, five of mode, seven of data. The data starts with
  // the top bit of the second cell.
  t.address = static_cast<std::uint8_t>(value & 0x3F);
  t.mode = static_cast<std::uint8_t>((value >> 6) & 0x1F);
  t.data = static_cast<std::uint8_t>((value >> 11) & 0x7F);
  return t;
}

std::string PacketTripletCells(const Triplet& triplet) {
  // Packs the fields as PacketTriplet splits them; the masks keep an oversized field from spilling
  // into its neighbour.
  const std::uint32_t value = static_cast<std::uint32_t>(triplet.address & 0x3F) |
                              (static_cast<std::uint32_t>(triplet.mode & 0x1F) << 6) |
                              (static_cast<std::uint32_t>(triplet.data & 0x7F) << 11);
  std::string cells(kCellsPerTriplet, '\0');
  for (int i = 0; i < kCellsPerTriplet; ++i)
    cells[static_cast<std::size_t>(i)] = static_cast<char>(0x40 | ((value >> (6 * i)) & 0x3F));
  return cells;
}

// Row 24 uses address 40, where row 0 would fall; the others are a plain offset, so 45 is row 5.
int RowOfAddress(int address) { return address == kFirstRowAddress ? kLastRow : address - kFirstRowAddress; }

int AddressOfRow(int row) { return row == kLastRow ? kFirstRowAddress : kFirstRowAddress + row; }
