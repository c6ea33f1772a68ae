// SPDX-License-Identifier: GPL-3.0-or-later
// What a carousel keeps on its way through files: the subcodes its file gave,
// the rows as they stand, and a file head of the file's own lines only.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "diag_capture.h"
#include "editor/web_export.h"
#include "formats/page_file_types.h"
#include "formats/page_readers.h"
#include "page/ttx_carousel.h"

namespace {

std::vector<int> SubcodesOf(const TTXCarousel& carousel) {
  std::vector<int> subcodes;
  for (int n = 0; n < carousel.Count(); ++n) subcodes.push_back(carousel.SubPage(n).GetSubCode());
  return subcodes;
}

// The TTI file of `subcodes.size()` subpages of page 150, with these SC lines
// (none for -1).
std::string CarouselText(const std::vector<int>& subcodes) {
  std::string text = "DE,subcodes\n";
  for (std::size_t n = 0; n < subcodes.size(); ++n) {
    text += "PN,150" + std::string(n < 9 ? "0" : "") + std::to_string(n + 1) + "\n";
    if (subcodes[n] >= 0) text += "SC," + std::to_string(subcodes[n]) + "\n";
    text += "OL,1,subpage " + std::to_string(n) + "\n";
  }
  return text;
}

std::vector<std::string> LinesStartingWith(const std::string& text, const std::string& start) {
  std::vector<std::string> lines;
  std::size_t at = 0;
  while (at < text.size()) {
    std::size_t end = text.find('\n', at);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(at, end - at);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.compare(0, start.size(), start) == 0) lines.push_back(line);
    at = end + 1;
  }
  return lines;
}

class CarouselFilesTest : public ::testing::Test {
 protected:
  DiagCapture diag;
  TempFolder folder;
};

TEST_F(CarouselFilesTest, OpeningAndSavingWithoutAnEditKeepsTheSubcodesTheFileGave) {
  struct Case {
    std::vector<int> file;     // -1: no SC line
    std::vector<int> written;  // what the saved file's SC lines say
  };
  const Case cases[] = {
      {{5}, {5}},              // a single page keeps SC,0005
      {{0, 1, 2}, {0, 1, 2}},  // numbered from 0, as DRCS and object pages are
      {{1, 2, 3}, {1, 2, 3}},  // numbered from 1: as it always was
      {{7, 3, 9}, {7, 3, 9}},
      {{-1, -1}, {1, 2}},  // no subcodes: numbered from 1
      {{-1}, {0}},
      {{2, -1, 2}, {2, 3, 4}},  // one without and one shared: after the highest in use
  };
  for (const Case& c : cases) {
    const std::string path = folder.Write("in.tti", CarouselText(c.file));
    std::unique_ptr<TTXCarousel> carousel = LoadPageForEditing(path, "in.tti");
    ASSERT_EQ(carousel->Count(), static_cast<int>(c.file.size()));
    EXPECT_EQ(SubcodesOf(*carousel), c.file) << "reading numbers nothing";
    const std::string out = folder.Path("out.tti");
    ASSERT_TRUE(SavePageFile(*carousel, out, PageFileType::TTI).written);
    EXPECT_EQ(SubcodesOf(*carousel), c.file) << "saving numbers nothing in the carousel";
    std::vector<std::string> expected;
    std::vector<std::string> numbers;
    for (const int subcode : c.written) {
      char line[16];
      std::snprintf(line, sizeof line, "SC,%04d", subcode);
      expected.emplace_back(line);
      std::snprintf(line, sizeof line, "PN,150%02d", subcode);
      numbers.emplace_back(line);
    }
    const std::string saved = ReadWholeFile(out);
    EXPECT_EQ(LinesStartingWith(saved, "SC,"), expected) << saved;
    if (c.file.size() > 1) {
      EXPECT_EQ(LinesStartingWith(saved, "PN,"), numbers) << "a subpage's number is its subcode";
    }

    // The online editor's address carries each subpage's own subcode, not its place.
    for (int n = 0; n < carousel->Count(); ++n) {
      char field[16];
      std::snprintf(field, sizeof field,
                    ":SC=%04x:", static_cast<unsigned int>(c.written[static_cast<std::size_t>(n)]));
      EXPECT_NE(ExportAddress(*carousel, n).find(field), std::string::npos) << "subpage " << n;
    }
  }
}

TEST_F(CarouselFilesTest, ASinglePageKeepsItsOwnNumberAndSubcode) {
  const std::string path = folder.Write("one.tti", "PN,15003\nSC,0005\nOL,1,one\n");
  std::unique_ptr<TTXCarousel> carousel = LoadPageFile(path, "one.tti");
  const std::string saved = CarouselAsTti(*carousel, path);
  EXPECT_EQ(LinesStartingWith(saved, "PN,"), std::vector<std::string>{"PN,15003"});
  EXPECT_EQ(LinesStartingWith(saved, "SC,"), std::vector<std::string>{"SC,0005"});
}

