// SPDX-License-Identifier: GPL-3.0-or-later
// How the regions of a carousel's subpages go into its packet stream. A
// stream names a region only in the designation of an X/28 or M/29 packet,
// so each subpage's region goes into the packet that a receiver reads it
// from: the subpage's own X/28/0 or X/28/4, or else the file head's M/29/0 or
// M/29/4, which every subpage without one of its own shares. No packet is
// added: a new X/28 would change how Level 2.5 receivers draw the page. What
// the stream cannot hold is told in words.
#pragma once

#include <string>
#include <string_view>
#include <vector>

class TTXCarousel;

struct RegionPlan {
  // For each subpage in turn: the index among its packets of the one sent
  // with the subpage's region, or -1.
  std::vector<int> ownPackets;
  // The index among the file head's packets of the one sent with
  // `headRegion`, or -1.
  int headPacket = -1;
  int headRegion = 0;
};

// The plan for `carousel`, sent as page `magazinePage`.
// `note` gets what the stream cannot hold as it is, or an empty string.
RegionPlan PlanRegions(const TTXCarousel& carousel, int magazinePage, std::string& note);

// The cells of a region-holding packet with `region` in its designation.
std::string CellsWithRegion(std::string_view cells, int region);
