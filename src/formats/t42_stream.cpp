// SPDX-License-Identifier: GPL-3.0-or-later
#include "formats/t42_stream.h"

#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <map>

#include "formats/t42_encoding.h"
#include "formats/t42_packet_grid.h"
#include "formats/t42_page_fields.h"
#include "page/regular_file.h"
#include "page/ttx_carousel.h"

namespace {

constexpr int kMagazines = 8;
constexpr int kHeaderTextColumn = 8;  // columns 0-7 of a header carry its address and control bits
constexpr int kRowX25 = 25;
constexpr int kRowX27 = 27;
constexpr int kRowX28 = 28;
constexpr int kTimeFillingPage = 0xFF;
constexpr std::size_t kReadChunkBytes = kT42Bytes * 1560;  // about 64 KB
constexpr std::size_t kLinkBytes = 6;
constexpr int kRecognitionPackets = static_cast<int>(kT42RecognitionBytes / kT42Bytes);
constexpr std::uint64_t kMaxBytesWithoutPage = kMaxStreamPacketsWithoutPage * kT42Bytes;
// The links' packet, X/27/0, among the marks of a subpage's damaged rows.
constexpr int kLinksMark = 27;

constexpr std::uint64_t kAllCells = (std::uint64_t{1} << kColumns) - 1;

// Link states besides a page: never received, or received damaged.
constexpr int kLinkAbsent = -1;
// Both states are negative, so a test for link >= 0 tells a page from either of them.
constexpr int kLinkDamaged = -2;

// Cells 0-39 of a row as received, and which of them did not decode.
struct ReceivedRow {
  std::array<char, kColumns> cells;
  std::uint64_t errors = 0;  // bit c: cell c; all of them for a row that may hold another packet's bytes
};

// A copy of a row sent again: whole where it decoded cleanly; where it did
// not, the old copy stays, and cell by cell when the old one was damaged too.
void MergeRow(ReceivedRow& kept, const ReceivedRow& fresh) {
  // Of two copies marked in every cell, which may both be other packets'
  // bytes, the later is as good as the earlier.
  if (fresh.errors == 0 || (kept.errors == kAllCells && fresh.errors == kAllCells)) {
    kept = fresh;
    return;
  }
  if (kept.errors == 0) return;
  for (int c = 0; c < kColumns; ++c) {
    if (((fresh.errors >> c) & 1U) == 0)
      kept.cells[static_cast<std::size_t>(c)] = fresh.cells[static_cast<std::size_t>(c)];
  }
  kept.errors &= fresh.errors;
}

// An enhancement or magazine packet, in its TTI form: cell 0 the designation
// code, every other cell six bits of a triplet (or four of a Hamming 8/4
// byte), each as 0x40 plus the bits so that no cell is a control code. X/25,
// a row of characters, keeps them as they are.
struct ReceivedPacket {
  std::uint8_t row = 0;
  std::uint8_t designation = 0;
  ReceivedRow data;
};

// Row and designation together identify a packet, so a list holds one entry for each pair and a
// repeat is merged into it. X/25 has no designation and leaves the field at 0, which gives a page
// a single X/25.
void MergePacket(std::vector<ReceivedPacket>& packets, const ReceivedPacket& fresh) {
  for (ReceivedPacket& packet : packets) {
    if (packet.row == fresh.row && packet.designation == fresh.designation) {
      MergeRow(packet.data, fresh.data);
      return;
    }
  }
  packets.push_back(fresh);
}

// A subpage as kept: every transmission of it merges into it as it arrives.
struct ReceivedSubpage {
  explicit ReceivedSubpage(unsigned int sentSubcode) : subcode(sentSubcode) { links.fill(kLinkAbsent); }

  unsigned int subcode = 0;
  unsigned int control = 0;
  std::uint32_t present = 0;  // bit n: row n received
  std::array<ReceivedRow, kDisplayRows> rows;
  std::vector<ReceivedPacket> packets;
  std::array<int, kFastextLinkCount> links;  // an mpp, kLinkAbsent or kLinkDamaged
  bool linksMarked = false;                  // the links kept came in a marked packet

