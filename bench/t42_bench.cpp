// SPDX-License-Identifier: GPL-3.0-or-later
// Packet streams: reading a 50 MB recording of a whole service (eight
// magazines in parallel, carousels among the pages, the cycle sent again and
// again) with the memory it takes against the pages kept; decoding the same
// packets here and with libzvbi, the decoder of Linux teletext viewers, in
// the same run; and writing a 1000-subpage carousel as a stream.
#include <benchmark/benchmark.h>
#include <libzvbi.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <random>
#include <string>
#include <vector>

#include "busy_carousel.h"
#include "formats/page_file_types.h"
#include "formats/t42_stream.h"
#include "page/ttx_carousel.h"
#include "page/ttx_page.h"
#include "silence_diagnostics.h"
#include "zvbi_lines.h"

// Every allocation of the program is counted, so that the peak of a read can
// be told apart from what stays.
namespace {
std::atomic<std::size_t> g_heap{0};
std::atomic<std::size_t> g_peak{0};
}  // namespace

__attribute__((noinline)) void* operator new(std::size_t size) {
  void* block = std::malloc(size + sizeof(std::max_align_t));
  if (block == nullptr) throw std::bad_alloc();
  *static_cast<std::size_t*>(block) = size;
  const std::size_t now = g_heap += size;
  std::size_t peak = g_peak.load();
  while (now > peak && !g_peak.compare_exchange_weak(peak, now)) {
  }
  return static_cast<char*>(block) + sizeof(std::max_align_t);
}

// Kept out of line: inlined, the compiler takes the size in front of the
// block for a read outside the object.
__attribute__((noinline)) void operator delete(void* pointer) noexcept {
  if (pointer == nullptr) return;
  void* block = static_cast<char*>(pointer) - sizeof(std::max_align_t);
  g_heap -= *static_cast<std::size_t*>(block);
  std::free(block);
}

void operator delete(void* pointer, std::size_t) noexcept { operator delete(pointer); }

namespace {

constexpr std::size_t kStreamBytes = 50u << 20;
constexpr int kPagesPerMagazine = 100;
constexpr int kCarouselSubpages = 1000;

// A subpage with every row filled, as a busy service's page is; every fourth
// page of a magazine a carousel of four, every tenth with enhancement packets.
std::unique_ptr<TTXCarousel> ServicePage(int magazinePage, int cycle) {
  const int subpages = magazinePage % 4 == 0 ? 4 : 1;
  auto carousel = std::make_unique<TTXCarousel>();
  carousel->SetPageNumber(magazinePage << 8 | 1);
  for (int n = 1; n <= subpages; ++n) {
    TTXPage* page = n == 1 ? &carousel->First() : &carousel->AppendSubPage();
    page->SetSubCode(subpages > 1 ? n : 0);
    char header[48];
    std::snprintf(header, sizeof header, "        SERVICE %03X Mon 01 Jan \x03%02d:%02d/%02d",
                  static_cast<unsigned int>(magazinePage), cycle / 3600 % 24, cycle / 60 % 60, cycle % 60);
    page->SetRow(0, header);
    for (unsigned int row = 1; row < kDisplayRows; ++row) {
      std::string cells(kColumns, ' ');
      for (int c = 0; c < kColumns; ++c)
        cells[static_cast<std::size_t>(c)] = static_cast<char>(0x20 + (row * 7 + c + n) % 0x5F);
      cells[0] = static_cast<char>(row % 8);
      page->GetRow(row)->SetCells(cells);
    }
    page->SetFastextLink(0, magazinePage + 1);
    page->SetFastextLink(5, 0x100);
    if (magazinePage % 10 == 0) {
      for (int designation = 0; designation < 3; ++designation) {
        page->AddPacket(26, "")->line.SetCells(std::string(1, static_cast<char>(0x40 | designation)) +
                                               std::string(39, static_cast<char>(0x40 + designation * 7)));
      }
    }
  }
  return carousel;
}

// One cycle of the service: each magazine's pages in turn, the magazines'
// packets interleaved, as an inserter sends them in parallel mode.
std::string ServiceCycle(int cycle) {
  std::vector<std::string> magazines(8);
  for (int magazine = 1; magazine <= 8; ++magazine) {
    for (int page = 0; page < kPagesPerMagazine; ++page) {
      std::string bytes;
      std::string problem;
      std::string note;
      CarouselAsT42(*ServicePage(magazine << 8 | page, cycle), bytes, problem, note);
      magazines[static_cast<std::size_t>(magazine - 1)] += bytes;
    }
  }
  std::string out;
  for (std::size_t at = 0;; at += 42) {
    bool any = false;
    for (const std::string& magazine : magazines) {
      if (at >= magazine.size()) continue;
      out.append(magazine, at, 42);
      any = true;
    }
    if (!any) return out;
  }
}

std::string g_streamFile;  // made at the first use, removed at the end

const std::string& StreamFile() {
  if (!g_streamFile.empty()) return g_streamFile;
  g_streamFile = BenchFile("service.t42");
  std::FILE* out = std::fopen(g_streamFile.c_str(), "wb");
  std::size_t written = 0;
  for (int cycle = 0; written < kStreamBytes; ++cycle) {
    const std::string bytes = ServiceCycle(cycle);
    written += std::fwrite(bytes.data(), 1, bytes.size(), out);
  }
  std::fclose(out);
  return g_streamFile;
}

void BM_ReadServiceStream(benchmark::State& state) {
  SilenceDiagnostics();
  const std::string& path = StreamFile();
  double readPeak = 0;
  double keptPages = 0;
  double subpages = 0;
  for (auto _ : state) {
    const std::size_t before = g_heap.load();
    g_peak = before;
    T42Stream stream;
    stream.ReadFile(path);
    readPeak = static_cast<double>(g_peak.load() - before);
    state.PauseTiming();
    // The pages kept, as the editor holds them: every carousel of the stream.
    const std::size_t beforePages = g_heap.load();
    std::vector<std::unique_ptr<TTXCarousel>> pages;
    subpages = 0;
    for (const T42PageSummary& summary : stream.Pages()) {
      pages.push_back(std::make_unique<TTXCarousel>());
      stream.FillCarousel(summary.magazinePage, *pages.back());
      subpages += summary.subpages;
    }
    keptPages = static_cast<double>(g_heap.load() - beforePages);
    pages.clear();
    state.ResumeTiming();
  }
  state.SetBytesProcessed(state.iterations() * FileSize(path));
  state.counters["subpages"] = subpages;
  state.counters["read_peak_MB"] = readPeak / (1 << 20);
  state.counters["pages_kept_MB"] = keptPages / (1 << 20);
  state.counters["peak_per_pages_kept"] = readPeak / keptPages;
}
BENCHMARK(BM_ReadServiceStream)->Unit(benchmark::kMillisecond);

std::string WholeFile(const std::string& path) {
  std::string bytes(static_cast<std::size_t>(FileSize(path)), '\0');
  std::FILE* in = std::fopen(path.c_str(), "rb");
  const std::size_t got = in != nullptr ? std::fread(bytes.data(), 1, bytes.size(), in) : 0;
  if (in != nullptr) std::fclose(in);
  bytes.resize(got);
  return bytes;
}

double Seconds(std::chrono::steady_clock::time_point from) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - from).count();
}

