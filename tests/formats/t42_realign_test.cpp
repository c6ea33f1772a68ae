// SPDX-License-Identifier: GPL-3.0-or-later
// Streams that lost bytes or gained some, as recordings do: the packets are
// found again where they lie, every subpage whose own packets are intact
// comes back as it was sent, nothing that may be another packet's bytes comes
// back unmarked, and the counts say how many bytes were skipped.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "formats/t42_encoding.h"
#include "formats/t42_page_fields.h"
#include "formats/t42_stream.h"
#include "page/teletext_codes.h"
#include "page/ttx_carousel.h"
#include "page/ttx_page.h"
#include "t42_fixtures.h"

namespace {

using t42::Carried;
using t42::TripletCells;

// A subpage: its page number (mpp) and the subcode the editor gives it.
using SubpageKey = std::pair<int, int>;
constexpr SubpageKey kNoSubpage{0, -1};

// A service of three magazines (8 among them, which is sent as 0) sent in
// parallel, one packet of each magazine in turn as an inserter sends them,
// and for every packet the subpage it belongs to. Every page has links,
// carousels have three subpages, some pages an X/26 or an X/28, the rows
// hold text, control codes and mosaics; `cycles` sends it all again.
struct Service {
  std::string bytes;
  std::vector<SubpageKey> owners;  // by packet; kNoSubpage for time filling

