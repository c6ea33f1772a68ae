// SPDX-License-Identifier: GPL-3.0-or-later
// The page number that a raw page dump shows in its header row.
#pragma once

#include <string_view>

// The first page number written in the 40-byte header block as three
// hexadecimal digits, the first of them a magazine digit 1 to 8 ("P1A5" gives
// 0x1A5); -1 when there is none. Only plain ASCII bytes count as digits.
int FindPageNumber(std::string_view block);
