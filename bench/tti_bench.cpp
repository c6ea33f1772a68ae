// SPDX-License-Identifier: GPL-3.0-or-later
// Reading and writing a 1000-subpage TTI carousel with every row filled:
// throughput of file text each way, and the memory the loaded carousel takes
// against the cells it holds.
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <unistd.h>

#include <cstdio>
#include <memory>
#include <string>

#include "formats/page_file_types.h"
#include "formats/page_readers.h"
#include "page/ttx_page.h"
#include "silence_diagnostics.h"

namespace {

constexpr int kSubpages = 1000;

std::unique_ptr<TTXPage> BusyCarousel() {
  auto root = std::make_unique<TTXPage>();
  TTXPage* page = root.get();
  for (int n = 0; n < kSubpages; ++n) {
    if (n > 0) {
      page->SetSubPage(std::make_unique<TTXPage>());
      page = page->GetSubPage();
    }
    page->SetPageNumber(0x10000);
    for (unsigned int row = 0; row < kStoredRows; ++row) {
      std::string cells(kColumns, ' ');
      for (int c = 0; c < kColumns; ++c)
        cells[static_cast<std::size_t>(c)] = static_cast<char>(0x20 + (row * 3 + c + n) % 0x60);
      cells[0] = static_cast<char>(row % 8);  // a colour code in every row
      cells[20] = 0x1D;
      page->SetRow(row, "");
      for (int c = 0; c < kColumns; ++c) page->GetRow(row)->SetCharAt(c, cells[static_cast<std::size_t>(c)]);
    }
  }
  return root;
}

std::string BenchFile() {
  const char* folder = access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
  return std::string(folder) + "/wxmiv-bench-" + std::to_string(getpid()) + ".tti";
}

long FileSize(const std::string& path) {
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) return 0;
  std::fseek(file, 0, SEEK_END);
  const long size = std::ftell(file);
  std::fclose(file);
  return size;
}

void BM_SaveCarousel(benchmark::State& state) {
  SilenceDiagnostics();
  auto root = BusyCarousel();
  const std::string path = BenchFile();
  for (auto _ : state) benchmark::DoNotOptimize(SavePage(*root, path));
  state.SetBytesProcessed(state.iterations() * FileSize(path));
  std::remove(path.c_str());
}
BENCHMARK(BM_SaveCarousel)->Unit(benchmark::kMillisecond);

void BM_LoadCarousel(benchmark::State& state) {
  SilenceDiagnostics();
  const std::string path = BenchFile();
  SavePage(*BusyCarousel(), path);
  double ratio = 0;
  for (auto _ : state) {
    const std::size_t before = mallinfo2().uordblks;
    auto loaded = LoadPageFile(path, "bench.tti");
    const std::size_t after = mallinfo2().uordblks;
    const double cells = static_cast<double>(kSubpages) * kStoredRows * kColumns;
    ratio = static_cast<double>(after - before) / cells;
    benchmark::DoNotOptimize(loaded.get());
  }
  state.SetBytesProcessed(state.iterations() * FileSize(path));
  state.counters["heap_bytes_per_cell"] = ratio;
  std::remove(path.c_str());
}
BENCHMARK(BM_LoadCarousel)->Unit(benchmark::kMillisecond);

}  // namespace
