// SPDX-License-Identifier: GPL-3.0-or-later
// The pages of a packet stream's service that one of its pages takes objects
// and DRCS characters from: its public object page (POP), the global one
// (GPOP), its DRCS page and the global DRCS page (GDRCS).
//
// The magazine organisation table (page M/FE of the page's magazine) names
// them: for each page of the magazine the number of its POP and its DRCS
// link, and the links themselves (link 0 the global page), those of Level
// 2.5 first and of Level 3.5 where those are absent. Without a table, the
// pages that say by their X/28/0 or X/28/3 page function that they are such
// pages count, the lowest page number of each function, those of the page's
// own magazine first, as receivers do without one.
//
// The stream is read packet by packet from its start, the packets found on
// its grid as the stream's reader finds them after bytes lost or gained; the
// rows of object pages keep their triplets (not their characters), those of
// DRCS pages their pattern cells.
#pragma once

#include <memory>
#include <string>
#include <string_view>

class TTXCarousel;

struct StreamServicePages {
  std::unique_ptr<TTXCarousel> publicObjects;
  std::unique_ptr<TTXCarousel> globalObjects;
  std::unique_ptr<TTXCarousel> normalDrcs;
  std::unique_ptr<TTXCarousel> globalDrcs;
  bool fromTable = false;  // found through the magazine organisation table
  StreamServicePages();
  ~StreamServicePages();
  StreamServicePages(StreamServicePages&&) noexcept;
  StreamServicePages& operator=(StreamServicePages&&) noexcept;
};

// Page functions of X/28/0 and X/28/3.
constexpr int kGlobalObjectsFunction = 2;
constexpr int kPublicObjectsFunction = 3;
constexpr int kGlobalDrcsFunction = 4;
constexpr int kNormalDrcsFunction = 5;

// The service pages of page `magazinePage` (mpp) of the stream at `path`;
// those the stream lacks stay null. False when the file cannot be read.
bool FindStreamServicePages(const std::string& path, int magazinePage, StreamServicePages& out);
// The same for a stream held in memory.
bool FindStreamServicePagesIn(std::string_view bytes, int magazinePage, StreamServicePages& out);
