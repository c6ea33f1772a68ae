// SPDX-License-Identifier: GPL-3.0-or-later
// An enhanced page decided here and formatted by libzvbi from the same
// packets, compared cell by cell over rows 1-24 (libzvbi writes a header
// row of its own).
#pragma once

#include <string>
#include <vector>

#include "display/page_enhancements.h"

class TTXCarousel;
struct TTXPacket;

// The object pages of the page's service: libzvbi receives them as pages of
// the page's magazine that an X/27/4 packet of the page links to.
struct ServiceObjects {
  const TTXCarousel* publicObjects = nullptr;
  const TTXCarousel* globalObjects = nullptr;
};

struct ZvbiComparison {
  bool formatted = false;  // libzvbi formatted the page
  int cells = 0;           // cells of rows 1-24
  int agreeing = 0;        // those the two show alike
  // Cells whose every field was compared: those under a double-height row
  // that libzvbi leaves as spaces are not.
  int compared = 0;
  // One line for each field that differs: the palette's, then the cells'.
  std::vector<std::string> differences;
};

// The first subpage of `carousel` at `level`, with the file head's
// magazine packets `magazine` (or null) and the object pages `objects`.
// Local object invocations reach libzvbi one triplet further, where it
// starts an object (zvbi_reference.h).
ZvbiComparison CompareWithZvbi(const TTXCarousel& carousel, PresentationLevel level,
                               const std::vector<TTXPacket>* magazine = nullptr, ServiceObjects objects = {});
