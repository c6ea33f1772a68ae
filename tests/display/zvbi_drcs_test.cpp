// SPDX-License-Identifier: GPL-3.0-or-later
// libzvbi as a second opinion on DRCS characters: a page that shows
// characters of its DRCS page and of the global one, sent with both pages,
// drawn by libzvbi, against the pixels this program finds for its cells.
//
// libzvbi takes a page for a DRCS page only where the magazine inventory
// page (M/FD) says it is one; the test sends one.
//
// libzvbi draws characters of one bit a pixel (mode 0) only as they are
// sent: it never chooses the colour table of the multicoloured modes for a
// cell (every DRCS cell takes pens 0 and 1, the cell's colours), and it reads
// a 6 x 5 character (mode 3) as if it took four PTUs. Those modes are checked
// by the decoding tests alone.
#include <gtest/gtest.h>
#include <libzvbi.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "diag_capture.h"
#include "display/drcs_page_fixtures.h"
#include "display/page_render_model.h"
#include "display/zvbi_decoder.h"
#include "formats/page_readers.h"
#include "formats/service_stream_fixture.h"
#include "page/packet_triplets.h"
#include "page/ttx_carousel.h"

namespace {

const DrcsPicture kCorners = {
    "##........##", "#..........#", "............", "....####....", "...#....#...",
    "...#....#...", "....####....", "............", "#..........#", "##........##",
};

// X/27/4 as libzvbi reads its links: link 1 names the DRCS page, link 2 the
// global one (the page number's units in bits 7-10, its tens from bit 15).
std::string DrcsLinkCells(int normal, int global) {
  std::string cells(1, static_cast<char>(0x44));
  const auto put = [&cells](std::uint32_t bits) {
    cells += PacketTripletCells(Triplet{static_cast<std::uint8_t>(bits & 0x3F),
                                        static_cast<std::uint8_t>((bits >> 6) & 0x1F),
                                        static_cast<std::uint8_t>((bits >> 11) & 0x7F)});
  };
  put(0x3F << 7);
  put(0);
  for (const int number : {normal, global}) {
    put((static_cast<std::uint32_t>(number & 0x0F) << 7) |
        (static_cast<std::uint32_t>((number >> 4) & 7) << 15));
    put(0);
  }
  for (int t = 6; t < kTripletsPerPacket; ++t) put(0);
  return cells;
}

// The magazine inventory page's row that lists pages `first` to `first` + 0x19
// (units 0-9 of two tens): `drcs` marked as DRCS pages (type 0xE5), the rest unknown.
T42Packet InventoryRow(int row, int first, const std::vector<int>& drcs) {
  T42Packet packet{};
  SetPacketAddress(packet, 1, row);
  for (int pair = 0; pair < 20; ++pair) {
    const int page = first + (pair < 10 ? pair : 0x10 + pair - 10);
    const bool marked = std::find(drcs.begin(), drcs.end(), page) != drcs.end();
    packet[static_cast<std::size_t>(2 + 2 * pair)] = Hamming84(marked ? 0x5 : 0xF);
    packet[static_cast<std::size_t>(3 + 2 * pair)] = Hamming84(marked ? 0xE : 0xF);
  }
  return packet;
}

TEST(ZvbiDrcsTest, OneBitCharactersOfBothSetsAreDrawnAlike) {
  TempFolder folder;
  // The DRCS page 130: characters 0 and 1; the global one 140: character 0.
  const std::string normalPtus = DrcsPlanePtu(kStreamArrow) + DrcsPlanePtu(kCorners);
  const std::string globalPtus = DrcsPlanePtu(kStreamBlock);
  const std::string shownTriplets = PacketCells(0, {{RowAddress(2), kSetActivePosition, 1},
                                                    {1, kDrcsCharacter, kNormalDrcsBit | 0},
                                                    {2, kDrcsCharacter, kNormalDrcsBit | 1},
                                                    {3, kDrcsCharacter, 0},
                                                    {RowAddress(4), kSetActivePosition, 5},
                                                    {5, kBackgroundColour, 4},
                                                    {5, kDrcsCharacter, kNormalDrcsBit | 1},
                                                    kTermination});
  const std::string row2 =
      "\x03"
      "abcdefgh";
  const std::string row4 =
      "\x06"
      "cyan text";

  auto decoder = std::make_unique<ZvbiDecoder>();
  for (int pass = 0; pass < 2; ++pass) {
    decoder->Send(HeaderPacket(1, 0xFD, 0, 0, std::string_view()));
    decoder->Send(InventoryRow(2, 0x20, {0x30}));
    decoder->Send(InventoryRow(3, 0x40, {0x40}));
    for (const auto& [number, function, ptus] :
         {std::make_tuple(0x30, 5, normalPtus),
          std::make_tuple(0x40, 4, globalPtus + std::string(20, '@'))}) {
      decoder->Send(HeaderPacket(1, number, 0, 0, std::string_view()));
      // libzvbi knows no global DRCS page type: its page is sent without modes.
      if (function == 5) decoder->Send(TripletPacket(1, 28, DrcsModesCells({{0, 0}, {1, 0}}, function)));
      decoder->Send(DisplayRowPacket(1, 1, ptus));
    }
    decoder->Send(HeaderPacket(1, 0x00, 0, 0, std::string_view()));
    decoder->Send(TripletPacket(1, 27, DrcsLinkCells(0x30, 0x40)));
    decoder->Send(TripletPacket(1, 26, shownTriplets));
    decoder->Send(DisplayRowPacket(1, 2, row2));
    decoder->Send(DisplayRowPacket(1, 4, row4));
    decoder->Send(HeaderPacket(1, 0x01, 0, 0, std::string_view()));
  }
  vbi_page formatted;
  ASSERT_TRUE(
      vbi_fetch_vt_page(decoder->Get(), &formatted, 0x100, VBI_ANY_SUBNO, VBI_WST_LEVEL_2p5, 25, false));
  // The fetched page holds the cache's pages until it is given back.
  const std::unique_ptr<vbi_page, void (*)(vbi_page*)> release(&formatted, vbi_unref_page);
  const int width = formatted.columns * 12;
  std::vector<std::uint32_t> canvas(static_cast<std::size_t>(width) * formatted.rows * 10);
  vbi_draw_vt_page(&formatted, VBI_PIXFMT_RGBA32_LE, canvas.data(), true, true);

  // The same pages as this program reads them from page files.
  const auto normal = LoadPageFile(
      folder.Write("normal.tti",
                   DrcsSubpageTti(0x130, 0, {{0, DrcsPlanePtu(kStreamArrow)}, {1, DrcsPlanePtu(kCorners)}})),
      "normal.tti");
  const auto global =
      LoadPageFile(folder.Write("global.tti", DrcsSubpageTti(0x140, 0, {{0, globalPtus}})), "global.tti");
  const auto shown = LoadPageFile(folder.Write("shown.tti", "PN,10000\r\nOL,2," + row2 + "\r\nOL,4," + row4 +
                                                                "\r\nOL,26," + shownTriplets + "\r\n"),
                                  "shown.tti");
  RenderView view;
  view.level = PresentationLevel::Level25;
  view.service.normalDrcs = normal.get();
  view.service.globalDrcs = global.get();
  auto decided = std::make_unique<DecidedPage>();
  DecidePage(shown->First(), view, *decided);

  const std::pair<int, int> cells[] = {{2, 1}, {2, 2}, {2, 3}, {4, 5}};
  for (const auto& [row, column] : cells) {
    SCOPED_TRACE("row " + std::to_string(row) + " column " + std::to_string(column));
    const DecidedCell& cell = decided->cells[row][column];
    ASSERT_EQ(cell.shape, CellShape::Drcs);
    ASSERT_EQ(cell.drcs.lookup, DrcsLookup::Found);
    const vbi_char& theirs = formatted.text[row * formatted.columns + column];
    ASSERT_EQ(theirs.unicode >> 12, 0xFu) << "libzvbi shows a DRCS character";
    EXPECT_EQ(static_cast<int>(theirs.foreground), cell.foreground);
    EXPECT_EQ(static_cast<int>(theirs.background), cell.background);
    const std::uint32_t ink = formatted.color_map[theirs.foreground];
    const DrcsPixels& ours = decided->drcsPixels[cell.drcs.pixels];
    for (int y = 0; y < kDrcsRows; ++y) {
      for (int x = 0; x < kDrcsColumns; ++x) {
        const std::uint32_t pixel =
            canvas[static_cast<std::size_t>((row * 10 + y) * width + column * 12 + x)] & 0xFFFFFF;
        EXPECT_EQ(pixel == (ink & 0xFFFFFF), ours.pixels[y][x] != 0) << x << "," << y;
      }
    }
  }
}

}  // namespace
