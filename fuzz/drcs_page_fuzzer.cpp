// SPDX-License-Identifier: GPL-3.0-or-later
// DRCS downloading pages of arbitrary content: the input fills rows 1-24
// (40 bytes each, a row cut short where the input ends), then X/28 packets
// of 40 bytes (their modes and colour tables). Every character of every
// subpage number is decoded as the normal and as the global DRCS page of a
// page whose triplets show all 48 of them at every level; the pixels must
// stay within the values their mode gives.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "display/drcs_pages.h"
#include "display/page_render_model.h"
#include "null_diag.h"
#include "page/packet_triplets.h"
#include "page/teletext_codes.h"
#include "page/ttx_carousel.h"
#include "page/ttx_page.h"

namespace {

constexpr std::size_t kRowBytes = 40;

// The page that shows the characters: at row r, column c, character
// 12 x (r - 1) + c of the normal set and, further on, of the global one.
std::string ShowingPacket(int designation) {
  std::string cells(1, static_cast<char>(0x40 | designation));
  const int first = designation * 6;
  for (int t = 0; t < kTripletsPerPacket; ++t) {
    Triplet triplet;
    if (t == 0) {
      triplet = {static_cast<std::uint8_t>(41 + designation), static_cast<std::uint8_t>(0x04), 0};
    } else if (t == 1) {
      triplet = {static_cast<std::uint8_t>(kFirstRowAddress + 1), static_cast<std::uint8_t>(kDrcsMode),
                 static_cast<std::uint8_t>(designation & 0x4F)};
    } else {
      const int n = first + t - 2;
      triplet = {static_cast<std::uint8_t>(t), static_cast<std::uint8_t>(kDrcsCharacter),
                 static_cast<std::uint8_t>((n % 48) | (n >= 48 ? 0 : kNormalDrcsBit))};
    }
    cells += PacketTripletCells(triplet);
  }
  return cells;
}

bool WithinMode(const DrcsPixels& pixels) {
  const int top = pixels.mode == DrcsMode::OneBit ? 1 : pixels.mode == DrcsMode::TwoBits ? 3 : 15;
  for (const auto& row : pixels.pixels) {
    for (const std::uint8_t value : row) {
      if (value > top) return false;
    }
  }
  return pixels.mode <= DrcsMode::LowResolution;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  SilenceDiag();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  TTXCarousel drcs;
  TTXPage& page = drcs.First();
  std::size_t at = 0;
  for (unsigned int row = 1; row <= 24 && at < size; ++row, at += kRowBytes) {
    const std::size_t length = size - at < kRowBytes ? size - at : kRowBytes;
    page.SetRow(row, std::string_view(reinterpret_cast<const char*>(data + at), length));
  }
  for (; at < size; at += kRowBytes) {
    const std::size_t length = size - at < kRowBytes ? size - at : kRowBytes;
    page.AddPacket(28, std::string_view(reinterpret_cast<const char*>(data + at), length));
  }
  if (size > 0) page.SetSubCode(data[0] & 0x0F);

  for (int s1 = 0; s1 < 16; ++s1) {
    for (int character = -1; character <= kDrcsCharacters; ++character) {
      DrcsPixels pixels;
      const DrcsLookup lookup = FindDrcsCharacter(&drcs, s1, character, pixels);
      if (lookup == DrcsLookup::Found && !WithinMode(pixels)) __builtin_trap();
      if (lookup == DrcsLookup::NoPage) __builtin_trap();
    }
  }
  const DrcsColours colours = DrcsColoursOf(page.GetPackets(), nullptr);
  for (const auto& set : colours.sixteenColours) {
    for (const std::uint8_t entry : set) {
      if (entry >= kPaletteSize) __builtin_trap();
    }
  }

  TTXCarousel shown;
  for (int designation = 0; designation < 8; ++designation)
    shown.First().AddPacket(26, ShowingPacket(designation));
  for (const TTXPacket& packet : page.GetPackets()) shown.First().AddPacket(28, packet.line.Cells());
  RenderView view;
  view.service.normalDrcs = &drcs;
  view.service.globalDrcs = &drcs;
  auto decided = std::make_unique<DecidedPage>();
  for (PresentationLevel level : {PresentationLevel::Level25, PresentationLevel::Level35}) {
    view.level = level;
    DecidePage(shown.First(), view, *decided);
    if (decided->drcsPixelsCount < 0 || decided->drcsPixelsCount > DecidedPage::kMaxDrcsPixels)
      __builtin_trap();
    for (const auto& row : decided->cells) {
      for (const DecidedCell& cell : row) {
        if (cell.shape != CellShape::Drcs || cell.drcs.lookup != DrcsLookup::Found) continue;
        if (cell.drcs.pixels >= decided->drcsPixelsCount) __builtin_trap();
        const DrcsPixels& pixels = decided->drcsPixels[cell.drcs.pixels];
        for (const auto& line : pixels.pixels) {
          for (const std::uint8_t value : line) {
            if (value >= kPaletteSize) __builtin_trap();
          }
        }
      }
    }
  }
  return 0;
}
