// SPDX-License-Identifier: GPL-3.0-or-later
#include "formats/t42_encoding.h"

#include <cstddef>

#include "page/packet_triplets.h"

namespace {

using t42_tables::BitCount;
using t42_tables::IsParityPosition;

// Builds 42-byte Teletext packets. Each packet function starts from a zeroed array, lets
// SetPacketAddress fill bytes 0 and 1, then codes the 40 data bytes with OddParity, Hamming84 or
// Hamming2418. Those three work by lookup, and the parity and 24/18 tables are computed here from
// the coding rules. Inputs are masked to their field width, so excess high bits are dropped
// instead of indexing past a table.
constexpr bool OddBitCount(std::uint32_t value) { return (BitCount(value) & 1) != 0; }

// The positions each Hamming 24/18 parity test covers, as a mask of code
// word bits (the positions are laid out in t42_code_tables.h).
constexpr std::uint32_t TestMask(int test) {
  // Position 24 is left out because it belongs to the overall parity alone. Test 16, for example,
  // covers positions 16 to 23, giving 0x7F8000.
  std::uint32_t mask = 0;
  for (int position = 1; position <= 23; ++position) {
    if ((position & test) != 0) mask |= 1U << (position - 1);
  }
  return mask;
}

constexpr std::uint32_t kTestMasks[5] = {TestMask(1), TestMask(2), TestMask(4), TestMask(8), TestMask(16)};

// The byte with odd parity of every seven-bit code.
struct OddParityTable {
  std::uint8_t byte[128];
};

constexpr OddParityTable MakeOddParityTable() {
  OddParityTable table{};
  for (int code = 0; code < 128; ++code) {
    // 0x41 has two bits set and becomes 0xC1; 0x43 has three and stays as it is.
    table.byte[code] =
        static_cast<std::uint8_t>(OddBitCount(static_cast<std::uint32_t>(code)) ? code : code | 0x80);
  }
  return table;
}

constexpr OddParityTable kOddParityTable = MakeOddParityTable();

// The code word of an 18-bit value, position by position.
constexpr std::uint32_t EncodeHamming2418(std::uint32_t value) {
  std::uint32_t code = 0;
  int bit = 0;
  for (int position = 1; position <= 23; ++position) {
    if (IsParityPosition(position)) continue;
    // `bit` advances only on data positions, so value bit 0 lands on position 3 and bits 1 to 3 on
    // positions 5 to 7.
    if (((value >> bit++) & 1U) != 0) code |= 1U << (position - 1);
  }
  for (int test = 0; test < 5; ++test) {
    // A test's mask holds its own parity position but no other test's, so setting one bit cannot
    // upset another test. Test index 2 sets bit 3, which is position 4.
    if (!OddBitCount(code & kTestMasks[test])) code |= 1U << ((1 << test) - 1);
  }
  // This must come last, as it counts the five parity bits too. Value 0 has exactly those five
  // set, already odd, so its word is 0x00808B.
  if (!OddBitCount(code)) code |= 1U << 23;
  return code;
}

// The code is linear but for its odd parity: the word of a value is the word
// of zero with the contributions of the value's bytes added (XOR), which
// three small tables hold.
struct Hamming2418Encoder {
  std::uint32_t zero;
  std::uint32_t part[3][256];
};

constexpr Hamming2418Encoder MakeHamming2418Encoder() {
  Hamming2418Encoder table{};
  table.zero = EncodeHamming2418(0);
  for (int part = 0; part < 3; ++part) {
    for (std::uint32_t byte = 0; byte < 256; ++byte) {
      const std::uint32_t value = (byte << (8 * part)) & 0x3FFFF;
      // Removing the zero word leaves only what the byte contributes; otherwise its constant bits
      // would enter once per part when the parts are combined.
      table.part[part][byte] = EncodeHamming2418(value) ^ table.zero;
    }
  }
  return table;
}

const Hamming2418Encoder kHamming2418Encoder = MakeHamming2418Encoder();

}  // namespace

std::uint8_t OddParity(unsigned int byte) { return kOddParityTable.byte[byte & 0x7F]; }

std::uint8_t Hamming84(unsigned int nibble) { return t42_tables::kHamming84Codes[nibble & 0x0F]; }

