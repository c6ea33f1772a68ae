// SPDX-License-Identifier: GPL-3.0-or-later
// Reading and writing a 1000-subpage TTI carousel with every row filled:
// throughput of file text each way, and the memory the loaded carousel takes
// against the cells it holds.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <cstdio>
#include <string>

#include "busy_carousel.h"
#include "formats/page_file_types.h"
#include "formats/page_readers.h"
#include "page/ttx_page.h"
#include "silence_diagnostics.h"

namespace {

constexpr int kSubpages = 1000;

void BM_SaveCarousel(benchmark::State& state) {
  SilenceDiagnostics();
  auto root = BusyCarousel(kSubpages);
  const std::string path = BenchFile("carousel.tti");
  for (auto _ : state) benchmark::DoNotOptimize(SavePage(*root, path));
  state.SetBytesProcessed(state.iterations() * FileSize(path));
  std::remove(path.c_str());
}
BENCHMARK(BM_SaveCarousel)->Unit(benchmark::kMillisecond);

void BM_LoadCarousel(benchmark::State& state) {
  SilenceDiagnostics();
  const std::string path = BenchFile("carousel.tti");
  SavePage(*BusyCarousel(kSubpages), path);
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