  // Row `row` of characters from its bytes for columns `first` to 39; the
  // columns before are spaces, with `otherErrors` as their marks. `marked`:
  // every cell marked, as the bytes may be another packet's.
  template <int first>
  void PutCharacters(int row, const std::uint8_t* bytes, std::uint64_t otherErrors, bool marked) {
    const std::uint32_t bit = 1U << row;
    ReceivedRow& kept = rows[static_cast<std::size_t>(row)];
    // A clean copy replaces the kept one whole: it is decoded where it is kept.
    if ((present & bit) != 0 && !marked && otherErrors == 0 &&
        DecodeCleanParityBytes<kColumns - first>(bytes, kept.cells.data() + first)) {
      std::fill(kept.cells.begin(), kept.cells.begin() + first, kSpace);
      kept.errors = 0;
      return;
    }
    ReceivedRow fresh;
    // The first copy is decoded where it is kept.
    ReceivedRow& into = (present & bit) == 0 ? kept : fresh;
    std::fill(into.cells.begin(), into.cells.begin() + first, kSpace);
    into.errors = otherErrors | DecodeParityBytes(bytes, kColumns - first, into.cells.data() + first)
                                    << first;
    if (marked) into.errors = kAllCells;
    if ((present & bit) == 0) {
      present |= bit;
      return;
    }
    MergeRow(kept, fresh);
  }

  // The links of an X/27/0; `marked` when they may be another page's or
  // another packet's bytes, which never replace links that came unmarked.
  void PutLinks(const std::array<int, kFastextLinkCount>& fresh, bool marked) {
    if (marked && !linksMarked &&
        std::any_of(links.begin(), links.end(), [](int l) { return l != kLinkAbsent; }))
      return;
    for (std::size_t i = 0; i < fresh.size(); ++i) {
      if (fresh[i] != kLinkDamaged || links[i] == kLinkAbsent) links[i] = fresh[i];
    }
    linksMarked = marked;
  }

  std::uint64_t DamagedRows() const {
    std::uint64_t count = 0;
    for (int row = 0; row < kDisplayRows; ++row) {
      if ((present & (1U << row)) != 0 && rows[static_cast<std::size_t>(row)].errors != 0) ++count;
    }
    for (const ReceivedPacket& packet : packets) count += packet.data.errors != 0 ? 1 : 0;
    if (LinksDamaged()) ++count;
    return count;
  }

