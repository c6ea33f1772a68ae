// SPDX-License-Identifier: GPL-3.0-or-later
// The check for broadcast on page files: a small page made for each fault
// gives that finding alone, the sample pages give none, and the findings'
// lines name the page, subpage, row and columns.
#include "editor/broadcast_check.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "diag_capture.h"
#include "display/packet_fixtures.h"
#include "editor/editor_session.h"
#include "formats/page_file_types.h"
#include "formats/page_readers.h"
#include "formats/t42_page_fields.h"
#include "page/ttx_carousel.h"

namespace {

// Forty cells: nine blanks, the name in columns 9-13, `mpp` in 15-17, the date from 19, a control
// code in 30 and the clock in 32-39. HeaderWith writes over fixed columns of it, so a changed
// length or place changes what the header cases cover.
const std::string kHeader = "         wxMIV mpp DAY dd MTH \x03 hh:nn.ss";

// The header with `text` written over it from `column`.
std::string HeaderWith(int column, const std::string& text) {
  // As many cells are replaced as `text` holds, so the header keeps its 40 columns while the text
  // ends within them. "Class news " from column 9 covers 9-19: its own `ss` lands in 12-13, and
  // the clock's stays at the end of the row.
  std::string header = kHeader;
  header.replace(static_cast<std::size_t>(column), text.size(), text);
  return header;
}

// A row text with its control codes escaped, as TTI files hold them.
std::string Escaped(const std::string& cells) {
  std::string text;
  for (const char c : cells) {
    // The cast keeps bytes from 0x80 up out of this branch where char is signed: as negative
    // numbers they would count as less than 0x20.
    if (static_cast<unsigned char>(c) < 0x20) {
      text += '\x1b';
      // Setting bit 6 turns the code into a printable letter after the escape: 0x03 becomes ESC C,
      // and 0x0d, double height, becomes ESC M.
      text += static_cast<char>(c | 0x40);
    } else {
      text += c;
    }
  }
  return text;
}

// One subpage's section: its header, the rows given and row 1 with text.
std::string Subpage(const std::string& number, const std::string& lines,
                    const std::string& header = kHeader) {
  // The header is escaped here, but `lines` goes in as it stands: callers write their own escapes
  // and end each line with a newline.
  return "PN," + number + "\nPS,8000\nCT,8,T\nOL,0," + Escaped(header) + "\n" + lines;
}

// A clean page 101 with `lines` added to its section.
std::string Page(const std::string& lines, const std::string& header = kHeader) {
  // Row 1 has text so that the page is not reported as empty beside the fault under test. `lines`
  // comes last, so a case can add a further PS or FL line to the same subpage.
  return "DE,test\n" + Subpage("10100", "OL,1,\x1bGtext\n" + lines, header);
}

// The cells are not escaped. Designations and triplets are held as characters from 0x40 up, which
// need no escape in a TTI line.
std::string Packet(int row, const std::string& cells) {
  return "OL," + std::to_string(row) + "," + cells + "\n";
}

// A packet of the triplets given, without termination markers after them.
std::string ShortPacket(int designation, std::initializer_list<TestTriplet> triplets) {
  // The first cell carries the designation in its low bits, with 0x40 set to keep it printable:
  // designation 0 is '@'. The packet ends after the last triplet given, which is what makes it cut
  // short.
  std::string cells(1, static_cast<char>(0x40 | designation));
  for (const TestTriplet& t : triplets) AppendTriplet(cells, t);
  return cells;
}

// A local object's invocation or definition (by `mode`) that names triplet
// `triplet` (from 1) of X/26/`designation`: address 40 says "local", its
// bit 0 holds the designation's bit 3.
TestTriplet ObjectTriplet(int mode, int designation, int triplet) {
  // The object cases pass designation 1 and triplet 0, which gives address 40 and data 0x10, and
  // they put the definition first in X/26/1. Designation 9 would give address 41 with the same
  // data, as its bit 3 moves into the address.
  return {40 | (designation >> 3), mode, ((designation & 7) << 4) | triplet};
}

// Takes the whole route of a real file: the bytes are written to a temporary folder, read by the
// page reader and then checked. Faults therefore have to survive loading to be found. The folder
// lasts for this call alone.
std::vector<BroadcastFinding> CheckFile(const std::string& bytes,
                                        CheckedSubcodes subcodes = CheckedSubcodes::AsRead) {
  TempFolder folder;
  const std::unique_ptr<TTXCarousel> carousel = LoadPageFile(folder.Write("page.tti", bytes), "page.tti");
  // EXPECT and not ASSERT, since ASSERT returns without a value and cannot be used in a function
  // that returns one.
  EXPECT_TRUE(carousel->IsLoaded());
  return CheckForBroadcast(*carousel, subcodes);
}

// One line for each finding, and an empty string for none. Tests compare this with "" instead of
// testing for an empty vector, so that a failure prints the findings that were not wanted.
std::string Lines(const std::vector<BroadcastFinding>& findings) {
  std::string text;
  for (const BroadcastFinding& f : findings) {
    text += f.code + " subpage " + std::to_string(f.subpage) + " row " + std::to_string(f.row) + " columns " +
            std::to_string(f.firstColumn) + "-" + std::to_string(f.lastColumn) + ": " + f.words + "\n";
  }
  return text;
}

// A page file and the one finding it must give. The position fields follow BroadcastFinding, with
// -1 where a position does not apply.
struct FaultCase {
  const char* what;
  std::string file;
  const char* code;
  FindingSeverity severity;
  // Counted from 0. It is -1 where the finding belongs to the page as a whole, such as a missing
  // page number or an M/29 packet.
  int subpage;
  // A finding about a packet names the packet's number, such as 26, but a triplet that acts at a
  // place on the page is reported at that place: the undefined object gives row 6, column 10.
  int row;
  // Both ends are included. A pair of -1 stands for the whole row, packet or subpage.
  int firstColumn;
  int lastColumn;
};

// Each file must hold its own fault and no other, as the test accepts exactly one finding. A new
// case therefore starts best from Page(), or from sections whose subcodes rise.
std::vector<FaultCase> FaultCases() {
  const FindingSeverity E = FindingSeverity::Error;
  const FindingSeverity W = FindingSeverity::Warning;
  // The subcodes differ and rise, so neither draws a finding. A line added at the end belongs to
  // the second section, which is why the cycle time case expects subpage 1.
  const std::string carouselOf2 = "PN,10101\nSC,0001\nOL,1,one\nPN,10102\nSC,0002\nOL,1,two\n";
  // The columns follow from the cells, an escaped code taking one. On row 23, ESC M is column 0,
  // "Big" 1-3 and ESC L column 4, so the range is 0-3; on row 24 nothing ends the double size
  // begun in column 2, so it runs to 39. In the long row 39 letters fill 0-38 and `b` takes 39, so
  // "cdef" gives 40-43 and the two trailing blanks do not count.
  return {
      {"no page number", "OL,1,text\n", "page-unnumbered", E, -1, -1, -1, -1},
      {"page FF", "PN,2ff00\nOL,1,text\n", "page-ff", E, -1, -1, -1, -1},
      {"two subpages with one subcode", "PN,10101\nSC,0001\nOL,1,one\nPN,10102\nSC,0001\nOL,1,two\n",
       "subcode-shared", E, 1, -1, -1, -1},
      {"a subcode that a header cannot hold", "PN,10100\nSC,0080\nOL,1,text\n", "subcode-unsendable", E, 0,
       -1, -1, -1},
      {"subcodes that do not rise", "PN,10101\nSC,0003\nOL,1,one\nPN,10102\nSC,0001\nOL,1,two\n",
       "subcode-falls", W, 1, -1, -1, -1},
      {"subcode 0000 in a carousel", "PN,10101\nSC,0000\nOL,1,one\nPN,10102\nSC,0001\nOL,1,two\n",
       "subcode-zero-in-carousel", W, 0, -1, -1, -1},
      {"cycle time 0 in a carousel", carouselOf2 + "CT,0,C\n", "cycle-time-zero", E, 1, -1, -1, -1},
      {"a link to page FF", Page("FL,1ff,8ff,8ff,8ff,8ff,8ff\n"), "link-to-page-ff", W, 0, -1, -1, -1},
      {"a link to no magazine", Page("FL,8ff,8ff,8ff,8ff,8ff,050\n"), "link-nowhere", W, 0, -1, -1, -1},
      {"a newsflash without a box", Page("PS,8001\n"), "newsflash-without-box", W, 0, -1, -1, -1},
      {"a subpage without content", "PN,10100\nOL,0," + Escaped(kHeader) + "\nOL,2,    \n", "subpage-empty",
       W, 0, -1, -1, -1},
      {"text in the header's first columns", Page("", HeaderWith(0, "NEWS")), "header-text-not-sent", W, 0, 0,
       0, 3},
      {"a control code in the header's first columns", Page("", HeaderWith(2, "\x01")),
       "header-attribute-not-sent", W, 0, 0, 2, 2},
      {"a word that hides the clock's seconds", Page("", HeaderWith(9, "Class news ")),
       "placeholder-unfilled", W, 0, 0, 12, 13},
      {"double height in the header", Page("", HeaderWith(8, "\x0d")), "double-height-ignored", E, 0, 0, 8,
       39},
      {"double height on row 23", Page("OL,23,\x1bMBig\x1bL small\n"), "double-height-ignored", E, 0, 23, 0,
       3},
      {"double size on row 24", Page("OL,24,  \x1bOBig\n"), "double-height-ignored", E, 0, 24, 2, 39},
      {"text under a double-height row", Page("OL,5,\x1bMBig\nOL,6,  hidden\n"),
       "row-hidden-under-double-height", W, 0, 6, 2, 7},
      {"a row longer than the page", Page("OL,4," + std::string(39, 'a') + "bcdef  \n"), "row-too-long", W, 0,
       4, 40, 43},
      {"an empty packet", Page("OL,26,\n"), "packet-empty", E, 0, 26, -1, -1},
      {"a packet sent twice", Page(Packet(26, PacketCells(0, {})) + Packet(26, PacketCells(0, {}))),
       "packet-repeated", W, 0, 26, -1, -1},
      {"an X/28 of no known designation", Page(Packet(28, PacketCells(7, {}))), "designation-unknown", W, 0,
       28, -1, -1},
      {"an M/29 of no known designation", Page("OL,29," + PacketCells(2, {}) + "\n"), "designation-unknown",
       W, -1, 29, -1, -1},
      {"an X/26 cut short where a receiver reaches it",
       Page(Packet(26, ShortPacket(0, {{RowAddress(3), kSetActivePosition, 0}, {5, kG0Character, 0x41}}))),
       "packet-cut-short", E, 0, 26, -1, -1},
      {"a triplet of a reserved mode",
       Page(Packet(26, PacketCells(0, {{RowAddress(5), kSetActivePosition, 0}, {3, 0x05, 0x41}}))),
       "triplet-does-nothing", W, 0, 5, 3, 3},
      {"a colour of reserved data",
       Page(Packet(26,
                   PacketCells(0, {{RowAddress(7), kSetActivePosition, 0}, {9, kForegroundColour, 0x45}}))),
       "triplet-does-nothing", W, 0, 7, 9, 9},
      {"an origin modifier without an invocation",
       Page(Packet(26, PacketCells(0, {{RowAddress(2), kOriginModifier, 3},
                                       {RowAddress(2), kSetActivePosition, 0}}))),
       "triplet-does-nothing", W, 0, 26, -1, -1},
      {"triplets after a termination marker",
       Page(Packet(26, PacketCells(0, {{RowAddress(2), kSetActivePosition, 0},
                                       kTermination,
                                       {4, kG0Character, 0x41},
                                       {5, kG0Character, 0x42}}))),
       "triplet-unreached", W, 0, 26, -1, -1},
      {"an object invoked without a definition",
       Page(Packet(26, PacketCells(0, {{RowAddress(6), kSetActivePosition, 10},
                                       ObjectTriplet(kPassiveObjectInvocation, 1, 0)}))),
       "object-undefined", E, 0, 6, 10, 10},
      {"an object that nothing invokes",
       Page(Packet(26, PacketCells(0, {{RowAddress(2), kSetActivePosition, 0}})) +
            Packet(26,
                   PacketCells(1, {ObjectTriplet(kPassiveObjectDefinition, 1, 0), {0, kG0Character, 0x41}}))),
       "object-unused", W, 0, 26, -1, -1},
      {"an object invoked as another kind",
       Page(Packet(26, PacketCells(0, {{RowAddress(6), kSetActivePosition, 10},
                                       ObjectTriplet(kActiveObjectInvocation, 1, 0)})) +
            Packet(26,
                   PacketCells(1, {ObjectTriplet(kPassiveObjectDefinition, 1, 0), {0, kG0Character, 0x41}}))),
       "object-kind-differs", W, 0, 6, 10, 10},
  };
}

TEST(BroadcastCheckTest, EachFaultOnASmallPageGivesThatFindingAlone) {
  const DiagCapture quiet;
  for (const FaultCase& c : FaultCases()) {
    SCOPED_TRACE(c.what);
    const std::vector<BroadcastFinding> findings = CheckFile(c.file);
    // Stops before front() is called on an empty vector. It also ends the loop, so the cases after
    // a wrong count are not run.
    ASSERT_EQ(findings.size(), 1u) << Lines(findings);
    const BroadcastFinding& f = findings.front();
    EXPECT_EQ(f.code, c.code) << Lines(findings);
    EXPECT_EQ(f.severity, c.severity);
    EXPECT_EQ(f.subpage, c.subpage);
    EXPECT_EQ(f.row, c.row);
    EXPECT_EQ(f.firstColumn, c.firstColumn);
    EXPECT_EQ(f.lastColumn, c.lastColumn);
    // The table holds no wording, so a text that is present is enough here; the test of finding
    // lines compares some wordings in full.
    EXPECT_FALSE(f.words.empty());
  }
}

// The pages the fault pages are made from, and those of every sample, in
// every format the editor writes that keeps their number.
TEST(BroadcastCheckTest, CleanPagesAndTheSamplesGiveNothing) {
  const DiagCapture quiet;
  // Each page comes close to a fault. Row 6 under the double height is left empty, so nothing is
  // hidden; XXXXXXXX fills the header's first eight columns, where "NEWS" is a fault; and
  // "Sunshine" has no `ss` to be taken for the seconds.
  for (const std::string& file :
       {Page(""), Page("OL,5,\x1bMBig\nOL,7,after the hidden row\n"),
        std::string("PN,10101\nSC,0001\nOL,1,one\nPN,10102\nSC,0002\nOL,1,two\n"),
        // The editor's own placeholder header, and a clock that a word does not hide.
        Page("", "XXXXXXXXQUINEL mpp DAY dd MTH \x03 hh:nn.ss"), Page("", HeaderWith(9, "Sunshine news "))}) {
    SCOPED_TRACE(file);
    EXPECT_EQ(Lines(CheckFile(file)), "");
  }
  TempFolder folder;
  for (const char* sample : {"BBC100.tti", "LEVEL25.tti"}) {
    SCOPED_TRACE(sample);
    const std::string path = std::string(WXMIV_SAMPLES_DIR) + "/" + sample;
    std::unique_ptr<TTXCarousel> carousel = LoadPageFile(path, sample);
    ASSERT_TRUE(carousel->IsLoaded());
    // The samples must pass both with the subcodes in the file and with those that a save would
    // give.
    for (CheckedSubcodes subcodes : {CheckedSubcodes::AsRead, CheckedSubcodes::AsWritten}) {
      EXPECT_EQ(Lines(CheckForBroadcast(*carousel, subcodes)), "");
    }
    // The sample is also written as a packet stream and read back, so that neither the T42 writer
    // nor its reader brings in a finding.
    const std::string stream = folder.Path(std::string(sample) + ".t42");
    ASSERT_TRUE(SavePageFile(*carousel, stream, PageFileType::T42).written);
    EXPECT_EQ(Lines(CheckForBroadcast(*LoadPageFile(stream, "stream.t42"), CheckedSubcodes::AsRead)), "");
  }
}

TEST(BroadcastCheckTest, TheFileOwnSubcodesRepeatWhereThoseASaveWritesDoNot) {
  const DiagCapture quiet;
  // Two subpages share 0002 and the third has no subcode. As read, that is one finding; as a save
  // would number them, none repeat.
  const std::string file = "PN,10101\nSC,0002\nOL,1,one\nPN,10102\nSC,0002\nOL,1,two\nPN,10103\nOL,1,three\n";
  EXPECT_EQ(CheckFile(file, CheckedSubcodes::AsRead).size(), 1u);
  EXPECT_EQ(Lines(CheckFile(file, CheckedSubcodes::AsWritten)), "");

  // A carousel of more than 79 subpages without subcodes of its own is
  // numbered 1, 2, ...: from 80 on, with a tens digit that a header cannot hold.
  std::string big;
  // The subpages have indexes 0 to 80 and get subcodes 1 to 81, so the last two, 0080 and 0081,
  // are the ones that cannot be sent.
  for (int n = 0; n < 81; ++n) big += "PN,10100\nOL,1,text\n";
  const std::vector<BroadcastFinding> findings = CheckFile(big, CheckedSubcodes::AsWritten);
  ASSERT_EQ(findings.size(), 2u) << Lines(findings);
  EXPECT_EQ(findings[0].code, "subcode-unsendable");
  EXPECT_EQ(findings[0].subpage, 79);
  EXPECT_NE(findings[0].words.find("subcode 0080"), std::string::npos) << findings[0].words;
  EXPECT_EQ(findings[1].subpage, 80);
}

TEST(BroadcastCheckTest, ACarouselOfMoreSubpagesThanDecimalSubcodesCountIsAnError) {
  const DiagCapture quiet;
  // Subcodes 0001 to 3979 as a header holds them in decimal digits.
  std::string file;
  // The digits have 10, 8, 10 and 4 values from the right, which makes 3200 subcodes with 0000.
  // Counting from 1 leaves 3199, so a carousel of 3200 subpages is one too many.
  for (int n = 0; n < kDecimalSubcodeCount; ++n) {
    const int k = n + 1;
    char subcode[8];
    // Splits k into those digits, the tens running from 0 to 7. For k = 80 that gives 0100, the
    // subcode after 0079; for k = 3199 it gives 3, 9, 7 and 9; for k = 3200 the thousands reach 4.
    std::snprintf(subcode, sizeof subcode, "%04d",
                  k / 800 * 1000 + k / 80 % 10 * 100 + k / 10 % 8 * 10 + k % 10);
    file += "PN,10100\nSC," + std::string(subcode) + "\nOL,1,x\n";
  }
  const std::vector<BroadcastFinding> findings = CheckFile(file);
  ASSERT_EQ(findings.size(), 2u) << Lines(findings);
  EXPECT_EQ(findings[0].code, "too-many-subpages");
  // The count is a fault of the whole carousel, so no subpage is named.
  EXPECT_EQ(findings[0].subpage, -1);
  EXPECT_NE(findings[0].words.find("3200 subpages"), std::string::npos) << findings[0].words;
  // The last subpage's subcode, 4000, is one past those of decimal digits.
  EXPECT_EQ(findings[1].code, "subcode-unsendable");
  EXPECT_EQ(findings[1].subpage, kDecimalSubcodeCount - 1);
  // One subpage fewer is a carousel that can be sent.
  EXPECT_EQ(Lines(CheckFile(file.substr(0, file.rfind("PN,")))), "");
}

TEST(BroadcastCheckTest, RowsAndPacketsThatAStreamGaveDamagedAreNamed) {
  TempFolder folder;
  const DiagCapture quiet;
  // The damage is done to a stream made from a sound page, so the two findings can come from the
  // changed bytes alone.
  std::unique_ptr<TTXCarousel> page = LoadPageFile(
      folder.Write("page.tti", Page("OL,26," + PacketCells(0, {}) + "\nOL,7,\x1bGseven\n")), "page.tti");
  const std::string stream = folder.Path("page.t42");
  ASSERT_TRUE(SavePageFile(*page, stream, PageFileType::T42).written);
  std::string bytes = ReadWholeFile(stream);
  // Packets: the header, X/26/0, rows 1 and 7, the filler's header. A parity
  // error in the middle of row 7, and a triplet of X/26/0 that Hamming 24/18
  // cannot correct (two bits flipped).
  ASSERT_EQ(bytes.size(), 5u * 42);
  // A T42 packet has 42 bytes, two of address and 40 of cells, so byte 20 is column 18. Flipping
  // its top bit, the parity bit, breaks the odd parity and leaves the seven data bits as they
  // were.
  bytes[3 * 42 + 20] ^= 0x80;
  // After two address bytes and the designation, triplets take three bytes each from byte 3, so
  // byte 10 is the middle of the third one. Hamming 24/18 repairs one wrong bit but can only
  // detect two.
  bytes[1 * 42 + 10] ^= 0x03;
  const std::unique_ptr<TTXCarousel> read = LoadPageFile(folder.Write("damaged.t42", bytes), "damaged.t42");
  const std::vector<BroadcastFinding> findings = CheckForBroadcast(*read, CheckedSubcodes::AsRead);
  ASSERT_EQ(findings.size(), 2u) << Lines(findings);
  // The order is part of the test: the damaged row comes before the damaged packet, although
  // X/26/0 stands earlier in the stream.
  EXPECT_EQ(findings[0].code, "row-damaged");
  EXPECT_EQ(findings[0].row, 7);
  EXPECT_EQ(findings[1].code, "packet-damaged");
  EXPECT_EQ(findings[1].row, 26);
}

TEST(BroadcastCheckTest, LinesNameThePageTheSubpageFromZeroTheRowAndTheColumns) {
  TempFolder folder;
  const DiagCapture quiet;
  // The first subpage is clean, so the findings start at subpage 1. Row 24 has text below a
  // double-height row 23, yet no hidden row is expected, because double height on row 23 is
  // ignored.
  const std::unique_ptr<TTXCarousel> carousel = LoadPageFile(
      folder.Write("page.tti",
                   "PN,1a501\nSC,0001\nOL,1,one\nPN,1a502\nSC,0002\nOL,1,two\nOL,23,\x1bMBig\nOL,24,"
                   "\x1bMend\x1bL\nPN,1a503\nSC,0003\nCT,0,T\nOL,1,x\nOL,2," +
                       std::string(40, 'x') + "y\n"),
      "page.tti");
  std::vector<std::string> lines;
  for (const BroadcastFinding& f : CheckForBroadcast(*carousel, CheckedSubcodes::AsRead)) {
    lines.push_back(FindingLine(*carousel, f));
  }
  // The last line has one column, 40, and so reads "column" where a range reads "columns". A
  // finding of a whole subpage leaves out row and columns.
  const std::vector<std::string> expected = {
      "P1A5 subpage 1, row 23, columns 0-39: error: double height on row 23: receivers show the row at "
      "normal "
      "height, as its lower half would take row 24 [double-height-ignored]",
      "P1A5 subpage 1, row 24, columns 0-3: error: double height on row 24: its lower half falls outside the "
      "page, and receivers show the row at normal height [double-height-ignored]",
      "P1A5 subpage 2: error: a cycle time of 0 seconds gives the subpage no time on the air "
      "[cycle-time-zero]",
      "P1A5 subpage 2, row 2, column 40: warning: the row holds 41 cells: only columns 0-39 are sent, and "
      "the "
      "editor shows no more [row-too-long]",
  };
  // Comparing the vectors checks the number and order of the lines as well as their words.
  EXPECT_EQ(lines, expected);
}

}  // namespace

