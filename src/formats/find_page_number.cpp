// SPDX-License-Identifier: GPL-3.0-or-later
#include "formats/find_page_number.h"

#include <algorithm>
#include <cstddef>

#include "page/number_text.h"

namespace {

// Scans at most the first 40 bytes, left to right, for a magazine digit followed by two
// hexadecimal digits.
constexpr std::size_t kBlockBytes = 40;

bool IsMagazineDigit(char c) { return c >= '1' && c <= '8'; }

}  // namespace

int FindPageNumber(std::string_view block) {
  const std::size_t size = std::min(block.size(), kBlockBytes);
  std::size_t i = 0;
  while (i + 2 < size) {
    if (!IsMagazineDigit(block[i])) {
      ++i;
      continue;
    }
    const int tens = HexDigitValue(block[i + 1]);
    if (tens < 0) {
      i += 2;
      continue;
    }
    const int units = HexDigitValue(block[i + 2]);
    if (units < 0) {
      // Neither skipped byte can open a number: in "12x" a start at "2" would need "x" as its tens
      // digit.
      i += 3;
      continue;
    }
    return (block[i] - '0') * 0x100 + tens * 0x10 + units;
  }
  return -1;
}