  bool LinksDamaged() const {
    return linksMarked || std::find(links.begin(), links.end(), kLinkDamaged) != links.end();
  }
};

// The cells of the packet of `row` and `designation`, of which a page or
// magazine keeps one copy; empty when there is none.
std::string_view ReceivedCells(const std::vector<ReceivedPacket>& packets, int row, int designation) {
  for (const ReceivedPacket& packet : packets) {
    if (packet.row == row && packet.designation == designation) return {packet.data.cells.data(), kColumns};
  }
  return {};
}

// The page a magazine is receiving now.
struct Reception {
  bool active = false;
  bool serial = false;  // its header said C11: any magazine's next header ends it
  int magazinePage = 0;
  ReceivedSubpage* page = nullptr;  // null for a subpage beyond the limit, whose rows go nowhere
  // Packets were lost since its header where their page cannot be told: what
  // it receives now may be another page's, whose header was among them.
  bool doubtful = false;
};

// RegionFromDesignationPacket masks the 0x40 off again when it reads these cells.
char PacketCell(unsigned int bits) { return static_cast<char>(0x40 | (bits & 0x3F)); }

// Thirteen triplets after the designation code, six bits a cell.
void DecodeTriplets(const std::uint8_t* bytes, ReceivedRow& row) {
  // Triplet t fills cells 1 + 3t to 3 + 3t, ending at cell 39, with the lowest six bits first: the
  // value 0x2A5C3 gives cells 0x43, 0x57 and 0x6A. One that does not decode keeps its bits as
  // received, and all three of its cells are marked, because the error cannot be placed within it.
  for (int t = 0; t < kT42Triplets; ++t) {
    const std::uint8_t* code = bytes + 3 * t;
    std::int32_t value = UnHamming2418(code);
    const auto first = static_cast<std::size_t>(1 + 3 * t);
    if (value < 0) {
      value = static_cast<std::int32_t>(Hamming2418Bits(code));
      row.errors |= std::uint64_t{7} << first;
    }
    const auto bits = static_cast<unsigned int>(value);
    row.cells[first] = PacketCell(bits);
    row.cells[first + 1] = PacketCell(bits >> 6);
    row.cells[first + 2] = PacketCell(bits >> 12);
  }
}

// Thirty-nine Hamming 8/4 bytes after the designation code, a nibble a cell.
void DecodeNibbles(const std::uint8_t* bytes, ReceivedRow& row) {
  // Cell 0 is the caller's, for the designation code, so cell i comes from byte i - 1. An
  // undecodable nibble keeps its received bits and is marked as an error.
  for (std::size_t i = 1; i < kColumns; ++i) {
    int nibble = UnHamming84(bytes[i - 1]);
    if (nibble < 0) {
      nibble = Hamming84Bits(bytes[i - 1]);
      row.errors |= std::uint64_t{1} << i;
    }
    row.cells[i] = PacketCell(static_cast<unsigned int>(nibble));
  }
}

}  // namespace

std::string StreamStopText() {
  return "reading stopped after " + std::to_string(kMaxStreamPacketsWithoutPage) + " packets (" +
         std::to_string((kMaxStreamPacketsWithoutPage * kT42Bytes) >> 20) +
         " MB) in a row that belong to no page";
}

bool LooksLikeT42(std::string_view prefix) {
  // Bytes after the last whole packet are ignored, and a prefix shorter than one packet is
  // refused. Half the addresses must be whole codes: 32 of 64 packets, or 2 of 3.
  const int packets = std::min(static_cast<int>(prefix.size() / kT42Bytes), kRecognitionPackets);
  if (packets == 0) return false;
  int clean = 0;
  for (int n = 0; n < packets; ++n) {
    const auto* address =
        reinterpret_cast<const std::uint8_t*>(prefix.data()) + static_cast<std::size_t>(n) * kT42Bytes;
    if (IsHamming84Code(address[0]) && IsHamming84Code(address[1])) ++clean;
  }
  // Recordings have damaged addresses; other files have hardly any whole
  // Hamming code pair at every 42nd byte.
  return 2 * clean >= packets;
}

struct T42Stream::State final : T42PacketSink {
  State() : grid(*this) {}

  T42PacketGrid grid;
  T42StreamCounts counts;
  std::array<Reception, kMagazines + 1> receptions;  // by magazine 1-8
  // Subpages kept, by page number and subcode.
  std::map<std::uint32_t, ReceivedSubpage> subpages;
  std::array<std::vector<ReceivedPacket>, kMagazines + 1> magazinePackets;
  // By page number (mpp): the subpage its last header went to, which a page
  // sent again mostly goes to again.
  std::array<ReceivedSubpage*, (kMagazines + 1) << 8> lastSubpages{};
  std::uint64_t bytesWithoutPage = 0;  // since the last packet that went to a page
  bool finished = false;

  // A subcode fits in 16 bits, so the keys sort by page and then by subcode, and a page's subpages
  // lie next to each other. Page 0x100 with subcode 0x0012 has the key 0x01000012. Pages and
  // FillCarousel rely on this order.
  static std::uint32_t Key(int magazinePage, unsigned int subcode) {
    return static_cast<std::uint32_t>(magazinePage) << 16 | subcode;
  }

