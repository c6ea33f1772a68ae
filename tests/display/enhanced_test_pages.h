// SPDX-License-Identifier: GPL-3.0-or-later
// Small enhanced pages, one for each triplet mode and for each rule where
// receivers differ from a plain reading of the packets: what the second
// opinion checks and what the agreement figure counts.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "display/page_enhancements.h"
#include "display/zvbi_comparison.h"
#include "page/ttx_carousel.h"

struct EnhancedTestPage {
  std::string name;
  PresentationLevel level = PresentationLevel::Level25;  // the level that shows what it asks for
  // libzvbi draws what the page asks for as this program does; where it
  // does not, the page is checked on its own and libzvbi's view only counts
  // in the figure.
  bool zvbiAgrees = true;
  TTXCarousel carousel;
  std::unique_ptr<TTXCarousel> publicObjects;
  std::unique_ptr<TTXCarousel> globalObjects;

  ServiceObjects Objects() const { return {publicObjects.get(), globalObjects.get()}; }
};

std::vector<std::unique_ptr<EnhancedTestPage>> EnhancedTestPages();
