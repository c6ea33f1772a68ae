// SPDX-License-Identifier: GPL-3.0-or-later
// Test pages that put every cell code 0x00 to 0x7F into every cell, with
// the neighbours that row-text decoding treats specially (an ESC before a
// cell, 0x0D and 0x0A at the end of a row), and the comparison of a page's
// cells with them.
#pragma once

#include <array>
#include <cstdio>
#include <string>
#include <string_view>

#include "formats/hash_codec.h"
#include "page/page_geometry.h"
#include "page/ttx_page.h"

// Cell (row, column) of a pattern holds (shift + columnStep * column +
// rowStep * row) & 0x7F, so that over the shifts 0 to 127 every cell takes
// every code.
struct CodePattern {
  int columnStep;
  int rowStep;
  const char* what;
};

constexpr CodePattern kCodePatterns[] = {
    {0, 7, "rows of one code: ESC after ESC, 0x0D and 0x0A all along"},
    {1, 7, "rising codes: ESC before 0x1C, 0x0D or 0x0A last after 0x0C or 0x09"},
    {-3, 7, "falling by three: 0x0D then 0x0A, a CR LF, in columns 38 and 39"},
};

inline std::array<char, kHashCells> PatternCells(const CodePattern& pattern, int shift) {
  std::array<char, kHashCells> cells;
  for (int row = 0; row < kDisplayRows; ++row) {
    for (int column = 0; column < kColumns; ++column) {
      const int code = (shift + pattern.columnStep * column + pattern.rowStep * row) & 0x7F;
      cells[static_cast<std::size_t>(row * kColumns + column)] = static_cast<char>(code);
    }
  }
  return cells;
}

inline std::string CellsOf(const std::array<char, kHashCells>& cells) {
  return std::string(cells.begin(), cells.end());
}

// Rows 0 to 24 of `page` as 1000 cells: absent rows and the missing end of a
// short row are spaces, cells past column 39 are left out.
inline std::string PageCells(const TTXPage& page) {
  std::string cells(kHashCells, kSpace);
  for (int row = 0; row < kDisplayRows; ++row) {
    const TTXLine* line = page.FindRow(static_cast<unsigned int>(row));
    if (line == nullptr) continue;
    const std::string_view stored = line->Cells().substr(0, kColumns);
    cells.replace(static_cast<std::size_t>(row * kColumns), stored.size(), stored);
  }
  return cells;
}

// Empty when the cells are equal, otherwise where they first differ.
inline std::string FirstDifference(std::string_view expected, std::string_view actual) {
  if (expected.size() != actual.size()) {
    return std::to_string(actual.size()) + " cells, not " + std::to_string(expected.size());
  }
  for (std::size_t i = 0; i < expected.size(); ++i) {
    if (expected[i] == actual[i]) continue;
    char text[64];
    std::snprintf(text, sizeof text, "row %zu column %zu: 0x%02x, not 0x%02x", i / kColumns, i % kColumns,
                  static_cast<unsigned int>(actual[i] & 0xFF), static_cast<unsigned int>(expected[i] & 0xFF));
    return text;
  }
  return "";
}

// A TTI file whose rows 0 to 24 hold `cells`, in the row-text form that TTI
// files use: a code below 0x20 as ESC and the code + 0x40.
inline std::string TtiOfCells(const std::array<char, kHashCells>& cells, const std::string& pageNumber) {
  std::string tti = "PN," + pageNumber + "\r\n";
  for (int row = 0; row < kDisplayRows; ++row) {
    tti += "OL," + std::to_string(row) + ",";
    for (int column = 0; column < kColumns; ++column) {
      const char code = cells[static_cast<std::size_t>(row * kColumns + column)];
      if (code < 0x20) {
        tti += '\x1b';
        tti += static_cast<char>(code + 0x40);
      } else {
        tti += code;
      }
    }
    tti += "\r\n";
  }
  return tti;
}