  bool Packet(const std::uint8_t* packet, PacketFit fit) override;
  bool Skipped(std::size_t bytes) override { return NoPage(bytes); }
  void Lost() override {
    for (Reception& reception : receptions) reception.doubtful = reception.active;
  }
  bool MagazinePacket(int magazine, const std::uint8_t* packet, bool straddling);
  bool Header(int magazine, const std::uint8_t* packet, bool straddling);
  void PageRow(ReceivedSubpage& received, int magazine, int row, const std::uint8_t* packet, bool straddling);
  // Packets 25 to 28 of a page.
  void PagePacket(ReceivedSubpage& received, int magazine, int row, const std::uint8_t* packet,
                  bool straddling);
  ReceivedSubpage* Subpage(int magazinePage, unsigned int subcode);
  // A packet went to a page.
  bool ToPage() {
    bytesWithoutPage = 0;
    return true;
  }
  // `bytes` went to no page; false when that makes too many in a row.
  bool NoPage(std::size_t bytes) {
    bytesWithoutPage += bytes;
    if (bytesWithoutPage < kMaxBytesWithoutPage) return true;
    counts.stoppedWithoutPages = true;
    return false;
  }
  void FillSubpage(TTXPage& page, int magazinePage, const ReceivedSubpage& received) const;
  int Region(const ReceivedSubpage& received, int magazine) const;
};

bool T42Stream::State::Packet(const std::uint8_t* packet, PacketFit fit) {
  int magazine = 0;
  int row = 0;
  if (!DecodePacketAddress(packet, magazine, row)) {
    ++counts.packetsSkipped;
    return NoPage(kT42Bytes);
  }
  const bool straddling = fit != PacketFit::Whole;
  if (row == 0) {
    if (fit != PacketFit::Doubtful) return Header(magazine, packet, straddling);
    // A header that may be none ends no page; what its magazine's page
    // receives from now on may be the next page's.
    Reception& reception = receptions[static_cast<std::size_t>(magazine)];
    reception.doubtful = reception.active;
    ++counts.packetsSkipped;
    return NoPage(kT42Bytes);
  }
  if (row == kMagazinePacketRow) return MagazinePacket(magazine, packet, straddling);
  Reception& reception = receptions[static_cast<std::size_t>(magazine)];
  if (row > kLastPagePacketRow || !reception.active) {
    ++counts.packetsOutside;
    return NoPage(kT42Bytes);
  }
  if (reception.page != nullptr)
    PageRow(*reception.page, magazine, row, packet, straddling || reception.doubtful);
  return ToPage();
}

bool T42Stream::State::MagazinePacket(int magazine, const std::uint8_t* packet, bool straddling) {
  const int designation = UnHamming84(packet[2]);
  if (designation < 0) {
    ++counts.packetsSkipped;
    return NoPage(kT42Bytes);
  }
  ReceivedPacket fresh;
  fresh.row = kMagazinePacketRow;
  fresh.designation = static_cast<std::uint8_t>(designation);
  fresh.data.cells[0] = PacketCell(static_cast<unsigned int>(designation));
  DecodeTriplets(packet + 3, fresh.data);
  if (straddling) fresh.data.errors = kAllCells;
  MergePacket(magazinePackets[static_cast<std::size_t>(magazine)], fresh);
  return ToPage();
}