std::array<std::uint8_t, 3> Hamming2418(std::uint32_t value) {
  const Hamming2418Encoder& t = kHamming2418Encoder;
  const std::uint32_t code =
      t.zero ^ t.part[0][value & 0xFF] ^ t.part[1][(value >> 8) & 0xFF] ^ t.part[2][(value >> 16) & 0x03];
  return {static_cast<std::uint8_t>(code), static_cast<std::uint8_t>(code >> 8),
          static_cast<std::uint8_t>(code >> 16)};
}

void SetPacketAddress(T42Packet& packet, int magazine, int row) {
  const auto m = static_cast<unsigned int>(magazine) & 7U;
  const auto y = static_cast<unsigned int>(row) & 31U;
  // The row's lowest bit shares the first byte with the magazine. Magazine 8, row 27 gives the
  // nibbles 8 and 13.
  packet[0] = Hamming84(m | ((y & 1U) << 3));
  packet[1] = Hamming84(y >> 1);
}

T42Packet HeaderPacket(int magazine, int page, unsigned int subcode, unsigned int control,
                       std::string_view row) {
  T42Packet packet{};
  SetPacketAddress(packet, magazine, 0);
  const auto bit = [control](int n) { return (control >> n) & 1U; };
  const auto pageBits = static_cast<unsigned int>(page);
  packet[2] = Hamming84(pageBits & 0x0F);
  packet[3] = Hamming84((pageBits >> 4) & 0x0F);
  packet[4] = Hamming84(subcode & 0x0F);
  // Subcode bit 7 is not sent: the 13 bits are taken from bits 0-6 and 8-13, and control bits fill
  // the gaps.
  packet[5] = Hamming84(((subcode >> 4) & 0x07) | (bit(4) << 3));
  packet[6] = Hamming84((subcode >> 8) & 0x0F);
  packet[7] = Hamming84(((subcode >> 12) & 0x03) | (bit(5) << 2) | (bit(6) << 3));
  packet[8] = Hamming84(bit(7) | (bit(8) << 1) | (bit(9) << 2) | (bit(10) << 3));
  packet[9] = Hamming84(bit(11) | (bit(12) << 1) | (bit(13) << 2) | (bit(14) << 3));
  for (std::size_t i = 0; i < 32; ++i) {
    // Text past 32 characters is ignored, and a short row is padded with spaces.
    packet[10 + i] = OddParity(i < row.size() ? static_cast<unsigned char>(row[i]) : 0x20U);
  }
  return packet;
}

T42Packet DisplayRowPacket(int magazine, int row, std::string_view cells) {
  T42Packet packet{};
  SetPacketAddress(packet, magazine, row);
  for (std::size_t i = 0; i < kT42DataBytes; ++i) {
    // Bit 7 of a cell is replaced by parity, so 0x8D goes out as 0x0D.
    packet[2 + i] = OddParity(i < cells.size() ? static_cast<unsigned char>(cells[i]) : 0x20U);
  }
  return packet;
}

namespace {

// The bits of cell `i` under `mask`; zero past the end of the cells.
std::uint32_t CellBits(std::string_view cells, std::size_t i, std::uint32_t mask) {
  return i < cells.size() ? static_cast<std::uint32_t>(static_cast<unsigned char>(cells[i])) & mask : 0U;
}

}  // namespace

T42Packet TripletPacket(int magazine, int row, std::string_view cells) {
  T42Packet packet{};
  SetPacketAddress(packet, magazine, row);
  packet[2] = Hamming84(CellBits(cells, 0, 0x0F));
  for (std::size_t t = 0; t < kT42Triplets; ++t) {
    const std::array<std::uint8_t, 3> code = Hamming2418(PacketTripletBits(cells, static_cast<int>(t)));
    // The last triplet, t = 12, fills bytes 39 to 41, the end of the packet.
    for (std::size_t i = 0; i < 3; ++i) packet[3 + 3 * t + i] = code[i];
  }
  return packet;
}

T42Packet NibblePacket(int magazine, int row, std::string_view cells) {
  T42Packet packet{};
  SetPacketAddress(packet, magazine, row);
  // Cell 0, the designation code, is coded like the rest, so cell i always lands in byte 2 + i.
  for (std::size_t i = 0; i < kT42DataBytes; ++i) packet[2 + i] = Hamming84(CellBits(cells, i, 0x0F));
  return packet;
}
