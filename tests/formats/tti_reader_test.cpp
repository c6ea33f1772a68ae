// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <memory>

#include "diag_capture.h"
#include "formats/page_readers.h"
#include "page/number_text.h"
#include "page/ttx_carousel.h"
#include "page/ttx_page.h"

namespace {

// Loads `text` as a page file through LoadPageFile.
struct Loaded {
  // Lives as long as the carousel, so a test can load the same file again through folder.Path.
  TempFolder folder;
  // A member, so that it exists before the constructor's body loads the file and the messages of
  // that load can be checked afterwards.
  DiagCapture diag;
  std::unique_ptr<TTXCarousel> carousel;

  // The name serves both as the file's name in the folder and as the short name given to the
  // loader.
  explicit Loaded(const std::string& text, const std::string& name = "P100.tti") {
    carousel = LoadPageFile(folder.Write(name, text), name);
  }
  const TTXPage& First() const { return carousel->First(); }
  // Gives a marker for a row that the page does not hold, so that tests can tell it from a row
  // that is present but empty.
  std::string Row(const TTXPage* p, unsigned int row) const {
    const TTXLine* line = p->FindRow(row);
    return line == nullptr ? "<absent>" : std::string(line->Cells());
  }
  std::string Row(unsigned int row) const { return Row(&First(), row); }
};

TEST(TTIReaderTest, TwoSectionsMakeTwoSubpages) {
  Loaded l(
      "DE,Weather\nDS,north\nSP,/old/path.tti\n"
      "PN,10000\nSC,0000\nOL,1,first\nOL,2,row two\n"
      "PN,10001\nOL,1,second\n");
  EXPECT_TRUE(l.carousel->IsLoaded());
  EXPECT_EQ(l.carousel->GetPageNumber(), 0x10000);
  ASSERT_EQ(l.carousel->Count(), 2);
  // The second subpage's number comes from the carousel's numbering, as the writers derive it.
  EXPECT_EQ(NumberedPageNumber(*l.carousel, NumberedSubcodes(*l.carousel)[1]), 0x10001);
  EXPECT_EQ(l.Row(1), "first");
  EXPECT_EQ(l.Row(2), "row two");
  EXPECT_EQ(l.Row(&l.carousel->SubPage(1), 1), "second");
  EXPECT_EQ(l.carousel->GetDescription(), "Weather");
  EXPECT_EQ(l.carousel->GetDestination(), "north");
  EXPECT_EQ(l.carousel->GetFilename(), l.folder.Path("P100.tti"));  // "SP" is ignored
  EXPECT_EQ(l.carousel->GetShortFilename(), "P100.tti");
  EXPECT_FALSE(l.carousel->IsModified());
  EXPECT_TRUE(l.diag.Contains("Created a new subpage\n"));
  // The count covers the OL lines of both sections, two and one, and not the other commands.
  EXPECT_TRUE(l.diag.Contains("Finished reading TTI page. Line count=3\n"));
  EXPECT_TRUE(l.diag.Contains("Finished reading page. Loaded=1 type=1\n"));
}

TEST(TTIReaderTest, RowsWithoutPageNumberGoToTheFirstSubpage) {
  Loaded l(
      "OL,1,one\nOL,1,later wins\nOL,0,header\nOL,30,dropped\nOL,-1,dropped\nOL,28,packet\nOL,27,last\n");
  // Without a PN line the page number stays at 0x1FF00.
  EXPECT_EQ(l.carousel->GetPageNumber(), 0x1FF00);
  EXPECT_EQ(l.Row(1), "later wins");
  EXPECT_EQ(l.Row(0), "header");
  EXPECT_EQ(l.Row(27), "last");
  // The file's rows as they are; the editor's opening puts the short name in
  // the empty row 3.
  EXPECT_EQ(l.Row(3), "<absent>");
  const std::unique_ptr<TTXCarousel> edited = LoadPageForEditing(l.folder.Path("P100.tti"), "P100.tti");
  EXPECT_EQ(l.Row(&edited->First(), 3), "P100.tti");
  // Rows 27 and 28 are both held as packets, in file order, so 28 comes first although its number
  // is higher.
  ASSERT_EQ(l.First().GetPackets().size(), 2u);
  EXPECT_EQ(l.First().GetPackets()[0].row, 28);
  // Seven OL lines less the two with rows 30 and -1. The repeated row 1 counts twice, although
  // only its later text remains.
  EXPECT_TRUE(l.diag.Contains("Line count=5\n"));
}

TEST(TTIReaderTest, PropertiesBelongToTheirOwnSubpage) {
  Loaded l(
      "PN,10000\nPS,8000\nRE,4\nCT,15,T\nSC,0001\nFL,100,1ff,8ff,900,abc,8ff\nOL,1,a\n"
      "PN,10001\nPS,C000\nRE,6\nCT,20,C\nSC,0002\nFL,200,201,202,203,204,205\nOL,1,b\n");
  ASSERT_EQ(l.carousel->Count(), 2);
  const TTXPage* first = &l.carousel->SubPage(0);
  const TTXPage* second = &l.carousel->SubPage(1);
  EXPECT_EQ(first->GetPageStatus(), 0x8000u);
  EXPECT_EQ(second->GetPageStatus(), 0xC000u);
  EXPECT_EQ(first->GetRegion(), 4);
  EXPECT_EQ(second->GetRegion(), 6);
  EXPECT_EQ(first->GetCycleTime(), 15);
  EXPECT_EQ(first->GetTimedMode(), 'T');
  EXPECT_EQ(second->GetCycleTime(), 20);
  EXPECT_EQ(second->GetTimedMode(), 'C');
  EXPECT_EQ(first->GetSubCode(), 1);
  EXPECT_EQ(second->GetSubCode(), 2);
  // The fields 900 and abc are not valid links and become 0x8FF, the value for no link, without
  // disturbing the fields around them.
  const int firstLinks[] = {0x100, 0x1FF, 0x8FF, 0x8FF, 0x8FF, 0x8FF};
  for (unsigned int i = 0; i < 6; ++i) {
    EXPECT_EQ(first->GetFastextLink(i), firstLinks[i]) << i;
    EXPECT_EQ(second->GetFastextLink(i), static_cast<int>(0x200 + i)) << i;
  }
}

TEST(TTIReaderTest, DescriptionAndDestinationStayCarouselWide) {
  Loaded l("PN,10000\nDE,one\nDS,a\nOL,1,x\nPN,10001\nDE,two\nDS,b\nOL,1,y\n");
  EXPECT_EQ(l.carousel->GetDescription(), "two");
  EXPECT_EQ(l.carousel->GetDestination(), "b");
  // Lines of the second subpage's section, and still the whole carousel's.
  EXPECT_EQ(l.carousel->Count(), 2);
}

TEST(TTIReaderTest, CycleModeLetter) {
  // The second comma decides: with it, anything but T gives C, even an empty field. Without it the
  // mode is T.
  const std::pair<const char*, char> cases[] = {
      {"CT,15,T", 'T'}, {"CT,15,C", 'C'}, {"CT,15,x", 'C'}, {"CT,15,", 'C'}, {"CT,15", 'T'}};
  for (const auto& [line, mode] : cases) {
    Loaded l(std::string(line) + "\nOL,1,x\n");
    EXPECT_EQ(l.First().GetCycleTime(), 15) << line;
    EXPECT_EQ(l.First().GetTimedMode(), mode) << line;
  }
}

TEST(TTIReaderTest, PageNumberRule) {
  struct Case {
    const char* field;
    int pageNumber;
  };
  // The first three digits are the page in hexadecimal and the rest is the subpage in decimal,
  // stored in the low byte: 10015 becomes page 100 with 15, or 0x0F. A subpage of 255 still fits
  // as 0xFF, while 256 falls back to 0. Page 8FF is replaced by 100, and a magazine outside 1 to
  // 8, as in ABC or 9000, leaves the number at 0x1FF00.
  const Case cases[] = {
      {"10000", 0x10000},
      {"100", 0x10000},
      {"10015", 0x1000F},
      {"1ab12", 0x1AB0C},
      {"8FF", 0x10000},
      {"8fe", 0x8FE00},
      {"1AB5", 0x10000},
      {"ABC", 0x1FF00},
      {"10", 0x1FF00},
      {"9000", 0x1FF00},
      {"1000x", 0x10000},
      {"10099", 0x10063},
      // Three subpage digits, as carousels of 100 subpages and more are written.
      {"150100", 0x15064},
      {"1ab255", 0x1ABFF},
      {"8fe120", 0x8FE78},
      {"100256", 0x10000},
  };
  for (const Case& c : cases) {
    Loaded l(std::string("PN,") + c.field + "\nOL,1,x\n");
    EXPECT_EQ(l.carousel->GetPageNumber(), c.pageNumber) << c.field;
  }
  Loaded l("PN,10015\nOL,1,x\n");
  // The message shows the carousel's number before the line is applied, still 1ff00, beside the
  // newly read one.
  EXPECT_TRUE(l.diag.Contains(
      "Line=10015 line length=5\nSubpage=15\nPN enters with m_PageNumber=1ff00 pageNumber=1000f\n"));
}

TEST(TTIReaderTest, MalformedLinesAffectOnlyThemselves) {
  // A blank line, a line without a comma, a CT line without its mode and an
  // FL line with fewer than six fields: the line after each is still read.
  Loaded l(
      "\n"
      "OL,1,one\n"
      "garbage\n"
      "OL,2,two\n"
      "CT,12\n"
      "OL,3,three\n"
      "FL,101,102\n"
      "OL,4,four\n"
      "XX,unknown\n"
      "OL,5,five\n");
  EXPECT_EQ(l.Row(1), "one");
  EXPECT_EQ(l.Row(2), "two");
  EXPECT_EQ(l.Row(3), "three");
  EXPECT_EQ(l.Row(4), "four");
  EXPECT_EQ(l.Row(5), "five");
  EXPECT_EQ(l.First().GetCycleTime(), 12);
  // The two fields present are used, and the links without a field keep 0x8FF.
  EXPECT_EQ(l.First().GetFastextLink(0), 0x101);
  EXPECT_EQ(l.First().GetFastextLink(1), 0x102);
  EXPECT_EQ(l.First().GetFastextLink(2), 0x8FF);
}

TEST(TTIReaderTest, ByteOrderMarkAndCarriageReturnsAreIgnored) {
  Loaded lf("\xEF\xBB\xBFPN,1A500\nOL,1,\x1bGwhite\nDE,d\n");
  Loaded crlf("\xEF\xBB\xBFPN,1A500\r\nOL,1,\x1bGwhite\r\nDE,d\r\n");
  for (const Loaded* l : {&lf, &crlf}) {
    // A mark left in front of PN would hide the command, so the right page number shows that the
    // mark was skipped.
    EXPECT_EQ(l->carousel->GetPageNumber(), 0x1A500);
    // An escape byte stands for a control code moved up by 0x40, so escape and G (0x47) become the
    // single cell 0x07.
    EXPECT_EQ(l->Row(1), "\x07white");
    EXPECT_EQ(l->carousel->GetDescription(), "d");
  }
}

TEST(TTIReaderTest, RowTextKeepsCommasAndBitSevenBytes) {
  Loaded l("OL,1,a,b,c\nOL,2,\x81\xC1\n");
  EXPECT_EQ(l.Row(1), "a,b,c");
  // Bit seven is cleared: 0x81 becomes 0x01 and 0xC1 becomes 0x41, the letter A. The literal is in
  // two parts because \x01A would be read as one escape.
  EXPECT_EQ(l.Row(2),
            "\x01"
            "A");
}

TEST(TTIReaderTest, UnreadableFilesGiveThePlaceholderPage) {
  const char* inputs[] = {"", "DE,only a description\n", "\x00\x01\x02 binary"};
  for (const char* input : inputs) {
    Loaded l(input, "broken.tti");
    // A description alone does not make a page: without any row the file counts as not loaded.
    EXPECT_FALSE(l.carousel->IsLoaded());
    EXPECT_EQ(l.Row(1), "Unable to load file");
    EXPECT_EQ(l.Row(3), "broken.tti");
    EXPECT_EQ(l.carousel->GetFilename(), "Unable to load page");
    EXPECT_EQ(l.carousel->GetShortFilename(), "no page");
    EXPECT_FALSE(l.carousel->IsModified());
    EXPECT_TRUE(l.diag.Contains("Finished reading page. Loaded=0 type=5\n"));
  }
  DiagCapture diag;
  const std::unique_ptr<TTXCarousel> missing = LoadPageFile("/nonexistent/folder/P100.tti", "P100.tti");
  // A path that cannot be opened still gives a carousel with the placeholder page, so callers can
  // use the result without a null check.
  EXPECT_FALSE(missing->IsLoaded());
  EXPECT_EQ(missing->First().FindRow(1)->Cells(), "Unable to load file");
}

TEST(TTIReaderTest, HugeLinesAreReadWithinBounds) {
  // A row uses its first 80 bytes: an endless row line loses nothing.
  Loaded l("OL,1," + std::string(200000, 'x') + "\nOL,2,after\n");
  EXPECT_EQ(l.Row(1), std::string(80, 'x'));
  // The rest of an overlong line is skipped up to its end and not taken for further lines.
  EXPECT_EQ(l.Row(2), "after");
  EXPECT_EQ(l.carousel->GetLoadOutcome().cut, LoadCut::None);
  EXPECT_EQ(l.carousel->GetLoadOutcome().format, PageFileFormat::TTI);
  // A row line of exactly the kept length before its CR is whole too.
  Loaded exact("DE," + std::string(65536 - 3, 'd') + "\r\nOL,1,x\n");
  // The three bytes of the command and 65533 of text make exactly 65536, the longest line kept
  // whole.
  EXPECT_EQ(exact.carousel->GetDescription().size(), 65536u - 3);
  EXPECT_EQ(exact.carousel->GetLoadOutcome().cut, LoadCut::None);
}

TEST(TTIReaderTest, LinesKeptWholeThatALimitCutsMarkThePageCut) {
  // A description, a destination or a kept inserter line longer than the reader keeps.
  for (const char* command : {"DE,", "DS,", "PF,", "MS,"}) {
    SCOPED_TRACE(command);
    // With its command the line has 70003 bytes, over the 65536 kept. Unlike a row, this text is
    // wanted whole, so the loss is reported, yet the row after it is still read.
    Loaded l(std::string("PN,10000\n") + command + std::string(70000, 'y') + "\r\nOL,1,row\n");
    EXPECT_TRUE(l.carousel->IsLoaded());
    EXPECT_EQ(l.Row(1), "row");
    EXPECT_EQ(l.carousel->GetLoadOutcome().cut, LoadCut::LineLength);
    EXPECT_NE(l.carousel->GetLoadOutcome().cutPath.find("P100.tti"), std::string::npos);
  }
}

TEST(TTIReaderTest, TheSubpageAfterTheLimitEndsTheReadingInsteadOfMergingIntoTheLast) {
  std::string text;
  for (int n = 0; n <= 10000; ++n) {
    // Adding 100 and dropping the first digit pads to two digits: 7 becomes 107, then 07. The
    // numbers repeat after every hundred sections, and each PN must still start a subpage of its
    // own.
    text += "PN,100" + std::to_string(n % 100 + 100).substr(1) + "\nOL,1,subpage " + std::to_string(n) + "\n";
    if (n == 10000) text += "OL,2,beyond the limit\n";
  }
  Loaded l(text);
  ASSERT_TRUE(l.carousel->IsLoaded());
  const TTXPage* last = &l.carousel->SubPage(l.carousel->Count() - 1);
  EXPECT_EQ(l.carousel->Count(), 10000);
  EXPECT_EQ(l.Row(last, 1), "subpage 9999");  // not overwritten by the one after it
  EXPECT_EQ(l.Row(last, 2), "<absent>");
  // The outcome names the limit that ended the reading, so the caller can tell it from a line or
  // file that was too long.
  EXPECT_EQ(l.carousel->GetLoadOutcome().cut, LoadCut::Subpages);

  // Ten thousand exactly is no cut.
  Loaded full(text.substr(0, text.rfind("PN,")));
  EXPECT_EQ(full.carousel->GetLoadOutcome().cut, LoadCut::None);
}

TEST(TTIReaderTest, AFileLargerThanTheReaderTakesIsMarkedCut) {
  // 64 MB and a little more: the subpages beyond the limit are left out and
  // no half-read line is taken for a row.
  const std::string row = "OL,1," + std::string(3000, 'r') + "\n";
  std::string section = "PN,10000\n";
  // Each section takes about 72 KB, so the text passes 64 MB after some 930 sections, well below
  // the subpage limit. The rows are also shorter than the line limit, which leaves the file size
  // as the only possible cut.
  for (int i = 0; i < 24; ++i) section += row;
  std::string text;
  while (text.size() < (64u << 20) + 100000) text += section;
  Loaded l(text);
  ASSERT_TRUE(l.carousel->IsLoaded());
  EXPECT_EQ(l.carousel->GetLoadOutcome().cut, LoadCut::FileSize);
  const TTXPage* last = &l.carousel->SubPage(l.carousel->Count() - 1);
  EXPECT_EQ(l.Row(last, 1), std::string(80, 'r'));

  // The same file within the limit is whole.
  Loaded whole(text.substr(0, 64u << 20));
  // The limit is inclusive: a file of exactly 64 MB is not marked, even though this text may stop
  // in the middle of a line.
  EXPECT_EQ(whole.carousel->GetLoadOutcome().cut, LoadCut::None);
}

TEST(NumberTextTest, ReadsLikeTheCLibrary) {
  EXPECT_EQ(ParseDecimal("  42x"), 42);
  EXPECT_EQ(ParseDecimal("-7"), -7);
  EXPECT_EQ(ParseDecimal("x"), 0);
  // Values out of range stop at the limits of int instead of wrapping round.
  EXPECT_EQ(ParseDecimal("99999999999999"), 2147483647);
  // Written as a subtraction because 2147483648 does not fit an int, so the lowest value has no
  // direct literal.
  EXPECT_EQ(ParseDecimal("-99999999999999"), -2147483647 - 1);
  EXPECT_EQ(ParseHexadecimal("1ab,"), 0x1AB);
  EXPECT_EQ(ParseHexadecimal(" 0x1f"), 0x1F);
  // The prefix counts only when a hexadecimal digit follows it. Here just the leading 0 is read.
  EXPECT_EQ(ParseHexadecimal("0xg"), 0);
  EXPECT_EQ(ParseHexadecimal("-10"), -16);
  EXPECT_EQ(ParseHexadecimal("fffffffffffffffffffff"), 0x7FFFFFFFFFFFFFFFL);
  EXPECT_TRUE(HasHexadecimalDigit(" a"));
  EXPECT_FALSE(HasHexadecimalDigit("  "));
}

}  // namespace
