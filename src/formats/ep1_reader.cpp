// SPDX-License-Identifier: GPL-3.0-or-later
// LoadEP1: EP1 page files, recognised by the bytes FE 01 09.
//
// Layout: the three magic bytes, three further header bytes, then rows 0 to
// 23 as 40-byte blocks. The file's own header row is replaced by the editor's
// header template.
#include <cstddef>
#include <string>

#include "formats/foreign_page_blocks.h"
#include "formats/page_file_reader.h"
#include "formats/page_readers.h"
#include "page/ttx_carousel.h"

namespace {

constexpr std::string_view kMagic = "\xFE\x01\x09";
constexpr std::size_t kFirstRowOffset = 6;
constexpr std::size_t kRowBlockBytes = 40;
constexpr unsigned int kRows = 24;

}  // namespace

bool LoadEP1(TTXCarousel& carousel, const std::string& filename) {
  TTXPage& page = carousel.First();
  std::string data;
  if (!ReadFilePrefix(filename, kFirstRowOffset + kRows * kRowBlockBytes, data)) return false;
  if (data.compare(0, kMagic.size(), kMagic) != 0) return false;

  for (unsigned int row = 0; row < kRows; ++row) {
    std::string_view text;
    if (!BlockRowText(data, kFirstRowOffset + row * kRowBlockBytes, kRowBlockBytes, text)) break;
    page.SetRow(row, text);
  }
  page.SetRow(0, kForeignHeaderTemplate);
  RenameForTti(carousel, filename);
  FinishForeignPage(carousel);
  return true;
}
