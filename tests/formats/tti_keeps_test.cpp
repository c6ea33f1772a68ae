// SPDX-License-Identifier: GPL-3.0-or-later
// What real inserter files carry survives open and save.
#include <gtest/gtest.h>

#include <memory>

#include "diag_capture.h"
#include "formats/page_file_types.h"
#include "formats/page_readers.h"
#include "page/ttx_carousel.h"
#include "page/ttx_page.h"

namespace {

// Loads teletext page files with LoadPageFile, saves them with SavePage and checks what comes
// back. MeaningOf reduces a carousel to plain values per subpage, and ExpectSameMeaning compares
// two carousels through those values and their shared head data. The cycle tests load the file
// saved by the cycle before, so a loss in one cycle stays visible in the next. Further checks
// search the saved text itself, because a wrong order of lines could still load with the same
// meaning.
const char kInserterCarousel[] =
    "DE,Archive carousel\r\n"
    "DS,studio\r\n"
    "SP,/mnt/inserter/P200.tti\r\n"
    "MS,head note\r\n"
    "PN,20001\r\n"
    "SC,0001\r\n"
    "PS,8000\r\n"
    "CT,10,T\r\n"
    "RE,0\r\n"
    "OL,0,header one\r\n"
    "OL,1,first subpage\r\n"
    "FL,201,202,203,204,8ff,200\r\n"
    "PF,4,M\r\n"
    "PN,20002\r\n"
    "SC,0002\r\n"
    "PS,c000\r\n"
    "CT,12,C\r\n"
    "RE,4\r\n"
    "OL,1,second subpage\r\n"
    "FL,8ff,300,8ff,8ff,8ff,8ff\r\n"
    "RD,routing\r\n"
    "XY,an unknown command, with commas\r\n"
    "PN,20003\r\n"
    "SC,0003\r\n"
    "PS,8100\r\n"
    "RE,6\r\n"
    "OL,2,third subpage\r\n";

// Plain copies of one subpage's properties, so that two carousels can be compared by value. The
// rows always number 28 and are padded to 40 cells.
struct SubpageMeaning {
  int pageNumber, subcode;
  unsigned int status;
  int region, cycle;
  char mode;
  std::vector<int> links;
  std::vector<std::string> rows, kept;
};

// Each subpage with the page number the writers give it.
std::vector<SubpageMeaning> MeaningOf(const TTXCarousel& carousel) {
  std::vector<SubpageMeaning> meaning;
  // The subcodes are worked out for the carousel as a whole, one entry per subpage, and each page
  // number below is derived from its entry.
  const std::vector<int> subcodes = NumberedSubcodes(carousel);
  for (int n = 0; n < carousel.Count(); ++n) {
    const TTXPage* page = &carousel.SubPage(n);
    // The values follow the order of the struct's members. The two empty braces stand for links
    // and rows, which the loops below fill.
    SubpageMeaning m{NumberedPageNumber(carousel, subcodes[static_cast<std::size_t>(n)]),
                     page->GetSubCode(),
                     page->GetPageStatus(),
                     page->GetRegion(),
                     page->GetCycleTime(),
                     page->GetTimedMode(),
                     {},
                     {},
                     page->GetKeptLines()};
    for (unsigned int i = 0; i < 6; ++i) m.links.push_back(page->GetFastextLink(i));
    for (unsigned int row = 0; row < 28; ++row) {
      const TTXLine* line = page->FindRow(row);
      std::string cells = line == nullptr ? "" : std::string(line->Cells());
      // Padding makes an absent row equal to a blank one and ignores trailing spaces, since
      // neither changes the display. Cells after the fortieth are dropped from the comparison.
      cells.resize(40, ' ');
      m.rows.push_back(cells);
    }
    meaning.push_back(m);
  }
  return meaning;
}

void ExpectSameMeaning(const TTXCarousel& a, const TTXCarousel& b) {
  const auto ma = MeaningOf(a), mb = MeaningOf(b);
  // Must stop here on a mismatch, because the loop indexes both lists with the size of the first.
  ASSERT_EQ(ma.size(), mb.size());
  for (std::size_t n = 0; n < ma.size(); ++n) {
    EXPECT_EQ(ma[n].pageNumber, mb[n].pageNumber) << n;
    EXPECT_EQ(ma[n].subcode, mb[n].subcode) << n;
    EXPECT_EQ(ma[n].status, mb[n].status) << n;
    EXPECT_EQ(ma[n].region, mb[n].region) << n;
    EXPECT_EQ(ma[n].cycle, mb[n].cycle) << n;
    EXPECT_EQ(ma[n].mode, mb[n].mode) << n;
    EXPECT_EQ(ma[n].links, mb[n].links) << n;
    EXPECT_EQ(ma[n].rows, mb[n].rows) << n;
    EXPECT_EQ(ma[n].kept, mb[n].kept) << n;
  }
  // These belong to the carousel and not to a subpage, so they are compared once, outside the
  // loop.
  EXPECT_EQ(a.GetKeptHeadLines(), b.GetKeptHeadLines());
  EXPECT_EQ(a.GetDescription(), b.GetDescription());
  EXPECT_EQ(a.GetDestination(), b.GetDestination());
}

TEST(TTIKeepsTest, PerSubpagePropertiesAndUnknownLinesSurviveSaveCycles) {
  TempFolder folder;
  DiagCapture diag;
  const std::string first = folder.Write("P200.tti", kInserterCarousel);
  const std::unique_ptr<TTXCarousel> original = LoadPageFile(first, "P200.tti");
  ASSERT_TRUE(original->IsLoaded());
  ASSERT_EQ(original->Count(), 3);
  ASSERT_EQ(original->SubPage(1).GetKeptLines(),
            (std::vector<std::string>{"RD,routing", "XY,an unknown command, with commas"}));
  EXPECT_EQ(original->First().GetKeptLines(), std::vector<std::string>{"PF,4,M"});
  EXPECT_EQ(original->GetKeptHeadLines(), std::vector<std::string>{"MS,head note"});
  EXPECT_EQ(original->SubPage(1).GetFastextLink(1), 0x300);
  // The third section has no FL line, and its links read as 0x8FF, the same value that an explicit
  // 8ff field gives.
  EXPECT_EQ(original->SubPage(2).GetFastextLink(0), 0x8FF);

  std::string path = first;
  for (int cycle = 0; cycle < 4; ++cycle) {
    auto page = LoadPageFile(path, "P200.tti");
    const std::string next = folder.Path("cycle" + std::to_string(cycle) + ".tti");
    ASSERT_TRUE(SavePage(*page, next));
    auto reloaded = LoadPageFile(next, "P200.tti");
    // Compares with the first load and not with the previous cycle, so that small changes cannot
    // add up unnoticed.
    ExpectSameMeaning(*original, *reloaded);
    path = next;
  }
  const std::string text = ReadWholeFile(path);
  // The links of each subpage follow its own section; a subpage without links has none.
  const std::size_t firstLinks = text.find("\r\nFL,201,202,203,204,8ff,200\r\nPF,4,M\r\nPN,20002\r\n");
  // The searched text also fixes the order at the end of a section: links, then kept lines, then
  // the PN of the next subpage.
  EXPECT_NE(firstLinks, std::string::npos);
  EXPECT_GT(firstLinks, text.find("OL,1,first subpage"));
  EXPECT_NE(text.find("\r\nFL,8ff,300,8ff,8ff,8ff,8ff\r\nRD,routing\r\nXY,an unknown"), std::string::npos);
  EXPECT_EQ(text.find("SP,/mnt/inserter"), std::string::npos);
  // The SP line is written anew with the path of the save, while the kept MS line stays in the
  // head before the first PN.
  EXPECT_NE(text.find("SP," + path + "\r\nMS,head note\r\nPN,20001\r\n"), std::string::npos);
  EXPECT_EQ(text.find("FL,", text.find("PN,20003")), std::string::npos);
}

TEST(TTIKeepsTest, SubcodeOfASinglePageSurvives) {
  TempFolder folder;
  DiagCapture diag;
  std::string path = folder.Write("P150.tti", "PN,15000\r\nSC,0012\r\nOL,1,single\r\n");
  for (int cycle = 0; cycle < 4; ++cycle) {
    const std::unique_ptr<TTXCarousel> page = LoadPageFile(path, "P150.tti");
    // Twelve and not 0x12, which would be 18: a field of decimal digits alone is read as decimal.
    EXPECT_EQ(page->First().GetSubCode(), 12);
    path = folder.Path("c" + std::to_string(cycle) + ".tti");
    ASSERT_TRUE(SavePage(*page, path));
    EXPECT_NE(ReadWholeFile(path).find("\r\nSC,0012\r\n"), std::string::npos);
  }
  // A hexadecimal letter or a 0x prefix switches the base: 000A gives 10 and 0x1f gives 31. An
  // empty field gives 0.
  const std::pair<const char*, int> fields[] = {{"0012", 12}, {"000A", 10}, {"0x1f", 31}, {"7", 7}, {"", 0}};
  for (const auto& [field, subcode] : fields) {
    const std::unique_ptr<TTXCarousel> page =
        LoadPageFile(folder.Write("s.tti", std::string("SC,") + field + "\nOL,1,x\n"), "s.tti");
    EXPECT_EQ(page->First().GetSubCode(), subcode) << field;
  }
}

TEST(TTIKeepsTest, FilesWithoutTheseFeaturesAreWrittenByteForByte) {
  TempFolder folder;
  DiagCapture diag;
  const std::unique_ptr<TTXCarousel> sample =
      LoadPageFile(std::string(WXMIV_SAMPLES_DIR) + "/BBC100.tti", "BBC100.tti");
  ASSERT_TRUE(sample->IsLoaded());
  const std::string path = folder.Path("BBC100.tti");
  ASSERT_TRUE(SavePage(*sample, path));
  const std::string once = ReadWholeFile(path);
  const std::unique_ptr<TTXCarousel> again = LoadPageFile(path, "BBC100.tti");
  ASSERT_TRUE(SavePage(*again, path));
  // The second save is compared with the first and not with the sample, so this checks that
  // writing is stable once the file has passed through the writer.
  EXPECT_EQ(ReadWholeFile(path), once);
  // The links set on every subpage follow every section, as before.
  std::size_t count = 0;
  // Restarting one character after each hit moves the search past it, so each FL line is counted
  // once.
  for (std::size_t at = once.find("FL,101,102,103,104,8ff,100\r\n"); at != std::string::npos;
       at = once.find("FL,101,102,103,104,8ff,100\r\n", at + 1)) {
    ++count;
  }
  EXPECT_EQ(count, 3u);
}

}  // namespace