bool T42Stream::State::Header(int magazine, const std::uint8_t* packet, bool straddling) {
  // The header ends the page its magazine was receiving, and every page in
  // serial transmission.
  for (int m = 1; m <= kMagazines; ++m) {
    Reception& other = receptions[static_cast<std::size_t>(m)];
    if (m == magazine || other.serial) other.active = false;
  }
  Reception& reception = receptions[static_cast<std::size_t>(magazine)];
  int nibbles[8];
  bool exact = true;
  for (std::size_t i = 0; i < 8; ++i) {
    nibbles[i] = UnHamming84(packet[2 + i]);
    exact = exact && IsHamming84Code(packet[2 + i]);
  }
  // Without its page number and subcode the page's rows have nowhere to go.
  // A header that straddles a break keeps them only where all its control
  // bytes are codes: one byte moved brings a character among them.
  if (std::any_of(nibbles, nibbles + 6, [](int n) { return n < 0; }) || (straddling && !exact)) {
    ++counts.packetsSkipped;
    return NoPage(kT42Bytes);
  }
  const int page = nibbles[1] << 4 | nibbles[0];
  const bool controlKnown = nibbles[6] >= 0 && nibbles[7] >= 0;
  if (controlKnown) reception.serial = (nibbles[7] & 1) != 0;
  // Time filling ends pages and starts none; it is part of a stream's
  // structure, not a packet lost.
  if (page == kTimeFillingPage) return NoPage(kT42Bytes);
  const auto subcode = static_cast<unsigned int>(nibbles[2] | (nibbles[3] & 7) << 4 | nibbles[4] << 8 |
                                                 (nibbles[5] & 3) << 12);
  reception.active = true;
  // A header that straddles a break may have its page number from the
  // bytes of the next packet: the rows it gathers are marked.
  reception.doubtful = straddling;
  reception.magazinePage = magazine << 8 | page;
  reception.page = Subpage(reception.magazinePage, subcode);
  if (reception.page == nullptr) return ToPage();
  ReceivedSubpage& received = *reception.page;
  if (controlKnown) {
    received.control = static_cast<unsigned int>((nibbles[3] >> 3) & 1) << 4 |
                       static_cast<unsigned int>((nibbles[5] >> 2) & 3) << 5 |
                       static_cast<unsigned int>(nibbles[6]) << 7 |
                       static_cast<unsigned int>(nibbles[7]) << 11;
  } else if ((received.present & 1U) == 0) {
    received.control = static_cast<unsigned int>((nibbles[3] >> 3) & 1) << 4 |
                       static_cast<unsigned int>((nibbles[5] >> 2) & 3) << 5;
  }
  // Control bits that did not decode mark the row's first columns, where they stand.
  const std::uint64_t controlErrors = controlKnown ? 0 : (std::uint64_t{1} << kHeaderTextColumn) - 1;
  received.PutCharacters<kHeaderTextColumn>(0, packet + 2 + kHeaderTextColumn, controlErrors, straddling);
  return ToPage();
}

ReceivedSubpage* T42Stream::State::Subpage(int magazinePage, unsigned int subcode) {
  ReceivedSubpage*& last = lastSubpages[static_cast<std::size_t>(magazinePage)];
  if (last != nullptr && last->subcode == subcode) return last;
  const std::uint32_t key = Key(magazinePage, subcode);
  const auto found = subpages.lower_bound(key);
  if (found != subpages.end() && found->first == key) return last = &found->second;
  if (subpages.size() >= static_cast<std::size_t>(kMaxStreamSubpages)) {
    ++counts.subpagesDropped;
    return nullptr;
  }
  return last = &subpages.emplace_hint(found, key, ReceivedSubpage(subcode))->second;
}

void T42Stream::State::PageRow(ReceivedSubpage& received, int magazine, int row, const std::uint8_t* packet,
                               bool straddling) {
  if (row < kDisplayRows) {
    received.PutCharacters<0>(row, packet + 2, 0, straddling);
    return;
  }
  PagePacket(received, magazine, row, packet, straddling);
}

