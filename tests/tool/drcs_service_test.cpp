// SPDX-License-Identifier: GPL-3.0-or-later
// show and render with the service's DRCS and object pages: named as files,
// and found in the packet stream the page comes from.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "diag_capture.h"
#include "display/drcs_page_fixtures.h"
#include "formats/service_stream_fixture.h"
#include "raster/image_readers.h"
#include "tool/tool_runner.h"

namespace {

// Writes small teletext pages and DRCS pages into a temporary folder, runs the tool on them and
// compares what comes out with values worked out from the same character pictures. For render, the
// fixture's Render returns the PNG as pixels, Cell cuts one character cell out of it, and Expected
// builds the 240 pixels that cell should have. For show, CellFields reads single cells from the
// JSON. The digits of a picture are pixel values; those of kSixteen go no higher than 7, so the
// eight entries of kClut0 cover them.
const DrcsPicture kSixteen = {
    "012345670123", "123456701234", "234567012345", "345670123456", "456701234567",
    "567012345670", "670123456701", "701234567012", "000000000000", "777777777777",
};

// Row 2: yellow "abcdefgh"; DRCS characters at column 1 (normal 0, one bit a
// pixel), 2 (normal 2, sixteen colours), 3 (global 0) and 4 (normal 9,
// which the DRCS page lacks); it opens at Level 2.5, which shows no
// multicoloured character. Row 3: concealed text, normal 0 at column 2.
std::string DrcsShowingPage() {
  // The literals are split after \x1b because a hex escape takes in every hex digit that follows,
  // and "Cabcdef" would all be swallowed. The escape and its letter make one cell, column 0, so
  // "a" stands in column 1 and the DRCS characters in columns 1 to 4 replace "a" to "d". Each row
  // address comes before its columns, since a column entry does not name its row.
  return "PN,10000\r\nOL,2,\x1b"
         "Cabcdefgh\r\nOL,3,\x1b"
         "Xhidden\r\nOL,26," +
         PacketCells(0, {{RowAddress(2), kSetActivePosition, 1},
                         {1, kDrcsCharacter, kNormalDrcsBit | 0},
                         {2, kDrcsCharacter, kNormalDrcsBit | 2},
                         {3, kDrcsCharacter, 0},
                         {4, kDrcsCharacter, kNormalDrcsBit | 9},
                         {RowAddress(3), kSetActivePosition, 2},
                         {2, kDrcsCharacter, kNormalDrcsBit | 0},
                         kTermination}) +
         "\r\n";
}

// Character 0 needs one plane, in PTU 0. Character 2 is spread over PTUs 2 to 5, one for each bit
// of its digits: a 5 has bits 0 and 2 set and so shows in PTUs 2 and 4.
std::string NormalDrcsPage() {
  std::map<int, std::string> ptus = {{0, DrcsPlanePtu(kStreamArrow)}};
  for (int bit = 0; bit < 4; ++bit) ptus[2 + bit] = DrcsPlanePtu(kSixteen, bit);
  return DrcsSubpageTti(0x1A0, 0, ptus, {{0, 0}, {2, 2}, {3, 14}, {4, 14}, {5, 14}});
}

// 40 cells of 12 pixels; Cell uses it as the row stride, so it holds for pictures at scale 1 only.
constexpr int kWidth = 480;
constexpr Pixel kYellow = 0xFFFF00;
constexpr Pixel kWhite = 0xFFFFFF;
constexpr Pixel kBlack = 0;
// CLUT 0: the eight full colours.
constexpr Pixel kClut0[8] = {0x000000, 0xFF0000, 0x00FF00, 0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF};

// The pixels of cell (column, row) of a picture at scale 1.
std::vector<Pixel> Cell(const std::vector<Pixel>& pixels, int column, int row) {
  // Pixels are gathered row by row, in the order Expected uses, so the two vectors can be compared
  // whole. Cell (1, 2) covers x 12 to 23 and y 40 to 59.
  std::vector<Pixel> cell;
  for (int y = row * 20; y < (row + 1) * 20; ++y) {
    for (int x = column * 12; x < (column + 1) * 12; ++x) cell.push_back(pixels[y * kWidth + x]);
  }
  return cell;
}

// A 12 x 10 picture drawn over a cell of 12 x 20: each row twice.
std::vector<Pixel> Expected(const DrcsPicture& picture, bool twoTone) {
  // A two-tone character takes the foreground of its row, yellow on row 2, for any value but 0;
  // otherwise the value itself picks the colour from CLUT 0.
  std::vector<Pixel> cell;
  for (int y = 0; y < 20; ++y) {
    for (int x = 0; x < 12; ++x) {
      const int value = DrcsPixelValue(picture, x, y / 2);
      cell.push_back(twoTone ? (value != 0 ? kYellow : kBlack) : kClut0[value]);
    }
  }
  return cell;
}

// GoogleTest makes a new fixture for each test, so every test starts with its own folder and
// count.
class DrcsServiceTest : public ::testing::Test {
 protected:
  ReadPng Render(std::vector<std::string> args) {
    // The count gives each picture its own name, so a later run does not overwrite an earlier one.
    const std::string png = folder.Path("page" + std::to_string(++pictures) + ".png");
    // The page must be the first argument. {page, "--level", "1"} becomes {"render", page, png,
    // page, "--level", "1"}, and the erase below drops the second page.
    args.insert(args.begin(), {"render", args.front(), png});
    args.erase(args.begin() + 3);
    const ToolRun run = Tool(args);
    EXPECT_EQ(run.status, 0) << run.err;
    return ReadPngFile(png);
  }
  TempFolder folder;
  int pictures = 0;
};

TEST_F(DrcsServiceTest, RenderDrawsTheCharactersOfTheNamedPagesAndTheFallbackOfTheMissingOnes) {
  const std::string page = folder.Write("page.tti", DrcsShowingPage());
  const std::string normal = folder.Write("drcs.tti", NormalDrcsPage());
  const std::string global =
      folder.Write("gdrcs.tti", DrcsSubpageTti(0x1B0, 0, {{0, DrcsPlanePtu(kStreamBlock)}}));

  const ReadPng drawn = Render({page, "--level", "3.5", "--drcs", normal, "--global-drcs", global});
  const ReadPng without = Render({page, "--level", "3.5"});
  // Level 1 shows the plain letters and serves as the reference for each fallback below.
  const ReadPng levelOne = Render({page, "--level", "1"});
  // Cell indexes the pixels without checking their number, so the test stops here if a picture
  // could not be read.
  ASSERT_TRUE(drawn.ok && without.ok && levelOne.ok);
  EXPECT_EQ(Cell(drawn.pixels, 1, 2), Expected(kStreamArrow, true));
  EXPECT_EQ(Cell(drawn.pixels, 2, 2), Expected(kSixteen, false));
  EXPECT_EQ(Cell(drawn.pixels, 3, 2), Expected(kStreamBlock, true));
  // Character 9 is on no page: its cell shows the row's own "d", as at Level 1.
  EXPECT_EQ(Cell(drawn.pixels, 4, 2), Cell(levelOne.pixels, 4, 2));
  for (int column = 1; column <= 4; ++column) {
    EXPECT_EQ(Cell(without.pixels, column, 2), Cell(levelOne.pixels, column, 2)) << column;
  }
  // On a row of double height the character stretches over both rows.
  const std::string tall = folder.Write("tall.tti",
                                        "PN,10000\r\nOL,5,\x1b"
                                        "Mxyz\r\nOL,26," +
                                            PacketCells(0, {{RowAddress(5), kSetActivePosition, 1},
                                                            {1, kDrcsCharacter, kNormalDrcsBit | 0},
                                                            kTermination}) +
                                            "\r\n");
  const ReadPng doubled = Render({tall, "--drcs", normal});
  ASSERT_TRUE(doubled.ok);
  // Cell gives whole rows in order, so the lower cell appended to the upper one reads as a single
  // picture 12 pixels wide and 40 high. Ten rows over 40 lines makes four lines each, hence y / 4
  // below.
  std::vector<Pixel> twoRows = Cell(doubled.pixels, 1, 5);
  const std::vector<Pixel> lower = Cell(doubled.pixels, 1, 6);
  twoRows.insert(twoRows.end(), lower.begin(), lower.end());
  std::vector<Pixel> expectedTall;
  for (int y = 0; y < 40; ++y) {
    for (int x = 0; x < 12; ++x)
      expectedTall.push_back(DrcsPixelValue(kStreamArrow, x, y / 4) != 0 ? kWhite : kBlack);
  }
  EXPECT_EQ(twoRows, expectedTall);

  // The pages swapped: the global set's character 0 is now the arrow.
  const ReadPng swapped = Render({page, "--drcs", global, "--global-drcs", normal});
  // The option decides which set a file serves, not the page number in it: page 1B0 is accepted as
  // the normal set here.
  EXPECT_EQ(Cell(swapped.pixels, 3, 2), Expected(kStreamArrow, true));
  EXPECT_EQ(Cell(swapped.pixels, 1, 2), Expected(kStreamBlock, true));
}

TEST_F(DrcsServiceTest, ShowTellsWhatWasFoundAndPrintsTheFallback) {
  const std::string page = folder.Write("page.tti", DrcsShowingPage());
  const std::string normal = folder.Write("drcs.tti", NormalDrcsPage());
  const ToolRun json = Tool({"show", page, "--json", "--level", "3.5", "--drcs", normal});
  ASSERT_EQ(json.status, 0) << json.err;
  // CellFields takes the row before the column, the reverse of Cell.
  EXPECT_EQ(CellFields(json.out, 2, 1, "char drcs_found"), "a\nfound\n");
  EXPECT_EQ(CellFields(json.out, 2, 3, "drcs_found"), "no DRCS page\n");
  EXPECT_EQ(CellFields(json.out, 2, 4, "char drcs_found drcs"),
            "d\nno such DRCS character\n{'set': 'normal', 'subpage': 0, 'character': 9}\n");
  // Column 5 has a letter but no DRCS reference, so both fields are empty rather than reporting a
  // failure.
  EXPECT_EQ(CellFields(json.out, 2, 5, "drcs drcs_found"), "None\nNone\n");
  EXPECT_EQ(CellFields(json.out, 2, 2, "drcs_found"), "found\n");
  // Without --level the page is shown at Level 2.5: the one-bit character is still found, while
  // the sixteen-colour one gives way to its letter with a reason of its own.
  const ToolRun level25 = Tool({"show", page, "--json", "--drcs", normal});
  EXPECT_EQ(CellFields(level25.out, 2, 1, "drcs_found"), "found\n");
  EXPECT_EQ(CellFields(level25.out, 2, 2, "char drcs_found"), "b\na DRCS character of Level 3.5\n");
  // Concealment hides the reference as well as the letter; --reveal brings both back.
  EXPECT_EQ(CellFields(json.out, 3, 2, "char drcs"), " \nNone\n") << "concealed";
  const ToolRun revealed = Tool({"show", page, "--json", "--reveal", "--drcs", normal});
  EXPECT_EQ(CellFields(revealed.out, 3, 2, "char drcs_found"), "i\nfound\n");
  const ToolRun plain = Tool({"show", page, "--plain", "--drcs", normal});
  ASSERT_EQ(plain.status, 0) << plain.err;
  EXPECT_NE(plain.out.find(" abcdefgh"), std::string::npos) << plain.out;

  // A file that cannot be read ends with status 2, an option without its value with status 1.
  const ToolRun missing = Tool({"show", page, "--drcs", folder.Path("none.tti")});
  EXPECT_EQ(missing.status, 2);
  EXPECT_NE(missing.err.find("none.tti"), std::string::npos) << missing.err;
  EXPECT_EQ(Tool({"show", page, "--drcs"}).status, 1);
}

TEST_F(DrcsServiceTest, AStreamsPagesAreFoundByItsTableOrElseByTheirFunctions) {
  struct Case {
    const char* name;
    bool table;
    const char* normalFound;
  };
  const Case cases[] = {
      {"the table names 1A0", true, "found"},
      {"without a table the lowest DRCS page, 150, lacks character 0", false, "no such DRCS character"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string stream = folder.Write("service.t42", ServiceStream(c.table));
    const ToolRun json = Tool({"show", stream, "--json"});
    ASSERT_EQ(json.status, 0) << json.err;
    EXPECT_EQ(CellFields(json.out, 0, 0, "drcs"), "None\n");
    EXPECT_EQ(CellFields(json.out, 2, 1, "drcs_found"), std::string(c.normalFound) + "\n");
    // The missing table changes only the choice of the normal set; the global character is found
    // in both cases.
    EXPECT_EQ(CellFields(json.out, 2, 2, "drcs_found"), "found\n");
    EXPECT_EQ(CellFields(json.out, 2, 3, "char drcs_found"), "c\nno such DRCS character\n");
    EXPECT_EQ(CellFields(json.out, 5, 10, "char"), "G\n") << "the GPOP's object";
  }
  // Drawn: the arrow of 1A0 and the block of 1B0; a file named takes the place of the stream's page.
  const std::string stream = folder.Write("service.t42", ServiceStream(true));
  const ReadPng drawn = Render({stream});
  ASSERT_TRUE(drawn.ok);
  EXPECT_EQ(Cell(drawn.pixels, 1, 2), Expected(kStreamArrow, true));
  EXPECT_EQ(Cell(drawn.pixels, 2, 2), Expected(kStreamBlock, true));
  const std::string global =
      folder.Write("gdrcs.tti", DrcsSubpageTti(0x1B0, 0, {{0, DrcsPlanePtu(kStreamArrow)}}));
  // Only the global page is named, so it must win over the 1B0 page in the stream, whose block was
  // drawn just before.
  const ReadPng named = Render({stream, "--global-drcs", global});
  EXPECT_EQ(Cell(named.pixels, 2, 2), Expected(kStreamArrow, true));
}

}  // namespace
