// SPDX-License-Identifier: GPL-3.0-or-later
// A busy page for the benchmarks of deciding and drawing a page.
#pragma once

#include <string>

#include "display/header_fill.h"
#include "page/page_geometry.h"
#include "page/teletext_codes.h"
#include "page/ttx_page.h"

// Every row busy with attributes: colours, graphics with hold and separated
// mosaics, flash, conceal, new background, and double height on every fourth row.
// Another `variant` gives other characters in the same places.
inline void FillBusyPage(TTXPage& page, int variant = 0) {
  page.SetRow(0, kDefaultHeaderRow);
  static const char kAttributes[] = {
      kMosaicRed, kHoldMosaics, kSeparatedMosaics,  kFlash,          kAlphaYellow, kNewBackground,
      kConceal,   kMosaicGreen, kContiguousMosaics, kReleaseMosaics, kSteady,      kBlackBackground};
  for (int row = 1; row < kDisplayRows; ++row) {
    std::string text(kColumns, ' ');
    for (int column = 0; column < kColumns; ++column) {
      if (column % 4 == 0) {
        text[column] = kAttributes[(row + column / 4) % sizeof kAttributes];
      } else {
        text[column] = static_cast<char>(0x20 + (row * 7 + column * 13 + variant) % 96);
      }
    }
    if (row % 4 == 1) text[2] = kDoubleHeight;
    page.SetRow(static_cast<unsigned int>(row), text);
  }
}
