// SPDX-License-Identifier: GPL-3.0-or-later
#include "formats/t42_encoding.h"

#include <cstddef>

#include "page/packet_triplets.h"

namespace {

constexpr std::uint8_t kHamming84[16] = {0x15, 0x02, 0x49, 0x5E, 0x64, 0x73, 0x38, 0x2F,
                                         0xD0, 0xC7, 0x8C, 0x9B, 0xA1, 0xB6, 0xFD, 0xEA};

constexpr int BitCount(std::uint32_t value) {
  int count = 0;
  for (; value != 0; value &= value - 1) ++count;
  return count;
}

constexpr bool OddBitCount(std::uint32_t value) { return (BitCount(value) & 1) != 0; }

// The value of every byte: the code's nibble, also with one bit wrong; -1
// with two. The sixteen codes lie at least four bits apart, so a byte is
// within one bit of at most one of them.
struct Hamming84Table {
  std::int8_t value[256];
  bool exact[256];
};

constexpr Hamming84Table MakeHamming84Table() {
  Hamming84Table table{};
  for (int byte = 0; byte < 256; ++byte) {
    table.value[byte] = -1;
    table.exact[byte] = false;
    for (int nibble = 0; nibble < 16; ++nibble) {
      const int distance = BitCount(static_cast<std::uint32_t>(byte ^ kHamming84[nibble]));
      if (distance <= 1) table.value[byte] = static_cast<std::int8_t>(nibble);
      if (distance == 0) table.exact[byte] = true;
    }
  }
  return table;
}

constexpr Hamming84Table kHamming84Table = MakeHamming84Table();

// Hamming 24/18: bit n - 1 of a code word is its position n (1-24).
// Positions 1, 2, 4, 8 and 16 are parity bits, each making the positions
// that share its bit odd; position 24 makes the whole word odd; the 18 data
// bits fill the other positions in order.
constexpr bool IsParityPosition(int position) { return (position & (position - 1)) == 0 || position == 24; }

// The positions each parity test covers, as a mask of code word bits.
constexpr std::uint32_t TestMask(int test) {
  std::uint32_t mask = 0;
  for (int position = 1; position <= 23; ++position) {
    if ((position & test) != 0) mask |= 1U << (position - 1);
  }
  return mask;
}

constexpr std::uint32_t kTestMasks[5] = {TestMask(1), TestMask(2), TestMask(4), TestMask(8), TestMask(16)};

// The seven data bits of every byte with odd parity, -1 for the others.
struct ParityTable {
  std::int8_t value[256];
};

constexpr ParityTable MakeParityTable() {
  ParityTable table{};
  for (int byte = 0; byte < 256; ++byte) {
    table.value[byte] =
        OddBitCount(static_cast<std::uint32_t>(byte)) ? static_cast<std::int8_t>(byte & 0x7F) : -1;
  }
  return table;
}

constexpr ParityTable kParityTable = MakeParityTable();

// The byte with odd parity of every seven-bit code.
struct OddParityTable {
  std::uint8_t byte[128];
};

constexpr OddParityTable MakeOddParityTable() {
  OddParityTable table{};
  for (int code = 0; code < 128; ++code) {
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
    if (((value >> bit++) & 1U) != 0) code |= 1U << (position - 1);
  }
  for (int test = 0; test < 5; ++test) {
    if (!OddBitCount(code & kTestMasks[test])) code |= 1U << ((1 << test) - 1);
  }
  if (!OddBitCount(code)) code |= 1U << 23;
  return code;
}

// The code is linear but for its odd parity: the word of a value is the word
// of zero with the contributions of the value's bytes added (XOR), which
// three small tables hold.
struct Hamming2418Table {
  std::uint32_t zero;
  std::uint32_t part[3][256];
};

constexpr Hamming2418Table MakeHamming2418Table() {
  Hamming2418Table table{};
  table.zero = EncodeHamming2418(0);
  for (int part = 0; part < 3; ++part) {
    for (std::uint32_t byte = 0; byte < 256; ++byte) {
      const std::uint32_t value = (byte << (8 * part)) & 0x3FFFF;
      table.part[part][byte] = EncodeHamming2418(value) ^ table.zero;
    }
  }
  return table;
}

const Hamming2418Table kHamming2418Table = MakeHamming2418Table();

}  // namespace

std::uint8_t OddParity(unsigned int byte) { return kOddParityTable.byte[byte & 0x7F]; }

std::uint8_t Hamming84(unsigned int nibble) { return kHamming84[nibble & 0x0F]; }

