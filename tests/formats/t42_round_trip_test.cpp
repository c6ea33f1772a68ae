// SPDX-License-Identifier: GPL-3.0-or-later
// Pages through packet streams and back: TTI to T42 to TTI, T42 written here
// read again, streams of several carousels in either transmission mode, and
// streams damaged in every way a recording is.
#include <gtest/gtest.h>

#include <cstdio>
#include <iterator>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "diag_capture.h"
#include "formats/page_file_types.h"
#include "formats/page_readers.h"
#include "formats/t42_stream.h"
#include "page/ttx_carousel.h"
#include "page/ttx_page.h"
#include "t42_fixtures.h"

namespace {

using t42::CarouselCarried;
using t42::Carried;
using t42::Cells40;
using t42::TripletCells;

std::string Lines(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

// The TTI cells of an X/27/0-3 packet: the designation, then nibbles.
std::string NibbleCells(int designation, int first) {
  std::string cells(1, static_cast<char>(0x40 | designation));
  for (int i = 0; i < 39; ++i) cells += static_cast<char>(0x40 | ((first + i) & 0x0F));
  return cells;
}

// Three subpages of page 1A5 with every property a stream carries: control
// bits of every kind and a national option, links to three magazines, rows
// of control codes and the highest codes, a header row, X/25, several X/26,
// X/27 with triplets and with nibbles, X/28 naming region 2, magazine packets.
const std::string kCarousel = Lines({
    "DE,Round trip",
    "DS,inserter",
    "OL,29," + TripletCells(0, {0x00000, 0x12345, 0x3FFFF}),
    "OL,29," + TripletCells(4, {0x2A5A5}),
    "PN,1a501",
    "SC,0001",
    "PS,c37f",
    "CT,8,T",
    "RE,0",
    "OL,0,        Service 1A5 \x1b"
    "C header\x7f 12:34/56",
    "OL,26," + TripletCells(0, {0x00029, 0x1F800 | 41, 0x3FFFF, 0x00001}),
    "OL,1,\x1b"
    "A\x1b"
    "D double\x1b"
    "Z\x1b"
    "[esc\x7f"
    "end",
    "OL,2,second row",
    "OL,26," + TripletCells(1, {0x10101, 0x20202}),
    "OL,27," + TripletCells(4, {0x11111, 0x22222, 0x33333}),
    "OL,27," + NibbleCells(1, 3),
    "OL,25,row twenty-five \x1b"
    "G",
    "OL,24,\x1b"
    "Afastext red \x1b"
    "Bgreen",
    "FL,124,2a5,8ff,1a6,8ff,100",
    "PN,1a502",
    "SC,0002",
    "PS,8000",
    "RE,2",
    "OL,0,        Service 1A5 second",
    "OL,28," + TripletCells(0, {2U << 10, 0x0ABCD}),
    "OL,12,only row twelve",
    "PN,1a503",
    "SC,0003",
    "PS,8207",
    "OL,0,        Service 1A5 third",
    "OL,3,third subpage",
    "OL,26," + TripletCells(15, {0x3F7FF}),
    "FL,8ff,8ff,8ff,8ff,8ff,701",
});

std::vector<std::string> HeadPackets(const TTXCarousel& carousel) {
  std::vector<std::string> cells;
  for (const TTXPacket& packet : carousel.GetHeadPackets()) cells.emplace_back(packet.line.Cells());
  return cells;
}

TEST(T42RoundTripTest, TtiToT42ToTtiKeepsEveryCellPropertyAndPacket) {
  TempFolder folder;
  DiagCapture diag;
  const std::unique_ptr<TTXCarousel> original =
      LoadPageFile(folder.Write("carousel.tti", kCarousel), "carousel.tti");
  ASSERT_TRUE(original->IsLoaded());
  const std::vector<Carried> expected = CarouselCarried(*original);
  ASSERT_EQ(expected.size(), 3u);

  const std::string streamPath = folder.Path("carousel.t42");
  const PageFileWrite write = SavePageFile(*original, streamPath, PageFileType::T42);
  ASSERT_TRUE(write.written) << write.problem;
  EXPECT_EQ(write.note, "");
  EXPECT_EQ(original->GetFilename(), streamPath);
  EXPECT_FALSE(original->IsModified());

  const std::unique_ptr<TTXCarousel> fromStream = LoadPageFile(streamPath, "carousel.t42");
  ASSERT_TRUE(fromStream->IsLoaded());
  EXPECT_TRUE(diag.Contains("type=6\n"));
  EXPECT_EQ(CarouselCarried(*fromStream), expected);
  EXPECT_EQ(HeadPackets(*fromStream), HeadPackets(*original));

  const std::string ttiPath = folder.Path("again.tti");
  ASSERT_TRUE(SavePage(*fromStream, ttiPath));
  const std::unique_ptr<TTXCarousel> again = LoadPageFile(ttiPath, "again.tti");
  EXPECT_EQ(CarouselCarried(*again), expected);
  EXPECT_EQ(HeadPackets(*again), HeadPackets(*original));

  // A stream written here reads back to the same packets.
  std::string rewritten;
  std::string problem;
  std::string note;
  ASSERT_TRUE(CarouselAsT42(*fromStream, rewritten, problem, note));
  EXPECT_EQ(rewritten, ReadWholeFile(streamPath));
  EXPECT_EQ(rewritten.size() % 42, 0u);
}

// 1 to 79, then 100 and 101: the tens digit of a header's subcode has three bits.
std::vector<int> Numbered81() {
  std::vector<int> numbers;
  for (int n = 1; n <= 79; ++n) numbers.push_back(n);
  for (int n = 100; n <= 101; ++n) numbers.push_back(n);
  return numbers;
}

TEST(T42RoundTripTest, PagesThatCannotBeSentAsTheyAreAreWrittenWithANoteOrRefused) {
  DiagCapture diag;
  struct Case {
    const char* label;
    int pageNumber;
    std::vector<int> subcodes;
    bool written;
    std::vector<int> sentSubcodes;  // as read back
    const char* message;
  };
  const Case cases[] = {
      {"own subcodes", 0x30000, {5, 7, 3979}, true, {5, 7, 3979}, ""},
      {"hexadecimal subcode", 0x30000, {0x3F7F}, true, {0x3F7F}, ""},
      {"subcodes alike",
       0x30000,
       {0, 0, 1},
       true,
       {1, 2, 3},
       "the subcodes could not be sent as they are: the subpages were sent as subcodes 0001 to 0003"},
      // A receiver would put them in the order of their subcodes.
      {"subcodes falling",
       0x30000,
       {3, 2, 1},
       true,
       {1, 2, 3},
       "the subcodes could not be sent as they are: the subpages were sent as subcodes 0001 to 0003"},
      {"tens digit too large",
       0x30000,
       {80},
       true,
       {0},
       "the subcode could not be sent as it is: it was sent as 0000"},
      // The subpages of a long carousel are numbered with decimal subcodes.
      {"eighty subpages", 0x30000, std::vector<int>(81, 0), true, Numbered81(),
       "the subcodes could not be sent as they are: the subpages were sent as subcodes 0001 to 0101"},
      {"unnumbered", kUnnumberedPage, {-1}, true, {0}, "the page had no number: it was sent as page 100"},
      {"time filling page",
       0x3FF00,
       {0},
       false,
       {},
       "page 3FF cannot be sent in a packet stream: receivers take page FF for time filling"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    TTXCarousel carousel;
    carousel.SetPageNumber(c.pageNumber);
    for (std::size_t n = 0; n < c.subcodes.size(); ++n) {
      TTXPage& page = n == 0 ? carousel.First() : carousel.AppendSubPage();
      page.SetSubCode(c.subcodes[n]);
      page.SetRow(1, "subpage " + std::to_string(n));
    }
    std::string bytes;
    std::string problem;
    std::string note;
    EXPECT_EQ(CarouselAsT42(carousel, bytes, problem, note), c.written);
    EXPECT_EQ(c.written ? note : problem, c.message);
    if (!c.written) continue;
    T42Stream stream;
    stream.Add(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
    stream.Finish();
    ASSERT_EQ(stream.Pages().size(), 1u);
    TTXCarousel read;
    ASSERT_TRUE(stream.FillCarousel(stream.Pages()[0].magazinePage, read));
    std::vector<int> subcodes;
    for (int n = 0; n < read.Count(); ++n) subcodes.push_back(read.SubPage(n).GetSubCode());
    EXPECT_EQ(subcodes, c.sentSubcodes);
  }
}

// A TTI line of a designation packet: `row` 28 or 29, region `region` in
// the default G0 set's high four bits, `function` an X/28's page function.
std::string DesignationLine(int row, int designation, unsigned int region, unsigned int function = 0) {
  return "OL," + std::to_string(row) + "," + TripletCells(designation, {region << 10 | function});
}

std::string Hex(int value) {
  char text[16];
  std::snprintf(text, sizeof text, "%x", static_cast<unsigned int>(value));
  return text;
}

// A subpage of page 100 of region `region` (TTI files give it in hexadecimal),
// with `packets` as its lines.
std::vector<std::string> Subpage(int n, int region, const std::vector<std::string>& packets = {}) {
  std::vector<std::string> lines = {"PN,100" + std::string(n < 10 ? "0" : "") + std::to_string(n),
                                    "SC,000" + std::to_string(n), "RE," + Hex(region),
                                    "OL,1,subpage " + std::to_string(n)};
  lines.insert(lines.end(), packets.begin(), packets.end());
  return lines;
}

std::string Tti(const std::vector<std::vector<std::string>>& parts) {
  std::vector<std::string> lines;
  for (const auto& part : parts) lines.insert(lines.end(), part.begin(), part.end());
  return Lines(lines);
}

std::vector<int> Regions(const TTXCarousel& carousel) {
  std::vector<int> regions;
  for (int n = 0; n < carousel.Count(); ++n) regions.push_back(carousel.SubPage(n).GetRegion());
  return regions;
}

// A subpage's region goes out in the packet that it is read from, where it
// has one; where the stream cannot hold it, the note says what it reads back as.
TEST(T42RoundTripTest, ARegionComesBackWhereAPacketHoldsItAndTheNoteSaysWhereNone) {
  DiagCapture diag;
  const std::vector<std::string> m29region4 = {DesignationLine(29, 0, 4)};
  const struct Case {
    const char* label;
    std::string tti;
    std::vector<int> regions;  // read back from the stream
    std::string note;
  } cases[] = {
      {"region 0 alone", Tti({Subpage(0, 0)}), {0}, ""},
      {"region 0 in a magazine of region 4",
       Tti({m29region4, Subpage(0, 0)}),
       {0},
       "the M/29/0 packet named region 4; it was sent with region 0 of page 100"},
      {"an X/28/0 of another region",
       Tti({Subpage(0, 4, {DesignationLine(28, 0, 10)})}),
       {4},
       "the X/28/0 packet of page 100 named region 10; it was sent with the page's region 4"},
      {"region 6 with no packet",
       Tti({Subpage(0, 6)}),
       {0},
       "region 6 of page 100 cannot be held in a packet stream without an X/28 or M/29 packet; it reads back "
       "as region 0"},
      {"region 6 in its X/28/0", Tti({Subpage(0, 6, {DesignationLine(28, 0, 6)})}), {6}, ""},
      {"region 6 in its magazine's M/29/4", Tti({{DesignationLine(29, 4, 6)}, Subpage(0, 6)}), {6}, ""},
      // The X/28/0 of another page function holds no character sets.
      {"its X/28/4 beside an X/28/0 of another kind",
       Tti({Subpage(0, 8, {DesignationLine(28, 0, 2, 3), DesignationLine(28, 4, 4)})}),
       {8},
       "the X/28/4 packet of page 100 named region 4; it was sent with the page's region 8"},
      // A receiver keeps the last copy of a packet.
      {"the last of two X/28/0",
       Tti({Subpage(0, 4, {DesignationLine(28, 0, 2), DesignationLine(28, 0, 10)})}),
       {4},
       "the X/28/0 packet of page 100 named region 10; it was sent with the page's region 4"},
      {"a region without characters",
       Tti({Subpage(0, 5, {DesignationLine(28, 0, 2)})}),
       {2},
       "region 5 of page 100 has no character set, so no packet stream names it; it reads back as region 2"},
      // The subpages without an X/28 share the magazine's packet: the first of them gives it its region.
      {"a carousel sharing its magazine's M/29",
       Tti({m29region4, Subpage(1, 4), Subpage(2, 6), Subpage(3, 2, {DesignationLine(28, 0, 2)}),
            Subpage(4, 6)}),
       {4, 4, 2, 4},
       "region 6 of subpages 2 and 4 of page 100 cannot be held beside region 4 of subpage 1 in the "
       "magazine's "
       "one M/29 packet; it reads back as region 4"},
      {"a carousel without packets",
       Tti({Subpage(1, 4), Subpage(2, 4), Subpage(3, 0), Subpage(4, 4), Subpage(5, 10)}),
       {0, 0, 0, 0, 0},
       "region 4 of subpages 1-2 and 4 of page 100 cannot be held in a packet stream without an X/28 or M/29 "
       "packet; it reads back as region 0; region 10 of subpage 5 of page 100 cannot be held in a packet "
       "stream "
       "without an X/28 or M/29 packet; it reads back as region 0"},
      {"a carousel whose X/28/0 packets name another region",
       Tti({Subpage(1, 4, {DesignationLine(28, 0, 10)}), Subpage(2, 4, {DesignationLine(28, 0, 10)})}),
       {4, 4},
       "the X/28/0 packets of subpages 1-2 of page 100 named region 10; they were sent with the subpages' "
       "region 4"},
  };
  TempFolder folder;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    const std::unique_ptr<TTXCarousel> original = LoadPageFile(folder.Write("page.tti", c.tti), "page.tti");
    ASSERT_TRUE(original->IsLoaded());
    const std::vector<int> regions = Regions(*original);
    const PageFileWrite write = SavePageFile(*original, folder.Path("page.t42"), PageFileType::T42);
    ASSERT_TRUE(write.written) << write.problem;
    EXPECT_EQ(write.note, c.note);
    // The carousel keeps its regions whatever the stream could hold.
    EXPECT_EQ(Regions(*original), regions);
    const std::unique_ptr<TTXCarousel> fromStream = LoadPageFile(folder.Path("page.t42"), "page.t42");
    ASSERT_TRUE(fromStream->IsLoaded());
    EXPECT_EQ(Regions(*fromStream), c.regions);
    // The TTI file of the stream's page says the same.
    ASSERT_TRUE(SavePage(*fromStream, folder.Path("again.tti")));
    EXPECT_EQ(Regions(*LoadPageFile(folder.Path("again.tti"), "again.tti")), c.regions);
  }
}

// A carousel of `subpages` subpages of page `magazinePage`, each row naming
// its page and subpage; `status` its page status word.
std::unique_ptr<TTXCarousel> Carousel(int magazinePage, int subpages, unsigned int status = 0x8000) {
  return t42::MakeCarousel(magazinePage, subpages, [&](TTXPage& page, int n) {
    page.SetPageStatus(status);
    char text[40];
    std::snprintf(text, sizeof text, "page %03X subpage %d", static_cast<unsigned int>(magazinePage), n);
    page.SetRow(0, std::string(8, ' ') + text);
    for (unsigned int row = 1; row <= 23; row += 11)
      page.SetRow(row, std::string(text) + " row " + std::to_string(row));
    page.AddPacket(26, "")->line.SetCells(
        TripletCells(n % 16, {static_cast<std::uint32_t>(magazinePage * 64 + n)}));
  });
}

TEST(T42RoundTripTest, AStreamOfSeveralCarouselsGivesThemAllBackInEitherMode) {
  DiagCapture diag;
  const struct {
    int magazinePage;
    int subpages;
  } pages[] = {{0x100, 3}, {0x2A5, 2}, {0x101, 1}, {0x800, 4}, {0x299, 1}};
  for (const bool serial : {false, true}) {
    SCOPED_TRACE(serial ? "serial" : "parallel");
    const unsigned int status = serial ? 0x8040 : 0x8000;  // C11
    std::vector<std::unique_ptr<TTXCarousel>> carousels;
    for (const auto& p : pages) carousels.push_back(Carousel(p.magazinePage, p.subpages, status));
    // Serial: the pages one after another. Parallel: each magazine's pages in
    // turn, the magazines' packets interleaved one by one.
    std::string stream;
    if (serial) {
      for (const auto& carousel : carousels) stream += t42::StreamBytes(*carousel);
    } else {
      std::vector<std::string> magazines(9);
      for (const auto& carousel : carousels)
        magazines[static_cast<std::size_t>(carousel->GetPageNumber() >> 16)] += t42::StreamBytes(*carousel);
      for (std::size_t at = 0;; at += 42) {
        bool any = false;
        for (const std::string& magazine : magazines) {
          if (at >= magazine.size()) continue;
          stream += magazine.substr(at, 42);
          any = true;
        }
        if (!any) break;
      }
    }
    T42Stream read;
    read.Add(reinterpret_cast<const std::uint8_t*>(stream.data()), stream.size());
    read.Finish();
    EXPECT_EQ(read.Counts().packetsSkipped + read.Counts().packetsOutside + read.Counts().rowsWithErrors, 0u);
    ASSERT_EQ(read.Pages().size(), std::size(pages));
    for (const auto& carousel : carousels) {
      const int magazinePage = carousel->GetPageNumber() >> 8;
      TTXCarousel back;
      ASSERT_TRUE(read.FillCarousel(magazinePage, back)) << std::hex << magazinePage;
      EXPECT_EQ(CarouselCarried(back), CarouselCarried(*carousel)) << std::hex << magazinePage;
    }
  }
}

// Counts that hold for any stream, and every page it gives can be written
// again. Every byte is in a whole packet, in none (skipped before the
// packets found again after lost or extra bytes), or in a last packet cut
// short; a stream whose packets all lie on one grid is read as packets to
// its end.
void ExpectConsistent(const std::string& bytes, bool oneGrid = false) {
  T42Stream stream;
  stream.Add(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
  stream.Finish();
  const T42StreamCounts& counts = stream.Counts();
  EXPECT_EQ(counts.packetsRead * 42 + counts.bytesSkipped + counts.cutBytes, bytes.size());
  EXPECT_LT(counts.cutBytes, 42u);
  if (oneGrid) {
    EXPECT_EQ(counts.packetsRead, bytes.size() / 42);
    EXPECT_EQ(counts.cutBytes, bytes.size() % 42);
    EXPECT_EQ(counts.realignments, 0u);
  }
  EXPECT_LE(counts.packetsSkipped + counts.packetsOutside, counts.packetsRead + counts.realignments);
  for (const T42PageSummary& summary : stream.Pages()) {
    TTXCarousel carousel;
    ASSERT_TRUE(stream.FillCarousel(summary.magazinePage, carousel));
    std::string again;
    std::string problem;
    std::string note;
    EXPECT_TRUE(CarouselAsT42(carousel, again, problem, note));
  }
}

TEST(T42RoundTripTest, DamagedStreamsGiveWhatCouldBeDecodedAndAClearCount) {
  DiagCapture diag;
  std::string clean;
  for (int n = 0; n < 40; ++n) clean += t42::StreamBytes(*Carousel(0x100 + n, 1 + n % 3));
  const std::size_t packets = clean.size() / 42;
  std::mt19937 random(1234);
  const auto at = [&](std::size_t limit) { return static_cast<std::size_t>(random() % limit); };

  // One bit of an address byte in every packet: all corrected.
  std::string oneBit = clean;
  for (std::size_t p = 0; p < packets; ++p) oneBit[p * 42 + at(2)] ^= static_cast<char>(1 << at(8));
  // Two bits of one address byte in 25 packets other than headers: 25 skipped.
  std::string twoBits = clean;
  std::vector<bool> hit(packets);
  for (int done = 0; done < 25;) {
    const std::size_t p = at(packets);
    int magazine = 0;
    int row = 0;
    DecodePacketAddress(reinterpret_cast<const std::uint8_t*>(clean.data()) + p * 42, magazine, row);
    if (row == 0 || hit[p]) continue;
    hit[p] = true;
    twoBits[p * 42 + 1] ^= 0x03;
    ++done;
  }
  // Parity errors in 30 display row cells of 30 rows.
  std::string parity = clean;
  int damagedRows = 0;
  for (std::size_t p = 0; p < packets && damagedRows < 30; p += 3) {
    int magazine = 0;
    int row = 0;
    DecodePacketAddress(reinterpret_cast<const std::uint8_t*>(clean.data()) + p * 42, magazine, row);
    if (row < 1 || row > 24) continue;
    parity[p * 42 + 2 + at(40)] ^= static_cast<char>(1 << at(8));
    ++damagedRows;
  }

  const auto counts = [](const std::string& bytes) {
    T42Stream stream;
    stream.Add(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
    stream.Finish();
    return std::make_pair(stream.Counts(), stream.Pages().size());
  };
  EXPECT_EQ(counts(oneBit).first.packetsSkipped, 0u);
  EXPECT_EQ(counts(oneBit).second, 40u);
  EXPECT_EQ(counts(twoBits).first.packetsSkipped, 25u);
  EXPECT_EQ(counts(twoBits).second, 40u);
  EXPECT_EQ(counts(parity).first.rowsWithErrors, static_cast<std::uint64_t>(damagedRows));
  EXPECT_EQ(counts(parity).first.packetsSkipped, 0u);

  // Streams cut anywhere, bits flipped anywhere at several rates, and noise.
  for (std::size_t cut : {std::size_t{1}, std::size_t{41}, std::size_t{42 * 7 + 17}, clean.size() - 1}) {
    ExpectConsistent(clean.substr(0, cut), true);
  }
  for (const double rate : {0.0001, 0.01, 0.2}) {
    std::string flipped = clean;
    for (char& byte : flipped) {
      for (int bit = 0; bit < 8; ++bit) {
        if (std::uniform_real_distribution<double>(0, 1)(random) < rate) byte ^= static_cast<char>(1 << bit);
      }
    }
    ExpectConsistent(flipped);
  }
  std::string noise(200000, '\0');
  for (char& byte : noise) byte = static_cast<char>(random());
  ExpectConsistent(noise);
  // Bytes cut out, stray bytes let in and runs of them, over and over.
  for (int round = 0; round < 200; ++round) {
    std::string edited = clean;
    for (int edit = 0; edit < 12; ++edit) {
      const std::size_t where = at(edited.size());
      const std::size_t count = 1 + at(edit % 3 == 2 ? 300 : 8);
      if (edit % 2 == 0) {
        edited.erase(where, count);
      } else {
        std::string stray(count, '\0');
        for (char& byte : stray) byte = static_cast<char>(random());
        edited.insert(where, stray);
      }
    }
    ExpectConsistent(edited);
  }
  // A stream made of nothing but headers of random pages and subcodes.
  std::string headers;
  for (int n = 0; n < 3000; ++n) {
    const T42Packet header =
        HeaderPacket(1 + n % 8, static_cast<int>(random() % 255), static_cast<unsigned int>(random()),
                     static_cast<unsigned int>(random()), "");
    headers.append(reinterpret_cast<const char*>(header.data()), header.size());
  }
  ExpectConsistent(headers, true);
}

}  // namespace
