// SPDX-License-Identifier: GPL-3.0-or-later
// wxmiv-tool render, run as a user runs it: the pictures it writes, read
// back with libpng and giflib, and its answers to bad arguments.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "diag_capture.h"
#include "raster/image_readers.h"
#include "tool/tool_runner.h"

namespace {

ToolRun Render(std::vector<std::string> args) {
  args.insert(args.begin(), "render");
  return Tool(args);
}

// Row 1: red text, then concealed text. Row 2: graphics red, the full
// block; separated, the full block. Row 3: yellow flashing text. Row 4
// double height. A second subpage follows.
const char kFixture[] =
    "PN,12300\r\n"
    "SC,0000\r\n"
    "OL,1,\x1b"
    "ARed\x1b"
    "Xsecret\r\n"
    "OL,2,\x1bQ\x7f\x1bZ\x7f\r\n"
    "OL,3,\x1b"
    "C\x1bHblink\r\n"
    "OL,4,\x1bMTall\r\n"
    "PN,12301\r\n"
    "SC,0001\r\n"
    "OL,1,second subpage\r\n";

constexpr int kWidth = 480;
constexpr int kHeight = 500;

// The colours in cell (column, row) of a picture of cells cw x ch.
std::set<Pixel> CellColours(const std::vector<Pixel>& pixels, int width, int column, int row, int cw = 12,
                            int ch = 20) {
  std::set<Pixel> colours;
  for (int y = row * ch; y < (row + 1) * ch; ++y) {
    for (int x = column * cw; x < (column + 1) * cw; ++x) colours.insert(pixels[y * width + x]);
  }
  return colours;
}

// Columns and rows of the cells that differ between two pictures.
std::set<std::pair<int, int>> ChangedCells(const std::vector<Pixel>& a, const std::vector<Pixel>& b) {
  std::set<std::pair<int, int>> cells;
  for (std::size_t i = 0; i < a.size() && i < b.size(); ++i) {
    if (a[i] != b[i]) cells.insert({static_cast<int>(i % kWidth) / 12, static_cast<int>(i / kWidth) / 20});
  }
  return cells;
}

TEST(RenderCommandTest, PngShowsTheCellsAsTheWindowDrawsThem) {
  TempFolder folder;
  const std::string page = folder.Write("page.tti", kFixture);
  const std::string png = folder.Path("page.png");
  const ToolRun run = Render({page, png});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, "");
  const ReadPng read = ReadPngFile(png);
  ASSERT_TRUE(read.ok);
  ASSERT_EQ(read.width, kWidth);
  ASSERT_EQ(read.height, kHeight);
  const Pixel red = 0xFF0000;
  const Pixel black = 0;
  EXPECT_EQ(CellColours(read.pixels, kWidth, 1, 1), (std::set<Pixel>{red, black}));       // "R"
  EXPECT_EQ(CellColours(read.pixels, kWidth, 6, 1), std::set<Pixel>{black});              // concealed "s"
  EXPECT_EQ(CellColours(read.pixels, kWidth, 1, 2), std::set<Pixel>{red});                // the full block
  EXPECT_EQ(CellColours(read.pixels, kWidth, 3, 2), (std::set<Pixel>{red, black}));       // separated
  EXPECT_EQ(CellColours(read.pixels, kWidth, 2, 3), (std::set<Pixel>{0xFFFF00, black}));  // flash, on phase
  EXPECT_EQ(CellColours(read.pixels, kWidth, 0, 1), std::set<Pixel>{black});              // no cursor
  // Double height: the lower half is the glyph stretched, not row 5.
  EXPECT_EQ(CellColours(read.pixels, kWidth, 1, 5), (std::set<Pixel>{0xFFFFFF, black}));

  ASSERT_EQ(Render({page, png, "--reveal"}).status, 0);
  EXPECT_EQ(CellColours(ReadPngFile(png).pixels, kWidth, 6, 1), (std::set<Pixel>{red, black}));
}

TEST(RenderCommandTest, ScaleSubpageAndLevelChooseThePicture) {
  TempFolder folder;
  const std::string page = folder.Write("page.tti", kFixture);
  const std::string first = folder.Path("first.png");
  const std::string second = folder.Path("second.png");
  ASSERT_EQ(Render({page, first, "--scale", "2"}).status, 0);
  const ReadPng doubled = ReadPngFile(first);
  EXPECT_EQ(doubled.width, 2 * kWidth);
  EXPECT_EQ(doubled.height, 2 * kHeight);
  EXPECT_EQ(CellColours(doubled.pixels, 2 * kWidth, 1, 2, 24, 40), std::set<Pixel>{0xFF0000});

  ASSERT_EQ(Render({page, first, "0", "--scale=1"}).status, 0);
  ASSERT_EQ(Render({page, second, "1"}).status, 0);
  const auto changed = ChangedCells(ReadPngFile(first).pixels, ReadPngFile(second).pixels);
  EXPECT_TRUE(changed.count({1, 1}));
  EXPECT_TRUE(changed.count({1, 2}));

  // The Level 2.5 sample's colour table is left out at Level 1.
  const std::string sample = std::string(WXMIV_SAMPLES_DIR) + "/LEVEL25.tti";
  ASSERT_EQ(Render({sample, first}).status, 0);
  ASSERT_EQ(Render({sample, second, "--level", "1"}).status, 0);
  EXPECT_NE(ReadPngFile(first).pixels, ReadPngFile(second).pixels);
}

