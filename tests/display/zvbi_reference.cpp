// SPDX-License-Identifier: GPL-3.0-or-later
#include "display/zvbi_reference.h"

#include <libzvbi.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

#include "display/zvbi_decoder.h"
#include "formats/t42_encoding.h"
#include "page/packet_triplets.h"
#include "page/teletext_codes.h"
#include "page/ttx_page.h"

namespace {

// Plays a teletext page, with its magazine packets and object pages, into a libzvbi decoder as
// broadcast packets, then copies what libzvbi formats into plain cells and colours. The helpers
// build the pieces: one renumbers object invocations, one sends an object page, one makes the
// packet that links to both object pages. Order matters throughout: a header opens a page, the
// packets after it belong to that page, and the next header of the magazine closes it. The decoder
// lives for one call, so nothing carries over between pages.
constexpr int kX26 = 26;

// The cells of X/26 packet `cells` with every invocation of a local object
// numbering the triplet after the one it names.
std::string OneTripletFurther(std::string_view cells) {
  // Works on a copy. Cell 0 holds the designation code, so triplet i starts at cell 1 + i *
  // kCellsPerTriplet, and the loop stops before a triplet that the cells hold only in part.
  std::string out(cells);
  for (int i = 0; i < kTripletsPerPacket && 1 + (i + 1) * kCellsPerTriplet <= static_cast<int>(cells.size());
       ++i) {
    Triplet t = PacketTriplet(cells, i);
    // Only row-address triplets that invoke an object with source bits 01, a local one, are
    // renumbered. Address 40 passes: 40 >> 3 is 5, and its low two bits are 1.
    if (t.address < kFirstRowAddress || !IsObjectInvocation(t.mode) || ((t.address >> 3) & 3) != 1) continue;
    const int designation = ((t.data >> 4) & 7) | ((t.address & 1) << 3);
    // Packet and triplet become one running number, so the step carries into the next packet. With
    // 13 triplets a packet, data 0x1C (packet 1, triplet 12) gives 26, which is packet 2, triplet
    // 0: data 0x20.
    const int next = designation * kTripletsPerPacket + (t.data & 0x0F) + 1;
    t.data =
        static_cast<std::uint8_t>((((next / kTripletsPerPacket) & 7) << 4) | (next % kTripletsPerPacket));
    // The designation's fourth bit does not fit in the data and sits in address bit 0, so a carry
    // from packet 7 to 8 must change the address too.
    t.address = static_cast<std::uint8_t>((t.address & ~1) | ((next / kTripletsPerPacket) >> 3 & 1));
    out.replace(1 + static_cast<std::size_t>(i) * kCellsPerTriplet, kCellsPerTriplet, PacketTripletCells(t));
  }
  return out;
}

// An object page as broadcast: every packet of triplets, rows 1-24 among
// them, in Hamming 24/18.
void SendObjectPage(ZvbiDecoder& decoder, int magazine, int number, const TTXPage& page) {
  // A negative subcode is sent as 0.
  decoder.Send(HeaderPacket(magazine, number, static_cast<unsigned int>(std::max(page.GetSubCode(), 0)), 0,
                            std::string_view()));
  for (int row = 1; row < kDisplayRows; ++row) {
    if (const TTXLine* line = page.FindRow(static_cast<unsigned int>(row))) {
      decoder.Send(TripletPacket(magazine, row, line->Cells()));
    }
  }
  for (const TTXPacket& packet : page.GetPackets()) {
    if (packet.row == 25 || packet.row == kX26)
      decoder.Send(TripletPacket(magazine, packet.row, packet.line.Cells()));
  }
}

// The page's links to its object pages (X/27/4): link 0 the GPOP, link 1
// the POP, each two triplets, the page number's units in bits 7-10 of the
// first and its tens from bit 15, the same magazine.
std::string ObjectLinkCells(const ReferenceObjectPages& objects) {
  std::string cells(1, static_cast<char>(0x44));
  // Splits 18 bits, lowest first, into 6 of address, 5 of mode and 7 of data. Page 0x1F gives
  // 0x8780: address 0, mode 0x1E, data 0x10.
  const auto put = [&cells](std::uint32_t bits) {
    cells += PacketTripletCells(Triplet{static_cast<std::uint8_t>(bits & 0x3F),
                                        static_cast<std::uint8_t>((bits >> 6) & 0x1F),
                                        static_cast<std::uint8_t>((bits >> 11) & 0x7F)});
  };
  for (const int number : {objects.globalNumber, objects.publicNumber}) {
    put((static_cast<std::uint32_t>(number & 0x0F) << 7) |
        (static_cast<std::uint32_t>((number >> 4) & 7) << 15));
    put(0);
  }
  // The two links fill triplets 0-3; zeros pad the packet to full length.
  for (int t = 4; t < kTripletsPerPacket; ++t) put(0);
  return cells;
}

}  // namespace

