// SPDX-License-Identifier: GPL-3.0-or-later
// Deciding a whole subpage, as every paint of the editor window does.
#include <benchmark/benchmark.h>

#include <ctime>
#include <memory>
#include <string>

#include "busy_page.h"
#include "display/page_render_model.h"
#include "enhanced_page.h"
#include "page/ttx_carousel.h"
#include "page/ttx_page.h"

namespace {

void DecideRepeatedly(benchmark::State& state, const TTXCarousel& carousel, PresentationLevel level,
                      bool controlCodes) {
  const TTXPage& page = carousel.First();
  RenderView view;
  view.pageNumber = 0x10000;
  view.showControlCodes = controlCodes;
  view.reveal = false;
  view.level = level;
  view.magazinePackets = &carousel.GetHeadPackets();
  const std::time_t now = std::time(nullptr);
  localtime_r(&now, &view.localTime);
  auto decided = std::make_unique<DecidedPage>();
  for (auto _ : state) {
    view.blinkPhase = !view.blinkPhase;
    DecidePage(page, view, *decided);
    benchmark::DoNotOptimize(decided->cells[12][20]);
  }
  state.SetItemsProcessed(state.iterations() * kDisplayRows * kColumns);
  if (level != PresentationLevel::Level1) state.counters["effects"] = decided->layout.count;
}

void BM_DecideBusyPage(benchmark::State& state) {
  TTXCarousel carousel;
  FillBusyPage(carousel.First());
  DecideRepeatedly(state, carousel, PresentationLevel::Level1, state.range(0) != 0);
}
BENCHMARK(BM_DecideBusyPage)->Arg(0)->Arg(1);

// The busy page with the packets of a busy Level 2.5 page, decided at
// Level 1 (the packets unread) and at Level 2.5: the second may take at
// most three times the first.
void BM_DecideEnhancedBusyPage(benchmark::State& state) {
  TTXCarousel carousel;
  TTXPage& page = carousel.First();
  FillBusyPage(page);
  for (const auto& [row, cells] : BusyEnhancementPackets())
    page.AddPacket(static_cast<unsigned int>(row), cells);
  DecideRepeatedly(state, carousel, static_cast<PresentationLevel>(state.range(0)), false);
}
BENCHMARK(BM_DecideEnhancedBusyPage)
    ->Arg(static_cast<int>(PresentationLevel::Level1))
    ->Arg(static_cast<int>(PresentationLevel::Level25));

}  // namespace