// Out of line: the rows of characters, nearly every packet, go without its frame.
[[gnu::noinline]] void T42Stream::State::PagePacket(ReceivedSubpage& received, int magazine, int row,
                                                    const std::uint8_t* packet, bool straddling) {
  ReceivedPacket fresh;
  fresh.row = static_cast<std::uint8_t>(row);
  if (row == kRowX25) {
    fresh.data.errors = DecodeParityBytes(packet + 2, kColumns, fresh.data.cells.data());
    if (straddling) fresh.data.errors = kAllCells;
    MergePacket(received.packets, fresh);
    return;
  }
  int designation = UnHamming84(packet[2]);
  if (designation < 0) {
    // The packet straddling a break is its page's, whatever its bytes: it
    // is kept, marked, with the designation's bits as they stand.
    if (!straddling) {
      ++counts.packetsSkipped;
      return;
    }
    designation = Hamming84Bits(packet[2]);
  }
  if (row == kRowX27 && designation == 0) {
    // The page's links become its fastext links.
    std::array<int, kFastextLinkCount> links{};
    for (std::size_t i = 0; i < links.size(); ++i) {
      LinkNibbles link{};
      bool damaged = false;
      for (std::size_t n = 0; n < kLinkNibbles; ++n) {
        link[n] = UnHamming84(packet[3 + i * kLinkBytes + n]);
        damaged = damaged || link[n] < 0;
      }
      links[i] = damaged ? kLinkDamaged : LinkFromNibbles(link, magazine);
    }
    received.PutLinks(links, straddling);
    return;
  }
  fresh.designation = static_cast<std::uint8_t>(designation);
  fresh.data.cells[0] = PacketCell(static_cast<unsigned int>(designation));
  if (row == kRowX27 && designation < 4) {
    DecodeNibbles(packet + 3, fresh.data);
  } else {
    DecodeTriplets(packet + 3, fresh.data);
  }
  if (straddling) fresh.data.errors = kAllCells;
  MergePacket(received.packets, fresh);
}

// The constructor and destructor are defined here because unique_ptr needs the complete State to
// destroy it, and the header only declares that type.
T42Stream::T42Stream() : m_State(std::make_unique<State>()) {}
T42Stream::~T42Stream() = default;

bool T42Stream::ReadFile(const std::string& path) {
  const std::unique_ptr<std::FILE, FileCloser> file = OpenRegularFile(path);
  if (!file) return false;
  // Read straight into one small buffer that stays in the cache: measured
  // on recordings of 10 MB and 1 GB, that is quicker than mapping the file,
  // whose pages each cost the kernel a step to map and unmap.
  const int fd = ::fileno(file.get());
  std::vector<std::uint8_t> chunk(kReadChunkBytes);
  // A stream that stopped at its limit is not read to its end.
  while (!m_State->grid.Stopped()) {
    const ssize_t got = ::read(fd, chunk.data(), chunk.size());
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    Add(chunk.data(), static_cast<std::size_t>(got));
  }
  Finish();
  return true;
}

void T42Stream::Add(const std::uint8_t* data, std::size_t size) {
  if (!m_State->finished) m_State->grid.Add(data, size);
}

void T42Stream::Finish() {
  State& s = *m_State;
  if (s.finished) return;
  s.finished = true;
  s.grid.Finish();
  for (Reception& reception : s.receptions) reception.active = false;
  const T42GridCounts& grid = s.grid.Counts();
  s.counts.packetsRead = grid.packets;
  s.counts.realignments = grid.realignments;
  s.counts.bytesSkipped = grid.bytesSkipped;
  s.counts.cutBytes = grid.cutBytes;
  s.counts.rowsWithErrors = 0;
  for (auto& [key, received] : s.subpages) {
    received.packets.shrink_to_fit();
    s.counts.rowsWithErrors += received.DamagedRows();
    const int magazinePage = static_cast<int>(key >> 16);
    if (s.Region(received, magazinePage >> 8) < 0) ++s.counts.subpagesWithoutRegion;
  }
  for (const auto& packets : s.magazinePackets) {
    for (const ReceivedPacket& packet : packets) s.counts.rowsWithErrors += packet.data.errors != 0 ? 1 : 0;
  }
}

const T42StreamCounts& T42Stream::Counts() const { return m_State->counts; }

