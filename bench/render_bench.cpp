// SPDX-License-Identifier: GPL-3.0-or-later
// Pictures of pages, as wxmiv-tool render makes them: a batch of 1000 page
// files each read, decided, composed at 1x and written as PNG, and the
// steps of one page apart.
#include <benchmark/benchmark.h>

#include <ctime>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "busy_page.h"
#include "diag_capture.h"
#include "enhanced_page.h"
#include "formats/page_file_types.h"
#include "formats/page_readers.h"
#include "page/ttx_carousel.h"
#include "raster/glyph_masks.h"
#include "raster/page_image.h"
#include "raster/teletext_font.h"
#include "silence_diagnostics.h"

namespace {

constexpr int kBatch = 1000;

RenderView ViewOf(const TTXCarousel& carousel) {
  RenderView view;
  view.pageNumber = carousel.GetPageNumber();
  view.level = CarouselLevel(carousel);
  view.magazinePackets = &carousel.GetHeadPackets();
  const std::time_t now = std::time(nullptr);
  localtime_r(&now, &view.localTime);
  return view;
}

// Writes `count` busy pages, each with other characters, as page files.
std::vector<std::string> WriteBusyPages(const TempFolder& folder, int count, bool enhanced) {
  std::vector<std::string> paths;
  for (int i = 0; i < count; ++i) {
    TTXCarousel carousel;
    carousel.SetPageNumber(0x10000);
    TTXPage& page = carousel.First();
    FillBusyPage(page, i);
    if (enhanced) {
      for (const auto& [row, cells] : BusyEnhancementPackets())
        page.AddPacket(static_cast<unsigned int>(row), cells);
    }
    paths.push_back(folder.Path("P" + std::to_string(i) + ".tti"));
    SavePage(carousel, paths.back());
  }
  return paths;
}

void WritePng(const PageImage& image, const std::string& out) {
  std::string error;
  if (!WritePngFile(out, image.frames.front().pixels.data(), image.width, image.height, error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    std::abort();
  }
}

// Read, decide, compose at 1x and write 1000 page files, each different.
// Arguments: Level 2.5 packets on the pages; each page as in a process of
// its own (the font opened, its glyphs drawn and the page composed afresh),
// else as one batch sharing glyphs and tiles.
void BM_RenderBatchOf1000Pages(benchmark::State& state) {
  SilenceDiagnostics();
  TempFolder folder;
  const std::vector<std::string> inputs = WriteBusyPages(folder, kBatch, state.range(0) != 0);
  const bool alone = state.range(1) != 0;
  TeletextFont font;
  font.Open(WXMIV_TELETEXT_FONT_FILE);
  GlyphMasks glyphs(font);
  PageImageComposer batch(glyphs);
  for (auto _ : state) {
    // Into an empty folder, as a batch of new pictures.
    state.PauseTiming();
    for (const std::string& in : inputs) std::filesystem::remove(in.substr(0, in.size() - 3) + "png");
    state.ResumeTiming();
    for (const std::string& in : inputs) {
      const std::unique_ptr<TTXCarousel> root = LoadPageFile(in, std::string());
      const std::string out = in.substr(0, in.size() - 3) + "png";
      if (alone) {
        TeletextFont ownFont;
        ownFont.Open(WXMIV_TELETEXT_FONT_FILE);
        GlyphMasks ownGlyphs(ownFont);
        PageImageComposer composer(ownGlyphs);
        WritePng(composer.Compose(root->First(), ViewOf(*root), kFontCellWidth, kFontCellHeight, false), out);
      } else {
        WritePng(batch.Compose(root->First(), ViewOf(*root), kFontCellWidth, kFontCellHeight, false), out);
      }
    }
  }
  state.counters["per_page"] = benchmark::Counter(static_cast<double>(state.iterations()) * kBatch,
                                                  benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters["png_bytes"] = static_cast<double>(std::filesystem::file_size(folder.Path("P0.png")));
}
BENCHMARK(BM_RenderBatchOf1000Pages)
    ->ArgsProduct({{0, 1}, {0, 1}})
    ->ArgNames({"level25", "alone"})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->UseRealTime();

// One busy page and the glyphs to draw it.
struct BusyPage {
  TTXCarousel carousel;
  TTXPage& page = carousel.First();
  TeletextFont font;
  GlyphMasks glyphs{font};
  BusyPage() {
    SilenceDiagnostics();
    carousel.SetPageNumber(0x10000);
    FillBusyPage(page);
    font.Open(WXMIV_TELETEXT_FONT_FILE);
  }
};

// The steps of one busy page: composing it, and writing it as PNG.
void BM_ComposeBusyPage(benchmark::State& state) {
  BusyPage busy;
  TTXPage& page = busy.page;
  const int scale = static_cast<int>(state.range(0));
  for (auto _ : state) {
    // Afresh each time: a composer kept would redraw nothing.
    PageImageComposer composer(busy.glyphs);
    const PageImage& image =
        composer.Compose(page, ViewOf(busy.carousel), kFontCellWidth * scale, kFontCellHeight * scale, false);
    benchmark::DoNotOptimize(image.frames.front().pixels.data());
  }
}
BENCHMARK(BM_ComposeBusyPage)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

void BM_WriteBusyPagePng(benchmark::State& state) {
  TempFolder folder;
  BusyPage busy;
  TTXPage& page = busy.page;
  PageImageComposer composer(busy.glyphs);
  const PageImage& image =
      composer.Compose(page, ViewOf(busy.carousel), kFontCellWidth, kFontCellHeight, state.range(0) != 0);
  const std::string out = folder.Path(state.range(0) != 0 ? "busy.gif" : "busy.png");
  std::string error;
  for (auto _ : state) {
    const bool written =
        state.range(0) != 0
            ? WriteGifFile(out, image.width, image.height, image.frames, error)
            : WritePngFile(out, image.frames.front().pixels.data(), image.width, image.height, error);
    if (!written) state.SkipWithError(error.c_str());
  }
  state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(out));
}
BENCHMARK(BM_WriteBusyPagePng)->Arg(0)->Arg(1)->ArgNames({"gif"})->Unit(benchmark::kMicrosecond);

}  // namespace
