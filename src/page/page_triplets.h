// SPDX-License-Identifier: GPL-3.0-or-later
// A subpage's X/26 triplets as one list, in the order a receiver reads them,
// and that list written back into the X/26 packets.
//
// A receiver keeps the last X/26 packet of each designation code and reads
// them by designation code, 13 triplets each. The list holds the triplets of
// those packets in that order, but not the termination markers that fill the
// end of the last one: the writer puts them back, so a list may grow and
// shrink freely.
#pragma once

#include <cstdint>
#include <vector>

#include "page/packet_triplets.h"
#include "page/ttx_packet.h"

constexpr int kX26Designations = 16;
// The writer always leaves room for one termination marker after the last
// triplet, which tells receivers that the enhancements end there.
constexpr int kMaxPageTriplets = kX26Designations * kTripletsPerPacket - 1;

struct StoredTriplet {
  Triplet triplet;
  std::uint8_t packet = 0;  // designation code of its X/26 packet
  std::uint8_t index = 0;   // 0-12 within it
  // False for a triplet that its packet, cut short, does not hold in full:
  // it reads as a reserved row triplet, which asks for nothing.
  bool whole = true;
};

std::vector<StoredTriplet> ReadPageTriplets(const std::vector<TTXPacket>& packets);

// The designation codes of the X/26 packets that hold `count` triplets and
// the termination marker after them, in order: those of the packets the page
// keeps now, then the next free ones above them (all of them renumbered from
// 0 when there are not enough above). Empty for no triplets, or when
// `count` is above kMaxPageTriplets.
std::vector<int> PlanTripletPackets(const std::vector<TTXPacket>& packets, int count);

// Puts `triplets` into the X/26 packets of `packets` as PlanTripletPackets
// numbers them, the rest of the last one filled with termination markers.
// Packets that are not needed any more go, and so do the earlier copies of a
// designation code, which receivers drop; a new packet follows the last X/26
// packet, or the other packets when there was none. False, with `packets` unchanged, when there
// are more than kMaxPageTriplets.
bool WritePageTriplets(std::vector<TTXPacket>& packets, const std::vector<Triplet>& triplets);
