// SPDX-License-Identifier: GPL-3.0-or-later
#include "display/object_pages.h"

#include <string_view>

#include "page/packet_triplets.h"
#include "page/ttx_carousel.h"
#include "page/ttx_page.h"

namespace {

// Looks up objects on an object page. ObjectSubpage picks the subpage, ObjectPointer reads a
// pointer from its pointer table, and ObjectDataTriplet splits such a pointer into a packet and a
// triplet and reads that triplet. The two readers share PacketCells and HoldsPointers, so they
// agree on which packets are table and which are data.
constexpr int kFirstDataPacket = 3;
constexpr int kLastPointerPacket = 4;
constexpr int kLastRowPacket = 25;
constexpr int kX26 = 26;
// The data of packets 3-25 comes before that of X/26/0-15.
constexpr int kX26Data = (kLastRowPacket - kFirstDataPacket + 1) * kTripletsPerPacket;
constexpr int kPointerBits = 9;
constexpr unsigned int kPointerMask = (1U << kPointerBits) - 1;

// The cells of packet `packet` (1-25) or of X/26 with designation code
// `designation`; empty where the page has none.
std::string_view PacketCells(const TTXPage& page, int packet, int designation = -1) {
  if (packet < kDisplayRows) {
    const TTXLine* line = page.FindRow(static_cast<unsigned int>(packet));
    return line != nullptr ? line->Cells() : std::string_view();
  }
  // Packet 25 and X/26 are kept with the page's packets; the last of a
  // designation counts, as a receiver keeps it.
  std::string_view found;
  for (const TTXPacket& p : page.GetPackets()) {
    // A negative designation matches any packet of the row, which is how packet 25 is looked up.
    if (p.row == packet && (designation < 0 || p.Designation() == designation)) found = p.line.Cells();
  }
  return found;
}

bool HoldsPointers(int packet, std::string_view cells) {
  // Bit 0 of the first cell, the designation code, tells odd from even; packets 1 and 2 must be
  // odd too.
  return packet <= kLastPointerPacket && !cells.empty() && (cells[0] & 1) != 0;
}

bool WholeTriplet(std::string_view cells, int triplet) {
  // The 1 is the designation cell: triplet 12 needs 1 + 13 x 3 = 40 cells.
  return cells.size() >= 1 + static_cast<std::size_t>(triplet + 1) * kCellsPerTriplet;
}

}  // namespace

const TTXPage* ObjectSubpage(const TTXCarousel& page, int s1) {
  for (int n = 0; n < page.Count(); ++n) {
    const int own = page.SubPage(n).GetSubCode();
    // Without subcodes, the third of several subpages counts as 3, and a lone subpage as 0.
    const int subcode = own >= 0 ? own : (page.Count() > 1 ? n + 1 : 0);
    if ((subcode & 0x0F) == s1) return &page.SubPage(n);
  }
  return nullptr;
}

int ObjectPointer(const TTXPage& page, int packet, int triplet, int half) {
  if (packet < 1 || packet > kLastPointerPacket || triplet < 1 || triplet >= kTripletsPerPacket) return -1;
  const std::string_view cells = PacketCells(page, packet);
  if (!HoldsPointers(packet, cells) || !WholeTriplet(cells, triplet)) return -1;
  const unsigned int pointer =
      (PacketTripletBits(cells, triplet) >> (half != 0 ? kPointerBits : 0)) & kPointerMask;
  // Nine bits reach 511, so 507-511 are turned away here.
  return pointer < kObjectPagePointers ? static_cast<int>(pointer) : -1;
}

bool ObjectDataTriplet(const TTXPage& page, int pointer, Triplet& out) {
  if (pointer < 0 || pointer >= kObjectPagePointers) return false;
  int packet = kX26;
  int designation = -1;
  if (pointer < kX26Data) {
    packet = kFirstDataPacket + pointer / kTripletsPerPacket;
  } else {
    designation = (pointer - kX26Data) / kTripletsPerPacket;
  }
  // Pointer 20 gives packet 4, triplet 7; pointer 320 is 21 past 299, so X/26/1, triplet 8.
  const int triplet = (pointer < kX26Data ? pointer : pointer - kX26Data) % kTripletsPerPacket;
  const std::string_view cells = PacketCells(page, packet, designation);
  if (cells.empty() || HoldsPointers(packet, cells) || !WholeTriplet(cells, triplet)) return false;
  out = PacketTriplet(cells, triplet);
  return true;
}
