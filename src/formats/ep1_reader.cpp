// SPDX-License-Identifier: GPL-3.0-or-later
// LoadEP1: EP1 page files, recognised by the bytes FE 01 09.
//
// Layout: the three magic bytes, three further header bytes, then rows 0 to
// 24 as 40-byte blocks (a file may stop after row 23) and two zero bytes.
// A block holds the row's cells: a 0x0A or 0x0D at its end is a cell, not a
// line end, and ESC is the spacing attribute, not an escape of the next byte.
// A zero byte ends the row, as in the other block formats.
#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>

#include "formats/foreign_page_blocks.h"
#include "formats/page_file_reader.h"
#include "formats/page_readers.h"
#include "page/ttx_carousel.h"

namespace {

constexpr std::string_view kMagic = "\xFE\x01\x09";
constexpr std::size_t kFirstRowOffset = 6;
constexpr std::size_t kRowBlockBytes = 40;
constexpr unsigned int kRows = kDisplayRows;  // rows 0 to 24

// A file that leaves its header row blank gets the editor's header template,
// as the pages of files without a header row do; any other header is the
// file's own and is kept.
bool IsBlankHeader(std::string_view cells) {
  return std::all_of(cells.begin(), cells.end(), [](char cell) { return (cell & 0x7F) == kSpace; });
}

}  // namespace

bool LoadEP1(TTXCarousel& carousel, const std::string& filename) {
  TTXPage& page = carousel.First();
  std::string data;
  if (!ReadFilePrefix(filename, kFirstRowOffset + kRows * kRowBlockBytes, data)) return false;
  if (data.compare(0, kMagic.size(), kMagic) != 0) return false;

  page.SetRow(0, kForeignHeaderTemplate);
  for (unsigned int row = 0; row < kRows; ++row) {
    std::string_view cells;
    if (!BlockRowText(data, kFirstRowOffset + row * kRowBlockBytes, kRowBlockBytes, cells)) break;
    if (row == 0 && IsBlankHeader(cells)) continue;
    page.SetRow(row, "");
    page.GetRow(row)->SetCells(cells);
  }
  RenameForTti(carousel, filename);
  FinishForeignPage(carousel);
  return true;
}