// The same packets, from memory, through the stream here (which also keeps
// the rows and packets that came damaged, and counts them) and through
// libzvbi's page decoder, each from a fresh decoder; the figures are of the
// quicker half of the runs, which is what is left when nothing else on the
// machine gets in the way.
void BM_DecodeBesideLibzvbi(benchmark::State& state) {
  SilenceDiagnostics();
  static const std::string bytes = WholeFile(StreamFile());
  static const std::vector<vbi_sliced> lines = SlicedLines(bytes);
  std::vector<double> ours;
  std::vector<double> theirs;
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    auto stream = std::make_unique<T42Stream>();
    stream->Add(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
    stream->Finish();
    ours.push_back(Seconds(start));
    benchmark::DoNotOptimize(stream->Counts().packetsRead);
    state.PauseTiming();
    stream.reset();
    state.ResumeTiming();

    start = std::chrono::steady_clock::now();
    vbi_decoder* decoder = DecodeWithLibzvbi(lines);
    theirs.push_back(Seconds(start));
    state.PauseTiming();
    vbi_decoder_delete(decoder);
    state.ResumeTiming();
  }
  const auto quickHalf = [](std::vector<double> seconds) {
    std::sort(seconds.begin(), seconds.end());
    seconds.resize((seconds.size() + 1) / 2);
    double sum = 0;
    for (double s : seconds) sum += s;
    return sum / static_cast<double>(seconds.size());
  };
  const double megabytes = static_cast<double>(bytes.size()) / (1 << 20);
  const double oursRate = megabytes / quickHalf(ours);
  const double theirRate = megabytes / quickHalf(theirs);
  state.counters["ours_MB_per_s"] = oursRate;
  state.counters["libzvbi_MB_per_s"] = theirRate;
  state.counters["ours_per_libzvbi"] = oursRate / theirRate;
}
BENCHMARK(BM_DecodeBesideLibzvbi)->Unit(benchmark::kMillisecond)->Iterations(10);

// The same stream as a poor recording gives it, one bit in a thousand
// flipped: damaged rows, corrected and lost addresses, and the packet grid
// looked at again after every address that is not clean.
void BM_ReadNoisyServiceStream(benchmark::State& state) {
  SilenceDiagnostics();
  static const std::string noisy = [] {
    std::string bytes = WholeFile(StreamFile());
    std::mt19937 random(3);
    std::bernoulli_distribution flip(0.001);
    for (char& byte : bytes) {
      for (int bit = 0; bit < 8; ++bit) {
        if (flip(random)) byte = static_cast<char>(byte ^ (1 << bit));
      }
    }
    return bytes;
  }();
  std::uint64_t realignments = 0;
  for (auto _ : state) {
    T42Stream stream;
    stream.Add(reinterpret_cast<const std::uint8_t*>(noisy.data()), noisy.size());
    stream.Finish();
    realignments = stream.Counts().realignments;
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(noisy.size()));
  state.counters["realignments"] = static_cast<double>(realignments);
}
BENCHMARK(BM_ReadNoisyServiceStream)->Unit(benchmark::kMillisecond);

void BM_WriteCarousel(benchmark::State& state) {
  SilenceDiagnostics();
  // Links, which make every subpage's check word be worked out.
  auto root = BusyCarousel(kCarouselSubpages);
  for (int n = 0; n < root->Count(); ++n) root->SubPage(n).SetFastextLink(0, 0x101);
  const std::string path = BenchFile("carousel.t42");
  for (auto _ : state) benchmark::DoNotOptimize(SavePageFile(*root, path, PageFileType::T42).written);
  state.SetBytesProcessed(state.iterations() * FileSize(path));
  std::remove(path.c_str());
}
BENCHMARK(BM_WriteCarousel)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  if (!g_streamFile.empty()) std::remove(g_streamFile.c_str());
  return 0;
}
