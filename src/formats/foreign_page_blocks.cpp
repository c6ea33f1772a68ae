// SPDX-License-Identifier: GPL-3.0-or-later
#include "formats/foreign_page_blocks.h"

#include "page/ttx_carousel.h"

// Cuts row blocks out of file data already in memory and carries out the readers' closing steps on
// the carousel.
bool BlockRowText(std::string_view data, std::size_t offset, std::size_t length, std::string_view& text) {
  // Testing the offset first keeps the unsigned subtraction from wrapping.
  if (offset > data.size() || data.size() - offset < length) return false;
  text = data.substr(offset, length);
  const std::size_t zero = text.find('\0');
  if (zero != std::string_view::npos) text = text.substr(0, zero);
  return true;
}

void RenameForTti(TTXCarousel& carousel, const std::string& path) { carousel.SetFilename(path + ".tti"); }

void FinishForeignPage(TTXCarousel& carousel) { carousel.ClearModified(); }
