// SPDX-License-Identifier: GPL-3.0-or-later
// Packet streams built packet by packet for the tests, and the parts of a
// page that a stream carries, for comparing pages read in different ways.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "formats/page_file_types.h"
#include "formats/t42_encoding.h"
#include "page/ttx_carousel.h"
#include "page/ttx_page.h"

namespace t42 {

class Stream {
 public:
  Stream& Header(int magazine, int page, unsigned int subcode, unsigned int control = 0,
                 const std::string& text = "") {
    return Add(HeaderPacket(magazine, page, subcode, control, text));
  }
  // A display row (or X/25) of characters with odd parity.
  Stream& Row(int magazine, int row, const std::string& cells) {
    return Add(DisplayRowPacket(magazine, row, cells));
  }
  // A packet of triplets from its TTI cells (designation code first).
  Stream& Triplets(int magazine, int row, const std::string& cells) {
    return Add(TripletPacket(magazine, row, cells));
  }
  Stream& Add(const T42Packet& packet) {
    bytes.append(reinterpret_cast<const char*>(packet.data()), packet.size());
    return *this;
  }
  Stream& Append(const std::string& more) {
    bytes += more;
    return *this;
  }
  // Flips bit `bit` of byte `offset` of packet `packet` (counted from 0).
  Stream& Flip(std::size_t packet, std::size_t offset, int bit) {
    bytes[packet * kT42Bytes + offset] = static_cast<char>(bytes[packet * kT42Bytes + offset] ^ (1 << bit));
    return *this;
  }
  std::size_t Packets() const { return bytes.size() / kT42Bytes; }

  std::string bytes;
};

// `text` padded with spaces, or cut, to 40 cells.
inline std::string Cells40(const std::string& text) {
  std::string cells = text.substr(0, 40);
  cells.resize(40, ' ');
  return cells;
}

// The TTI cells of a packet of triplets: the designation code, then
// `triplets` 18-bit values as three cells each, 0x40 plus six bits.
inline std::string TripletCells(int designation, const std::vector<std::uint32_t>& triplets) {
  std::string cells(1, static_cast<char>(0x40 | designation));
  for (std::size_t t = 0; t < 13; ++t) {
    const std::uint32_t value = t < triplets.size() ? triplets[t] : 0;
    for (int shift = 0; shift < 18; shift += 6) cells += static_cast<char>(0x40 | ((value >> shift) & 0x3F));
  }
  return cells;
}

// A carousel of page `magazinePage` (mpp): subpage n of `subpages` (from 1)
// with subcode n, or 0 when it is alone, and the page numbered as its first
// subpage; `fill(page, n)` gives each its content.
template <typename Fill>
std::unique_ptr<TTXCarousel> MakeCarousel(int magazinePage, int subpages, Fill fill) {
  auto carousel = std::make_unique<TTXCarousel>();
  carousel->SetPageNumber(magazinePage << 8 | (subpages > 1 ? 1 : 0));
  for (int n = 1; n <= subpages; ++n) {
    TTXPage& page = n == 1 ? carousel->First() : carousel->AppendSubPage();
    page.SetSubCode(subpages > 1 ? n : 0);
    fill(page, n);
  }
  return carousel;
}

// The carousel as a packet stream written here.
inline std::string StreamBytes(const TTXCarousel& carousel) {
  std::string bytes;
  std::string problem;
  std::string note;
  EXPECT_TRUE(CarouselAsT42(carousel, bytes, problem, note)) << problem;
  return bytes;
}

// What a subpage holds that a packet stream carries.
struct Carried {
  int pageNumber = 0;
  int subcode = 0;
  unsigned int pageStatus = 0;
  int region = 0;
  std::vector<int> links;
  std::vector<std::string> rows;                     // 0-24, "-" when absent; row 0 from column 8
  std::vector<std::pair<int, std::string>> packets;  // row and cells, six bits a cell
  bool operator==(const Carried& other) const {
    return pageNumber == other.pageNumber && subcode == other.subcode && pageStatus == other.pageStatus &&
           region == other.region && links == other.links && rows == other.rows && packets == other.packets;
  }
};

inline std::ostream& operator<<(std::ostream& out, const Carried& c) {
  out << "{page " << std::hex << c.pageNumber << std::dec << " subcode " << c.subcode << " status "
      << std::hex << c.pageStatus << std::dec << " region " << c.region << " links";
  for (int link : c.links) out << " " << std::hex << link << std::dec;
  for (std::size_t row = 0; row < c.rows.size(); ++row) {
    if (c.rows[row] != "-") out << "\n  row " << row << " [" << c.rows[row] << "]";
  }
  for (const auto& packet : c.packets) out << "\n  packet " << packet.first << " [" << packet.second << "]";
  return out << "}";
}

// Subpage `index` of `carousel`, with the page number the writers give it.
// Blank rows count as absent: neither a TTI file nor a stream written here
// keeps them. A packet's cells count by the bits they carry.
inline Carried CarriedBy(const TTXCarousel& carousel, int index) {
  const TTXPage& page = carousel.SubPage(index);
  Carried c;
  c.pageNumber = NumberedPageNumber(carousel, NumberedSubcodes(carousel)[static_cast<std::size_t>(index)]);
  c.subcode = page.GetSubCode() < 0 ? 0 : page.GetSubCode();
  c.pageStatus = page.GetPageStatus();
  c.region = page.GetRegion();
  for (unsigned int i = 0; i < 6; ++i) c.links.push_back(page.GetFastextLink(i));
  for (unsigned int row = 0; row < 25; ++row) {
    const TTXLine* line = page.FindRow(row);
    std::string cells = line != nullptr ? std::string(line->Cells()) : std::string();
    if (line == nullptr || (row > 0 && line->IsBlank())) {
      c.rows.push_back("-");
      continue;
    }
    cells.resize(40, ' ');
    c.rows.push_back(row == 0 ? cells.substr(8) : cells);
  }
  for (const TTXPacket& packet : page.GetPackets()) {
    std::string cells(packet.line.Cells());
    if (packet.row != 25) {
      for (char& cell : cells) cell = static_cast<char>(0x40 | (cell & 0x3F));
    }
    cells.resize(40, packet.row == 25 ? ' ' : '@');
    c.packets.emplace_back(packet.row, cells);
  }
  return c;
}

inline std::vector<Carried> CarouselCarried(const TTXCarousel& carousel) {
  std::vector<Carried> all;
  for (int n = 0; n < carousel.Count(); ++n) all.push_back(CarriedBy(carousel, n));
  return all;
}

}  // namespace t42
