// SPDX-License-Identifier: GPL-3.0-or-later
// wxmiv-tool convert of a carousel of 10000 subpages, TTI to TTI, as a user
// runs it (a process of its own, diagnostic lines dropped), the same with
// --verbose (the lines written to standard error, here /dev/null), and the
// same library calls with the lines dropped in a process of their own (this
// program started again with --library-calls): the command costs little more
// than the work it does, and the lines little more than nothing.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>

#include "busy_carousel.h"
#include "formats/page_file_types.h"
#include "formats/page_readers.h"
#include "page/diagnostics.h"
#include "page/ttx_carousel.h"
#include "run_tool.h"

namespace {

constexpr int kSubpages = 10000;

// The carousel's file, written once for every benchmark of the run.
const std::string& InputFile() {
  static const std::string path = [] {
    DiscardDiagnostics();
    const std::string file = BenchFile("convert-in.tti");
    SavePage(*BusyCarousel(kSubpages), file);
    return file;
  }();
  return path;
}

// What convert does, and only that: read the page file, write it as TTI.
int LibraryCalls(const std::string& in, const std::string& out) {
  DiscardDiagnostics();
  const std::unique_ptr<TTXCarousel> carousel = LoadPageFile(in, "convert-in.tti");
  return SavePageFile(*carousel, out, PageFileType::TTI).written ? 0 : 2;
}

std::string g_program;  // this program, for --library-calls

void BM_ConvertLibraryCalls(benchmark::State& state) {
  const std::string out = BenchFile("convert-library.tti");
  for (auto _ : state) {
    if (RunProgram(g_program, {"--library-calls", InputFile(), out}) != 0) {
      state.SkipWithError("the output cannot be written");
      break;
    }
  }
  std::remove(out.c_str());
}

void BM_ConvertCommand(benchmark::State& state) {
  const bool verbose = state.range(0) != 0;
  const std::string out = BenchFile("convert-command.tti");
  for (auto _ : state) {
    const int status = verbose ? RunTool({"--verbose", "convert", InputFile(), out})
                               : RunTool({"convert", InputFile(), out});
    if (status != 0) {
      state.SkipWithError("convert failed");
      break;
    }
  }
  std::remove(out.c_str());
}

BENCHMARK(BM_ConvertLibraryCalls)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ConvertCommand)
    ->ArgName("verbose")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  if (argc == 4 && std::string(argv[1]) == "--library-calls") return LibraryCalls(argv[2], argv[3]);
  g_program = "/proc/self/exe";
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::remove(InputFile().c_str());
  return 0;
}
