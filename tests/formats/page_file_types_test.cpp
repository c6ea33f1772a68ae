// SPDX-License-Identifier: GPL-3.0-or-later
// Writing a carousel as each type of page file: the type a name asks for,
// the EP1 layout as the EP1 reader reads it, and failures that leave the
// target as it was.
#include "formats/page_file_types.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "diag_capture.h"
#include "formats/foreign_page_fixtures.h"
#include "formats/page_readers.h"
#include "page/ttx_carousel.h"
#include "page/ttx_page.h"

namespace {

TEST(PageFileTypesTest, TheExtensionChoosesTheType) {
  const struct {
    const char* name;
    PageFileType type;
  } cases[] = {
      {"page.tti", PageFileType::TTI},  {"page.t42", PageFileType::T42},
      {"PAGE.T42", PageFileType::T42},  {"page.Ep1", PageFileType::EP1},
      {"page", PageFileType::TTI},      {"dir.t42/page", PageFileType::TTI},
      {"page.ttix", PageFileType::TTI}, {"page.t42.tti", PageFileType::TTI},
  };
  for (const auto& c : cases) EXPECT_EQ(PageFileTypeForName(c.name), c.type) << c.name;
  EXPECT_TRUE(HasPageFileExtension("a/b.EP1"));
  EXPECT_FALSE(HasPageFileExtension("a.ep1/b"));
}

TEST(PageFileTypesTest, AnEp1FileReadsBackAsTheEp1ReaderReadsIt) {
  TempFolder folder;
  DiagCapture diag;
  TTXCarousel carousel;
  TTXPage& page = carousel.First();
  for (unsigned int row = 0; row < 25; ++row) page.SetRow(row, "row " + std::to_string(row));
  // Alpha black, which a zero byte would end the row at; ESC, which row text
  // would take as an escape of the next byte; the highest code.
  page.GetRow(1)->SetCells(std::string("\x00 black \x1b esc \x7f", 15));
  carousel.AppendSubPage().SetRow(1, "second subpage");

  const std::string path = folder.Path("page.ep1");
  const PageFileWrite write = SavePageFile(carousel, path, PageFileType::EP1);
  ASSERT_TRUE(write.written);
  EXPECT_EQ(write.note, "an EP1 file holds one page: only the first of 2 subpages was written");
  EXPECT_EQ(carousel.GetFilename(), path);
  EXPECT_FALSE(carousel.IsModified());
  const std::string bytes = ReadWholeFile(path);
  ASSERT_EQ(bytes.size(), 1008u);
  EXPECT_EQ(bytes.substr(0, 6), std::string("\xFE\x01\x09\x00\x00\x00", 6));

  const std::unique_ptr<TTXCarousel> carouselRead = LoadPageFile(path, "page.ep1");
  ASSERT_TRUE(carouselRead->IsLoaded());
  const TTXPage* read = &carouselRead->First();
  EXPECT_TRUE(diag.Contains("type=4\n"));
  std::string row1 = std::string("\x00 black \x1b esc \x7f", 15);
  row1.resize(40, ' ');
  EXPECT_EQ(read->FindRow(1)->Cells(), row1);
  for (unsigned int row = 2; row < 24; ++row) {
    std::string expected = "row " + std::to_string(row);
    expected.resize(40, ' ');
    EXPECT_EQ(read->FindRow(row)->Cells(), expected) << row;
  }
  EXPECT_EQ(carouselRead->Count(), 1);
}

TEST(PageFileTypesTest, AnEp1FileBringsBackEveryCellOfRowsZeroToTwentyFour) {
  TempFolder folder;
  DiagCapture diag;
  const std::vector<std::string> rows = foreign::EveryCodeRows();
  TTXCarousel page;
  foreign::PutRows(page.First(), rows);
  const std::string path = folder.Path("every code.ep1");
  ASSERT_TRUE(SavePageFile(page, path, PageFileType::EP1).written);
  const std::string bytes = ReadWholeFile(path);
  ASSERT_EQ(bytes.size(), 1008u);
  // Row r is the block at 6 + 40 r, as other programs read it: no byte of a
  // row is a zero byte (it would end the row), alpha black has bit 7 set.
  EXPECT_EQ(bytes.substr(6 + 40 * 24, 40), rows[24]);
  EXPECT_EQ(bytes.substr(6, 1000).find('\0'), std::string::npos);
  EXPECT_EQ(bytes[6], '\x80');

  const std::unique_ptr<TTXCarousel> read = LoadPageFile(path, "every code.ep1");
  ASSERT_TRUE(read->IsLoaded());
  EXPECT_EQ(read->GetLoadOutcome().format, PageFileFormat::EP1);
  EXPECT_EQ(foreign::FirstDifferentRow(read->First(), rows), "");
}

TEST(PageFileTypesTest, AFileThatCannotBeWrittenLeavesTheTargetAsItWas) {
  TempFolder folder;
  DiagCapture diag;
  TTXCarousel page;
  page.SetPageNumber(0x10000);
  page.First().SetRow(1, "new content");
  // A folder of the target's name cannot be replaced, even by root.
  const std::string folderTarget = folder.Path("old.t42");
  std::filesystem::create_directory(folderTarget);
  const std::string inside = folder.Write("old.t42/kept", "old bytes");
  for (PageFileType type : {PageFileType::TTI, PageFileType::T42, PageFileType::EP1}) {
    for (const std::string& path : {folder.Path("missing/page"), folderTarget}) {
      page.First().SetRow(2, "an edit");
      const PageFileWrite write = SavePageFile(page, path, type);
      EXPECT_FALSE(write.written) << path;
      EXPECT_TRUE(write.fileError);
      EXPECT_NE(write.problem, "");
      // Save tries the same name again, as after a failed TTI save.
      EXPECT_EQ(page.GetFilename(), path);
      EXPECT_TRUE(page.IsModified());
    }
  }
  EXPECT_EQ(ReadWholeFile(inside), "old bytes");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path("")), {}),
            1);  // no temporary file left
  EXPECT_FALSE(std::filesystem::exists(folder.Path("missing")));
}

TEST(PageFileTypesTest, APacketStreamRefusesOnlyThePageNumbersOfTimeFilling) {
  TempFolder folder;
  DiagCapture diag;
  const struct {
    int pageNumber;
    bool sent;
  } cases[] = {
      {0x8FF00, false}, {0x1FF00, true},  // unnumbered: sent as page 100
      {0x3FF05, false}, {0x8FE00, true}, {0x10000, true}, {0x100FF, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pageNumber);
    EXPECT_EQ(StreamSendsPageNumber(c.pageNumber), c.sent);
    TTXCarousel carousel;
    carousel.SetPageNumber(c.pageNumber);
    ASSERT_EQ(carousel.GetPageNumber(), c.pageNumber);
    const std::string path = folder.Path("page.t42");
    std::filesystem::remove(path);
    const PageFileWrite write = SavePageFile(carousel, path, PageFileType::T42);
    EXPECT_EQ(write.written, c.sent);
    EXPECT_EQ(std::filesystem::exists(path), c.sent);
    EXPECT_EQ(write.pageNumberRefused, !c.sent);
    EXPECT_FALSE(write.fileError);
  }
}

}  // namespace
