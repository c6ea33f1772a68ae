// SPDX-License-Identifier: GPL-3.0-or-later
#include "formats/stream_service_pages.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "formats/t42_encoding.h"
#include "formats/t42_packet_grid.h"
#include "page/regular_file.h"
#include "page/ttx_carousel.h"
#include "page/ttx_page.h"

namespace {

constexpr int kMagazines = 8;
constexpr int kTablePage = 0xFE;
constexpr int kTimeFilling = 0xFF;
constexpr int kLastRow = 28;
constexpr int kNoPage = -1;

using RawRow = std::array<std::uint8_t, kT42DataBytes>;

// A subpage as received: its raw rows and packets, the last copy of each.
struct RawSubpage {
  std::map<int, RawRow> rows;                     // 1-25
  std::map<std::pair<int, int>, RawRow> packets;  // (row 26-28, designation)
};
using RawPage = std::map<unsigned int, RawSubpage>;  // by subcode

// Goes through the stream's packets, which `next` gives one by one, handing
// each row to the page that its magazine (or, in serial transmission, the
// stream) is receiving.
template <typename NextPacket, typename OnRow>
void ScanPackets(NextPacket next, OnRow onRow) {
  struct Reception {
    int page = kNoPage;  // mpp
    unsigned int subcode = 0;
    bool serial = false;
  };
  std::array<Reception, kMagazines + 1> receptions{};
  T42Packet packet{};
  while (next(packet)) {
    int magazine = 0;
    int row = 0;
    if (!DecodePacketAddress(packet.data(), magazine, row)) continue;
    Reception& reception = receptions[static_cast<std::size_t>(magazine)];
    if (row == 0) {
      int n[8];
      for (int i = 0; i < 8; ++i) n[i] = UnHamming84(packet[2 + static_cast<std::size_t>(i)]);
      for (Reception& other : receptions) {
        if (&other == &reception || other.serial) other.page = kNoPage;
      }
      if (n[0] < 0 || n[1] < 0 || n[2] < 0 || n[3] < 0 || n[4] < 0 || n[5] < 0) {
        reception.page = kNoPage;
        continue;
      }
      if (n[7] >= 0) reception.serial = (n[7] & 1) != 0;
      const int page = n[1] << 4 | n[0];
      reception.page = page == kTimeFilling ? kNoPage : magazine << 8 | page;
      reception.subcode = static_cast<unsigned int>(n[2] | (n[3] & 7) << 4 | n[4] << 8 | (n[5] & 3) << 12);
      continue;
    }
    if (row > kLastRow || reception.page == kNoPage) continue;
    onRow(reception.page, reception.subcode, row, packet.data() + 2);
  }
}

// The packets of a stream: from a file, read in pieces, or from bytes in
// memory, found on the stream's packet grid as the stream's reader finds
// them, so that a byte lost or gained moves the packets after it with it.
// A packet that straddles a break is left out: its bytes may be another's.
class PacketSource final : public T42PacketSink {
 public:
  static std::unique_ptr<PacketSource> OfFile(const std::string& path) {
    auto source = std::unique_ptr<PacketSource>(new PacketSource());
    source->m_File = OpenRegularFile(path);
    return source;
  }
  static std::unique_ptr<PacketSource> OfBytes(std::string_view bytes) {
    auto source = std::unique_ptr<PacketSource>(new PacketSource());
    source->m_Bytes = bytes;
    return source;
  }
  bool Opened() const { return m_File != nullptr || m_Bytes.data() != nullptr; }
  void Rewind() {
    if (m_File != nullptr) std::rewind(m_File.get());
    m_At = 0;
    m_Grid = std::make_unique<T42PacketGrid>(*this);
    m_Packets.clear();
    m_Next = 0;
    m_Ended = false;
  }
  bool Next(T42Packet& packet) {
    while (m_Next == m_Packets.size()) {
      if (m_Ended) return false;
      m_Packets.clear();
      m_Next = 0;
      Read();
    }
    packet = m_Packets[m_Next++];
    return true;
  }

  bool Packet(const std::uint8_t* packet, PacketFit fit) override {
    if (fit != PacketFit::Whole) return true;
    T42Packet& kept = m_Packets.emplace_back();
    std::copy(packet, packet + kT42Bytes, kept.begin());
    return true;
  }
  bool Skipped(std::size_t) override { return true; }
  void Lost() override {}

 private:
  static constexpr std::size_t kChunkBytes = kT42Bytes * 1560;  // about 64 KB

  PacketSource() : m_Grid(std::make_unique<T42PacketGrid>(*this)) {}

  // Hands the grid the next piece of the stream, or ends it.
  void Read() {
    std::size_t got = 0;
    if (m_File != nullptr) {
      m_Chunk.resize(kChunkBytes);
      got = std::fread(m_Chunk.data(), 1, m_Chunk.size(), m_File.get());
      if (got > 0) m_Grid->Add(m_Chunk.data(), got);
    } else if (m_At < m_Bytes.size()) {
      got = std::min(kChunkBytes, m_Bytes.size() - m_At);
      m_Grid->Add(reinterpret_cast<const std::uint8_t*>(m_Bytes.data()) + m_At, got);
      m_At += got;
    }
    if (got == 0) {
      m_Grid->Finish();
      m_Ended = true;
    }
  }

