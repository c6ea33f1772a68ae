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
  bool bold = false;
  bool italic = false;
  bool proportional = false;
  int opacity = 0;  // libzvbi's vbi_opacity
};

// libzvbi's opacities.
enum ReferenceOpacity { kRefTransparentSpace, kRefTransparentFull, kRefSemiTransparent, kRefOpaque };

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

// How the invocations of local objects reach libzvbi. libzvbi starts a
// local object at the triplet that the invocation numbers, where the page
// has the object's definition: sent as written, every local object comes
// out empty. Sent one triplet further, libzvbi shows the objects the page
// defines, as this program does from the page as written.
enum class LocalObjectNumbers { OneTripletFurther, AsWritten };

// Object pages sent before the page, which links to them in an X/27/4
// packet: the public (POP) and global (GPOP) object page, each a page of
// the page's magazine (units of its number may be hexadecimal, its tens
// 0-7: what libzvbi reads of a link).
struct ReferenceObjectPages {
  const TTXPage* publicObjects = nullptr;
  int publicNumber = 0;  // 0x00-0x7F, within the magazine
  const TTXPage* globalObjects = nullptr;
  int globalNumber = 0;
};

// `page` (its rows 1-24 and packets, its newsflash and subtitle bits;
// magazine packets of `magazine`), sent as page `pageNumber` of its
// carousel, as libzvbi formats it at Level 1 (0), 1.5 (1), 2.5 (2) or 3.5 (3).
ReferencePage FormatWithZvbi(const TTXPage& page, int pageNumber, const std::vector<TTXPacket>* magazine,
                             int level, LocalObjectNumbers numbers = LocalObjectNumbers::OneTripletFurther,
                             const ReferenceObjectPages* objects = nullptr);
