// SPDX-License-Identifier: GPL-3.0-or-later
// What a type of page file has no place for, of a given carousel: told to
// the author before the file is written, so that nothing goes unseen.
#pragma once

#include <string>
#include <vector>

#include "formats/page_file_types.h"

class TTXCarousel;

// The parts of a carousel that a type of file may leave out, as bits.
enum LeftOutPart : unsigned {
  kLeftOutSubpages = 1U << 0,
  kLeftOutPackets = 1U << 1,  // enhancement packets, rows 25 to 29
  kLeftOutPageNumber = 1U << 2,
  kLeftOutLinks = 1U << 3,
  kLeftOutCharacterSet = 1U << 4,  // region and national option
  kLeftOutPageStatus = 1U << 5,    // control bits and the transmit flag
  kLeftOutCycle = 1U << 6,         // cycle time and mode
  kLeftOutDescription = 1U << 7,   // description and destination
  kLeftOutKeptLines = 1U << 8,     // TTI lines kept for the inserter
};

struct LeftOut {
  unsigned parts = 0;                // LeftOutPart bits
  std::vector<std::string> phrases;  // one for each part, in the order of the bits
  bool Any() const { return parts != 0; }
};

// What a file of `type` written from `carousel` would not give back when it
// is read again. TTI holds everything; nothing is left out.
LeftOut WhatTypeLeavesOut(const TTXCarousel& carousel, PageFileType type);

// What a file of `type` holds, as a phrase: "an EP1 file holds rows 0 to 24
// of one page, and nothing else".
std::string WhatTypeHolds(PageFileType type);