ReferencePage FormatWithZvbi(const TTXPage& page, int pageNumber, const std::vector<TTXPacket>* magazine,
                             int level, LocalObjectNumbers numbers, const ReferenceObjectPages* objects) {
  auto decoder = std::make_unique<ZvbiDecoder>();
  // The region supplies the upper bits of libzvbi's character set code and the header's language
  // option the lower three: region 6 with option 7 gives 0x37.
  vbi_teletext_set_default_region(decoder->Get(), page.GetRegion() * 8);
  // The low eight bits are dropped: 0x15000 becomes 0x150, magazine 1, page 0x50.
  const int mpp = (pageNumber >> 8) & 0xFFF;
  const int number = mpp & 0xFF;
  const int magazineNumber = (mpp >> 8) & 7;
  // The language's three bits go to control bits 12-14 and the two status bits to 5-6: language 7
  // with status 1 gives 0x7020.
  const unsigned int language = static_cast<unsigned int>(page.GetLanguage());
  // C5 newsflash and C6 subtitle are status bits 0 and 1 in a page file.
  const unsigned int control = ((language & 1) << 12) | ((language & 2) << 12) | ((language & 4) << 12) |
                               ((page.GetPageStatus() & 3) << 5);

  // Both passes feed the same decoder, so in the second the magazine packets, object pages and
  // links are already known from the first.
  for (int pass = 0; pass < 2; ++pass) {
    if (magazine != nullptr) {
      for (const TTXPacket& packet : *magazine) {
        decoder->Send(TripletPacket(magazineNumber, 29, packet.line.Cells()));
      }
    }
    if (objects != nullptr) {
      if (objects->publicObjects != nullptr)
        SendObjectPage(*decoder, magazineNumber, objects->publicNumber, *objects->publicObjects);
      if (objects->globalObjects != nullptr)
        SendObjectPage(*decoder, magazineNumber, objects->globalNumber, *objects->globalObjects);
    }
    // This header also closes the last object page sent.
    decoder->Send(HeaderPacket(magazineNumber, number, 0, control, std::string_view()));
    if (objects != nullptr) decoder->Send(TripletPacket(magazineNumber, 27, ObjectLinkCells(*objects)));
    for (const TTXPacket& packet : page.GetPackets()) {
      // Only the page's own X/26 packets are renumbered; object pages go out as written.
      if (packet.row == kX26 && numbers == LocalObjectNumbers::OneTripletFurther) {
        decoder->Send(TripletPacket(magazineNumber, packet.row, OneTripletFurther(packet.line.Cells())));
      } else if (packet.row == kX26 || packet.row == 27 || packet.row == 28) {
        decoder->Send(TripletPacket(magazineNumber, packet.row, packet.line.Cells()));
      }
    }
    for (int row = 1; row < kDisplayRows; ++row) {
      if (const TTXLine* line = page.FindRow(static_cast<unsigned int>(row))) {
        decoder->Send(DisplayRowPacket(magazineNumber, row, line->Cells()));
      }
    }
    // The next page's header completes this one.
    decoder->Send(HeaderPacket(magazineNumber, (number + 1) & 0xFF, 0, 0, std::string_view()));
  }

  ReferencePage out;
  vbi_page formatted;
  const vbi_wst_level levels[] = {VBI_WST_LEVEL_1, VBI_WST_LEVEL_1p5, VBI_WST_LEVEL_2p5, VBI_WST_LEVEL_3p5};
  // libzvbi numbers magazine 0 as 8, so page 0x50 there is fetched as 0x850. On failure the
  // default result goes back with `formatted` false, and there is no page to release.
  if (!vbi_fetch_vt_page(decoder->Get(), &formatted,
                         static_cast<vbi_pgno>(((magazineNumber == 0 ? 8 : magazineNumber) << 8) | number),
                         VBI_ANY_SUBNO, levels[level], kDisplayRows, false)) {
    return out;
  }
  out.formatted = true;
  // libzvbi keeps colour indices up to 31 in a field typed with its eight colours.
  static_assert(sizeof formatted.screen_color == sizeof out.screenColour);
  // Copying bytes avoids reading an enum object whose value lies outside its type's range.
  std::memcpy(&out.screenColour, &formatted.screen_color, sizeof out.screenColour);
  for (int i = 0; i < 32; ++i) {
    const std::uint32_t rgba = formatted.color_map[i];  // 0xAABBGGRR
    // Swaps red and blue and drops alpha: 0xFF0088FF becomes 0x00FF8800.
    out.colours[i] = ((rgba & 0xFF) << 16) | (rgba & 0xFF00) | ((rgba >> 16) & 0xFF);
  }
  for (int row = 0; row < kDisplayRows; ++row) {
    for (int column = 0; column < kColumns; ++column) {
      // The stride is libzvbi's own column count, which may differ from kColumns; using kColumns
      // could shift each later row.
      const vbi_char& c = formatted.text[row * formatted.columns + column];
      ReferenceCell& cell = out.cells[row][column];
      cell.unicode = c.unicode;
      cell.foreground = c.foreground;
      cell.background = c.background;
      cell.size = c.size;
      cell.flash = c.flash != 0;
      cell.conceal = c.conceal != 0;
      cell.underline = c.underline != 0;
      cell.bold = c.bold != 0;
      cell.italic = c.italic != 0;
      cell.proportional = c.proportional != 0;
      cell.opacity = c.opacity;
    }
  }
  // Releases the fetched page after the last read from it; the result holds copies and outlives
  // the decoder.
  vbi_unref_page(&formatted);
  return out;
}
