// SPDX-License-Identifier: GPL-3.0-or-later
// The header row (row 0) as the display shows it: the page number, date and
// clock filled into the placeholders of the stored row. Only the display copy
// is filled; the page keeps its placeholders.
#pragma once

#include <ctime>
#include <string_view>
#include <vector>

#include "page/page_geometry.h"

class TTXLine;

// The two header rows the program supplies: 30 characters, alpha yellow at
// column 30, then the clock.
// The readers of page files without a header row give their pages this one.
constexpr std::string_view kDefaultHeaderRow = "         wxMIV mpp DAY dd MTH \x03 hh:nn.ss";
// The display gives a page without row 0 this one when it shows the header.
constexpr std::string_view kPlaceholderHeaderRow = "XXXXXXXXQUINEL mpp DAY dd MTH \x03 hh:nn.ss";
static_assert(kDefaultHeaderRow.size() == kColumns && kPlaceholderHeaderRow.size() == kColumns);

// Fills 40 header cells in place: "P" and the magazine and page number
// (pageNumber / 256, lowercase hexadecimal) in columns 0-3, spaces to column
// 7, then each placeholder at its first occurrence: "mpp" (or "%%#" or "%%"
// and 0xA3), "dd" ("%d"), "DAY" ("%%a"), "MTH" ("%%b"), "hh" ("%H"), "nn"
// ("%M"), "uu" ("%m"), "ss" ("%S") and "yy" ("%Y"), from `localTime`.
void FillHeaderCells(char cells[kColumns], int pageNumber, const std::tm& localTime);

// Fills the display copy of row 0 (padded to 40 cells first).
void FillHeaderLine(TTXLine& row, int pageNumber, const std::tm& localTime);

// A placeholder that the fill passes by: its first occurrence (`column`)
// stands before `filledFrom`, the first column where it is filled (32 for
// the clock's, 9 for "uu"), and the fill looks no further, so a later
// occurrence at `laterColumn`, where it would be filled, stays as it is.
struct UnfilledPlaceholder {
  int column = 0;
  int laterColumn = 0;
  int length = 0;
  int filledFrom = 0;
};
// Those of a stored header row (cells past its end count as spaces).
std::vector<UnfilledPlaceholder> UnfilledPlaceholders(std::string_view header);
