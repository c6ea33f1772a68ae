// SPDX-License-Identifier: GPL-3.0-or-later
// The share of cells that libzvbi shows as this program does, over the
// enhanced test pages (one for each triplet mode and each rule) and the
// sample LEVEL25.tti, at Levels 1.5, 2.5 and 3.5: rows 1-24, every cell,
// agreeing where its character (or mosaic), colours, size, flash, conceal,
// transparency, underline and font style are the same.
//
//   zvbi_agreement [--pages] [SAMPLE.tti]   # --pages: each page's share too
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "display/enhanced_test_pages.h"
#include "display/zvbi_comparison.h"
#include "formats/page_readers.h"
#include "page/diagnostics.h"
#include "page/ttx_carousel.h"

namespace {

struct Tally {
  long long cells = 0;
  long long agreeing = 0;
  double Share() const {
    return cells == 0 ? 0.0 : 100.0 * static_cast<double>(agreeing) / static_cast<double>(cells);
  }
};

}  // namespace

int main(int argc, char** argv) {
  DiscardDiagnostics();  // the figure alone on standard output
  bool pages = false;
  std::string sample = std::string(WXMIV_SAMPLES_DIR) + "/LEVEL25.tti";
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--pages") == 0) {
      pages = true;
    } else {
      sample = argv[i];
    }
  }
  const std::unique_ptr<TTXCarousel> level25 = LoadPageFile(sample, "LEVEL25.tti");
  if (!level25->IsLoaded()) {
    std::fprintf(stderr, "zvbi_agreement: %s cannot be read\n", sample.c_str());
    return 2;
  }
  const std::vector<std::unique_ptr<EnhancedTestPage>> catalogue = EnhancedTestPages();

  const PresentationLevel levels[] = {PresentationLevel::Level15, PresentationLevel::Level25,
                                      PresentationLevel::Level35};
  Tally totals[3];
  int unformatted = 0;
  for (int l = 0; l < 3; ++l) {
    const auto count = [&](const std::string& name, const TTXCarousel& carousel,
                           const std::vector<TTXPacket>* magazine, ServiceObjects objects) {
      const ZvbiComparison comparison = CompareWithZvbi(carousel, levels[l], magazine, objects);
      if (!comparison.formatted) {
        ++unformatted;
        return;
      }
      totals[l].cells += comparison.cells;
      totals[l].agreeing += comparison.agreeing;
      if (pages) {
        std::printf("  %-3s %5.1f %%  %s\n", LevelName(levels[l]),
                    100.0 * comparison.agreeing / (comparison.cells > 0 ? comparison.cells : 1),
                    name.c_str());
      }
    };
    for (const auto& page : catalogue) count(page->name, page->carousel, nullptr, page->Objects());
    count("samples/LEVEL25.tti", *level25, &level25->GetHeadPackets(), ServiceObjects{});
  }

  // Each page at the level that shows what it asks for, leaving out the pages
  // whose feature libzvbi does not draw (black background substitution, DRCS
  // characters without their pages): the agreement with a decoder that draws
  // what it is sent.
  Tally own;
  int ownPages = 0;
  const auto countOwn = [&](const TTXCarousel& carousel, PresentationLevel level,
                            const std::vector<TTXPacket>* magazine, ServiceObjects objects) {
    const ZvbiComparison comparison = CompareWithZvbi(carousel, level, magazine, objects);
    if (!comparison.formatted) {
      ++unformatted;
      return;
    }
    ++ownPages;
    own.cells += comparison.cells;
    own.agreeing += comparison.agreeing;
  };
  for (const auto& page : catalogue) {
    if (page->zvbiAgrees) countOwn(page->carousel, page->level, nullptr, page->Objects());
  }
  countOwn(*level25, PresentationLevel::Level25, &level25->GetHeadPackets(), ServiceObjects{});

  std::printf("Cells of rows 1-24 that libzvbi shows as wxMIV does, over %zu enhanced pages:\n",
              catalogue.size() + 1);
  for (int l = 0; l < 3; ++l) {
    std::printf("Level %s: %.1f %% (%lld of %lld cells)\n", LevelName(levels[l]), totals[l].Share(),
                totals[l].agreeing, totals[l].cells);
  }
  std::printf(
      "Each page at its own level, over the %d pages whose features libzvbi draws: %.1f %% (%lld of %lld "
      "cells)\n",
      ownPages, own.Share(), own.agreeing, own.cells);
  if (unformatted > 0) {
    std::fprintf(stderr, "zvbi_agreement: libzvbi formatted %d of the pages not at all\n", unformatted);
    return 1;
  }
  return 0;
}
