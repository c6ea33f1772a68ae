// SPDX-License-Identifier: GPL-3.0-or-later
// A page with side panels through wxmiv-tool show and render, run as a user
// runs them: the panels' columns beside the page's in the text, the JSON
// and the pictures.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "diag_capture.h"
#include "display/side_panel_page.h"
#include "raster/image_readers.h"
#include "tool/tool_runner.h"

namespace {

// Pixel size of one character cell in the rendered pictures. Columns and rows are turned into
// pixels with it, so a 40-column page is 480 pixels wide and 25 rows are 500 high.
constexpr int kCellWidth = 12;
constexpr int kCellHeight = 20;
constexpr Pixel kBlackPixel = 0x000000;
constexpr Pixel kWhitePixel = 0xFFFFFF;
constexpr Pixel kRedPixel = 0xFF0000;
constexpr Pixel kGreenPixel = 0x00FF00;
constexpr Pixel kBluePixel = 0x0000FF;

// Gathers the distinct colours in one cell, so a test can name text and background without
// depending on the glyph's shape. The result is compared as a whole set, so one stray colour fails
// the test. Columns count from the picture's left edge, panels included, and pixels are stored row
// by row: column 4, row 3 covers x 48 to 59 and y 60 to 79. Nothing is range-checked, so the cell
// must lie inside the picture.
std::set<Pixel> CellColours(const std::vector<Pixel>& pixels, int width, int column, int row) {
  std::set<Pixel> colours;
  for (int y = row * kCellHeight; y < (row + 1) * kCellHeight; ++y) {
    for (int x = column * kCellWidth; x < (column + 1) * kCellWidth; ++x)
      colours.insert(pixels[static_cast<std::size_t>(y) * width + x]);
  }
  return colours;
}

TEST(SidePanelsToolTest, ShowPrintsThePanelsBesideTheRow) {
  TempFolder folder;
  const std::string page = folder.Write("panels.tti", SidePanelPageTti());
  const ToolRun plain = Tool({"show", page, "--plain"});
  ASSERT_EQ(plain.status, 0) << plain.err;
  const std::vector<std::string> lines = Lines(plain.out);
  ASSERT_EQ(lines.size(), 25u);
  // The left panel takes 4 columns and the text starts at the page's column 1. That makes 4 + 1 +
  // 9 = 14 columns used and 42 left blank.
  EXPECT_EQ(lines[1], std::string(4 + 1, ' ') + "Page text" + std::string(56 - 14, ' '));
  // "L" is in the left panel's first column and "PQ" starts at 4 + 40 = 44, the right panel's
  // first: 1 + 43 + 2 + 10 = 56.
  EXPECT_EQ(lines[3], "L" + std::string(43, ' ') + "PQ" + std::string(10, ' '));
  // size() counts bytes, which equals columns here because these rows hold only ASCII characters.
  for (const std::string& line : lines) EXPECT_EQ(line.size(), 56u) << line;

  // In colour: the left panel's green L, then the page, then white on blue.
  const ToolRun coloured = Tool({"show", page});
  ASSERT_EQ(coloured.status, 0) << coloured.err;
  const std::string row3 = Lines(coloured.out)[3];
  // Position 0 matters: the colour sequence must open the line, with nothing printed before the
  // panel.
  EXPECT_EQ(row3.find("\x1b[0;38;2;0;255;0;48;2;0;0;0mL"), 0u) << row3;
  EXPECT_NE(row3.find("\x1b[0;38;2;255;255;255;48;2;0;0;255mPQ"), std::string::npos) << row3;

  // At Level 1.5 the page is 40 columns.
  const ToolRun level15 = Tool({"show", page, "--plain", "--level", "1.5"});
  // Row 3 has text only in its panels, so without them the whole row is blank.
  EXPECT_EQ(Lines(level15.out)[3], std::string(40, ' '));
}

TEST(SidePanelsToolTest, JsonNumbersThePanelsCellsAsTripletsAddressThem) {
  TempFolder folder;
  const std::string page = folder.Write("panels.tti", SidePanelPageTti());
  const ToolRun json = Tool({"show", page, "--json"});
  ASSERT_EQ(json.status, 0) << json.err;
  const std::string file = folder.Write("show.json", json.out);
  // Row 3 from left to right: its columns, and the characters of the cells
  // that show one.
  const ToolRun read = Shell(
      "python3 -c 'import json,sys; d=json.load(open(sys.argv[1])); r=d[\"rows\"][3]; "
      "print(d[\"side_panels\"]); print(len(r), [c[\"column\"] for c in r][:6], [c[\"column\"] for c in "
      "r][-13:]); "
      "print([(c[\"column\"], c[\"char\"], c[\"fg\"], c[\"bg\"]) for c in r if c[\"char\"] != \" \"])' " +
      Quote(file));
  // The left panel's 4 cells come first yet are numbered 68 to 71, the page's are 0 to 39 and the
  // right panel's 40 to 51. The two slices straddle the seams, where the numbering jumps from 71
  // to 0 and runs on from 39 to 40.
  EXPECT_EQ(
      read.out,
      "{'left': 4, 'right': 12}\n"
      "56 [68, 69, 70, 71, 0, 1] [39, 40, 41, 42, 43, 44, 45, 46, 47, 48, 49, 50, 51]\n"
      "[(68, 'L', '#00ff00', '#000000'), (40, 'P', '#ffffff', '#0000ff'), (41, 'Q', '#ffffff', '#0000ff')]\n")
      << read.err;
}

TEST(SidePanelsToolTest, PicturesAreWiderByThePanelsColumns) {
  TempFolder folder;
  const std::string page = folder.Write("panels.tti", SidePanelPageTti());
  const int width = kSidePanelPageColumns * kCellWidth;
  const std::string png = folder.Path("panels.png");
  ASSERT_EQ(Tool({"render", page, png}).status, 0);
  const ReadPng read = ReadPngFile(png);
  ASSERT_TRUE(read.ok);
  ASSERT_EQ(read.width, width);
  ASSERT_EQ(read.height, 25 * kCellHeight);
  EXPECT_EQ(CellColours(read.pixels, width, 0, 3), (std::set<Pixel>{kGreenPixel, kBlackPixel}));  // "L"
  // A cell without a character shows its background alone, hence a single colour.
  EXPECT_EQ(CellColours(read.pixels, width, 1, 3), std::set<Pixel>{kBlackPixel});
  EXPECT_EQ(CellColours(read.pixels, width, 4 + 1, 1),
            (std::set<Pixel>{kRedPixel, kBlackPixel}));  // "P" of the page
  EXPECT_EQ(CellColours(read.pixels, width, 4 + 40, 3), (std::set<Pixel>{kWhitePixel, kBluePixel}));
  EXPECT_EQ(CellColours(read.pixels, width, 55, 3), std::set<Pixel>{kBluePixel}) << "the panel's last column";

  // The GIF as wide, its picture the PNG's.
  const std::string gif = folder.Path("panels.gif");
  ASSERT_EQ(Tool({"render", page, gif}).status, 0);
  const GifFile animation = SlurpGif(gif);
  ASSERT_TRUE(animation);
  EXPECT_EQ(animation->SWidth, width);
  // Every pixel must match, so the GIF may not shift or approximate a colour.
  EXPECT_EQ(GifPicture(*animation, 0), read.pixels);

  // At Level 1.5: 40 columns.
  const std::string narrow = folder.Path("narrow.png");
  ASSERT_EQ(Tool({"render", page, narrow, "--level", "1.5"}).status, 0);
  EXPECT_EQ(ReadPngFile(narrow).width, 40 * kCellWidth);
}

TEST(SidePanelsToolTest, ACarouselsAnimationHoldsItsWidestSubpage) {
  // Subpage 0 has no panels, subpage 1 has them: the frames are as wide as
  // subpage 1's, with subpage 0's 40 columns where subpage 1's are.
  TempFolder folder;
  // The literal is split after \x1b because B is a hex digit and would otherwise be read as part
  // of the escape.
  const std::string page = folder.Write("carousel.tti",
                                        "PN,15000\r\nSC,0001\r\nOL,1,\x1b"
                                        "Bno panels\r\n" +
                                            SidePanelPageTti("15001"));
  // Subpage 0 rendered alone is the reference for the animation's first frame.
  const std::string still = folder.Path("still.png");
  ASSERT_EQ(Tool({"render", page, still, "0", "--level", "2.5"}).status, 0);
  const ReadPng first = ReadPngFile(still);
  ASSERT_EQ(first.width, 40 * kCellWidth);
  const std::string gif = folder.Path("carousel.gif");
  const ToolRun run = Tool({"render", page, gif, "--carousel"});
  ASSERT_EQ(run.status, 0) << run.err;
  const GifFile animation = SlurpGif(gif);
  ASSERT_TRUE(animation);
  const int width = kSidePanelPageColumns * kCellWidth;
  ASSERT_EQ(animation->SWidth, width);
  ASSERT_EQ(animation->ImageCount, 2);
  const std::vector<Pixel> frame = GifPicture(*animation, 0);
  for (int y = 0; y < first.height; ++y) {
    for (int x = 0; x < width; ++x) {
      // Shifts x past the left panel. With 4 panel columns, x = 48 is the still's pixel 0; x below
      // 48, or from 528 on, falls outside the still and must be black.
      const int pageX = x - kSidePanelPageLeft * kCellWidth;
      const Pixel expected = pageX >= 0 && pageX < first.width
                                 ? first.pixels[static_cast<std::size_t>(y) * first.width + pageX]
                                 : kBlackPixel;
      // ASSERT ends the test at the first wrong pixel instead of reporting each one.
      ASSERT_EQ(frame[static_cast<std::size_t>(y) * width + x], expected) << x << "," << y;
    }
  }
}

}  // namespace
