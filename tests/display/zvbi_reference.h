// SPDX-License-Identifier: GPL-3.0-or-later
// A second opinion on enhanced pages: libzvbi, the teletext decoder of Linux
// viewers, formats a page sent to it as broadcast packets.
#pragma once

#include <cstdint>
#include <vector>

#include "page/page_geometry.h"

class TTXPage;
struct TTXPacket;

struct ReferenceCell {
  char32_t unicode = U' ';
  int foreground = 0;
  int background = 0;
  int size = 0;  // libzvbi's vbi_size
  bool flash = false;
  bool conceal = false;
  bool underline = false;
};

// libzvbi's sizes.
enum ReferenceSize {
  kRefNormal,
  kRefDoubleWidth,
  kRefDoubleHeight,
  kRefDoubleSize,
  kRefOverTop,
  kRefOverBottom,
  kRefDoubleHeightLower,
  kRefDoubleSizeLower
};

struct ReferencePage {
  bool formatted = false;
  int screenColour = 0;
  std::uint32_t colours[32] = {};  // 0x00RRGGBB
  ReferenceCell cells[kDisplayRows][kColumns];
};

// `page` (its rows 1-24 and packets; magazine packets of `magazine`), sent
// as page `pageNumber` of its carousel, as libzvbi formats it at Level 1
// (0), 1.5 (1) or 2.5 (2).
ReferencePage FormatWithZvbi(const TTXPage& page, int pageNumber, const std::vector<TTXPacket>* magazine,
                             int level);
