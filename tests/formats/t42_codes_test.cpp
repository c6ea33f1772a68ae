// SPDX-License-Identifier: GPL-3.0-or-later
// The codes of teletext packets both ways against Debian's libzvbi, an
// independent decoder: odd parity, Hamming 8/4 and Hamming 24/18, every value
// and every code word, errors included; and the page check word.
#include <gtest/gtest.h>
#include <libzvbi.h>

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <string>

#include "formats/t42_encoding.h"
#include "formats/t42_page_fields.h"

namespace {

TEST(T42CodesTest, ParityAgreesWithLibzvbiOnEveryByte) {
  for (unsigned int byte = 0; byte < 256; ++byte) {
    ASSERT_EQ(OddParity(byte), vbi_par8(byte & 0x7F)) << byte;
    const int expected = vbi_unpar8(byte);
    ASSERT_EQ(UnParity(static_cast<std::uint8_t>(byte)), expected < 0 ? -1 : expected) << byte;
  }
}

// A row's characters are decoded eight at a time: every byte in every
// column, of a whole row and of rows whose length leaves bytes after the
// last eight, against libzvbi's reading of each byte; and a row decoded only
// when every byte of it is clean.
TEST(T42CodesTest, RowsOfCharactersAgreeWithLibzvbiInEveryColumn) {
  for (const int count : {40, 32, 13}) {
    for (int column = 0; column < count; ++column) {
      for (unsigned int byte = 0; byte < 256; ++byte) {
        std::uint8_t bytes[40];
        for (int i = 0; i < count; ++i) bytes[i] = static_cast<std::uint8_t>(vbi_par8((i * 29 + 5) & 0x7F));
        bytes[column] = static_cast<std::uint8_t>(byte);
        char cells[40] = {};
        const std::uint64_t errors = DecodeParityBytes(bytes, count, cells);
        for (int i = 0; i < count; ++i) {
          const int expected = vbi_unpar8(bytes[i]);
          ASSERT_EQ(cells[i], expected < 0 ? ' ' : static_cast<char>(expected)) << count << " " << column;
          ASSERT_EQ((errors >> i) & 1U, expected < 0 ? 1U : 0U) << count << " " << column << " " << byte;
        }
        // The same cells when every byte is clean; else the cells stay as they were.
        char clean[40];
        std::fill(std::begin(clean), std::end(clean), '#');
        const bool decoded = count == 40   ? DecodeCleanParityBytes<40>(bytes, clean)
                             : count == 32 ? DecodeCleanParityBytes<32>(bytes, clean)
                                           : DecodeCleanParityBytes<13>(bytes, clean);
        ASSERT_EQ(decoded, errors == 0) << count << " " << column << " " << byte;
        const std::string untouched(static_cast<std::size_t>(count), '#');
        ASSERT_EQ(std::string(clean, clean + count),
                  errors == 0 ? std::string(cells, cells + count) : untouched);
      }
    }
  }
}

TEST(T42CodesTest, Hamming84AgreesWithLibzvbiOnEveryByte) {
  for (unsigned int nibble = 0; nibble < 16; ++nibble)
    ASSERT_EQ(Hamming84(nibble), vbi_ham8(nibble)) << nibble;
  int exact = 0;
  for (unsigned int byte = 0; byte < 256; ++byte) {
    const int expected = vbi_unham8(byte);
    // One wrong bit is corrected, two are found.
    ASSERT_EQ(UnHamming84(static_cast<std::uint8_t>(byte)), expected < 0 ? -1 : expected) << byte;
    if (IsHamming84Code(static_cast<std::uint8_t>(byte))) {
      ++exact;
      EXPECT_EQ(Hamming84(static_cast<unsigned int>(expected)), byte);
    }
    if (expected >= 0) {
      EXPECT_EQ(Hamming84Bits(Hamming84(static_cast<unsigned int>(expected))), expected);
    }
  }
  EXPECT_EQ(exact, 16);
}

TEST(T42CodesTest, Hamming2418AgreesWithLibzvbiOnEveryValueAndCodeWord) {
  for (std::uint32_t value = 0; value < (1U << 18); ++value) {
    std::uint8_t expected[3];
    vbi_ham24p(expected, value);
    const std::array<std::uint8_t, 3> code = Hamming2418(value);
    ASSERT_TRUE(code[0] == expected[0] && code[1] == expected[1] && code[2] == expected[2]) << value;
    ASSERT_EQ(Hamming2418Bits(code.data()), value);
  }
  // Every 24-bit word: the value where one bit at most is wrong, -1 where two are.
  for (std::uint32_t word = 0; word < (1U << 24); ++word) {
    const std::uint8_t bytes[3] = {static_cast<std::uint8_t>(word), static_cast<std::uint8_t>(word >> 8),
                                   static_cast<std::uint8_t>(word >> 16)};
    const int expected = vbi_unham24p(bytes);
    const std::int32_t got = UnHamming2418(bytes);
    if (expected < 0 ? got != -1 : got != expected)
      FAIL() << std::hex << word << " " << got << " " << expected;
  }
}

TEST(T42CodesTest, PacketAddressesOfEveryMagazineAndRow) {
  for (int magazine = 1; magazine <= 8; ++magazine) {
    for (int row = 0; row < 32; ++row) {
      T42Packet packet{};
      SetPacketAddress(packet, magazine, row);
      int m = 0;
      int r = 0;
      ASSERT_TRUE(DecodePacketAddress(packet.data(), m, r));
      EXPECT_EQ(m, magazine);
      EXPECT_EQ(r, row);
      // libzvbi reads the same address: magazine 8 is sent as 0.
      const int address = vbi_unham16p(packet.data());
      EXPECT_EQ(address & 7, magazine & 7);
      EXPECT_EQ(address >> 3, row);
    }
  }
  const std::uint8_t broken[2] = {0x15 ^ 0x03, 0x15};  // two bits of the first byte wrong
  int m = 0;
  int r = 0;
  EXPECT_FALSE(DecodePacketAddress(broken, m, r));
}

// The check word bit by bit, as the polynomial defines it.
std::uint16_t SerialCheckWord(const std::string& sent) {
  std::uint16_t value = 0;
  for (unsigned char byte : sent) {
    for (int bit = 7; bit >= 0; --bit) {
      const bool feedback = (((value >> 15) ^ (byte >> bit)) & 1U) != 0;
      value = static_cast<std::uint16_t>(value << 1);
      if (feedback) value ^= 0x1281;
    }
  }
  return value;
}

TEST(T42CodesTest, TheCheckWordFollowsItsPolynomialOverTheBytesAsSent) {
  std::string cells;
  for (int i = 0; i < 300; ++i) cells += static_cast<char>((i * 37 + 11) & 0xFF);
  for (const std::size_t given :
       {std::size_t{0}, std::size_t{1}, std::size_t{24}, std::size_t{39}, std::size_t{300}}) {
    for (const std::size_t count : {given, given + 1, given + 40}) {
      PageCheckWord check;
      check.Add(std::string_view(cells).substr(0, given), count);
      check.Add("next", 7);
      std::string sent;
      for (std::size_t i = 0; i < count; ++i)
        sent += static_cast<char>(OddParity(i < given ? static_cast<unsigned char>(cells[i]) : ' '));
      for (std::size_t i = 0; i < 7; ++i)
        sent += static_cast<char>(OddParity(i < 4 ? static_cast<unsigned char>("next"[i]) : ' '));
      EXPECT_EQ(check.Value(), SerialCheckWord(sent)) << given << " " << count;
    }
  }
}

}  // namespace
