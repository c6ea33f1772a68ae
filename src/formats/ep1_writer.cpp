// SPDX-License-Identifier: GPL-3.0-or-later
// EP1 files as LoadEP1 reads them: FE 01 09, three further header bytes, rows
// 0 to 24 as 40-byte blocks of their cells, and two zero bytes to close the
// file, 1008 bytes in all.
#include <string>

#include "formats/page_file_types.h"
#include "page/teletext_codes.h"
#include "page/ttx_page.h"

namespace {

constexpr std::string_view kHeader("\xFE\x01\x09\x00\x00\x00", 6);
constexpr std::string_view kTrailer("\x00\x00", 2);

// A row block ends at a zero byte, so alpha black (0x00) goes with bit 7 set
// (its odd-parity form), which the reader drops.
char Ep1Byte(char cell) {
  const char code = static_cast<char>(cell & 0x7F);
  return code == kAlphaBlack ? static_cast<char>(0x80) : code;
}

}  // namespace

std::string PageAsEp1(const TTXPage& page) {
  std::string out(kHeader);
  for (unsigned int row = 0; row < kDisplayRows; ++row) {
    const TTXLine* line = page.FindRow(row);
    const std::string_view cells = line != nullptr ? line->Cells() : std::string_view();
    for (std::size_t column = 0; column < kColumns; ++column) {
      out += column < cells.size() ? Ep1Byte(cells[column]) : kSpace;
    }
  }
  out += kTrailer;
  return out;
}