std::array<std::uint8_t, 3> Hamming2418(std::uint32_t value) {
  const Hamming2418Table& t = kHamming2418Table;
  const std::uint32_t code =
      t.zero ^ t.part[0][value & 0xFF] ^ t.part[1][(value >> 8) & 0xFF] ^ t.part[2][(value >> 16) & 0x03];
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
  const auto pageBits = static_cast<unsigned int>(page);
  packet[2] = Hamming84(pageBits & 0x0F);
  packet[3] = Hamming84((pageBits >> 4) & 0x0F);
  packet[4] = Hamming84(subcode & 0x0F);
  packet[5] = Hamming84(((subcode >> 4) & 0x07) | (bit(4) << 3));
  packet[6] = Hamming84((subcode >> 8) & 0x0F);
  packet[7] = Hamming84(((subcode >> 12) & 0x03) | (bit(5) << 2) | (bit(6) << 3));
  packet[8] = Hamming84(bit(7) | (bit(8) << 1) | (bit(9) << 2) | (bit(10) << 3));
  packet[9] = Hamming84(bit(11) | (bit(12) << 1) | (bit(13) << 2) | (bit(14) << 3));
  for (std::size_t i = 0; i < 32; ++i) {
    packet[10 + i] = OddParity(i < row.size() ? static_cast<unsigned char>(row[i]) : 0x20U);
  }
  return packet;
}

T42Packet DisplayRowPacket(int magazine, int row, std::string_view cells) {
  T42Packet packet{};
  SetPacketAddress(packet, magazine, row);
  for (std::size_t i = 0; i < kT42DataBytes; ++i) {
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
    for (std::size_t i = 0; i < 3; ++i) packet[3 + 3 * t + i] = code[i];
  }
  return packet;
}

T42Packet NibblePacket(int magazine, int row, std::string_view cells) {
  T42Packet packet{};
  SetPacketAddress(packet, magazine, row);
  for (std::size_t i = 0; i < kT42DataBytes; ++i) packet[2 + i] = Hamming84(CellBits(cells, i, 0x0F));
  return packet;
}

int UnHamming84(std::uint8_t byte) { return kHamming84Table.value[byte]; }

bool IsHamming84Code(std::uint8_t byte) { return kHamming84Table.exact[byte]; }

namespace {

std::uint32_t CodeWord(const std::uint8_t* bytes) {
  return static_cast<std::uint32_t>(bytes[0]) | (static_cast<std::uint32_t>(bytes[1]) << 8) |
         (static_cast<std::uint32_t>(bytes[2]) << 16);
}

std::uint32_t DataBits(std::uint32_t code) {
  std::uint32_t value = 0;
  int bit = 0;
  for (int position = 1; position <= 23; ++position) {
    if (IsParityPosition(position)) continue;
    value |= ((code >> (position - 1)) & 1U) << bit++;
  }
  return value;
}

}  // namespace

std::int32_t UnHamming2418(const std::uint8_t* bytes) {
  std::uint32_t code = CodeWord(bytes);
  int syndrome = 0;
  for (int test = 0; test < 5; ++test) {
    if (!OddBitCount(code & kTestMasks[test])) syndrome |= 1 << test;
  }
  if (OddBitCount(code)) {
    // The word as a whole is right: either no error, or two.
    if (syndrome != 0) return -1;
  } else {
    // One bit is wrong, at the position the failed tests name (none: the
    // last parity bit itself); a position past the word means three or more.
    if (syndrome > 23) return -1;
    code ^= syndrome == 0 ? 1U << 23 : 1U << (syndrome - 1);
  }
  return static_cast<std::int32_t>(DataBits(code));
}

std::uint32_t Hamming2418Bits(const std::uint8_t* bytes) { return DataBits(CodeWord(bytes)); }

// Bits 1, 3, 5 and 7 of a Hamming 8/4 byte carry the data, lowest first.
int Hamming84Bits(std::uint8_t byte) {
  return ((byte >> 1) & 1) | ((byte >> 2) & 2) | ((byte >> 3) & 4) | ((byte >> 4) & 8);
}

int UnParity(std::uint8_t byte) { return kParityTable.value[byte]; }

bool DecodePacketAddress(const std::uint8_t* address, int& magazine, int& row) {
  const int low = UnHamming84(address[0]);
  const int high = UnHamming84(address[1]);
  if (low < 0 || high < 0) return false;
  magazine = (low & 7) == 0 ? 8 : low & 7;
  row = (low >> 3) | (high << 1);
  return true;
}
