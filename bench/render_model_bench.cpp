// SPDX-License-Identifier: GPL-3.0-or-later
// Deciding a whole subpage, as every paint of the editor window does.
#include <benchmark/benchmark.h>

#include <ctime>
#include <memory>
#include <string>

#include "display/header_fill.h"
#include "display/page_render_model.h"
#include "page/ttx_page.h"

namespace {

// Every row busy with attributes: colours, graphics with hold and separated
// mosaics, flash, conceal, new background, and double height on every fourth row.
void FillBusyPage(TTXPage& page) {
  page.SetRow(0, kDefaultHeaderRow);
  static const char kAttributes[] = {0x11, 0x1E, 0x1A, 0x08, 0x03, 0x1D, 0x18, 0x12, 0x19, 0x1F, 0x09, 0x1C};
  for (int row = 1; row < kDisplayRows; ++row) {
    std::string text(kColumns, ' ');
    for (int column = 0; column < kColumns; ++column) {
      if (column % 4 == 0) {
        text[column] = kAttributes[(row + column / 4) % sizeof kAttributes];
      } else {
        text[column] = static_cast<char>(0x20 + (row * 7 + column * 13) % 96);
      }
    }
    if (row % 4 == 1) text[2] = 0x0D;
    page.SetRow(static_cast<unsigned int>(row), text);
  }
}

void BM_DecideBusyPage(benchmark::State& state) {
  TTXPage page;
  FillBusyPage(page);
  RenderView view;
  view.rootPageNumber = 0x10000;
  view.showControlCodes = state.range(0) != 0;
  view.reveal = false;
  const std::time_t now = std::time(nullptr);
  localtime_r(&now, &view.localTime);
  auto decided = std::make_unique<DecidedPage>();
  for (auto _ : state) {
    view.blinkPhase = !view.blinkPhase;
    DecidePage(page, view, *decided);
    benchmark::DoNotOptimize(decided->cells[12][20]);
  }
  state.SetItemsProcessed(state.iterations() * kDisplayRows * kColumns);
}
BENCHMARK(BM_DecideBusyPage)->Arg(0)->Arg(1);

}  // namespace
