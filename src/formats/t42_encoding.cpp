// SPDX-License-Identifier: GPL-3.0-or-later
#include "formats/t42_encoding.h"

namespace {

constexpr std::uint8_t kHamming84[16] = {0x15, 0x02, 0x49, 0x5E, 0x64, 0x73, 0x38, 0x2F,
                                         0xD0, 0xC7, 0x8C, 0x9B, 0xA1, 0xB6, 0xFD, 0xEA};

constexpr int kTripletsPerPacket = 13;

bool OddBitCount(std::uint32_t value) {
  value ^= value >> 16;
  value ^= value >> 8;
  value ^= value >> 4;
  value ^= value >> 2;
  value ^= value >> 1;
  return (value & 1) != 0;
}

}  // namespace

std::uint8_t OddParity(unsigned int byte) {
  const std::uint8_t low = byte & 0x7F;
  return OddBitCount(low) ? low : static_cast<std::uint8_t>(low | 0x80);
}

std::uint8_t Hamming84(unsigned int nibble) { return kHamming84[nibble & 0x0F]; }

std::array<std::uint8_t, 3> Hamming2418(std::uint32_t value) {
  // Bit n - 1 of `code` is position n of the code word (1-24). Positions 1,
  // 2, 4, 8 and 16 are parity bits over the positions that share their bit;
  // position 24 makes the whole word odd; the data fills the others in order.
  std::uint32_t code = 0;
  int bit = 0;
  for (int position = 1; position <= 23; ++position) {
    if ((position & (position - 1)) == 0) continue;
    if ((value >> bit++) & 1) code |= 1U << (position - 1);
  }
  for (int test = 1; test <= 16; test <<= 1) {
    std::uint32_t group = 0;
    for (int position = 1; position <= 23; ++position) {
      if ((position & test) != 0) group |= code & (1U << (position - 1));
    }
    if (!OddBitCount(group)) code |= 1U << (test - 1);
  }
  if (!OddBitCount(code)) code |= 1U << 23;
  return {static_cast<std::uint8_t>(code), static_cast<std::uint8_t>(code >> 8),
          static_cast<std::uint8_t>(code >> 16)};
}

void SetPacketAddress(T42Packet& packet, int magazine, int row) {
  const auto m = static_cast<unsigned int>(magazine) & 7U;
  const auto y = static_cast<unsigned int>(row) & 31U;
  packet[0] = Hamming84(m | ((y & 1U) << 3));
  packet[1] = Hamming84(y >> 1);
}

T42Packet HeaderPacket(int magazine, int page, unsigned int subcode, unsigned int control,
                       std::string_view row) {
  T42Packet packet{};
  SetPacketAddress(packet, magazine, 0);
  const auto bit = [control](int n) { return (control >> n) & 1U; };
  packet[2] = Hamming84(static_cast<unsigned int>(page) & 0x0F);
  packet[3] = Hamming84((static_cast<unsigned int>(page) >> 4) & 0x0F);
  packet[4] = Hamming84(subcode & 0x0F);
  packet[5] = Hamming84(((subcode >> 4) & 0x07) | (bit(4) << 3));
  packet[6] = Hamming84((subcode >> 8) & 0x0F);
  packet[7] = Hamming84(((subcode >> 12) & 0x03) | (bit(5) << 2) | (bit(6) << 3));
  packet[8] = Hamming84(bit(7) | (bit(8) << 1) | (bit(9) << 2) | (bit(10) << 3));
  packet[9] = Hamming84(bit(11) | (bit(12) << 1) | (bit(13) << 2) | (bit(14) << 3));
  for (int i = 0; i < 32; ++i) {
    const auto at = static_cast<std::size_t>(i);
    packet[10 + at] = OddParity(at < row.size() ? static_cast<unsigned char>(row[at]) : 0x20U);
  }
  return packet;
}

T42Packet DisplayRowPacket(int magazine, int row, std::string_view cells) {
  T42Packet packet{};
  SetPacketAddress(packet, magazine, row);
  for (std::size_t i = 0; i < 40; ++i) {
    packet[2 + i] = OddParity(i < cells.size() ? static_cast<unsigned char>(cells[i]) : 0x20U);
  }
  return packet;
}

T42Packet TripletPacket(int magazine, int row, std::string_view cells) {
  T42Packet packet{};
  SetPacketAddress(packet, magazine, row);
  const auto cell = [cells](std::size_t i) {
    return i < cells.size() ? static_cast<std::uint32_t>(static_cast<unsigned char>(cells[i]) & 0x3FU) : 0U;
  };
  packet[2] = Hamming84(cell(0));
  for (std::size_t t = 0; t < kTripletsPerPacket; ++t) {
    const std::size_t first = 1 + 3 * t;
    const std::uint32_t value = cell(first) | (cell(first + 1) << 6) | (cell(first + 2) << 12);
    const std::array<std::uint8_t, 3> code = Hamming2418(value);
    for (std::size_t i = 0; i < 3; ++i) packet[3 + 3 * t + i] = code[i];
  }
  return packet;
}
