// SPDX-License-Identifier: GPL-3.0-or-later
// Packet streams of arbitrary bytes searched for the DRCS and object pages
// of a page: the first byte chooses the page's magazine and number, the
// rest is the stream, with or without a magazine organisation table. Every
// page found must be a carousel whose characters and objects can be shown.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "display/drcs_pages.h"
#include "display/page_render_model.h"
#include "formats/stream_service_pages.h"
#include "null_diag.h"
#include "page/packet_triplets.h"
#include "page/teletext_codes.h"
#include "page/ttx_carousel.h"
#include "page/ttx_page.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  SilenceDiag();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const int magazinePage = (1 + (data[0] >> 5)) << 8 | (data[0] & 0x1F) * 8;
  StreamServicePages found;
  const std::string_view stream(reinterpret_cast<const char*>(data + 1), size - 1);
  if (!FindStreamServicePagesIn(stream, magazinePage, found)) __builtin_trap();
  for (const TTXCarousel* page : {found.normalDrcs.get(), found.globalDrcs.get(), found.publicObjects.get(),
                                  found.globalObjects.get()}) {
    if (page != nullptr && page->Count() < 1) __builtin_trap();
  }
  for (const TTXCarousel* drcs : {found.normalDrcs.get(), found.globalDrcs.get()}) {
    for (int character = 0; character < kDrcsCharacters; ++character) {
      DrcsPixels pixels;
      FindDrcsCharacter(drcs, character & 0x0F, character, pixels);
    }
  }
  // A page that invokes objects of both object pages and shows DRCS characters.
  TTXCarousel shown;
  std::string cells(1, '\x40');
  for (const Triplet& t :
       {Triplet{42, kSetActivePosition, 0}, Triplet{48, kActiveObjectInvocation, 0},
        Triplet{56, kAdaptiveObjectInvocation, 0x20}, Triplet{1, kDrcsCharacter, kNormalDrcsBit},
        Triplet{2, kDrcsCharacter, 1}, Triplet{63, kTerminationMarker, 0}}) {
    cells += PacketTripletCells(t);
  }
  shown.First().AddPacket(26, cells);
  RenderView view;
  view.level = PresentationLevel::Level35;
  view.service.publicObjects = found.publicObjects.get();
  view.service.globalObjects = found.globalObjects.get();
  view.service.normalDrcs = found.normalDrcs.get();
  view.service.globalDrcs = found.globalDrcs.get();
  auto decided = std::make_unique<DecidedPage>();
  DecidePage(shown.First(), view, *decided);
  return 0;
}
