// SPDX-License-Identifier: GPL-3.0-or-later
// X/26 packets of arbitrary content listed as the editor lists them, edited
// as its commands edit them and written back. The input is a run of packets,
// each one byte choosing its row (25 to 29) and up to 40 bytes of its row
// text; its first byte also chooses the edits.
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "display/triplet_listing.h"
#include "null_diag.h"
#include "page/page_triplets.h"
#include "page/teletext_codes.h"
#include "page/triplet_list_edit.h"
#include "page/ttx_carousel.h"
#include "page/ttx_page.h"

namespace {

constexpr std::size_t kPacketBytes = 41;

bool AnyTriplet(const Triplet&) { return true; }

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  SilenceDiag();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  TTXCarousel carousel;
  TTXPage& page = carousel.First();
  for (std::size_t at = 0; at < size; at += kPacketBytes) {
    const unsigned int row = kFirstPacketRow + data[at] % 5;
    const std::size_t length = size - at - 1 < kPacketBytes - 1 ? size - at - 1 : kPacketBytes - 1;
    const std::string_view text(reinterpret_cast<const char*>(data + at + 1), length);
    if (row == kMagazinePacketRow) {
      carousel.AddHeadPacket(text);
    } else {
      page.AddPacket(row, text);
    }
  }
  const TripletListing listing = ListTriplets(page, &carousel.GetHeadPackets());
  for (const TripletEntry& entry : listing.entries) {
    if (entry.group >= static_cast<int>(listing.entries.size())) __builtin_trap();
  }

  const int choice = size > 0 ? data[0] : 0;
  TripletListEdit edit(page.GetPackets());
  const int count = edit.Count();
  edit.Move(choice % 7, choice % 5, count - choice % 3);
  edit.Copy(choice % 11, 2, choice % 13);
  edit.Erase(count / 2, choice % 4);
  edit.PlaceAtCell(1 + choice % 24, Triplet{static_cast<std::uint8_t>(choice % 40), kG2Character, 0x41}, AnyTriplet);
  edit.SetRowColour(choice % 25, choice % 32);
  edit.RemoveRowColour((choice >> 3) % 25);
  edit.PlaceInvocation(1 + choice % 24, choice % 40, Triplet{40, kPassiveObjectInvocation, 0x11});
  if (count > 0) edit.Link(0, count - 1);
  std::vector<TTXPacket> packets = page.GetPackets();
  if (edit.WriteTo(packets) && static_cast<int>(ReadPageTriplets(packets).size()) > edit.Count()) {
    __builtin_trap();
  }
  return 0;
}