  std::size_t Packets() const { return owners.size(); }
};

std::unique_ptr<TTXCarousel> ServicePage(int magazinePage, bool allRows) {
  const int index = magazinePage & 0xFF;
  return t42::MakeCarousel(magazinePage, index % 3 == 0 ? 3 : 1, [&](TTXPage& page, int n) {
    char header[40];
    std::snprintf(header, sizeof header, "        SERVICE %03X/%d  Jan 01 12:00",
                  static_cast<unsigned int>(magazinePage), n);
    page.SetRow(0, header);
    const unsigned int rows = allRows ? 24 : 3 + static_cast<unsigned int>(index * 5 + n) % 21;
    const auto seed = static_cast<unsigned int>(n + index * 13 + magazinePage * 29);
    for (unsigned int row = 1; row <= rows; ++row) {
      // Text of 20 to 40 cells, then blanks, as rows are.
      std::string cells(kColumns, ' ');
      const std::size_t length = 20 + (row * 11 + seed) % 21;
      for (std::size_t c = 0; c < length; ++c)
        cells[c] = static_cast<char>(0x20 + (row * 7 + c * 3 + seed) % 0x5F);
      cells[0] = static_cast<char>(row % 2 == 0 ? kAlphaYellow : kMosaicGreen);
      page.GetRow(row)->SetCells(cells);
    }
    page.SetFastextLink(0, magazinePage + 1);
    page.SetFastextLink(1, 0x100 + index);
    if (allRows || index % 2 == 0) {
      page.AddPacket(26, "")->line.SetCells(
          TripletCells(0, {0x00029, 0x3F800 | static_cast<std::uint32_t>(n)}));
    }
    if (!allRows && index == 4) page.AddPacket(28, "")->line.SetCells(TripletCells(0, {2U << 10}));
  });
}

Service MakeService(int cycles = 1, bool allRows = false) {
  const int magazines[] = {1, 2, 8};
  std::vector<std::string> sent(std::size(magazines));
  std::vector<std::vector<SubpageKey>> owned(std::size(magazines));
  for (int cycle = 0; cycle < cycles; ++cycle) {
    for (std::size_t m = 0; m < std::size(magazines); ++m) {
      for (int index = 0; index < 6; ++index) {
        const std::string bytes = t42::StreamBytes(*ServicePage(magazines[m] << 8 | index, allRows));
        SubpageKey owner = kNoSubpage;
        for (std::size_t at = 0; at < bytes.size(); at += kT42Bytes) {
          const auto* packet = reinterpret_cast<const std::uint8_t*>(bytes.data()) + at;
          int magazine = 0;
          int row = 0;
          DecodePacketAddress(packet, magazine, row);
          if (row == 0) {
            const int page = UnHamming84(packet[3]) << 4 | UnHamming84(packet[2]);
            const auto subcode =
                static_cast<unsigned int>(UnHamming84(packet[4]) | UnHamming84(packet[6]) << 8);
            owner = page == 0xFF ? kNoSubpage : SubpageKey{magazine << 8 | page, SubcodeFromStream(subcode)};
          }
          owned[m].push_back(owner);
        }
        sent[m] += bytes;
      }
    }
  }
  Service service;
  for (std::size_t n = 0;; ++n) {
    bool any = false;
    for (std::size_t m = 0; m < sent.size(); ++m) {
      if (n >= owned[m].size()) continue;
      service.bytes.append(sent[m], n * kT42Bytes, kT42Bytes);
      service.owners.push_back(owned[m][n]);
      any = true;
    }
    if (!any) return service;
  }
}

// What a stream gave of a subpage: what it carries, and whether anything of
// it is marked as damaged.
struct Received {
  Carried carried;
  std::uint32_t markedRows = 0;  // as GetRowsWithErrors: bit 27 the links
  std::vector<bool> markedPackets;
  bool Marked() const {
    for (bool marked : markedPackets) {
      if (marked) return true;
    }
    return markedRows != 0;
  }
};

struct Reading {
  T42StreamCounts counts;
  std::map<SubpageKey, Received> subpages;
};

Reading Read(const std::string& bytes) {
  T42Stream stream;
  stream.Add(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
  stream.Finish();
  Reading reading;
  reading.counts = stream.Counts();
  for (const T42PageSummary& summary : stream.Pages()) {
    TTXCarousel carousel;
    stream.FillCarousel(summary.magazinePage, carousel);
    for (int n = 0; n < carousel.Count(); ++n) {
      const TTXPage& page = carousel.SubPage(n);
      Received& received = reading.subpages[{summary.magazinePage, page.GetSubCode()}];
      received.carried = t42::CarriedBy(carousel, n);
      received.markedRows = page.GetRowsWithErrors();
      for (const TTXPacket& packet : page.GetPackets()) received.markedPackets.push_back(packet.damaged);
    }
  }
  return reading;
}

std::string Name(const SubpageKey& key) {
  char name[32];
  std::snprintf(name, sizeof name, "page %03X/%d", static_cast<unsigned int>(key.first), key.second);
  return name;
}

// Nothing that a reading gives unmarked differs from what was sent: every
// row it holds, the links and every packet of each subpage are as sent, or
// marked. A subpage that was never sent is marked in all it holds.
::testing::AssertionResult VouchesOnlyForWhatWasSent(const Reading& sent, const Reading& got) {
  for (const auto& [key, received] : got.subpages) {
    const auto found = sent.subpages.find(key);
    const Carried& mine = received.carried;
    for (std::size_t row = 0; row < mine.rows.size(); ++row) {
      if (((received.markedRows >> row) & 1U) != 0 || mine.rows[row] == "-") continue;
      if (found == sent.subpages.end() || found->second.carried.rows[row] != mine.rows[row]) {
        return ::testing::AssertionFailure()
               << Name(key) << " row " << row << " unmarked: [" << mine.rows[row] << "]";
      }
    }
    // Links that never came read as none.
    const bool noLinks =
        std::all_of(mine.links.begin(), mine.links.end(), [](int link) { return link == kNoLink; });
    if (((received.markedRows >> 27) & 1U) == 0 && !noLinks &&
        (found == sent.subpages.end() || found->second.carried.links != mine.links))
      return ::testing::AssertionFailure() << Name(key) << " links unmarked";
    std::vector<std::pair<int, std::string>> unmarked;
    for (std::size_t i = 0; i < mine.packets.size(); ++i) {
      if (!received.markedPackets[i]) unmarked.push_back(mine.packets[i]);
    }
    for (const auto& packet : unmarked) {
      if (found == sent.subpages.end() ||
          std::find(found->second.carried.packets.begin(), found->second.carried.packets.end(), packet) ==
              found->second.carried.packets.end())
        return ::testing::AssertionFailure() << Name(key) << " packet " << packet.first << " unmarked";
    }
  }
  return ::testing::AssertionSuccess();
}

// Every subpage but `touched` is back with all it was sent: its rows, its
// links and its packets, each as it was sent or else marked (what is marked
// at the place where the grid moved may be another packet's bytes); anything
// more it holds is marked. `unmarked`: nothing of it is marked.
::testing::AssertionResult GivesBackTheOthers(const Reading& sent, const Reading& got,
                                              const std::vector<SubpageKey>& touched, bool unmarked) {
  for (const auto& [key, original] : sent.subpages) {
    if (std::find(touched.begin(), touched.end(), key) != touched.end()) continue;
    const auto found = got.subpages.find(key);
    if (found == got.subpages.end()) return ::testing::AssertionFailure() << Name(key) << " lost";
    const Received& received = found->second;
    const Carried& mine = received.carried;
    const Carried& theirs = original.carried;
    if (unmarked && received.Marked()) return ::testing::AssertionFailure() << Name(key) << " marked";
    const bool linksMarked = ((received.markedRows >> 27) & 1U) != 0;
    bool same = mine.pageNumber == theirs.pageNumber && mine.pageStatus == theirs.pageStatus &&
                mine.region == theirs.region && (mine.links == theirs.links || linksMarked);
    for (std::size_t row = 0; row < theirs.rows.size(); ++row) {
      const bool marked = ((received.markedRows >> row) & 1U) != 0;
      same = same && (mine.rows[row] == theirs.rows[row] || (marked && mine.rows[row] != "-"));
    }
    // Each packet sent is there, as sent or marked; the others are marked.
    std::size_t next = 0;
    for (std::size_t i = 0; i < mine.packets.size(); ++i) {
      const bool marked = received.markedPackets[i];
      if (next < theirs.packets.size() && mine.packets[i].first == theirs.packets[next].first &&
          (marked || mine.packets[i] == theirs.packets[next])) {
        ++next;
      } else {
        same = same && marked;
      }
    }
    if (!same || next != theirs.packets.size())
      return ::testing::AssertionFailure() << Name(key) << " changed: " << mine;
  }
  return ::testing::AssertionSuccess();
}

// True when a subpage but `touched` came with a mark.
bool MarksAnother(const Reading& got, const std::vector<SubpageKey>& touched) {
  for (const auto& [key, received] : got.subpages) {
    if (std::find(touched.begin(), touched.end(), key) == touched.end() && received.Marked()) return true;
  }
  return false;
}

// A break this close to the end of a stream cannot be told from a stream
// that ends inside a packet: there are not the packets after it to show it.
constexpr std::size_t kPacketsAtTheEnd = 20;

std::string Without(const std::string& bytes, std::size_t at, std::size_t count) {
  return bytes.substr(0, at) + bytes.substr(at + count);
}

std::string With(const std::string& bytes, std::size_t at, const std::string& extra) {
  return bytes.substr(0, at) + extra + bytes.substr(at);
}

TEST(T42RealignTest, TheServiceReadsWhole) {
  const Service service = MakeService();
  const Reading sent = Read(service.bytes);
  EXPECT_EQ(sent.subpages.size(), 3u * (2 * 3 + 4));
  EXPECT_EQ(sent.counts.realignments + sent.counts.bytesSkipped + sent.counts.rowsWithErrors, 0u);
}

// One byte cut out of any packet, after its address: every other subpage
// comes back whole, and the subpage of the cut packet is marked where the
// packet may be wrong, or lost with its header. Where the byte before the
// break or the one after it happens to be a Hamming 8/4 code, one packet
// beside the break may be marked too; rarely.
TEST(T42RealignTest, AStreamCutByOneByteGivesBackEverySubpageWhosePacketsAreIntact) {
  const Service service = MakeService();
  const Reading sent = Read(service.bytes);
  int cuts = 0;
  int marksBeside = 0;
  for (std::size_t packet = 1; packet + kPacketsAtTheEnd < service.Packets(); ++packet) {
    const SubpageKey owner = service.owners[packet];
    for (std::size_t at = 2; at < kT42Bytes; ++at) {
      SCOPED_TRACE(::testing::Message() << "packet " << packet << " byte " << at << " of " << Name(owner));
      const Reading got = Read(Without(service.bytes, packet * kT42Bytes + at, 1));
      EXPECT_EQ(got.counts.realignments, 1u);
      EXPECT_EQ(got.counts.bytesSkipped, kT42Bytes - 1);
      EXPECT_EQ(got.counts.packetsRead, service.Packets() - 1);
      ASSERT_TRUE(VouchesOnlyForWhatWasSent(sent, got));
      ASSERT_TRUE(GivesBackTheOthers(sent, got, {owner}, false));
      ++cuts;
      marksBeside += MarksAnother(got, {owner}) ? 1 : 0;
      if (owner == kNoSubpage) continue;
      const auto found = got.subpages.find(owner);
      EXPECT_TRUE(found == got.subpages.end() || found->second.Marked() ||
                  found->second.carried == sent.subpages.at(owner).carried);
    }
  }
  EXPECT_LT(marksBeside * 20, cuts) << marksBeside << " of " << cuts;
}

// A header cut in its page number or control bits whose next bytes are
// codes too (its text begins with a letter that is a Hamming 8/4 code byte)
// reads as a header of some page: the rows that follow it are marked.
TEST(T42RealignTest, AHeaderCutInItsPageNumberMarksTheRowsItGathers) {
  const auto page = [](int magazinePage, const char* title) {
    return t42::StreamBytes(*t42::MakeCarousel(magazinePage, 1, [&](TTXPage& subpage, int) {
      subpage.SetRow(0, std::string(8, ' ') + title);
      for (unsigned int row = 1; row <= 20; ++row)
        subpage.SetRow(row, "row " + std::to_string(row) + " of " + title);
    }));
  };
  const std::string bytes = page(0x150, "INDEX PAGE") + page(0x151, "NEWS") + page(0x152, "SPORT");
  ASSERT_TRUE(IsHamming84Code(static_cast<std::uint8_t>(bytes[10])));  // the I
  const Reading sent = Read(bytes);
  for (std::size_t at = 2; at < 10; ++at) {
    SCOPED_TRACE(at);
    const Reading got = Read(Without(bytes, at, 1));
    EXPECT_EQ(got.counts.realignments, 1u);
    EXPECT_TRUE(VouchesOnlyForWhatWasSent(sent, got));
    EXPECT_TRUE(GivesBackTheOthers(sent, got, {{0x150, 0}}, true));
  }
}

// A byte cut out of a packet's address loses the packet: what page it was
// cannot be told. Every subpage is still there, and the rest of the stream
// is read on the new offset.
TEST(T42RealignTest, AStreamCutInAnAddressLosesOnlyThatPacket) {
  const Service service = MakeService();
  const Reading sent = Read(service.bytes);
  for (std::size_t packet = 1; packet + kPacketsAtTheEnd < service.Packets(); ++packet) {
    for (std::size_t at = 0; at < 2; ++at) {
      SCOPED_TRACE(::testing::Message() << "packet " << packet << " byte " << at);
      const Reading got = Read(Without(service.bytes, packet * kT42Bytes + at, 1));
      EXPECT_EQ(got.counts.realignments, 1u);
      EXPECT_EQ(got.counts.bytesSkipped, kT42Bytes - 1);
      for (const auto& entry : sent.subpages) {
        if (entry.first != service.owners[packet]) {
          EXPECT_EQ(got.subpages.count(entry.first), 1u) << Name(entry.first);
        }
      }
    }
  }
}

// Extra bytes inside a packet (or right before it): the packet they came
// into is marked, the bytes are skipped and counted, the rest is whole;
// rarely a packet beside them is marked too.
TEST(T42RealignTest, ExtraBytesAreSkippedAndThePacketTheyCameIntoIsMarked) {
  const Service service = MakeService();
  const Reading sent = Read(service.bytes);
  std::mt19937 random(5);
  int insertions = 0;
  int marksBeside = 0;
  for (const std::size_t count : {1u, 2u, 7u, 20u}) {
    for (std::size_t packet = 1; packet + kPacketsAtTheEnd < service.Packets(); ++packet) {
      const std::size_t at = random() % kT42Bytes;
      std::string extra(count, '\0');
      for (char& byte : extra) byte = static_cast<char>(random());
      SCOPED_TRACE(::testing::Message() << count << " bytes into packet " << packet << " at " << at);
      const Reading got = Read(With(service.bytes, packet * kT42Bytes + at, extra));
      EXPECT_EQ(got.counts.realignments, 1u);
      // Bytes in the address may lose the packet, as a byte cut there does.
      if (at == 1) {
        EXPECT_TRUE(got.counts.bytesSkipped == count || got.counts.bytesSkipped == count + kT42Bytes)
            << got.counts.bytesSkipped;
      } else {
        EXPECT_EQ(got.counts.bytesSkipped, count);
      }
      if (at != 1) {
        ASSERT_TRUE(VouchesOnlyForWhatWasSent(sent, got));
      }
      // Bytes that come before a packet cannot be told from bytes at the end of the one before.
      std::vector<SubpageKey> touched = {service.owners[packet]};
      if (at < 2) touched.push_back(service.owners[packet - 1]);
      // Bytes inside an address may lose the packet, whose page then cannot be told.
      if (at == 1) continue;
      ASSERT_TRUE(GivesBackTheOthers(sent, got, touched, false));
      ++insertions;
      marksBeside += MarksAnother(got, touched) ? 1 : 0;
    }
  }
  EXPECT_LT(marksBeside * 5, insertions) << marksBeside << " of " << insertions;
}

// Bytes that are no packets at all, in the middle of the stream (a stretch
// of zero bytes, of noise), and a stream that starts in the middle of a
// packet: the packets after them are found again.
TEST(T42RealignTest, StrayBytesAreSkippedAndThePacketsAfterThemFoundAgain) {
  const Service service = MakeService();
  const Reading sent = Read(service.bytes);
  std::mt19937 random(9);
  std::string noise(1000, '\0');
  for (char& byte : noise) byte = static_cast<char>(random());
  const std::size_t packet = 70;
  const std::size_t at = packet * kT42Bytes + 13;
  const struct {
    const char* label;
    std::string bytes;
    std::uint64_t skipped;
    std::vector<SubpageKey> touched;
  } cases[] = {
      {"zero bytes", With(service.bytes, at, std::string(500, '\0')), 500, {service.owners[packet]}},
      {"noise", With(service.bytes, at, noise), noise.size(), {service.owners[packet]}},
      {"a start inside a packet", service.bytes.substr(20), kT42Bytes - 20, {service.owners[0]}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    const Reading got = Read(c.bytes);
    EXPECT_EQ(got.counts.realignments, 1u);
    EXPECT_EQ(got.counts.bytesSkipped, c.skipped);
    ASSERT_TRUE(VouchesOnlyForWhatWasSent(sent, got));
    ASSERT_TRUE(GivesBackTheOthers(sent, got, c.touched, false));
  }
}

// A poor recording damages bits everywhere, addresses among them, but loses
// no byte: the packets stay where they are, every one read, however many
// addresses after a damaged one are damaged too.
TEST(T42RealignTest, ANoisyRecordingKeepsItsPacketsWhereTheyAre) {
  const Service service = MakeService(40);
  for (const double rate : {0.001, 0.003, 0.01, 0.02}) {
    std::mt19937 random(17);
    std::bernoulli_distribution flip(rate);
    std::string noisy = service.bytes;
    for (char& byte : noisy) {
      for (int bit = 0; bit < 8; ++bit) {
        if (flip(random)) byte = static_cast<char>(byte ^ (1 << bit));
      }
    }
    const Reading got = Read(noisy);
    EXPECT_EQ(got.counts.realignments, 0u) << rate;
    EXPECT_EQ(got.counts.packetsRead, service.Packets()) << rate;
  }
}

// A recording that lost a stretch of bytes, and the whole cycle of pages
// after it: the packets after the stretch are found again, so that every
// page comes back whole from the next cycle.
TEST(T42RealignTest, AfterALostStretchTheNextCycleGivesEveryPageBack) {
  const Service service = MakeService(2, true);
  const Reading sent = Read(service.bytes);
  for (const std::size_t lost : {1u, 5u, 100u, 4096u}) {
    SCOPED_TRACE(lost);
    const Reading got = Read(Without(service.bytes, service.bytes.size() / 3, lost));
    EXPECT_GE(got.counts.realignments, 1u);
    ASSERT_TRUE(GivesBackTheOthers(sent, got, {}, true));
  }
}

}  // namespace