// ------------------------------------------------------------ in the session

namespace {

// One fault that saving cures, the shared subcode, and one that it leaves, double height on row 23
// of the second subpage. The session tests tell the two states apart by which of them remain.
const char* const kSharedSubcodes =
    "PN,10101\nSC,0001\nOL,1,one\nPN,10102\nSC,0001\nOL,1,two\nOL,23,\x1bMBig\x1bL small\n";

// Keeps the order of the findings and drops their places, for tests that ask which faults are
// found.
std::vector<std::string> Codes(const std::vector<BroadcastFinding>& findings) {
  std::vector<std::string> codes;
  for (const BroadcastFinding& f : findings) codes.push_back(f.code);
  return codes;
}

TEST(BroadcastCheckSessionTest, TheFileOwnSubcodesCountUntilTheCarouselChangesOrIsSaved) {
  TempFolder folder;
  const DiagCapture quiet;
  EditorSession session;
  const std::string path = folder.Write("page.tti", kSharedSubcodes);
  // With false the page is opened as its own file, which Save below needs; a start page opened
  // with true has no file to save to.
  session.Start(path, false);
  // Publish would send the file as it was read.
  EXPECT_EQ(Codes(session.CheckForBroadcast()),
            (std::vector<std::string>{"subcode-shared", "double-height-ignored"}));
  // Changed, it is saved before it is sent, with subcodes of their own.
  session.TypeKey('x', 0);
  EXPECT_EQ(Codes(session.CheckForBroadcast()), std::vector<std::string>{"double-height-ignored"});
  // The next checks look at the session after a save and at the file on disk, so a failed save has
  // to end the test here.
  ASSERT_EQ(session.Save().status, SaveResult::Status::Saved);
  EXPECT_EQ(Codes(session.CheckForBroadcast()), std::vector<std::string>{"double-height-ignored"});
  // The saved file says the same.
  EXPECT_EQ(Codes(CheckFile(ReadWholeFile(path))), std::vector<std::string>{"double-height-ignored"});

  // A new page has no number, and nothing but its header.
  session.NewPage();
  // A new page already holds the placeholder header row, which does not count as content.
  EXPECT_EQ(Codes(session.CheckForBroadcast()),
            (std::vector<std::string>{"page-unnumbered", "subpage-empty"}));
}

TEST(BroadcastCheckSessionTest, AFindingShowsItsSubpageAndSelectsItsCells) {
  TempFolder folder;
  const DiagCapture quiet;
  EditorSession session;
  session.Start(folder.Write("page.tti", kSharedSubcodes), false);
  const std::vector<BroadcastFinding> findings = session.CheckForBroadcast();
  // Both findings are used by index below, the shared subcode as 0 and the double height as 1.
  ASSERT_EQ(findings.size(), 2u);

  // The finding includes its last column, while the selection's end lies one past the last cell in
  // both directions: columns 0-3 of row 23 become (0,23) to (4,24).
  session.ShowFinding(findings[1]);  // row 23, columns 0-3 of the second subpage
  EXPECT_EQ(session.SubPageIndex(), 1);
  EXPECT_EQ(session.Cursor().x, 0);
  EXPECT_EQ(session.Cursor().y, 23);
  EXPECT_EQ(session.SelectionStart().x, 0);
  EXPECT_EQ(session.SelectionStart().y, 23);
  EXPECT_EQ(session.SelectionEnd().x, 4);
  EXPECT_EQ(session.SelectionEnd().y, 24);

  // A finding of the whole subpage shows it and selects nothing.
  session.PreviousSubPage();
  // The session was paged back first, so that subpage 1 can be shown again only through the
  // finding.
  session.ShowFinding(findings[0]);
  EXPECT_EQ(session.SubPageIndex(), 1);
  EXPECT_FALSE(session.HasSelection());

  // The finding's place, then the corners of the selection it must leave, the end being one past
  // the last cell.
  struct Case {
    int row, first, last;
    CellPoint start, end;
  };
  // The display has 40 columns and rows 0-24. Columns 40-43 lie beyond it and are pulled back to
  // column 39, columns of -1 select from 0 to 40, and row 26 has no place to select.
  for (const Case& c : {Case{0, 2, 5, {2, 0}, {6, 1}},          // the header, shown for it
                        Case{4, 40, 43, {39, 4}, {40, 5}},      // past the page: its last column
                        Case{6, -1, -1, {0, 6}, {40, 7}},       // the whole row
                        Case{26, -1, -1, {0, 23}, {0, 23}}}) {  // a packet: nothing, the cursor stays
    SCOPED_TRACE(c.row);
    // Puts each case at the same start: subpage 1 with the cursor in (0,23) and cells selected.
    // The packet's case expects that cursor place with an empty selection.
    session.ShowFinding(findings[1]);
    // Hidden again for each case, so that the last check shows that a finding on row 0 brings the
    // header back and the others leave it hidden.
    session.SetShowHeader(false);
    // Just the place is filled in, as the session is tested here for where it goes and what it
    // selects.
    BroadcastFinding finding;
    finding.subpage = 0;
    finding.row = c.row;
    finding.firstColumn = c.first;
    finding.lastColumn = c.last;
    session.ShowFinding(finding);
    EXPECT_EQ(session.SubPageIndex(), 0);
    EXPECT_EQ(session.SelectionStart().x, c.start.x);
    EXPECT_EQ(session.SelectionStart().y, c.start.y);
    EXPECT_EQ(session.SelectionEnd().x, c.end.x);
    EXPECT_EQ(session.SelectionEnd().y, c.end.y);
    EXPECT_EQ(session.Cursor().y, c.start.y);
    EXPECT_EQ(session.ShowHeader(), c.row == 0);
  }
}

}  // namespace
