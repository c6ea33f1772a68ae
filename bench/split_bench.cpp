// SPDX-License-Identifier: GPL-3.0-or-later
// wxmiv-tool split as a user runs it: a stream of 100 and of 2000 pages, one
// subpage each with every row filled, written as TTI files into a new folder
// in memory (/dev/shm) and on the disk (/tmp), where every file's sync costs.
// The figure to read is the time per page, which stays the same for 2000
// pages as for 100 when the split is linear in the pages.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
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
#include "zvbi_lines.h"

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

// A recording of a service: `pages` pages sent again and again until the
// stream holds `bytes`, split here as a user runs it (into memory) and, in
// the same run, decoded by libzvbi into its page cache and every page fetched
// from it: the figure to read is the ratio of the two.
void BM_SplitBesideLibzvbi(benchmark::State& state) {
  SilenceDiagnostics();
  constexpr int kServicePages = 328;
  const auto size = static_cast<std::size_t>(state.range(0)) << 20;
  const std::string cycle = StreamOfPages(kServicePages);
  std::string bytes;
  bytes.reserve(size + cycle.size());
  while (bytes.size() < size) bytes += cycle;
  const std::string stream = BenchFile("service.t42");
  {
    std::FILE* out = std::fopen(stream.c_str(), "wb");
    if (out == nullptr || std::fwrite(bytes.data(), 1, bytes.size(), out) != bytes.size()) {
      if (out != nullptr) std::fclose(out);
      state.SkipWithError("the stream file cannot be written");
      return;
    }
    std::fclose(out);
  }
  const std::vector<vbi_sliced> lines = SlicedLines(bytes);
  bytes.clear();
  bytes.shrink_to_fit();
  const std::string folder = BenchFile("service-pages");
  std::error_code ignored;
  std::vector<double> ours;
  std::vector<double> theirs;
  const auto seconds = [](std::chrono::steady_clock::time_point from) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - from).count();
  };
  for (auto _ : state) {
    std::filesystem::remove_all(folder, ignored);
    auto start = std::chrono::steady_clock::now();
    if (RunTool({"split", stream, folder}) != 0) {
      state.SkipWithError("split failed");
      break;
    }
    ours.push_back(seconds(start));

    start = std::chrono::steady_clock::now();
    vbi_decoder* decoder = DecodeWithLibzvbi(lines);
    for (int n = 0; n < kServicePages; ++n) {
      vbi_page page;
      const int number = 0x100 + (n / kPagesPerMagazine) * 0x100 + n % kPagesPerMagazine;
      if (vbi_fetch_vt_page(decoder, &page, number, VBI_ANY_SUBNO, VBI_WST_LEVEL_1p5, 25, TRUE) != 0) {
        vbi_unref_page(&page);
      }
    }
    theirs.push_back(seconds(start));
    vbi_decoder_delete(decoder);
  }
  std::filesystem::remove_all(folder, ignored);
  std::remove(stream.c_str());
  const auto median = [](std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0.0 : values[values.size() / 2];
  };
  state.counters["split_ms"] = median(ours) * 1000;
  state.counters["libzvbi_ms"] = median(theirs) * 1000;
  state.counters["split_per_libzvbi"] = median(theirs) > 0 ? median(ours) / median(theirs) : 0;
}
// Medians of 15 runs of 10 MB, which a busy machine moves by a millisecond
// or two, and of 3 of 1 GB.
BENCHMARK(BM_SplitBesideLibzvbi)
    ->ArgName("MB")
    ->Arg(10)
    ->Iterations(15)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_SplitBesideLibzvbi)
    ->ArgName("MB")
    ->Arg(1024)
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