  std::unique_ptr<std::FILE, FileCloser> m_File;
  std::string_view m_Bytes;
  std::size_t m_At = 0;
  std::vector<std::uint8_t> m_Chunk;
  std::unique_ptr<T42PacketGrid> m_Grid;
  std::vector<T42Packet> m_Packets;  // found in the last piece, handed out from m_Next
  std::size_t m_Next = 0;
  bool m_Ended = false;
};

int Nibble(const RawRow& row, int index) { return UnHamming84(row[static_cast<std::size_t>(index)]); }

// The page number of a link of the table: magazine, tens and units.
int LinkedPage(const RawRow& row, int first) {
  const int m = Nibble(row, first);
  const int tens = Nibble(row, first + 1);
  const int units = Nibble(row, first + 2);
  if (m < 0 || tens < 0 || units < 0 || (tens == 0xF && units == 0xF)) return kNoPage;
  return ((m & 7) == 0 ? 8 : m & 7) << 8 | tens << 4 | units;
}

// What the magazine organisation table says of page `page` (its two last
// digits): the link numbers of its POP and DRCS page, 0 for none.
bool TableEntry(const RawSubpage& table, int page, int& popLink, int& drcsLink) {
  const int tens = page >> 4;
  const int units = page & 0xF;
  int row = 0;
  int pair = 0;
  if (units <= 9) {
    row = 1 + tens / 2;
    pair = (tens % 2) * 10 + units;
  } else {
    row = 9 + tens / 3;
    pair = (tens % 3) * 6 + units - 10;
  }
  const auto found = table.rows.find(row);
  if (found == table.rows.end()) return false;
  const int pop = Nibble(found->second, 2 * pair);
  const int drcs = Nibble(found->second, 2 * pair + 1);
  popLink = pop < 0 ? 0 : pop & 7;
  drcsLink = drcs < 0 ? 0 : drcs & 7;
  return true;
}

// Link `link` (0-7) of the object page links in rows 19-20 (or 22-23).
int ObjectLink(const RawSubpage& table, int firstRow, int link) {
  const auto found = table.rows.find(firstRow + link / 4);
  return found == table.rows.end() ? kNoPage : LinkedPage(found->second, (link % 4) * 10);
}

// Link `link` (0-7) of the DRCS page links in row 21 (or 24).
int DrcsLink(const RawSubpage& table, int row, int link) {
  const auto found = table.rows.find(row);
  return found == table.rows.end() ? kNoPage : LinkedPage(found->second, link * 4);
}

int EitherLevel(int level25, int level35) { return level25 != kNoPage ? level25 : level35; }

// The page function of an X/28/0 or X/28/3 packet: its first four bits.
int PageFunction(const RawRow& bytes) {
  const std::int32_t value = UnHamming2418(bytes.data() + 1);
  return value < 0 ? -1 : static_cast<int>(value & 0xF);
}

char TripletCell(unsigned int bits) { return static_cast<char>(0x40 | (bits & 0x3F)); }

// A packet of triplets in the form the page model keeps X/26 packets in.
std::string TripletCells(const RawRow& bytes) {
  std::string cells(1, TripletCell(static_cast<unsigned int>(std::max(UnHamming84(bytes[0]), 0))));
  for (int t = 0; t < kT42Triplets; ++t) {
    const std::uint8_t* code = bytes.data() + 1 + static_cast<std::ptrdiff_t>(3) * t;
    std::int32_t value = UnHamming2418(code);
    if (value < 0) value = static_cast<std::int32_t>(Hamming2418Bits(code));
    const auto bits = static_cast<unsigned int>(value);
    cells += TripletCell(bits);
    cells += TripletCell(bits >> 6);
    cells += TripletCell(bits >> 12);
  }
  return cells;
}

std::string CharacterCells(const RawRow& bytes) {
  std::string cells;
  for (std::uint8_t byte : bytes) cells += static_cast<char>(byte & 0x7F);
  return cells;
}

// The carousel of a page as received; its rows as triplets for an object
// page, as pattern cells for a DRCS page.
std::unique_ptr<TTXCarousel> CarouselOf(int mpp, const RawPage& raw, bool objects) {
  if (raw.empty()) return nullptr;
  auto carousel = std::make_unique<TTXCarousel>();
  carousel->SetPageNumber(mpp << 8);
  bool first = true;
  for (const auto& [subcode, subpage] : raw) {
    TTXPage& page = first ? carousel->First() : carousel->AppendSubPage();
    first = false;
    page.SetSubCode(static_cast<int>(subcode));
    for (const auto& [row, bytes] : subpage.rows) {
      if (objects && row == 25) {
        page.AddPacket(25, TripletCells(bytes));
      } else {
        page.SetRow(static_cast<unsigned int>(row), objects ? TripletCells(bytes) : CharacterCells(bytes));
      }
    }
    for (const auto& [key, bytes] : subpage.packets)
      page.AddPacket(static_cast<unsigned int>(key.first), TripletCells(bytes));
  }
  carousel->SetLoaded(true);
  carousel->ClearModified();
  return carousel;
}

// The lowest page of `function`, in `magazine` first.
int PageOfFunction(const std::map<int, int>& functions, int function, int magazine) {
  int found = kNoPage;
  for (const auto& [mpp, f] : functions) {
    if (f != function) continue;
    if ((mpp >> 8) == magazine) return mpp;
    if (found == kNoPage) found = mpp;
  }
  return found;
}

}  // namespace

