// SPDX-License-Identifier: GPL-3.0-or-later
#include "page/number_text.h"

#include <climits>
#include <cstddef>

namespace {

// Lists the blanks itself, so the result does not depend on the locale as isspace does.
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

// Skips blanks and a sign; returns the position of the first digit.
std::size_t SkipPrefix(std::string_view text, bool& negative) {
  std::size_t i = 0;
  while (i < text.size() && IsBlank(text[i])) ++i;
  negative = false;
  // Takes one sign at most: in "--5" the second minus ends the field, which reads as 0.
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
    negative = text[i] == '-';
    ++i;
  }
  return i;
}

std::size_t SkipHexPrefix(std::string_view text, std::size_t i) {
  // The prefix counts only before a hexadecimal digit: "0x1F" goes on at the 1, while "0xg" stays
  // at the 0 and reads as 0.
  if (i + 2 < text.size() && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X') &&
      HexDigitValue(text[i + 2]) >= 0) {
    return i + 2;
  }
  return i;
}

}  // namespace

int HexDigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

int ParseDecimal(std::string_view text) {
  bool negative = false;
  std::size_t i = SkipPrefix(text, negative);
  long long value = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    // Past INT_MAX + 1 further digits are ignored, which keeps the long long from overflowing; the
    // clamps below do the rest.
    if (value <= static_cast<long long>(INT_MAX) + 1) value = value * 10 + (text[i] - '0');
  }
  if (negative) value = -value;
  if (value > INT_MAX) return INT_MAX;
  if (value < INT_MIN) return INT_MIN;
  return static_cast<int>(value);
}

long ParseHexadecimal(std::string_view text) {
  bool negative = false;
  std::size_t i = SkipHexPrefix(text, SkipPrefix(text, negative));
  unsigned long long value = 0;
  bool saturated = false;
  for (; i < text.size(); ++i) {
    const int digit = HexDigitValue(text[i]);
    if (digit < 0) break;
    // One more shift by four bits would exceed LONG_MAX, so the value is frozen.
    if (value > (static_cast<unsigned long long>(LONG_MAX) >> 4)) saturated = true;
    if (!saturated) value = (value << 4) | static_cast<unsigned long long>(digit);
  }
  if (saturated || value > static_cast<unsigned long long>(LONG_MAX)) return negative ? LONG_MIN : LONG_MAX;
  const long result = static_cast<long>(value);
  return negative ? -result : result;
}

// Tells a field that holds 0 from one without a number, since ParseHexadecimal returns 0 for both.
bool HasHexadecimalDigit(std::string_view text) {
  bool negative = false;
  const std::size_t i = SkipHexPrefix(text, SkipPrefix(text, negative));
  return i < text.size() && HexDigitValue(text[i]) >= 0;
}
