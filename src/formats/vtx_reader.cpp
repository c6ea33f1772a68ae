// SPDX-License-Identifier: GPL-3.0-or-later
// LoadVTX: VTX page files, recognised by a header of nine Hamming
// 8/4 coded bytes.
//
// Layout: the header at 0, rows 1 to 24 as 42-byte blocks from offset 128,
// then a block of data that is only written out as a diagnostic dump.
#include <cstddef>
#include <string>

#include "formats/foreign_page_blocks.h"
#include "formats/page_file_reader.h"
#include "formats/page_readers.h"
#include "formats/t42_encoding.h"
#include "page/diagnostics.h"
#include "page/ttx_carousel.h"

namespace {

constexpr std::size_t kHeaderTestBytes = 9;
constexpr std::size_t kFirstRowOffset = 128;
constexpr std::size_t kRowBlockBytes = 42;
constexpr unsigned int kRows = 24;
constexpr std::size_t kDumpOffset = kFirstRowOffset + kRows * kRowBlockBytes;  // 1136
constexpr std::size_t kDumpBytes = 1999;

// The 4-bit value of a Hamming 8/4 code byte, or -1 for a byte that is not
// one of the sixteen code bytes: a page file is not corrected as a broadcast is.
int ExactHamming84(unsigned char byte) { return IsHamming84Code(byte) ? UnHamming84(byte) : -1; }

// Decoded nibbles as "<0>" to "<f>", any other byte as its 7-bit character.
std::string DumpText(std::string_view bytes) {
  static const char kDigits[] = "0123456789abcdef";
  std::string out;
  out.reserve(bytes.size() * 3 + 1);
  for (const char c : bytes) {
    const int nibble = ExactHamming84(static_cast<unsigned char>(c));
    if (nibble >= 0) {
      out += '<';
      out += kDigits[nibble];
      out += '>';
    } else {
      out += static_cast<char>(c & 0x7F);
    }
  }
  out += '\n';
  return out;
}

}  // namespace

bool LoadVTX(TTXCarousel& carousel, const std::string& filename) {
  Diag() << "Trying VTX\n";
  std::string data;
  if (!ReadFilePrefix(filename, kDumpOffset + kDumpBytes, data)) return false;
  if (data.size() < kHeaderTestBytes) return false;
  for (std::size_t i = 0; i < kHeaderTestBytes; ++i) {
    if (ExactHamming84(static_cast<unsigned char>(data[i])) < 0) return false;
  }

  // Only rows 1 to 24 come from the file: no page number or subpages. The
  // page is renamed, as every page read from a foreign file is.
  for (unsigned int row = 1; row <= kRows; ++row) {
    std::string_view text;
    if (!BlockRowText(data, kFirstRowOffset + (row - 1) * kRowBlockBytes, kRowBlockBytes, text)) break;
    carousel.First().SetRow(row, text);
  }
  const std::string_view dump =
      data.size() > kDumpOffset ? std::string_view(data).substr(kDumpOffset) : std::string_view();
  Diag() << DumpText(dump);
  RenameForTti(carousel, filename);
  return true;
}
