// SPDX-License-Identifier: GPL-3.0-or-later
// Undo and redo of a paste that changed 1000 cells (the whole page, header
// row included: 25 rows of 40), each one step of the undo log.
#include <benchmark/benchmark.h>

#include <string>

#include "editor/editor_session.h"
#include "page/ttx_carousel.h"
#include "page/ttx_page.h"
#include "silence_diagnostics.h"

namespace {

// 25 rows of 40 characters, every one different from the cell it lands on.
std::wstring WholePageText() {
  std::wstring text;
  for (int row = 0; row < kDisplayRows; ++row) {
    for (int column = 0; column < kColumns; ++column)
      text += static_cast<wchar_t>(L'!' + (row + column) % 90);
    text += L'\u00FF';
  }
  return text;
}

struct PastedSession {
  PastedSession() {
    SilenceDiagnostics();
    session.PressAt(0, 0);
    session.EndDrag();
    session.Paste(WholePageText());
  }
  EditorSession session;
};

void BM_UndoOfA1000CellPaste(benchmark::State& state) {
  PastedSession pasted;
  const std::size_t cells = pasted.session.Carousel().GetLastEvent()->m_Changes.size();
  for (auto _ : state) {
    pasted.session.Undo();
    state.PauseTiming();
    pasted.session.Redo();
    state.ResumeTiming();
  }
  state.counters["cells"] = static_cast<double>(cells);
}

void BM_RedoOfA1000CellPaste(benchmark::State& state) {
  PastedSession pasted;
  const std::size_t cells = pasted.session.Carousel().GetLastEvent()->m_Changes.size();
  for (auto _ : state) {
    state.PauseTiming();
    pasted.session.Undo();
    state.ResumeTiming();
    pasted.session.Redo();
  }
  state.counters["cells"] = static_cast<double>(cells);
}

}  // namespace

BENCHMARK(BM_UndoOfA1000CellPaste)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RedoOfA1000CellPaste)->Unit(benchmark::kMicrosecond);
