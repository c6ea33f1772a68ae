// SPDX-License-Identifier: GPL-3.0-or-later
// wxmiv-tool split as a user runs it: a stream of 100 and of 2000 pages, one
// subpage each with every row filled, written as TTI files into a new folder
// in memory (/dev/shm) and on the disk (/tmp), where every file's sync costs.
// The figure to read is the time per page, which stays the same for 2000
// pages as for 100 when the split is linear in the pages.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "busy_carousel.h"
#include "busy_page.h"
#include "formats/page_file_types.h"
#include "page/ttx_carousel.h"
#include "run_tool.h"
#include "silence_diagnostics.h"

namespace {

// Page numbers 100 to 8FE, leaving out each magazine's FF, which is time filling.
constexpr int kPagesPerMagazine = 0xFF;

std::string StreamOfPages(int pages) {
  std::string stream;
  for (int n = 0; n < pages; ++n) {
    TTXCarousel carousel;
    carousel.SetPageNumber((0x100 + (n / kPagesPerMagazine) * 0x100 + n % kPagesPerMagazine) << 8);
    FillBusyPage(carousel.First(), n);
    std::string bytes;
    std::string problem;
    std::string note;
    CarouselAsT42(carousel, bytes, problem, note);
    stream += bytes;
  }
  return stream;
}

void BM_SplitStream(benchmark::State& state) {
  SilenceDiagnostics();
  const int pages = static_cast<int>(state.range(0));
  const std::string stream = BenchFile("split-" + std::to_string(pages) + ".t42");
  {
    const std::string bytes = StreamOfPages(pages);
    std::FILE* out = std::fopen(stream.c_str(), "wb");
    if (out == nullptr) {
      state.SkipWithError("the stream file cannot be written");
      return;
    }
    std::fwrite(bytes.data(), 1, bytes.size(), out);
    std::fclose(out);
  }
  const bool onDisk = state.range(1) != 0;
  const std::string folder =
      onDisk ? "/tmp/wxmiv-bench-" + std::to_string(getpid()) + "-split" : BenchFile("split-out");
  std::error_code ignored;
  for (auto _ : state) {
    state.PauseTiming();
    std::filesystem::remove_all(folder, ignored);
    state.ResumeTiming();
    if (RunTool({"split", stream, folder}) != 0) {
      state.SkipWithError("split failed");
      break;
    }
  }
  std::filesystem::remove_all(folder, ignored);
  std::remove(stream.c_str());
  // Real time per page written.
  state.counters["per_page"] =
      benchmark::Counter(pages, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_SplitStream)
    ->ArgNames({"pages", "disk"})
    ->ArgsProduct({{100, 2000}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
