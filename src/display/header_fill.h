// SPDX-License-Identifier: GPL-3.0-or-later
// The header row (row 0) as the display shows it: the page number, date and
// clock filled into the placeholders of the stored row. Only the display copy
// is filled; the page keeps its placeholders.
#pragma once

#include <ctime>
#include <string_view>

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
