// SPDX-License-Identifier: GPL-3.0-or-later
// Carousels as packet streams. The file's magazine packets (M/29) come
// first, then each subpage as its header, its links as X/27/0 (when it has
// any), its enhancement packets in the order it keeps them, and its rows 1 to
// 24; blank rows are left out, as in TTI files. A time-filling header (page
// FF of the magazine) follows each subpage: receivers take a subpage as whole
// only at the next header of another page, and a carousel's subpages share
// their page number. Each subpage's region goes into the X/28 or M/29 packet
// that it is read from (t42_region_plan.h).
#include <cstdio>
#include <string>
#include <vector>

#include "formats/page_file_types.h"
#include "formats/t42_encoding.h"
#include "formats/t42_page_fields.h"
#include "formats/t42_region_plan.h"
#include "page/ttx_carousel.h"

namespace {

constexpr int kUnnumberedMagazinePage = kUnnumberedPage >> 8;
constexpr int kDefaultMagazinePage = 0x100;
constexpr int kLinkControl = 0x0F;  // b4: row 24 is shown; the reserved bits set
constexpr int kHeaderTextColumn = 8;
constexpr std::size_t kCheckedHeaderCharacters = 24;  // columns 8-31: not the clock
constexpr int kRowX25 = 25;
constexpr int kRowX27 = 27;
constexpr std::size_t kCheckWordByte = 40;  // the check word's place in X/27/0
constexpr int kTimeFillingPage = 0xFF;
constexpr unsigned int kTimeFillingSubcode = 0x3F7F;
// Of a page's control bits, a filler keeps the transmission mode (C11) and
// the national option (C12-C14) that the rolling header is shown in.
constexpr unsigned int kFillerControlBits = 0xF << 11;

void Append(std::string& out, const T42Packet& packet) {
  out.append(reinterpret_cast<const char*>(packet.data()), packet.size());
}

std::string_view CellsOf(const TTXLine* line) { return line != nullptr ? line->Cells() : std::string_view(); }

// The n-th subcode of decimal digits that a header can hold (0000, 0001, ...
// 0079, 0100, ...).
constexpr int kDecimalSubcodes = kDecimalSubcodeCount;
unsigned int DecimalSubcode(int n) {
  const auto k = static_cast<unsigned int>(n);
  return (k / 800) << 12 | (k / 80 % 10) << 8 | (k / 10 % 8) << 4 | k % 10;
}

// The subcodes the subpages are sent with: those the writers number them
// with (their own where they have one), unless one has no place in a header
// or they do not rise along the carousel (a receiver orders the subpages by
// subcode); then the subpages are numbered in turn with the subcodes of
// decimal digits, from 0001. False when there are more subpages than such
// subcodes.
bool StreamSubcodes(const TTXCarousel& carousel, std::vector<unsigned int>& subcodes, std::string& note) {
  subcodes.clear();
  bool own = true;
  for (const int numbered : NumberedSubcodes(carousel)) {
    unsigned int subcode = 0;
    own = own && SubcodeForStream(numbered, subcode) && (subcodes.empty() || subcode > subcodes.back());
    subcodes.push_back(subcode);
  }
  if (own) return true;
  if (subcodes.size() >= static_cast<std::size_t>(kDecimalSubcodes)) return false;
  for (std::size_t n = 0; n < subcodes.size(); ++n) {
    subcodes[n] = DecimalSubcode(subcodes.size() > 1 ? static_cast<int>(n + 1) : 0);
  }
  char last[8];
  std::snprintf(last, sizeof last, "%04X", subcodes.back());
  note =
      subcodes.size() > 1
          ? std::string(
                "the subcodes could not be sent as they are: the subpages were sent as subcodes 0001 to ") +
                last
          : "the subcode could not be sent as it is: it was sent as 0000";
  return true;
}

void PutCheckWord(T42Packet& packet, std::uint16_t check) {
  packet[kCheckWordByte] = static_cast<std::uint8_t>(check >> 8);
  packet[kCheckWordByte + 1] = static_cast<std::uint8_t>(check);
}

T42Packet LinkPacket(int magazine, const TTXPage& page, std::uint16_t check) {
  std::string cells(kT42DataBytes, '\0');  // designation code 0
  for (int i = 0; i < kFastextLinkCount; ++i) {
    const LinkNibbles nibbles = NibblesForLink(page.GetFastextLink(static_cast<unsigned int>(i)), magazine);
    for (std::size_t n = 0; n < kLinkNibbles; ++n) {
      cells[1 + static_cast<std::size_t>(i) * kLinkNibbles + n] = static_cast<char>(nibbles[n]);
    }
  }
  cells[1 + kFastextLinkCount * kLinkNibbles] = kLinkControl;
  T42Packet packet = NibblePacket(magazine, kRowX27, cells);
  PutCheckWord(packet, check);
  return packet;
}

// Only a link packet carries the check word, so only its pages need one.
std::uint16_t CheckWord(const TTXPage& page, std::string_view headerText) {
  PageCheckWord check;
  check.Add(headerText, kCheckedHeaderCharacters);
  for (unsigned int row = 1; row < kDisplayRows; ++row) check.Add(CellsOf(page.FindRow(row)), kColumns);
  std::string_view row25;
  for (const TTXPacket& packet : page.GetPackets()) {
    if (packet.row == kRowX25) row25 = packet.line.Cells();
  }
  check.Add(row25, kColumns);
  return check.Value();
}

bool HasLinks(const TTXPage& page) {
  for (int i = 0; i < kFastextLinkCount; ++i) {
    if (page.GetFastextLink(static_cast<unsigned int>(i)) != kNoLink) return true;
  }
  return false;
}

// `regionPacket`: the index of the packet sent with the page's region, or -1.
void AppendSubpage(std::string& out, const TTXPage& page, int magazinePage, unsigned int subcode,
                   int regionPacket) {
  const int magazine = magazinePage >> 8;
  const std::string_view header = CellsOf(page.FindRow(0));
  const std::string_view headerText =
      header.size() > kHeaderTextColumn ? header.substr(kHeaderTextColumn) : std::string_view();
  const unsigned int control = ControlFromPageStatus(page.GetPageStatus());
  Append(out, HeaderPacket(magazine, magazinePage & 0xFF, subcode, control, headerText));

  const bool links = HasLinks(page);
  if (links) Append(out, LinkPacket(magazine, page, CheckWord(page, headerText)));
  const std::vector<TTXPacket>& packets = page.GetPackets();
  for (std::size_t index = 0; index < packets.size(); ++index) {
    const TTXPacket& packet = packets[index];
    if (packet.line.IsBlank()) continue;
    const std::string_view cells = packet.line.Cells();
    if (static_cast<int>(index) == regionPacket) {
      Append(out, TripletPacket(magazine, packet.row, CellsWithRegion(cells, page.GetRegion())));
    } else if (packet.row == kRowX25) {
      Append(out, DisplayRowPacket(magazine, packet.row, cells));
    } else if (packet.row == kRowX27 && packet.Designation() < 4) {
      // Links of the page's own fastext fields take the place of a kept X/27/0.
      if (links && packet.Designation() == 0) continue;
      T42Packet coded = NibblePacket(magazine, packet.row, cells);
      if (packet.Designation() == 0) PutCheckWord(coded, CheckWord(page, headerText));
      Append(out, coded);
    } else {
      Append(out, TripletPacket(magazine, packet.row, cells));
    }
  }
  for (unsigned int row = 1; row < kDisplayRows; ++row) {
    const TTXLine* line = page.FindRow(row);
    if (line != nullptr && !line->IsBlank()) {
      Append(out, DisplayRowPacket(magazine, static_cast<int>(row), line->Cells()));
    }
  }
  Append(out, HeaderPacket(magazine, kTimeFillingPage, kTimeFillingSubcode, control & kFillerControlBits,
                           headerText));
}

}  // namespace

