// SPDX-License-Identifier: GPL-3.0-or-later
// Number fields of page files, read the way the C library's atoi and strtol
// read them: leading blanks, an optional sign, digits up to the first other
// character, 0 when there is no digit. Unlike those, they never overflow.
#pragma once

#include <string_view>

// A decimal field, saturated to the int range.
int ParseDecimal(std::string_view text);
// A hexadecimal field (an optional "0x" prefix is accepted, as strtol does),
// saturated to the long range.
long ParseHexadecimal(std::string_view text);
// The value of a hexadecimal digit (either case), or -1 for any other byte.
int HexDigitValue(char c);
// True when `text` holds a hexadecimal digit where ParseHexadecimal would read one.
bool HasHexadecimalDigit(std::string_view text);