// The map's order puts the subpages of a page together, so comparing with the last summary is
// enough to group them. Row 0 is present in every kept subpage, because Header stores it when it
// opens the reception.
std::vector<T42PageSummary> T42Stream::Pages() const {
  std::vector<T42PageSummary> pages;
  for (const auto& [key, received] : m_State->subpages) {
    const int magazinePage = static_cast<int>(key >> 16);
    if (pages.empty() || pages.back().magazinePage != magazinePage) {
      T42PageSummary& summary = pages.emplace_back();
      summary.magazinePage = magazinePage;
      summary.header.assign(received.rows[0].cells.data() + kHeaderTextColumn, kColumns - kHeaderTextColumn);
    }
    ++pages.back().subpages;
  }
  return pages;
}

int T42Stream::State::Region(const ReceivedSubpage& received, int magazine) const {
  const std::vector<ReceivedPacket>& head = magazinePackets[static_cast<std::size_t>(magazine)];
  RegionPackets packets;
  packets.x280 = ReceivedCells(received.packets, kRowX28, 0);
  packets.x284 = ReceivedCells(received.packets, kRowX28, 4);
  packets.m290 = ReceivedCells(head, kMagazinePacketRow, 0);
  packets.m294 = ReceivedCells(head, kMagazinePacketRow, 4);
  return RegionOfPage(packets);
}

void T42Stream::State::FillSubpage(TTXPage& page, int magazinePage, const ReceivedSubpage& received) const {
  const int subcode = SubcodeFromStream(received.subcode);
  page.SetSubCode(subcode);
  page.SetPageStatus(PageStatusFromControl(received.control));
  std::uint32_t damaged = 0;
  for (unsigned int row = 0; row < kDisplayRows; ++row) {
    if ((received.present & (1U << row)) == 0) continue;
    const ReceivedRow& data = received.rows[row];
    page.SetRow(row, "");
    page.GetRow(row)->SetCells({data.cells.data(), kColumns});
    if (data.errors != 0) damaged |= 1U << row;
  }
  if (received.LinksDamaged()) damaged |= 1U << kLinksMark;
  page.SetRowsWithErrors(damaged);
  for (const ReceivedPacket& packet : received.packets) {
    TTXPacket* kept = page.AddPacket(packet.row, "");
    kept->line.SetCells({packet.data.cells.data(), kColumns});
    kept->damaged = packet.data.errors != 0;
  }
  for (int i = 0; i < kFastextLinkCount; ++i) {
    const int link = received.links[static_cast<std::size_t>(i)];
    page.SetFastextLink(static_cast<unsigned int>(i), link >= 0 ? link : kNoLink);
  }
  // A stream that names no region leaves the page in the default one.
  page.SetRegion(std::max(Region(received, magazinePage >> 8), 0));
  page.CompactPackets();
}

bool T42Stream::FillCarousel(int magazinePage, TTXCarousel& carousel) const {
  const State& s = *m_State;
  if (magazinePage < 0x100 || magazinePage > 0x8FF) return false;
  auto it = s.subpages.lower_bound(State::Key(magazinePage, 0));
  const auto end = s.subpages.lower_bound(State::Key(magazinePage + 1, 0));
  if (it == end) return false;
  // The first subpage's number is the page's, as in TTI files: its
  // subcode where that is a subpage number.
  const int firstSubcode = SubcodeFromStream(it->second.subcode);
  carousel.SetPageNumber(magazinePage << 8 | (firstSubcode <= 99 ? firstSubcode : 0));
  for (bool first = true; it != end; ++it, first = false) {
    TTXPage& page = first ? carousel.First() : carousel.AppendSubPage();
    s.FillSubpage(page, magazinePage, it->second);
  }
  std::vector<ReceivedPacket> head = s.magazinePackets[static_cast<std::size_t>(magazinePage >> 8)];
  std::stable_sort(head.begin(), head.end(), [](const ReceivedPacket& a, const ReceivedPacket& b) {
    return a.designation < b.designation;
  });
  for (const ReceivedPacket& packet : head) {
    TTXPacket& kept = carousel.AddHeadPacket("");
    kept.line.SetCells({packet.data.cells.data(), kColumns});
    kept.damaged = packet.data.errors != 0;
  }
  carousel.CompactPackets();
  return true;
}