bool StreamSendsPageNumber(int pageNumber) {
  const int magazinePage = (pageNumber >> 8) & 0xFFF;
  return magazinePage == kUnnumberedMagazinePage ||
         (magazinePage >= 0x100 && magazinePage <= 0x8FF && (magazinePage & 0xFF) != kTimeFillingPage);
}

bool CarouselAsT42(const TTXCarousel& carousel, std::string& out, std::string& problem, std::string& note) {
  int magazinePage = (carousel.GetPageNumber() >> 8) & 0xFFF;
  if (magazinePage == kUnnumberedMagazinePage) {
    magazinePage = kDefaultMagazinePage;
    note = "the page had no number: it was sent as page 100";
  } else if (!StreamSendsPageNumber(carousel.GetPageNumber())) {
    char number[8];
    std::snprintf(number, sizeof number, "%03X", static_cast<unsigned int>(magazinePage));
    problem = std::string("page ") + number +
              " cannot be sent in a packet stream: receivers take page FF for time filling";
    return false;
  }
  std::vector<unsigned int> subcodes;
  std::string subcodeNote;
  if (!StreamSubcodes(carousel, subcodes, subcodeNote)) {
    problem = "a carousel of more than " + std::to_string(kDecimalSubcodes - 1) + " subpages cannot be sent";
    return false;
  }
  if (!subcodeNote.empty()) note += (note.empty() ? "" : "; ") + subcodeNote;
  std::string regionNote;
  const RegionPlan regions = PlanRegions(carousel, magazinePage, regionNote);
  if (!regionNote.empty()) note += (note.empty() ? "" : "; ") + regionNote;
  out.clear();
  out.reserve(subcodes.size() * (kStoredRows + 3) * kT42Bytes);
  const std::vector<TTXPacket>& head = carousel.GetHeadPackets();
  for (std::size_t index = 0; index < head.size(); ++index) {
    const TTXPacket& packet = head[index];
    if (packet.line.IsBlank()) continue;
    const std::string_view cells = packet.line.Cells();
    if (static_cast<int>(index) == regions.headPacket) {
      Append(out, TripletPacket(magazinePage >> 8, packet.row, CellsWithRegion(cells, regions.headRegion)));
    } else {
      Append(out, TripletPacket(magazinePage >> 8, packet.row, cells));
    }
  }
  for (int n = 0; n < carousel.Count(); ++n) {
    const auto at = static_cast<std::size_t>(n);
    AppendSubpage(out, carousel.SubPage(n), magazinePage, subcodes[at], regions.ownPackets[at]);
  }
  return true;
}
