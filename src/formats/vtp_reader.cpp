// SPDX-License-Identifier: GPL-3.0-or-later
// LoadVTP: VTP page files, a carousel of subpages behind a header
// that starts with "VTP".
//
// Layout: "VTP", one unused byte, the page byte pp, the magazine byte m and
// the number of subpages N, then from offset 118 one section per subpage:
// rows 0 to 23 as 40-byte blocks and a 10-byte trailer whose byte 2 is the
// subcode.
#include <cstddef>
#include <cstdint>
#include <ios>
#include <memory>
#include <string>

#include "formats/foreign_page_blocks.h"
#include "formats/page_file_reader.h"
#include "formats/page_readers.h"
#include "page/diagnostics.h"
#include "page/ttx_carousel.h"

namespace {

constexpr std::string_view kMagic = "VTP";
constexpr std::size_t kHeaderBytes = 7;
constexpr std::size_t kFirstSectionOffset = 118;
constexpr std::size_t kRowBlockBytes = 40;
constexpr unsigned int kRowsPerSection = 24;
constexpr std::size_t kTrailerBytes = 10;
constexpr std::size_t kTrailerSubcodeByte = 2;
constexpr std::size_t kSectionBytes = kRowsPerSection * kRowBlockBytes + kTrailerBytes;  // 970
// N is a signed byte: at most 127 sections.
constexpr std::size_t kMaxSections = 127;

std::string TrailerText(std::string_view trailer) {
  static const char kDigits[] = "0123456789abcdef";
  std::string out;
  for (const char c : trailer) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 0x10) out += kDigits[byte >> 4];
    out += kDigits[byte & 0x0F];
    out += ' ';
  }
  out += '\n';
  return out;
}

}  // namespace

bool LoadVTP(TTXCarousel& carousel, const std::string& filename) {
  std::string data;
  if (!ReadFilePrefix(filename, kFirstSectionOffset + kMaxSections * kSectionBytes, data)) return false;
  if (data.size() < kHeaderBytes || data.compare(0, kMagic.size(), kMagic) != 0) return false;
  const int sections = static_cast<std::int8_t>(data[6]);
  if (sections <= 0) return false;

  // The page byte and the magazine byte are unsigned: pages x80 to xFF exist.
  const int pageByte = static_cast<unsigned char>(data[4]);
  const int magazine = static_cast<unsigned char>(data[5]);
  carousel.SetPageNumber((magazine * 256 + pageByte) * 256);
  RenameForTti(carousel, filename);

  const std::string_view bytes(data);
  TTXPage* current = &carousel.First();
  std::size_t offset = kFirstSectionOffset;
  for (int section = 0; section < sections; ++section) {
    if (section > 0) current = &carousel.AppendSubPage();
    for (unsigned int row = 0; row < kRowsPerSection; ++row) {
      std::string_view text;
      if (!BlockRowText(bytes, offset + row * kRowBlockBytes, kRowBlockBytes, text)) break;
      current->SetRow(row, text);
    }
    const std::size_t trailer = offset + kRowsPerSection * kRowBlockBytes;
    // A section cut short before its trailer keeps the subcode it had.
    if (trailer + kTrailerBytes <= bytes.size()) {
      current->SetSubCode(static_cast<std::int8_t>(bytes[trailer + kTrailerSubcodeByte]));
      Diag() << TrailerText(bytes.substr(trailer, kTrailerBytes));
    }
    offset += kSectionBytes;
    if (offset >= bytes.size()) break;  // the end of the file
  }
  FinishForeignPage(carousel);
  return true;
}
