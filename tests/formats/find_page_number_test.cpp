// SPDX-License-Identifier: GPL-3.0-or-later
#include "formats/find_page_number.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(FindPageNumberTest, FirstThreeDigitNumberWithAMagazineDigit) {
  const struct {
    std::string block;
    int number;
  } cases[] = {
      {"P1A5 CEEFAX 1A5 Mon 01 Jan", 0x1A5},
      {"p1a5 lower case", 0x1A5},
      {"P100", 0x100},
      {"no number here", -1},
      {"", -1},
      {"905 099 x8F", -1},  // 9 and 0 are no magazine digits, 5 has no digits after it
      {"12x345", 0x345},
      {"1 1x 2FG 7fe", 0x7FE},
      {std::string(37, ' ') + "8FF", 0x8FF},
      {std::string(38, ' ') + "8FF", -1},  // past the 40 bytes of the block
      {"\xB1"
       "A5 \xB1\xC1\xB5 6\xC1"
       "5 123",
       0x123},  // bytes with bit 7 are no digits
      {std::string("1") + '\0' + "A5 2B3", 0x2B3},
  };
  for (const auto& c : cases) EXPECT_EQ(FindPageNumber(c.block), c.number) << c.block;
}

}  // namespace
