// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "diag_capture.h"
#include "foreign_page_fixtures.h"
#include "formats/page_readers.h"
#include "page/ttx_carousel.h"
#include "page/ttx_page.h"

namespace {

using foreign::Block;
using foreign::RowTexts;

// Row 0 expected where a reader finds no header text of its own to show: a CEBRA file, or an EP1
// file whose first block is blank or incomplete. It must stay exactly 40 bytes, a full row; the
// control byte \x03 counts as one of them.
const std::string kHeaderTemplate =
    "         wxMIV mpp DAY dd MTH \x03"
    " hh:nn.ss";

// Gives an absent row a text of its own, so that a test can tell a row that was never set from one
// that is set but empty.
std::string Row(const TTXPage* page, unsigned int row) {
  const TTXLine* line = page->FindRow(row);
  return line == nullptr ? "<absent>" : std::string(line->Cells());
}

// Loads `bytes` through LoadPageFile.
struct Loaded {
  // Members are built in this order: the folder must exist before `path` is written into it, and
  // `diag` before the constructor body calls LoadPageFile, or the messages the tests look for
  // would be lost. On destruction the folder goes last.
  TempFolder folder;
  DiagCapture diag;
  std::string path;
  std::unique_ptr<TTXCarousel> carousel;

  Loaded(const std::string& bytes, const std::string& name) : path(folder.Write(name, bytes)) {
    // Loading waits for the constructor body, when the file is on disk and the capture is running.
    // `name` serves both as the file name and as the short name shown to the user.
    carousel = LoadPageFile(path, name);
  }
  // The `::` is needed because this member hides the free function of the same name; without it
  // the call would find only the one-argument member.
  std::string Row(unsigned int row) const { return ::Row(&carousel->First(), row); }
};

// Loads each of the six contents under four names, 24 loads in all, and reads the chosen format
// from the type number in the log. CEBRA files and raw dumps share type 5, so this test does not
// tell those two apart.
TEST(ForeignFormatsTest, EachFormatIsRecognisedByItsContentWhateverTheName) {
  struct Case {
    const char* label;
    std::string bytes;
    int type;
  };
  // Shared by the VTX and CEBRA cases, as both formats begin at row 1, while VTP, EP1 and raw
  // dumps also carry row 0.
  const std::vector<std::string> rows24 = RowTexts("r", 1, 24);
  const Case cases[] = {
      {"vtx", foreign::VtxFile(rows24), 2},
      {"vtp", foreign::VtpFile(0x00, 1, 1, {{RowTexts("s", 0, 23), 3}}), 3},
      {"ep1", foreign::Ep1File(RowTexts("e", 0, 23)), 4},
      {"cebra", foreign::CebraFile(rows24), 5},
      {"dump 1000", foreign::RawDump(RowTexts("d", 0, 24), 1000), 5},
      {"dump 1100", foreign::RawDump(RowTexts("d", 0, 24), 1100), 5},
  };
  for (const Case& c : cases) {
    // The extension of another format (or of none) changes nothing.
    for (const char* name : {"page.tti", "page.vtx", "page.ep1", "page"}) {
      Loaded l(c.bytes, name);
      EXPECT_TRUE(l.carousel->IsLoaded()) << c.label << " " << name;
      // The newline in the searched text ends the number, so that type 2 could not be matched by a
      // longer number beginning with 2.
      EXPECT_TRUE(l.diag.Contains("Finished reading page. Loaded=1 type=" + std::to_string(c.type) + "\n"))
          << c.label << " " << name << "\n"
          << l.diag.Text();
      EXPECT_FALSE(l.carousel->IsModified()) << c.label;
    }
  }
}

// The near misses are also kept below 1000 bytes, the length from which any content is taken as a
// raw dump. A longer case would load successfully and prove nothing about the signature it spoils.
TEST(ForeignFormatsTest, FilesThatNoReaderRecognisesGiveThePlaceholderPage) {
  // Ten rows are enough here: 128 bytes before the rows plus 10 * 42 gives 548, well below the raw
  // dump length.
  std::string notQuiteVtx = foreign::VtxFile(RowTexts("r", 1, 10));  // 548 bytes
  notQuiteVtx[4] = '\x16';
  std::string notEp1 = foreign::Ep1File(RowTexts("e", 0, 23));
  // Spoils the third byte of the signature. With 6 + 24 * 40 = 966 bytes the file is also too
  // short for a raw dump, so no later reader picks it up.
  notEp1[2] = '\x08';
  const struct {
    const char* label;
    std::string bytes;
  } cases[] = {
      {"fifth byte not Hamming", notQuiteVtx},
      {"999 bytes", std::string(999, '\0')},
      {"VTQ", "VTQ" + std::string(900, '\x01')},
      {"EP1 magic wrong", notEp1},
      {"empty", ""},
      {"CEBR", "CEBR"},
  };
  for (const auto& c : cases) {
    Loaded l(c.bytes, "odd.ttx");
    EXPECT_FALSE(l.carousel->IsLoaded()) << c.label;
    // The placeholder is an ordinary page whose rows carry the message, with the short name passed
    // to LoadPageFile in row 3.
    EXPECT_EQ(l.Row(1), "Unable to load file") << c.label;
    EXPECT_EQ(l.Row(3), "odd.ttx") << c.label;
    EXPECT_EQ(l.carousel->GetFilename(), "Unable to load page") << c.label;
    EXPECT_EQ(l.carousel->GetShortFilename(), "no page") << c.label;
    EXPECT_TRUE(l.diag.Contains("length=" + std::to_string(c.bytes.size()) + "\n")) << c.label;
    // Type 5 is logged on failure too, so the type says something about the file only together
    // with Loaded=1.
    EXPECT_TRUE(l.diag.Contains("Finished reading page. Loaded=0 type=5\n")) << c.label;
  }
}

TEST(ForeignFormatsTest, VtxSetsRowsOneToTwentyFourAndDumpsTheRest) {
  std::vector<std::string> rows = RowTexts("vtx", 1, 24);
  // `rows` starts at row 1, so index 4 is row 5. The padding is '*' to fill all 42 bytes without a
  // zero byte, which shows that the row is kept at 42 and not trimmed to 40.
  rows[4] = Block("forty-two bytes without any zero byte", 42, '*');  // row 5
  rows[5] = std::string("\x83\xC1") + "bit7";                         // row 6: low seven bits
  rows[6] = std::string("\x1B\x44") + "blue";                         // row 7: ESC, control code
  // Six bytes whose printed form differs by kind, then more filler than the dump may print. The
  // first three come out as Hamming digits in angle brackets, the letters as they are, and \xC1 as
  // 'A' once bit 7 is dropped.
  const std::string dump = std::string("\x15\x02\xEA") + "AB\xC1" + std::string(2500, 'z');
  Loaded l(foreign::VtxFile(rows, dump), "P100.vtx");

  ASSERT_TRUE(l.carousel->IsLoaded());
  EXPECT_EQ(l.Row(0), "<absent>");
  EXPECT_EQ(l.Row(1), Block("vtx row 1", 42));
  EXPECT_EQ(l.Row(3), Block("vtx row 3", 42));  // the file's row 3, not the name
  EXPECT_EQ(l.Row(5), rows[4]);
  EXPECT_EQ(l.Row(6), Block("\x03\x41"
                            "bit7",
                            42));
  // ESC and the byte after it become a single control code, 0x44 turning into 0x04, so the 42
  // bytes of the block give only 41 cells.
  EXPECT_EQ(l.Row(7), Block("\x04"
                            "blue",
                            41));
  EXPECT_EQ(l.Row(24), Block("vtx row 24", 42));
  // The number a page shows when its file supplies none; the EP1 and raw dump tests below expect
  // the same value.
  EXPECT_EQ(l.carousel->GetPageNumber(), 0x1FF00);
  EXPECT_EQ(l.carousel->GetFilename(), l.path + ".tti");  // Save writes beside it
  EXPECT_EQ(l.carousel->GetLoadOutcome().format, PageFileFormat::VTX);
  EXPECT_EQ(l.carousel->Count(), 1);
  EXPECT_TRUE(l.diag.Contains("Trying VTX\n"));
  // The dump stops after 1999 bytes.
  EXPECT_TRUE(l.diag.Contains("<0><1><f>ABA" + std::string(1999 - 6, 'z') + "\n"));
  // Six of the 1999 bytes are the mixed ones, which leaves 1993 of 'z'. A run of 1994 would mean
  // that the dump went one byte too far.
  EXPECT_FALSE(l.diag.Contains(std::string(1999 - 5, 'z')));
}

// Calls the reader directly on a carousel that already has content, to fix what a VTX file may
// replace: rows 1 to 24 and the file name. The rest has to survive, including the second subpage.
TEST(ForeignFormatsTest, VtxLeavesHeaderNumberAndSubpagesAsTheyWere) {
  TempFolder folder;
  DiagCapture diag;
  const std::string path = folder.Write("page.vtx", foreign::VtxFile(RowTexts("v", 1, 24)));
  TTXCarousel carousel;
  carousel.First().SetRow(0, "header");
  carousel.SetPageNumber(0x12300);
  carousel.SetFilename("kept.tti");
  carousel.AppendSubPage();
  ASSERT_TRUE(LoadVTX(carousel, path));
  EXPECT_EQ(Row(&carousel.First(), 0), "header");
  EXPECT_EQ(Row(&carousel.First(), 1), Block("v row 1", 42));
  EXPECT_EQ(carousel.GetPageNumber(), 0x12300);
  EXPECT_EQ(carousel.GetFilename(), path + ".tti");
  EXPECT_EQ(carousel.Count(), 2);
  // A direct LoadVTX leaves the carousel modified here, whereas the same format loaded through
  // LoadPageFile is expected to end unmodified.
  EXPECT_TRUE(carousel.IsModified());
}

TEST(ForeignFormatsTest, ZeroByteEndsTheRowInEveryBlockFormat) {
  // Row 2 of each file holds ten cells, a zero byte and more text.
  const std::string cut = std::string("0123456789") + '\0' + "never shown";
  auto rowsWithCut = [&](unsigned int first, unsigned int last) {
    std::vector<std::string> rows = RowTexts("z", first, last);
    // Turns row 2 into an index for either numbering: 2 - 1 = 1 when the rows start at row 1, and
    // 2 - 0 = 2 when they start at row 0. The values are unsigned, so `first` must not be above 2.
    rows[2 - first] = cut;
    return rows;
  };
  const struct {
    const char* label;
    std::string bytes;
  } cases[] = {
      {"vtx", foreign::VtxFile(rowsWithCut(1, 24))},
      {"vtp", foreign::VtpFile(0, 1, 1, {{rowsWithCut(0, 23), 0}})},
      {"ep1", foreign::Ep1File(rowsWithCut(0, 23))},
      {"cebra", foreign::CebraFile(rowsWithCut(1, 24))},
  };
  for (const auto& c : cases) {
    Loaded l(c.bytes, "page");
    ASSERT_TRUE(l.carousel->IsLoaded()) << c.label;
    // The row ends up ten cells long, with no padding after the cut, so neither the zero byte nor
    // the text behind it may appear.
    EXPECT_EQ(l.Row(2), "0123456789") << c.label;
  }
}

// A row counts only if its whole block is in the file. Each case cuts the file inside one block or
// before the rows, then expects new text up to that row and the old text from it on.
TEST(ForeignFormatsTest, FilesEndingInsideTheirRowsLeaveTheMissingRowsAsTheyWere) {
  using Reader = bool (*)(TTXCarousel&, const std::string&);
  struct Case {
    const char* label;
    Reader reader;
    std::string bytes;  // cut inside the block of row `firstMissing`
    unsigned int firstRow;
    unsigned int firstMissing;
    // Whether row 0 must become the header template. For the two VTX cases it is false and
    // `firstRow` is 1, so row 0 is not compared there at all.
    bool headerTemplate;
    std::size_t blockLength;
  };
  const std::string vtx = foreign::VtxFile(RowTexts("new", 1, 24));
  const std::string ep1 = foreign::Ep1File(RowTexts("new", 0, 24), std::string(2, '\0'));
  const std::string cebra = foreign::CebraFile(RowTexts("new", 1, 24));
  // The lengths are the offset of the first row, the whole rows, then part of the next one. For
  // VTX, 128 + 42 * 4 + 20 keeps rows 1 to 4 and 20 bytes of row 5. CEBRA rows lie 47 bytes apart
  // though each gives 40 cells, so 97 + 47 * 9 + 10 ends inside row 10.
  const Case cases[] = {
      {"vtx", &LoadVTX, vtx.substr(0, 128 + 42 * 4 + 20), 1, 5, false, 42},
      {"vtx before the rows", &LoadVTX, vtx.substr(0, 100), 1, 1, false, 42},
      {"ep1", &LoadEP1, ep1.substr(0, 6 + 40 * 7 + 39), 0, 7, false, 40},
      {"ep1 inside row 24", &LoadEP1, ep1.substr(0, 6 + 40 * 24 + 12), 0, 24, false, 40},
      {"ep1 inside the header", &LoadEP1, ep1.substr(0, 6 + 20), 1, 1, true, 40},
      {"cebra", &LoadTTX, cebra.substr(0, 97 + 47 * 9 + 10), 1, 10, true, 40},
      {"cebra header only", &LoadTTX, cebra.substr(0, 60), 1, 1, true, 40},
  };
  for (const Case& c : cases) {
    TempFolder folder;
    DiagCapture diag;
    const std::string path = folder.Write("cut", c.bytes);
    TTXCarousel carousel;
    TTXPage& page = carousel.First();
    // Every row gets a text of its own beforehand, so a row that the reader blanked, or filled
    // from a partial block, would show up as a difference.
    for (unsigned int row = 0; row < 25; ++row) page.SetRow(row, "old " + std::to_string(row));
    // A cut file is still a success, even when it ends before its first row: the signature
    // decides, not the number of rows read.
    ASSERT_TRUE(c.reader(carousel, path)) << c.label;
    if (c.headerTemplate) {
      EXPECT_EQ(Row(&page, 0), kHeaderTemplate) << c.label;
    }
    // Runs zero times when `firstMissing` equals `firstRow`, as in the cases that end before row
    // 1.
    for (unsigned int row = c.firstRow; row < c.firstMissing; ++row) {
      EXPECT_EQ(Row(&page, row), Block("new row " + std::to_string(row), c.blockLength))
          << c.label << " row " << row;
    }
    for (unsigned int row = c.firstMissing; row < 25; ++row) {
      EXPECT_EQ(Row(&page, row), "old " + std::to_string(row)) << c.label << " row " << row;
    }
  }
}

// Each section supplies rows 0 to 23 and a subcode. The first section goes into the subpage that
// is already there, and the second makes the carousel grow by one.
TEST(ForeignFormatsTest, VtpSectionsMakeAChainOfSubpages) {
  const std::string bytes =
      foreign::VtpFile(0xA5, 1, 2, {{RowTexts("one", 0, 23), 5}, {RowTexts("two", 0, 23), 0xF0}});
  TempFolder folder;
  DiagCapture diag;
  const std::string path = folder.Write("P1A5.vtp", bytes);
  TTXCarousel carousel;
  TTXPage& page = carousel.First();
  // VTP sections have no row 24, so this row must still be there after the load, while the newly
  // added subpage has none.
  page.SetRow(24, "row 24 stays");
  ASSERT_TRUE(LoadVTP(carousel, path));

  ASSERT_EQ(carousel.Count(), 2);
  const TTXPage* second = &carousel.SubPage(1);
  // Magazine 1 and page byte 0xA5 give 0x1A500; the low byte is left for the subcode, which the
  // next check fills in as 5 + 1 = 6.
  EXPECT_EQ(carousel.GetPageNumber(), 0x1A500);
  // A negative subcode is none to keep: the writers number it after the first one's.
  EXPECT_EQ(NumberedPageNumber(carousel, NumberedSubcodes(carousel)[1]), 0x1A506);
  EXPECT_EQ(page.GetSubCode(), 5);
  EXPECT_EQ(second->GetSubCode(), -16);  // the subcode byte is signed
  EXPECT_EQ(Row(&page, 0), Block("one row 0", 40));
  EXPECT_EQ(Row(&page, 23), Block("one row 23", 40));
  EXPECT_EQ(Row(&page, 24), "row 24 stays");
  EXPECT_EQ(Row(second, 0), Block("two row 0", 40));
  EXPECT_EQ(Row(second, 23), Block("two row 23", 40));
  EXPECT_EQ(Row(second, 24), "<absent>");
  EXPECT_EQ(carousel.GetFilename(), path + ".tti");
  EXPECT_FALSE(carousel.IsModified());
  EXPECT_TRUE(diag.Contains("1 1 5 1 1 1 1 1 1 1 \n"));
  // The log prints the raw byte in hexadecimal, f0, although the page holds it as -16.
  EXPECT_TRUE(diag.Contains("1 1 f0 1 1 1 1 1 1 1 \n"));
}

// The TTI reader takes the lines it finds inside this VTP file's rows, finds
// no display row and gives up; the VTP reader then reads the file on a
// carousel of its own, which holds none of those lines.
TEST(ForeignFormatsTest, WhatAReaderThatGaveUpHadReadDoesNotReachThePage) {
  std::vector<std::string> rows = RowTexts("vtp", 0, 23);
  // The newlines around each entry put DE, DS, CT and MS at the start of a line, where a reader
  // that works line by line can take them for TTI commands.
  rows[1] = "\nDE,from the TTI reader\nDS,elsewhere\n";
  rows[2] = "\nCT,20,C\nMS,a head line\n";
  Loaded l(foreign::VtpFile(0x23, 4, 1, {{rows, 3}}), "P423.vtp");
  ASSERT_TRUE(l.carousel->IsLoaded());
  EXPECT_EQ(l.carousel->GetLoadOutcome().format, PageFileFormat::VTP);
  EXPECT_EQ(l.carousel->GetPageNumber(), 0x42300);
  EXPECT_EQ(l.carousel->GetDescription(), "Description goes here");
  EXPECT_EQ(l.carousel->GetDestination(), "inserter");
  EXPECT_TRUE(l.carousel->GetKeptHeadLines().empty());
  // The values of a fresh page. If the TTI reader's work leaked through, the CT line above would
  // have given 20 and 'C'.
  EXPECT_EQ(l.carousel->First().GetCycleTime(), 8);
  EXPECT_EQ(l.carousel->First().GetTimedMode(), 'T');
  EXPECT_FALSE(l.carousel->IsModified());
}

// The magazine goes above the page byte and two zero digits for the subcode come below: page 0x23
// in magazine 4 gives 0x42300. The cases include the page bytes 0x00 and 0xFF and the magazines 1
// and 8.
TEST(ForeignFormatsTest, VtpPageNumberFromPageAndMagazineBytes) {
  const struct {
    int pp, magazine, number;
  } cases[] = {{0x00, 1, 0x10000}, {0x23, 4, 0x42300}, {0xFF, 8, 0x8FF00}, {0x80, 2, 0x28000}};
  for (const auto& c : cases) {
    Loaded l(foreign::VtpFile(c.pp, c.magazine, 1, {{RowTexts("s", 0, 23), 0}}), "page.vtp");
    EXPECT_EQ(l.carousel->GetPageNumber(), c.number) << std::hex << c.pp << " " << c.magazine;
  }
}

TEST(ForeignFormatsTest, VtpFileCutShortKeepsWhatWasRead) {
  const std::string full = foreign::VtpFile(
      0x10, 2, 3, {{RowTexts("one", 0, 23), 7}, {RowTexts("two", 0, 23), 8}, {RowTexts("three", 0, 23), 9}});
  // Offset of the second section: 118 bytes before the first one, then 970 for a section, which is
  // 24 rows of 40 bytes and a trailer of 10.
  const std::size_t section2 = 118 + 970;
  struct Case {
    const char* label;
    std::size_t length;
    int subpages;
    unsigned int rowsOfLast;
    int subcodeOfLast;  // -1: kept from before
  };
  // The file announces three sections, but a subpage is added only once some of its section is
  // present: a file ending exactly after the first section gives one subpage, not two. A trailer
  // counts only when complete, so with four of its ten bytes the subcode stays at -1. Seven bytes
  // are enough to be recognised and to set the page number.
  const Case cases[] = {
      {"inside the second section's rows", section2 + 40 * 5 + 17, 2, 5, -1},
      {"before the second trailer", section2 + 960 + 4, 2, 24, -1},
      {"exactly after the first section", section2, 1, 24, 7},
      {"inside the first section's rows", 118 + 40 * 3, 1, 3, -1},
      {"header only", 7, 1, 0, -1},
  };
  for (const Case& c : cases) {
    TempFolder folder;
    DiagCapture diag;
    const std::string path = folder.Write("cut.vtp", full.substr(0, c.length));
    TTXCarousel carousel;
    ASSERT_TRUE(LoadVTP(carousel, path)) << c.label;
    ASSERT_EQ(carousel.Count(), c.subpages) << c.label;
    EXPECT_EQ(carousel.GetPageNumber(), 0x21000) << c.label;
    const TTXPage* last = &carousel.SubPage(c.subpages - 1);
    EXPECT_EQ(last->GetSubCode(), c.subcodeOfLast) << c.label;
    for (unsigned int row = 0; row < 24; ++row) {
      // A row cut in the middle must be absent rather than shortened: 40 * 5 + 17 bytes of a
      // section give rows 0 to 4 and nothing for row 5.
      EXPECT_EQ(last->FindRow(row) != nullptr, row < c.rowsOfLast) << c.label << " row " << row;
    }
    if (c.subpages == 2) {
      EXPECT_EQ(carousel.First().GetSubCode(), 7) << c.label;
    }
  }
}

// The count of subpages is read as a signed byte, so 0x80 and 0xFF are -128 and -1 and are refused
// like zero. The six-byte file ends just before that count.
TEST(ForeignFormatsTest, VtpWithoutSubpagesIsNotRecognisedAndLeavesThePage) {
  const struct {
    const char* label;
    std::string bytes;
  } cases[] = {
      {"N = 0", foreign::VtpFile(0xA5, 1, 0, {{RowTexts("s", 0, 23), 1}})},
      {"N = -128", foreign::VtpFile(0xA5, 1, 0x80, {{RowTexts("s", 0, 23), 1}})},
      {"N = -1", foreign::VtpFile(0xA5, 1, 0xFF, {{RowTexts("s", 0, 23), 1}})},
      {"six bytes", std::string("VTP\0\xA5\x01", 6)},
  };
  for (const auto& c : cases) {
    TempFolder folder;
    DiagCapture diag;
    const std::string path = folder.Write("none.vtp", c.bytes);
    TTXCarousel carousel;
    carousel.SetPageNumber(0x12300);
    carousel.SetFilename("kept");
    carousel.First().SetRow(1, "kept");
    // Refusal has to come before anything is written to the carousel, so number, name, rows and
    // subpage count are compared with what was set above.
    EXPECT_FALSE(LoadVTP(carousel, path)) << c.label;
    EXPECT_EQ(carousel.GetPageNumber(), 0x12300) << c.label;
    EXPECT_EQ(carousel.GetFilename(), "kept") << c.label;
    EXPECT_EQ(carousel.Count(), 1) << c.label;
    EXPECT_EQ(Row(&carousel.First(), 1), "kept") << c.label;
    EXPECT_EQ(Row(&carousel.First(), 0), "<absent>") << c.label;
  }
}

TEST(ForeignFormatsTest, Ep1KeepsItsOwnHeaderAndRowTwentyFourAndIsRenamed) {
  // The template stands in for a full EP1 header of 40 cells, so a change to its text that alters
  // the length fails here first.
  EXPECT_EQ(kHeaderTemplate.size(), 40u);
  // A header is blank if only spaces are left once bit 7 is dropped and the text is ended at a
  // zero byte. So \xA0 counts as a space, and "after" behind the zero byte does not rescue the
  // header.
  const struct {
    const char* label;
    std::string header;  // the first block
    bool withRow24;
    std::string row0;
  } cases[] = {
      {"own header", "the file's own header", false, Block("the file's own header", 40)},
      {"own header and row 24", "the file's own header", true, Block("the file's own header", 40)},
      {"blank header", std::string(40, ' '), false, kHeaderTemplate},
      {"header of zero bytes", std::string(40, '\0'), false, kHeaderTemplate},
      {"spaces up to a zero byte", std::string(8, ' ') + '\0' + "after", false, kHeaderTemplate},
      {"spaces with bit 7", std::string(40, '\xA0'), false, kHeaderTemplate},
  };
  for (const auto& c : cases) {
    // Row 24 is optional: without it the file is 6 + 24 * 40 = 966 bytes long, and the row must
    // then be absent rather than blank.
    std::vector<std::string> rows = RowTexts("ep1", 0, c.withRow24 ? 24 : 23);
    rows[0] = c.header;
    // A file may end after row 23; the writer adds row 24 and two zero bytes.
    Loaded l(foreign::Ep1File(rows, c.withRow24 ? std::string(2, '\0') : ""), "P200.ep1");
    ASSERT_TRUE(l.carousel->IsLoaded()) << c.label;
    EXPECT_EQ(l.Row(0), c.row0) << c.label;
    EXPECT_EQ(l.Row(1), Block("ep1 row 1", 40)) << c.label;
    EXPECT_EQ(l.Row(23), Block("ep1 row 23", 40)) << c.label;
    EXPECT_EQ(l.Row(24), c.withRow24 ? Block("ep1 row 24", 40) : "<absent>") << c.label;
    EXPECT_EQ(l.carousel->GetFilename(), l.path + ".tti") << c.label;
    EXPECT_EQ(l.carousel->GetShortFilename(), "P200.ep1") << c.label;
    EXPECT_EQ(l.carousel->GetPageNumber(), 0x1FF00) << c.label;
    EXPECT_FALSE(l.carousel->IsModified()) << c.label;
    EXPECT_TRUE(l.diag.Contains("Finished reading page. Loaded=1 type=4\n")) << c.label;
  }
}

TEST(ForeignFormatsTest, CebraRowsSkipTheirRecordHeaders) {
  Loaded l(foreign::CebraFile(RowTexts("cebra", 1, 24)), "P300.ttx");
  ASSERT_TRUE(l.carousel->IsLoaded());
  EXPECT_EQ(l.Row(0), kHeaderTemplate);
  // First, middle and last row: an error in the step from one record to the next would add up and
  // show by row 24.
  for (unsigned int row : {1u, 12u, 24u})
    EXPECT_EQ(l.Row(row), Block("cebra row " + std::to_string(row), 40));
  EXPECT_EQ(l.carousel->GetFilename(), l.path + ".tti");
  // The raw dump path logs the length and shares type 5 with CEBRA, so the absence of that line
  // shows that the CEBRA signature was what matched.
  EXPECT_FALSE(l.diag.Contains("length="));
  EXPECT_TRUE(l.diag.Contains("Finished reading page. Loaded=1 type=5\n"));
}

TEST(ForeignFormatsTest, RawDumpsByLength) {
  struct Case {
    const char* label;
    std::string header;  // block 0
    std::size_t length;
    int pageNumber;
  };
  // The header is searched for a page number only in dumps longer than 1000 bytes, hence P1A5 is
  // ignored at exactly 1000. A found 100 is treated like no number and leaves 0x1FF00. In the last
  // case 37 dashes put 8FF in the final three bytes of the 40-byte block.
  const Case cases[] = {
      {"exactly 1000", "P1A5 CEEFAX", 1000, 0x1FF00},
      {"1100 with P1A5", "P1A5 CEEFAX", 1100, 0x1A500},
      {"1100 with p1a5", "p1a5 ceefax", 1100, 0x1A500},
      {"1100 with P100", "P100 CEEFAX", 1100, 0x1FF00},
      {"1100 without a number", "CEEFAX", 1100, 0x1FF00},
      {"1100 with 8FF at the end", Block("", 37, '-') + "8FF", 1100, 0x8FF00},
  };
  for (const Case& c : cases) {
    std::vector<std::string> rows = RowTexts("dump", 0, 24);
    rows[0] = c.header;
    Loaded l(foreign::RawDump(rows, c.length), "page.raw");
    ASSERT_TRUE(l.carousel->IsLoaded()) << c.label;
    EXPECT_TRUE(l.diag.Contains("length=" + std::to_string(c.length) + "\n")) << c.label;
    EXPECT_EQ(l.carousel->GetPageNumber(), c.pageNumber) << c.label;
    // Whatever the file was, Save writes a TTI file beside it, never over it.
    EXPECT_EQ(l.carousel->GetFilename(), l.path + ".tti") << c.label;
    EXPECT_EQ(l.carousel->GetLoadOutcome().format, PageFileFormat::RawDump) << c.label;
    EXPECT_EQ(l.Row(0), Block(c.header, 40)) << c.label;
    EXPECT_EQ(l.Row(24), Block("dump row 24", 40)) << c.label;
    // The 25 rows use up 1000 bytes; the 100 bytes that follow in the longer dumps must not become
    // another row.
    EXPECT_EQ(l.Row(25), "<absent>") << c.label;
  }
}

TEST(ForeignFormatsTest, ZeroBytesOfARawDumpBecomeAlphaBlue) {
  Loaded l(std::string(1000, '\0'), "zeros.raw");
  ASSERT_TRUE(l.carousel->IsLoaded());
  // Row 0 is included: a raw dump with an empty header keeps the converted bytes and does not get
  // the header template.
  for (unsigned int row = 0; row < 25; ++row) EXPECT_EQ(l.Row(row), std::string(40, '\x04')) << row;
  EXPECT_EQ(l.carousel->GetFilename(), l.path + ".tti");

  // In a long dump too, and a zero byte does not end the row.
  std::string bytes = foreign::RawDump(RowTexts("dump", 0, 24), 1200);
  // Byte 83 is the fourth cell of row 2, the 'p' of "dump". Only that cell may change, and the
  // text after it has to stay.
  bytes[40 * 2 + 3] = '\0';
  Loaded longer(bytes, "long.raw");
  EXPECT_EQ(longer.Row(2), Block("dum\x04"
                                 " row 2",
                                 40));
}

// A sparse file of 2 GB: the readers take only the bytes their format can use.
TEST(ForeignFormatsTest, HugeFilesAreReadOnlyAsFarAsNeeded) {
  TempFolder folder;
  const std::string huge = folder.Write("huge.raw", "P1A5");
  // The `ull` matters: 2 << 30 does not fit a 32-bit int. The resulting length, 2147483648, is
  // also one more than a signed 32-bit value can hold, so the logged length below checks that it
  // is not narrowed.
  std::filesystem::resize_file(huge, 2ull << 30);
  DiagCapture diag;
  const std::unique_ptr<TTXCarousel> page = LoadPageFile(huge, "huge.raw");
  EXPECT_TRUE(page->IsLoaded());
  // Only the first four bytes were written; the rest of the file reads as zeros, which is why row
  // 1 below is full of \x04.
  EXPECT_EQ(page->GetPageNumber(), 0x1A500);
  EXPECT_EQ(Row(&page->First(), 1), std::string(40, '\x04'));
  EXPECT_TRUE(diag.Contains("length=2147483648\n"));
  EXPECT_TRUE(diag.Contains("Finished reading page. Loaded=1 type=5\n"));
  // The TTI reader gave up at its limit, but the page is a whole raw dump.
  EXPECT_EQ(page->GetLoadOutcome().cut, LoadCut::None);
}

// A pipe would block every reader in open() or in its first read: what is not
// a regular file is refused before it is opened.
TEST(ForeignFormatsTest, FilesThatAreNotRegularFilesAreRefusedUnopened) {
  TempFolder folder;
  const std::string fifo = folder.Path("pipe.tti");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  std::filesystem::create_directory(folder.Path("folder.tti"));
  const std::string link = folder.Path("link-to-pipe.tti");
  std::filesystem::create_symlink(fifo, link);
  // The link shows that the check looks at the target and not at the link itself. /dev/zero would
  // supply bytes without end, and /dev/null none.
  for (const std::string& path :
       {fifo, link, folder.Path("folder.tti"), std::string("/dev/zero"), std::string("/dev/null")}) {
    // Names the path in each failure below, as the checks themselves carry no message.
    SCOPED_TRACE(path);
    DiagCapture diag;
    const std::unique_ptr<TTXCarousel> page = LoadPageFile(path, "x");
    EXPECT_FALSE(page->IsLoaded());
    EXPECT_TRUE(page->GetLoadOutcome().notRegularFile);
    EXPECT_EQ(page->GetFilename(), "Unable to load page");
    EXPECT_NE(Row(&page->First(), 1).find("Unable to load file"), std::string::npos);
    EXPECT_FALSE(diag.Contains("Trying VTX"));  // no reader was tried
  }
  // A reader handed a pipe directly refuses it too, without blocking.
  TTXCarousel page;
  DiagCapture diag;
  // No process has the other end of the pipe open, so a plain blocking open for reading would hang
  // the test here instead of failing it.
  EXPECT_FALSE(LoadTTI(page, fifo));
  EXPECT_FALSE(LoadVTP(page, fifo));
  EXPECT_FALSE(LoadTTX(page, fifo));
  // A missing file is no refusal: it simply cannot be read.
  const std::unique_ptr<TTXCarousel> missing = LoadPageFile(folder.Path("missing.tti"), "missing.tti");
  // Both kinds of failure leave the page unloaded; `notRegularFile` is what lets a caller tell a
  // refused path from one that is not there.
  EXPECT_FALSE(missing->IsLoaded());
  EXPECT_FALSE(missing->GetLoadOutcome().notRegularFile);
}

}  // namespace
