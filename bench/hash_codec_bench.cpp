// SPDX-License-Identifier: GPL-3.0-or-later
// Encoding and decoding the online editors' address of one full page.
#include <benchmark/benchmark.h>

#include <string>

#include "editor/web_export.h"
#include "formats/hash_codec.h"
#include "page/ttx_carousel.h"
#include "page/ttx_page.h"
#include "silence_diagnostics.h"

namespace {

// A page with text, colours and mosaics in every row.
void FillPage(TTXCarousel& carousel) {
  carousel.SetPageNumber(0x10000);
  TTXPage& page = carousel.First();
  for (int row = 0; row < kDisplayRows; ++row) {
    std::string text(kColumns, ' ');
    for (int column = 0; column < kColumns; ++column) {
      const int value = (row * 7 + column * 13) % 96;
      // Columns 0, 9, 18 and so on hold a code from 0x81 to 0x87, picked by the row; the other
      // cells run from 0x20 to 0x7F. Row 1, column 2 gives (7 + 26) % 96 = 33, so 0x41.
      text[column] = static_cast<char>(column % 9 == 0 ? 0x81 + row % 7 : 0x20 + value);
    }
    page.SetRow(row, text);
  }
}

void BM_EncodePageAddress(benchmark::State& state) {
  TTXCarousel carousel;
  FillPage(carousel);
  for (auto _ : state) {
    std::string address = ExportAddress(carousel, 0);
    // Nothing else uses the address, so this keeps the compiler from dropping the work.
    benchmark::DoNotOptimize(address);
  }
}
BENCHMARK(BM_EncodePageAddress);

void BM_DecodePageAddress(benchmark::State& state) {
  SilenceDiagnostics();
  TTXCarousel source;
  FillPage(source);
  // Encoded once outside the loop, so that the timing covers decoding alone.
  const std::string address = ExportAddress(source, 0);
  TTXCarousel carousel;
  for (auto _ : state) {
    DecodeHashString(carousel, 0, address.c_str());
    benchmark::ClobberMemory();
  }
  SetDiagStream(nullptr);
}
BENCHMARK(BM_DecodePageAddress);

}  // namespace
