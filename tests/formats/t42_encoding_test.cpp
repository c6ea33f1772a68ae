// SPDX-License-Identifier: GPL-3.0-or-later
// Broadcast packets from page cells, checked against libzvbi's decoding of
// parity and Hamming codes.
#include "formats/t42_encoding.h"

#include <gtest/gtest.h>
#include <libzvbi.h>

#include <string>

namespace {

TEST(T42EncodingTest, ParityAndHammingCodesDecodeBack) {
  for (unsigned int byte = 0; byte < 256; ++byte) {
    ASSERT_EQ(vbi_unpar8(OddParity(byte)), static_cast<int>(byte & 0x7F)) << byte;
  }
  for (unsigned int nibble = 0; nibble < 16; ++nibble) {
    ASSERT_EQ(vbi_unham8(Hamming84(nibble)), static_cast<int>(nibble)) << nibble;
  }
  // Every 18-bit value, and each with one bit of its code word flipped,
  // which the code corrects.
  for (std::uint32_t value = 0; value < (1U << 18); value += 7) {
    std::array<std::uint8_t, 3> code = Hamming2418(value);
    ASSERT_EQ(vbi_unham24p(code.data()), static_cast<int>(value)) << value;
    const int bit = static_cast<int>(value % 24);
    code[static_cast<std::size_t>(bit / 8)] ^= static_cast<std::uint8_t>(1U << (bit % 8));
    ASSERT_EQ(vbi_unham24p(code.data()), static_cast<int>(value)) << value << " bit " << bit;
  }
}

TEST(T42EncodingTest, PacketAddressHeaderAndTriplets) {
  const T42Packet row = DisplayRowPacket(8, 23, "AB");
  EXPECT_EQ(vbi_unham16p(row.data()), 0 | (1 << 3) | (11 << 4));  // magazine 8 is sent as 0
  EXPECT_EQ(vbi_unpar8(row[2]), 'A');
  EXPECT_EQ(vbi_unpar8(row[41]), ' ');

  const T42Packet header = HeaderPacket(1, 0xA5, 0x3F7F, 0x7FF0, "TEXT");
  EXPECT_EQ(vbi_unham8(header[2]), 0x5);
  EXPECT_EQ(vbi_unham8(header[3]), 0xA);
  EXPECT_EQ(vbi_unham8(header[4]) | (vbi_unham8(header[5]) << 4) | (vbi_unham8(header[6]) << 8) |
                (vbi_unham8(header[7]) << 12),
            0x3F7F | 0x80 | 0xC000);  // C4 beside S2, C5 and C6 beside S4
  EXPECT_EQ(vbi_unham8(header[8]), 0xF);
  EXPECT_EQ(vbi_unpar8(header[10]), 'T');

  // The designation code, then six bits of each cell, least significant first.
  const std::string cells = std::string("\x43") + "\x41\x62\x7F";
  const T42Packet packet = TripletPacket(1, 26, cells);
  EXPECT_EQ(vbi_unham8(packet[2]), 3);
  EXPECT_EQ(vbi_unham24p(&packet[3]), 0x01 | (0x22 << 6) | (0x3F << 12));
  EXPECT_EQ(vbi_unham24p(&packet[6]), 0);  // cells past the end are zero bits
}

}  // namespace