TEST_F(CarouselFilesTest, NoTwoSubpagesShareASubcodeInAPacketStream) {
  for (const std::vector<int>& file :
       {std::vector<int>{4, 4}, std::vector<int>{0, -1}, std::vector<int>{-1, 0, -1},
        std::vector<int>{0, 1, 2}, std::vector<int>{5}}) {
    const std::string path = folder.Write("in.tti", CarouselText(file));
    std::unique_ptr<TTXCarousel> carousel = LoadPageFile(path, "in.tti");
    const std::string stream = folder.Path("out.t42");
    ASSERT_TRUE(SavePageFile(*carousel, stream, PageFileType::T42).written);
    std::unique_ptr<TTXCarousel> back = LoadPageFile(stream, "out.t42");
    ASSERT_EQ(back->Count(), static_cast<int>(file.size())) << "a receiver keeps every subpage";
    // Subcodes that rise along the carousel are sent as they are; others are
    // numbered in turn, as a receiver orders subpages by subcode.
    const std::vector<int> numbered = NumberedSubcodes(*carousel);
    const bool rising = std::is_sorted(numbered.begin(), numbered.end());
    std::vector<int> inTurn;
    for (std::size_t n = 0; n < file.size(); ++n)
      inTurn.push_back(file.size() > 1 ? static_cast<int>(n) + 1 : 0);
    EXPECT_EQ(SubcodesOf(*back), rising ? numbered : inTurn) << ::testing::PrintToString(file);
  }
}

TEST_F(CarouselFilesTest, ConvertingKeepsTheRowsAsTheFileGivesThem) {
  const std::string path = folder.Write("P10A.tti", "PN,10A00\nOL,1,no row three here\n");
  std::unique_ptr<TTXCarousel> converted = LoadPageFile(path, "P10A.tti");
  EXPECT_EQ(converted->First().FindRow(3), nullptr);
  EXPECT_TRUE(LinesStartingWith(CarouselAsTti(*converted, path), "OL,3,").empty());
  std::string stream;
  std::string problem;
  std::string note;
  ASSERT_TRUE(CarouselAsT42(*converted, stream, problem, note));
  EXPECT_EQ(stream.find("P10A.tti"), std::string::npos) << "the stream would broadcast the file's name";

  // The editor shows the page with the file's name in the empty row 3, as it always has.
  std::unique_ptr<TTXCarousel> opened = LoadPageForEditing(path, "P10A.tti");
  ASSERT_NE(opened->First().FindRow(3), nullptr);
  EXPECT_EQ(opened->First().FindRow(3)->Cells(), "P10A.tti");
}

TEST_F(CarouselFilesTest, AStreamSavedAsTtiCarriesOnlyTtiLinesInItsHead) {
  // A TTI file with head lines of its own, sent as a packet stream.
  const std::string tti = folder.Write("page.tti", "PF,1,x\nPN,10100\nSC,0000\nOL,1,streamed row\n");
  std::unique_ptr<TTXCarousel> page = LoadPageFile(tti, "page.tti");
  ASSERT_EQ(page->GetKeptHeadLines(), std::vector<std::string>{"PF,1,x"});
  const std::string t42 = folder.Path("page.t42");
  ASSERT_TRUE(SavePageFile(*page, t42, PageFileType::T42).written);

  for (const bool editing : {false, true}) {
    std::unique_ptr<TTXCarousel> read =
        editing ? LoadPageForEditing(t42, "page.t42") : LoadPageFile(t42, "page.t42");
    ASSERT_EQ(read->GetLoadOutcome().format, PageFileFormat::T42);
    EXPECT_TRUE(read->GetKeptHeadLines().empty()) << "the TTI reader's try at the stream left nothing behind";
    const std::string saved = CarouselAsTti(*read, t42 + ".tti");
    EXPECT_LT(saved.size(), 400u) << saved;
    EXPECT_EQ(LinesStartingWith(saved, "OL,1,").size(), 1u);
    for (const std::string& line : LinesStartingWith(saved, "")) EXPECT_LE(line.size(), 90u);
  }
}

TEST_F(CarouselFilesTest, TheSamplesSaveWithEverySubcodeTheyGave) {
  for (const char* name : {"BBC100.tti", "LEVEL25.tti"}) {
    const std::string sample = std::string(WXMIV_SAMPLES_DIR) + "/" + name;
    std::unique_ptr<TTXCarousel> carousel = LoadPageForEditing(sample, name);
    ASSERT_TRUE(carousel->IsLoaded()) << name;
    const std::string out = folder.Path(name);
    ASSERT_TRUE(SavePageFile(*carousel, out, PageFileType::TTI).written);
    EXPECT_EQ(LinesStartingWith(ReadWholeFile(out), "SC,"), LinesStartingWith(ReadWholeFile(sample), "SC,"))
        << name;
    EXPECT_EQ(SubcodesOf(*LoadPageFile(out, name)), SubcodesOf(*carousel)) << name;
  }
}

}  // namespace
