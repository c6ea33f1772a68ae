// SPDX-License-Identifier: GPL-3.0-or-later
// LoadTTX: TTX page files of the CEBRA kind, and raw page dumps.
//
// A CEBRA file starts with the letters CEBRA; after its 97-byte header come
// rows 1 to 24 as 47-byte records, 7 bytes of record header before the 40
// cells. Any other file of at least 1000 bytes is taken as a raw dump of rows
// 0 to 24, 40 bytes each. Such a file may be anything (a photo, a text), so
// the page is always renamed: Save writes a TTI file beside it, never over it.
#include <sys/stat.h>

#include <algorithm>
#include <cstddef>
#include <string>

#include "formats/find_page_number.h"
#include "formats/foreign_page_blocks.h"
#include "formats/page_file_reader.h"
#include "formats/page_readers.h"
#include "page/diagnostics.h"
#include "page/ttx_carousel.h"

namespace {

constexpr std::string_view kCebraMagic = "CEBRA";
constexpr std::size_t kCebraHeaderBytes = 97;
constexpr std::size_t kCebraRecordBytes = 47;
constexpr std::size_t kCebraRecordHeaderBytes = 7;
constexpr unsigned int kCebraRows = 24;
constexpr std::size_t kCebraBytes = kCebraHeaderBytes + kCebraRows * kCebraRecordBytes;  // 1225

constexpr std::size_t kDumpRowBytes = 40;
constexpr unsigned int kDumpRows = 25;
constexpr std::size_t kDumpBytes = kDumpRows * kDumpRowBytes;  // 1000
// A zero byte in a dump is shown as alpha blue; row text may hold no zero.
constexpr char kDumpZeroReplacement = 0x04;

// The length reported for the file: its size for a regular file, otherwise
// (a pipe or a device) the bytes that could be read.
long long FileLength(const std::string& path, std::size_t bytesRead) {
  struct stat info {};
  if (::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode)) return static_cast<long long>(info.st_size);
  return static_cast<long long>(bytesRead);
}

}  // namespace

bool LoadTTX(TTXCarousel& carousel, const std::string& filename) {
  TTXPage& page = carousel.First();
  std::string data;
  if (!ReadFilePrefix(filename, std::max(kCebraBytes, kDumpBytes + 1), data)) return false;

  if (data.compare(0, kCebraMagic.size(), kCebraMagic) == 0) {
    for (unsigned int row = 1; row <= kCebraRows; ++row) {
      const std::size_t record = kCebraHeaderBytes + (row - 1) * kCebraRecordBytes;
      std::string_view text;
      if (!BlockRowText(data, record + kCebraRecordHeaderBytes, kDumpRowBytes, text)) break;
      page.SetRow(row, text);
    }
    page.SetRow(0, kForeignHeaderTemplate);
    RenameForTti(carousel, filename);
    FinishForeignPage(carousel);
    return true;
  }

  // Whether the prefix read reached past 1000 bytes decides the kind of dump,
  // so a device or a pipe is judged like a file of the same bytes.
  Diag() << "length=" << FileLength(filename, data.size()) << "\n";
  if (data.size() < kDumpBytes) return false;
  const bool exactDump = data.size() == kDumpBytes;
  if (!exactDump) {
    // A longer dump carries the page number in its header row.
    const int pageNumber = FindPageNumber(std::string_view(data).substr(0, kDumpRowBytes));
    if (pageNumber > 0x100) carousel.SetPageNumber(pageNumber * 256);
  }
  data.resize(kDumpBytes);
  std::replace(data.begin(), data.end(), '\0', kDumpZeroReplacement);
  for (unsigned int row = 0; row < kDumpRows; ++row) {
    page.SetRow(row, std::string_view(data).substr(row * kDumpRowBytes, kDumpRowBytes));
  }
  RenameForTti(carousel, filename);
  PageLoadOutcome outcome = carousel.GetLoadOutcome();
  outcome.format = PageFileFormat::RawDump;
  carousel.SetLoadOutcome(outcome);
  FinishForeignPage(carousel);
  return true;
}