StreamServicePages::StreamServicePages() = default;
StreamServicePages::~StreamServicePages() = default;
StreamServicePages::StreamServicePages(StreamServicePages&&) noexcept = default;
StreamServicePages& StreamServicePages::operator=(StreamServicePages&&) noexcept = default;

namespace {

bool FindServicePages(PacketSource& source, int magazinePage, StreamServicePages& out) {
  if (!source.Opened()) return false;
  const auto next = [&source](T42Packet& packet) { return source.Next(packet); };
  const int magazine = (magazinePage >> 8) & 0xF;
  const int tablePage = magazine << 8 | kTablePage;
  RawSubpage table;
  bool haveTable = false;
  std::map<int, int> functions;  // mpp -> page function, the first seen
  ScanPackets(next, [&](int mpp, unsigned int, int row, const std::uint8_t* data) {
    RawRow bytes;
    std::copy(data, data + kT42DataBytes, bytes.begin());
    if (mpp == tablePage && row <= 24) {
      table.rows[row] = bytes;
      haveTable = true;
    } else if (row == 28) {
      const int designation = UnHamming84(bytes[0]);
      if ((designation == 0 || designation == 3) && functions.count(mpp) == 0) {
        const int function = PageFunction(bytes);
        if (function > 0) functions[mpp] = function;
      }
    }
  });

  int pages[4] = {kNoPage, kNoPage, kNoPage, kNoPage};  // POP, GPOP, DRCS, GDRCS
  int popLink = 0;
  int drcsLink = 0;
  if (haveTable && TableEntry(table, magazinePage & 0xFF, popLink, drcsLink)) {
    out.fromTable = true;
    if (popLink != 0) pages[0] = EitherLevel(ObjectLink(table, 19, popLink), ObjectLink(table, 22, popLink));
    pages[1] = EitherLevel(ObjectLink(table, 19, 0), ObjectLink(table, 22, 0));
    if (drcsLink != 0) pages[2] = EitherLevel(DrcsLink(table, 21, drcsLink), DrcsLink(table, 24, drcsLink));
    pages[3] = EitherLevel(DrcsLink(table, 21, 0), DrcsLink(table, 24, 0));
  } else {
    pages[0] = PageOfFunction(functions, kPublicObjectsFunction, magazine);
    pages[1] = PageOfFunction(functions, kGlobalObjectsFunction, magazine);
    pages[2] = PageOfFunction(functions, kNormalDrcsFunction, magazine);
    pages[3] = PageOfFunction(functions, kGlobalDrcsFunction, magazine);
  }
  if (pages[0] == kNoPage && pages[1] == kNoPage && pages[2] == kNoPage && pages[3] == kNoPage) return true;

  RawPage raw[4];
  source.Rewind();
  ScanPackets(next, [&](int mpp, unsigned int subcode, int row, const std::uint8_t* data) {
    for (int i = 0; i < 4; ++i) {
      if (mpp != pages[i] || mpp == magazinePage) continue;
      RawRow bytes;
      std::copy(data, data + kT42DataBytes, bytes.begin());
      RawSubpage& subpage = raw[i][subcode];
      if (row <= 25) {
        subpage.rows[row] = bytes;
      } else if (row != 27) {
        subpage.packets[{row, std::max(UnHamming84(bytes[0]), 0)}] = bytes;
      }
    }
  });
  out.publicObjects = CarouselOf(pages[0], raw[0], true);
  out.globalObjects = CarouselOf(pages[1], raw[1], true);
  out.normalDrcs = CarouselOf(pages[2], raw[2], false);
  out.globalDrcs = CarouselOf(pages[3], raw[3], false);
  return true;
}

}  // namespace

bool FindStreamServicePages(const std::string& path, int magazinePage, StreamServicePages& out) {
  const std::unique_ptr<PacketSource> source = PacketSource::OfFile(path);
  return FindServicePages(*source, magazinePage, out);
}

bool FindStreamServicePagesIn(std::string_view bytes, int magazinePage, StreamServicePages& out) {
  const std::unique_ptr<PacketSource> source =
      PacketSource::OfBytes(bytes.data() != nullptr ? bytes : std::string_view("", 0));
  return FindServicePages(*source, magazinePage, out);
}
