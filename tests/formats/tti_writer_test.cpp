// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>
#include <memory>

#include "diag_capture.h"
#include "formats/page_file_types.h"
#include "formats/page_readers.h"
#include "page/teletext_codes.h"
#include "page/ttx_carousel.h"
#include "page/ttx_page.h"

namespace {

// A carousel of page `pageNumber` of `subpages` subpages without subcodes,
// each with a header row.
std::unique_ptr<TTXCarousel> Carousel(int pageNumber, int subpages) {
  auto carousel = std::make_unique<TTXCarousel>();
  carousel->SetPageNumber(pageNumber);
  for (int n = 0; n < subpages; ++n) {
    // A new carousel already has its first subpage, so the loop fills that one and appends the
    // rest: `subpages` 3 makes two appends.
    TTXPage& page = n == 0 ? carousel->First() : carousel->AppendSubPage();
    page.SetRow(0, "header");
  }
  return carousel;
}

// The page number that the writers give subpage `index`.
int WrittenPageNumber(const TTXCarousel& carousel, int index) {
  // The subcodes are worked out for the whole carousel before one is picked, because the number of
  // a subpage without its own depends on the others. `index` must be below Count(), as the lookup
  // is unchecked.
  return NumberedPageNumber(carousel, NumberedSubcodes(carousel)[static_cast<std::size_t>(index)]);
}

TEST(TTIWriterTest, SinglePageWithDefaults) {
  TempFolder folder;
  DiagCapture diag;
  TTXCarousel carousel;
  carousel.SetPageNumber(0x10000);
  TTXPage& page = carousel.First();
  page.SetSubCode(0);
  page.SetRow(0, std::string(40, 'H'));
  // The escape and the letter after it make one cell, so this row has six; the file pads them with
  // 34 spaces to 40.
  page.SetRow(1,
              "\x1bG"
              "Hello");
  page.SetRow(2, std::string(40, ' '));  // blank: not written
  // This row goes out as it is: unlike row 1 it gets no spaces after its text.
  page.SetRow(26, "extension");
  const std::string path = folder.Path("P100.tti");
  ASSERT_TRUE(SavePage(carousel, path));
  // The whole file is compared byte for byte, which fixes the order of the lines, the CRLF ends
  // and the defaults. The path is joined in at run time because the SP line repeats the one the
  // save was given.
  const std::string expected =
      "DE,Description goes here\r\n"
      "DS,inserter\r\n"
      "SP," +
      path +
      "\r\n"
      "PN,10000\r\n"
      "SC,0000\r\n"
      "PS,8000\r\n"
      "CT,8,T\r\n"
      "RE,0\r\n"
      "OL,0," +
      std::string(40, 'H') +
      "\r\n"
      "OL,1,\x1bGHello" +
      std::string(34, ' ') +
      "\r\n"
      "OL,26,extension\r\n";
  EXPECT_EQ(ReadWholeFile(path), expected);
  // A save that succeeds also gives the carousel the path as its filename and clears the modified
  // flag.
  EXPECT_EQ(carousel.GetFilename(), path);
  EXPECT_FALSE(carousel.IsModified());
  EXPECT_TRUE(diag.Contains("[TTXPage::SavePage] filename=" + path + "\n"));
  EXPECT_TRUE(diag.Contains("sent a subpage\n"));
}

TEST(TTIWriterTest, CarouselIsRenumberedOnSave) {
  TempFolder folder;
  DiagCapture diag;
  auto root = Carousel(0x10000, 3);
  ASSERT_TRUE(SavePage(*root, folder.Path("c.tti")));
  const std::string text = ReadWholeFile(folder.Path("c.tti"));
  for (int n = 1; n <= 3; ++n) {
    // PN and SC are searched as one string, so the subcode must stand directly below its page
    // number, as SC,0002 below PN,10002.
    EXPECT_NE(text.find("PN,1000" + std::to_string(n) + "\r\nSC,000" + std::to_string(n) + "\r\n"),
              std::string::npos)
        << n;
    EXPECT_EQ(WrittenPageNumber(*root, n - 1), 0x10000 + n);
    // The numbers are the file's: the subpages keep having none of their own.
    EXPECT_EQ(root->SubPage(n - 1).GetSubCode(), -1);
  }
  EXPECT_TRUE(diag.Contains("m_SubPage=\n"));
}

TEST(TTIWriterTest, TenthSubpageAndNumberFormats) {
  TempFolder folder;
  DiagCapture diag;
  auto root = Carousel(0x1AB00, 10);
  root->SubPage(9).SetPageStatus(0x400);
  root->SubPage(9).SetRegion(10);
  root->SubPage(9).SetCycleTime(20);
  root->SubPage(9).SetTimedMode('C');
  ASSERT_TRUE(SavePage(*root, folder.Path("c.tti")));
  const std::string text = ReadWholeFile(folder.Path("c.tti"));
  // The file writes the subpage in decimal digits, 10 for the tenth, while the number in memory is
  // a plain sum: 0x1AB00 + 10 is 0x1AB0A. The cycle time is decimal too, but region 10 is the hex
  // digit a.
  EXPECT_NE(text.find("PN,1ab10\r\nSC,0010\r\nPS,0400\r\nCT,20,C\r\nRE,a\r\n"), std::string::npos);
  EXPECT_EQ(WrittenPageNumber(*root, 9), 0x1AB0A);
}

TEST(TTIWriterTest, CarouselsOfAHundredSubpagesAndMoreComeBackAsTheyWere) {
  TempFolder folder;
  DiagCapture diag;
  auto root = Carousel(0x15000, 120);
  for (int n = 0; n < 120; ++n) root->SubPage(n).SetRow(1, "subpage " + std::to_string(n + 1));
  const std::string path = folder.Path("c.tti");
  ASSERT_TRUE(SavePage(*root, path));
  const std::string text = ReadWholeFile(path);
  EXPECT_NE(text.find("PN,15099\r\nSC,0099\r\n"), std::string::npos);
  // From 100 on the subpage takes three digits, so the PN value grows from five characters to six.
  EXPECT_NE(text.find("PN,150100\r\nSC,0100\r\n"), std::string::npos);
  EXPECT_NE(text.find("PN,150120\r\nSC,0120\r\n"), std::string::npos);

  TTXCarousel read;
  ASSERT_TRUE(LoadTTI(read, path));
  ASSERT_EQ(read.Count(), 120);
  for (int n = 1; n <= 120; ++n) {
    const TTXPage* page = &read.SubPage(n - 1);
    // Subpage 120 is 0x15000 + 120 = 0x15078: the count stays within the last two hex digits and
    // does not carry into the page.
    EXPECT_EQ(WrittenPageNumber(read, n - 1), 0x15000 + n) << n;  // page 150 throughout
    EXPECT_EQ(page->GetSubCode(), n) << n;
    // Padding to 12 cells tells numbers with the same start apart: "subpage 1" is followed by
    // three spaces, "subpage 12" by two, "subpage 120" by one.
    EXPECT_EQ(page->FindRow(1)->Cells().substr(0, 12), "subpage " + std::to_string(n) +
                                                           (n < 10    ? "   "
                                                            : n < 100 ? "  "
                                                                      : " "));
  }

  // Saved again, the file is the same to the byte.
  ASSERT_TRUE(SavePage(read, path));
  // The first save started from subpages without subcodes, this one from the subcodes read back,
  // so both must lead to the same numbers.
  EXPECT_TRUE(ReadWholeFile(path) == text);
}

// A lone subpage is written with subcode 0000 whether it has none (-1) or 0, unlike a carousel,
// whose unnumbered subpages count from 1. The save must not store what it wrote: -1 stays -1 in
// memory.
TEST(TTIWriterTest, SubcodeOfASinglePage) {
  for (int subcode : {-1, 0}) {
    TempFolder folder;
    DiagCapture diag;
    TTXCarousel carousel;
    TTXPage& page = carousel.First();
    page.SetSubCode(subcode);
    ASSERT_TRUE(SavePage(carousel, folder.Path("p.tti")));
    EXPECT_NE(ReadWholeFile(folder.Path("p.tti")).find("\r\nSC,0000\r\n"), std::string::npos);
    EXPECT_EQ(page.GetSubCode(), subcode);
  }
}

TEST(TTIWriterTest, FastextLinesFollowTheSubpagesThatHaveLinks) {
  TempFolder folder;
  DiagCapture diag;
  auto root = Carousel(0x10000, 3);
  ASSERT_TRUE(SavePage(*root, folder.Path("a.tti")));
  EXPECT_EQ(ReadWholeFile(folder.Path("a.tti")).find("FL,"), std::string::npos);

  // The same links on every subpage: the same line after every section.
  for (int n = 0; n < 3; ++n) root->SubPage(n).SetFastextLink(0, 0x1AB);
  for (int n = 0; n < 3; ++n) root->SubPage(n).SetFastextLink(1, 0x200);
  // A subpage whose only link is not the first one still gets its line.
  root->SubPage(2).SetFastextLink(0, 0x8FF);
  ASSERT_TRUE(SavePage(*root, folder.Path("b.tti")));
  const std::string text = ReadWholeFile(folder.Path("b.tti"));
  // Links that were not set are written as 8ff, which stands for no link.
  const std::string line = "FL,1ab,200,8ff,8ff,8ff,8ff\r\n";
  const std::size_t first = text.find(line);
  ASSERT_NE(first, std::string::npos);
  const std::size_t second = text.find(line, first + 1);
  ASSERT_NE(second, std::string::npos);
  // One match lies before the second section and the next after its start, so the lines stand with
  // their subpages and not together at one end.
  EXPECT_LT(first, text.find("PN,10002"));
  EXPECT_GT(second, text.find("PN,10002"));
  const std::string last = "FL,8ff,200,8ff,8ff,8ff,8ff\r\n";
  // The size is tested first because the subtraction is unsigned: a text shorter than the line
  // would wrap to a huge position and make compare throw.
  EXPECT_TRUE(text.size() >= last.size() && text.compare(text.size() - last.size(), last.size(), last) == 0);
}

TEST(TTIWriterTest, SpecialCellsAreWrittenEscaped) {
  TempFolder folder;
  DiagCapture diag;
  TTXCarousel carousel;
  TTXPage& page = carousel.First();
  // GetRow creates a missing row, where FindRow would return null.
  TTXLine* row = page.GetRow(5);
  row->SetCharAt(39, kDoubleHeight);
  row->SetCharAt(0, 0x7F);
  row->SetCharAt(1, kEscape);
  page.SetRow(6, "short");
  ASSERT_TRUE(SavePage(carousel, folder.Path("p.tti")));
  const std::string text = ReadWholeFile(folder.Path("p.tti"));
  // An escaped cell is the escape byte and then the code plus 0x40: double height, 0x0D, becomes M
  // and the escape cell, 0x1B, becomes [. Code 0x7F goes out as it is. That makes 42 bytes for 40
  // cells.
  EXPECT_NE(text.find("OL,5,\x7f\x1b[" + std::string(37, ' ') + "\x1bM\r\n"), std::string::npos);
  EXPECT_NE(text.find("OL,6,short" + std::string(35, ' ') + "\r\n"), std::string::npos);
  // A header row that the page never had is written as spaces.
  EXPECT_NE(text.find("OL,0," + std::string(40, ' ') + "\r\n"), std::string::npos);
}

TEST(TTIWriterTest, RoundTripKeepsCellsAndProperties) {
  TempFolder folder;
  DiagCapture diag;
  auto root = Carousel(0x1A500, 3);
  for (unsigned int n = 0; n < 3; ++n) {
    TTXPage* page = &root->SubPage(static_cast<int>(n));
    page->SetPageStatus(0x8000 + 0x100 * n);
    page->SetRegion(static_cast<int>(2 * n));
    page->SetCycleTime(5 + static_cast<int>(n));
    page->SetTimedMode(n == 1 ? 'C' : 'T');
    for (unsigned int r = 1; r < 28; ++r) {
      std::string cells;
      // The formula spreads all 128 seven-bit codes over the rows and differs between subpages.
      // Row 1 of the first subpage runs from 7 to 124; row 2 reaches 128, which wraps to 0.
      for (int c = 0; c < 40; ++c) cells += static_cast<char>((r * 7 + c * 3 + n) % 128);
      // SetRow reads an escape and the character after it as one cell, so the codes are set cell
      // by cell, where 0x1B stays a cell of its own.
      page->SetRow(r, "");
      for (int c = 0; c < 40; ++c) page->GetRow(r)->SetCharAt(c, cells[static_cast<std::size_t>(c)]);
    }
    // An end box or a double height in the last column is written escaped
    // and comes back as a cell, not taken for a line end.
    page->GetRow(5)->SetCharAt(39, kDoubleHeight);
    page->GetRow(6)->SetCharAt(39, kEndBox);
    page->GetRow(7)->SetCharAt(38, kDoubleHeight);
    page->GetRow(7)->SetCharAt(39, kEndBox);
  }
  root->SetDescription("Round trip");
  root->SetDestination("south");
  root->First().SetFastextLink(0, 0x101);
  root->First().SetFastextLink(5, 0x8FE);
  root->SubPage(1).SetFastextLink(2, 0x3A0);
  const std::string path = folder.Path("round.tti");
  ASSERT_TRUE(SavePage(*root, path));

  const std::unique_ptr<TTXCarousel> loaded = LoadPageFile(path, "round.tti");
  ASSERT_TRUE(loaded->IsLoaded());
  EXPECT_EQ(loaded->GetDescription(), "Round trip");
  EXPECT_EQ(loaded->GetDestination(), "south");
  ASSERT_EQ(loaded->Count(), 3);
  for (int n = 0; n < 3; ++n) {
    const TTXPage* a = &root->SubPage(n);
    const TTXPage* b = &loaded->SubPage(n);
    EXPECT_EQ(WrittenPageNumber(*loaded, n), WrittenPageNumber(*root, n));
    EXPECT_EQ(b->GetPageStatus(), a->GetPageStatus());
    EXPECT_EQ(b->GetRegion(), a->GetRegion());
    EXPECT_EQ(b->GetCycleTime(), a->GetCycleTime());
    EXPECT_EQ(b->GetTimedMode(), a->GetTimedMode());
    for (unsigned int i = 0; i < 6; ++i) EXPECT_EQ(b->GetFastextLink(i), a->GetFastextLink(i));
    for (unsigned int r = 0; r < 28; ++r) {
      const TTXLine* la = a->FindRow(r);
      const TTXLine* lb = b->FindRow(r);
      ASSERT_NE(lb, nullptr) << n << " " << r;
      std::string expected(la->Cells().substr(0, 40));
      // The file holds full rows, so the saved row is brought to 40 cells before comparing:
      // "header" gains 34 spaces.
      expected.resize(40, ' ');
      EXPECT_EQ(lb->Cells(), expected) << n << " " << r;
    }
  }
}

TEST(TTIWriterTest, FailedSaveKeepsTheOldFileAndTheFlag) {
  TempFolder folder;
  DiagCapture diag;
  TTXCarousel page;
  page.SetPageNumber(0x20000);
  EXPECT_TRUE(page.IsModified());
  EXPECT_FALSE(SavePage(page, folder.Path("missing-folder/p.tti")));
  EXPECT_TRUE(page.IsModified());

  // A file that may not be written is left as it was.
  const std::string path = folder.Write("locked.tti", "OL,1,old\n");
  ::chmod(path.c_str(), 0444);
  // The superuser may write in spite of mode 0444, so the refusal can be expected of other users
  // alone.
  if (::geteuid() != 0) {
    EXPECT_FALSE(SavePage(page, path));
    EXPECT_EQ(ReadWholeFile(path), "OL,1,old\n");
  }
}

TEST(TTIWriterTest, WriteErrorAfterTheOpenKeepsTheOldFile) {
  TempFolder folder;
  DiagCapture diag;
  const std::string path = folder.Write("p.tti", "OL,1,old\n");
  TTXCarousel page;
  // 24 rows of 40 characters come to 960 bytes even without their prefixes, far above the limit of
  // 100 set below.
  for (unsigned int r = 1; r < 25; ++r) page.First().SetRow(r, std::string(40, 'x'));
  // A file size limit makes the writes fail as a full disk would.
  struct rlimit old {};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
  struct rlimit small = old;
  // Lowering just the soft limit lets an unprivileged process raise it again afterwards.
  small.rlim_cur = 100;
  // The default action of SIGXFSZ ends the process; with the signal ignored, the write fails with
  // an error instead.
  void (*oldHandler)(int) = std::signal(SIGXFSZ, SIG_IGN);
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  // The result is kept and checked after the limit and the handler are restored, so that they do
  // not affect what the test reports.
  const bool saved = SavePage(page, path);
  ::setrlimit(RLIMIT_FSIZE, &old);
  std::signal(SIGXFSZ, oldHandler);
  EXPECT_FALSE(saved);
  EXPECT_TRUE(page.IsModified());
  EXPECT_EQ(ReadWholeFile(path), "OL,1,old\n");
  // The empty initializer is the end iterator, so this counts the folder's entries: the old file
  // and nothing left over from the failed save.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path("")), {}), 1);
}

TEST(TTIWriterTest, SaveReplacesAFileKeepingItsPermissions) {
  TempFolder folder;
  DiagCapture diag;
  const std::string path = folder.Write("p.tti", "OL,1,old\n");
  ::chmod(path.c_str(), 0640);
  TTXCarousel page;
  page.First().SetRow(1, "new");
  ASSERT_TRUE(SavePage(page, path));
  struct stat info {};
  ASSERT_EQ(::stat(path.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0640u);
  EXPECT_NE(ReadWholeFile(path).find("OL,1,new"), std::string::npos);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path("")), {}), 1);  // no temporary left
}

}  // namespace