TEST(RenderCommandTest, GifFlashesAsThePageDoes) {
  TempFolder folder;
  const std::string gif = folder.Path("page.gif");
  ASSERT_EQ(Render({folder.Write("page.tti", kFixture), gif}).status, 0);
  const GifFile read = SlurpGif(gif);
  ASSERT_TRUE(read);
  ASSERT_EQ(read->ImageCount, 2);
  EXPECT_EQ(DelayOf(*read, 0), 46);
  EXPECT_EQ(DelayOf(*read, 1), 46);
  const std::vector<Pixel> on = GifPicture(*read, 0);
  const std::vector<Pixel> off = GifPicture(*read, 1);
  // Only the five flashing letters change.
  EXPECT_EQ(ChangedCells(on, off), (std::set<std::pair<int, int>>{{2, 3}, {3, 3}, {4, 3}, {5, 3}, {6, 3}}));
  EXPECT_EQ(CellColours(off, kWidth, 2, 3), std::set<Pixel>{0});

  // A steady page is one frame.
  ASSERT_EQ(Render({folder.Write("steady.tti", "PN,10000\r\nOL,1,steady\r\n"), gif}).status, 0);
  const GifFile steady = SlurpGif(gif);
  ASSERT_TRUE(steady);
  EXPECT_EQ(steady->ImageCount, 1);
}

TEST(RenderCommandTest, BadArgumentsAreUsageErrors) {
  TempFolder folder;
  const std::string page = folder.Write("page.tti", kFixture);
  const std::string png = folder.Path("out.png");
  struct Case {
    std::vector<std::string> args;
    int status;
    const char* message;
  };
  const Case cases[] = {
      {{}, 1, "usage: wxmiv-tool render FILE OUT"},
      {{page}, 1, "usage: wxmiv-tool render FILE OUT"},
      {{page, folder.Path("out.jpg")}, 1, "ends in .png or .gif"},
      {{page, png, "--scale", "0"}, 1, "from 1 to 8, not '0'"},
      {{page, png, "--scale", "9"}, 1, "from 1 to 8, not '9'"},
      {{page, png, "--scale", "two"}, 1, "not 'two'"},
      {{page, png, "--scale"}, 1, "not ''"},
      {{page, png, "--level", "3"}, 1, "1, 1.5, 2.5 or 3.5, not '3'"},
      {{page, png, "--colour"}, 1, "unknown option '--colour'"},
      {{page, png, "2"}, 1, "has 2 subpage(s), numbered from 0"},
      {{page, png, "1", "extra"}, 1, "one argument too many: 'extra'"},
      {{page, png, "-1"}, 1, "the subpage is a number from 0, not '-1'"},
      {{folder.Path("missing.tti"), png}, 2, "missing.tti"},
      {{page, folder.Path("no folder/out.png")}, 2, "cannot create the file: No such file or directory"},
  };
  for (const Case& c : cases) {
    const ToolRun run = Render(c.args);
    EXPECT_EQ(run.status, c.status) << run.err;
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    EXPECT_EQ(run.out, "");
  }
  EXPECT_FALSE(std::filesystem::exists(png));
}

// The picture goes only into a regular file: a pipe (which no one reads),
// a folder or a link that leads to no file is refused at once, with status
// 2, and nothing is written; a link to a picture writes the picture.
TEST(RenderCommandTest, ThePictureGoesOnlyIntoARegularFile) {
  TempFolder folder;
  const std::string page = folder.Write("page.tti", kFixture);
  const std::string fifo = folder.Path("pipe.png");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  std::filesystem::create_directory(folder.Path("folder.png"));
  const std::string nowhere = folder.Path("nowhere.png");
  std::filesystem::create_symlink(folder.Path("missing.png"), nowhere);
  for (const std::string& out : {fifo, folder.Path("folder.gif"), folder.Path("folder.png"), nowhere}) {
    SCOPED_TRACE(out);
    if (out == folder.Path("folder.gif")) std::filesystem::create_directory(out);
    const ToolRun run =
        Shell("timeout 10 " + Quote(WXMIV_TOOL_PATH) + " render " + Quote(page) + " " + Quote(out));
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(
        run.err.find("wxmiv-tool: " + out +
                     ": not a regular file (a folder, a pipe, a device or a link to no file); it was not "
                     "written\n"),
        std::string::npos)
        << run.err;
  }
  EXPECT_FALSE(std::filesystem::exists(folder.Path("missing.png")));
  EXPECT_TRUE(std::filesystem::is_symlink(nowhere));

  const std::string picture = folder.Write("picture.png", "an old picture");
  const std::string link = folder.Path("link.png");
  std::filesystem::create_symlink(picture, link);
  ASSERT_EQ(Render({page, link}).status, 0);
  EXPECT_TRUE(std::filesystem::is_symlink(link));
  const ReadPng read = ReadPngFile(picture);
  EXPECT_EQ(read.width, kWidth);
  EXPECT_EQ(read.height, kHeight);
}

TEST(RenderCommandTest, HelpTellsTheOptions) {
  const ToolRun run = Render({"--help"});
  EXPECT_EQ(run.status, 0);
  EXPECT_NE(run.out.find("usage: wxmiv-tool render FILE OUT [SUBPAGE] [--scale N]"), std::string::npos);
  EXPECT_NE(run.out.find("12N x 20N pixels"), std::string::npos);
  EXPECT_NE(Tool({"--help"}).out.find("render FILE OUT"), std::string::npos);
}

}  // namespace
