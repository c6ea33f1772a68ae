// SPDX-License-Identifier: GPL-3.0-or-later
// Enhancement packets of arbitrary content: decoded, laid out and drawn at
// every level over a page of mixed rows. The input is a run of packets, each one byte choosing
// its row (25 to 29) and up to 40 bytes of its row text. The same packets,
// in turn as rows 1-24 and as X/26, make the page's public and global object
// pages, pointer tables and object data of arbitrary content.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

#include "display/page_enhancements.h"
#include "display/page_render_model.h"
#include "editor/broadcast_check.h"
#include "null_diag.h"
#include "page/ttx_carousel.h"
#include "page/ttx_page.h"

namespace {
constexpr std::size_t kPacketBytes = 41;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  SilenceDiag();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  TTXCarousel carousel;
  TTXPage& page = carousel.First();
  // Rows of text, mosaics, double height and ESC under the packets.
  page.SetRow(1,
              "\x01text\x1b\x5b"
              "second set\x0d\x12\x7f\x1e\x1a\x35\x0e"
              "wide\x0f"
              "big");
  page.SetRow(3,
              "\x08\x04\x1d\x07"
              "flash and background\x18"
              "concealed");
  TTXCarousel objects;
  unsigned int objectRow = 1;
  for (std::size_t at = 0; at < size; at += kPacketBytes) {
    const unsigned int row = kFirstPacketRow + data[at] % 5;
    const std::size_t length = size - at - 1 < kPacketBytes - 1 ? size - at - 1 : kPacketBytes - 1;
    const std::string_view text(reinterpret_cast<const char*>(data + at + 1), length);
    if (row == kMagazinePacketRow) {
      carousel.AddHeadPacket(text);
    } else {
      page.AddPacket(row, text);
    }
    if (objectRow < kDisplayRows) {
      objects.First().SetRow(objectRow++, text);
    } else {
      objects.First().AddPacket(26, text);
    }
  }
  ServicePages service;
  service.publicObjects = &objects;
  service.globalObjects = &objects;
  PageEnhancements enhancements;
  DecodePageEnhancements(page.GetPackets(), &carousel.GetHeadPackets(), enhancements);
  HighestLevelUsed(enhancements);
  auto layout = std::make_unique<EnhancementLayout>();
  for (PresentationLevel level : {PresentationLevel::Level1, PresentationLevel::Level15,
                                  PresentationLevel::Level25, PresentationLevel::Level35}) {
    LayOutEnhancements(enhancements, level, &service, *layout);
    for (int i = layout->cellStart[0]; i < layout->cellStart[kLayoutCells]; ++i) {
      if (layout->order[i] >= layout->count) __builtin_trap();
    }
  }
  // The check for broadcast walks the same triplets.
  for (const BroadcastFinding& finding : CheckForBroadcast(carousel, CheckedSubcodes::AsRead)) {
    if (finding.subpage > 0 || finding.row > kMagazinePacketRow || finding.words.empty()) __builtin_trap();
  }
  return 0;
}
