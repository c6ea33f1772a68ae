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
#include "raster/apng_reader.h"
#include "raster/image_readers.h"
#include "tool/tool_runner.h"

namespace {

// Runs the render command on a small fixture page, decodes the picture it wrote and compares
// colours cell by cell. Render puts the command name before the arguments and hands them to the
// runner. A decoded picture is one row-by-row vector of pixels, which CellColours reduces to the
// set of colours in one cell and ChangedCells compares with another picture. Some tests render to
// the same path twice, so a picture has to be read before the next run replaces it.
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

// 40 columns of 12 pixels and, below, 25 rows of 20. ChangedCells relies on this width to turn an
// index into a position.
constexpr int kWidth = 480;
constexpr int kHeight = 500;

// The colours in cell (column, row) of a picture of cells cw x ch.
std::set<Pixel> CellColours(const std::vector<Pixel>& pixels, int width, int column, int row, int cw = 12,
                            int ch = 20) {
  // A set drops repeats, so a solid cell yields one colour and a glyph on its background two.
  // Column 1, row 2 at the default cell size covers x 12 to 23 and y 40 to 59.
  std::set<Pixel> colours;
  for (int y = row * ch; y < (row + 1) * ch; ++y) {
    for (int x = column * cw; x < (column + 1) * cw; ++x) colours.insert(pixels[y * width + x]);
  }
  return colours;
}

// Columns and rows of the cells that differ between two pictures.
std::set<std::pair<int, int>> ChangedCells(const std::vector<Pixel>& a, const std::vector<Pixel>& b) {
  std::set<std::pair<int, int>> cells;
  // Works for pictures at scale 1, since it divides by the 12 x 20 cell. Index 29300 is x 20, y
  // 61, which is column 1, row 3.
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
  // A control code takes up a cell of its own, so the block after the code in column 0 stands in
  // column 1, and the separated one in column 3.
  EXPECT_EQ(CellColours(read.pixels, kWidth, 1, 2), std::set<Pixel>{red});                // the full block
  EXPECT_EQ(CellColours(read.pixels, kWidth, 3, 2), (std::set<Pixel>{red, black}));       // separated
  EXPECT_EQ(CellColours(read.pixels, kWidth, 2, 3), (std::set<Pixel>{0xFFFF00, black}));  // flash, on phase
  EXPECT_EQ(CellColours(read.pixels, kWidth, 0, 1), std::set<Pixel>{black});              // no cursor
  // Double height: the lower half is the glyph stretched, not row 5.
  EXPECT_EQ(CellColours(read.pixels, kWidth, 1, 5), (std::set<Pixel>{0xFFFFFF, black}));

  // With concealment lifted, the cell that was plain black has to show red dots as well.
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

  // Subpage 0 is named outright and the scale given in its = form. This replaces the picture of
  // the scale 2 run, so both pictures have the width that ChangedCells expects.
  ASSERT_EQ(Render({page, first, "0", "--scale=1"}).status, 0);
  ASSERT_EQ(Render({page, second, "1"}).status, 0);
  const auto changed = ChangedCells(ReadPngFile(first).pixels, ReadPngFile(second).pixels);
  EXPECT_TRUE(changed.count({1, 1}));
  EXPECT_TRUE(changed.count({1, 2}));

  // The Level 2.5 sample's colour table is left out at Level 1.
  const std::string sample = std::string(WXMIV_SAMPLES_DIR) + "/LEVEL25.tti";
  ASSERT_EQ(Render({sample, first}).status, 0);
  // With no level given the sample must come out differently from Level 1, so the default cannot
  // be Level 1 for it.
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
  // Frame 0 is the lit phase. The colour and flash codes fill columns 0 and 1 of row 3, which puts
  // the letters of "blink" in columns 2 to 6.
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
      {{page, folder.Path("out.jpeg"), "--carousel"}, 1, "or .apng for an animated PNG"},
      {{page, png, "1", "--all"}, 1, "--all (or a %d in the name) writes every subpage; leave out SUBPAGE 1"},
      {{page, folder.Path("out-%d.png"), "0"}, 1, "writes every subpage; leave out SUBPAGE 0"},
      {{page, png, "1", "--carousel"}, 1, "--carousel animates every subpage; leave out SUBPAGE 1"},
      {{page, png, "--carousel", "--all"}, 1, "--carousel writes one animation of every subpage"},
      {{page, folder.Path("out-%d.gif"), "--carousel"}, 1, "no --all and no %d in the name"},
      {{page, folder.Path("out-%d-%02d.png")}, 1, "holds one %d for the subpage's number, not two"},
      {{page, folder.Path("no folder/out.gif"), "--carousel"}, 2, "cannot create the file"},
      {{page, folder.Path("no folder/out.png"), "--all"}, 2, "no folder/out-0.png: cannot create the file"},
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
  EXPECT_FALSE(std::filesystem::exists(folder.Path("out-0.png")));
}

// Three subpages: eight seconds steady, three cycles of a flashing one
// (three seconds, a cycle taken for a second), five seconds of a third;
// headers without a clock, so that pictures made a second apart agree.
const char kCarousel[] =
    "PN,15000\r\n"
    "SC,0001\r\n"
    "CT,8,T\r\n"
    "OL,0,XXXXXXXX header without a clock\r\n"
    "OL,1,\x1b"
    "Afirst subpage\r\n"
    "PN,15001\r\n"
    "SC,0002\r\n"
    "CT,3,C\r\n"
    "OL,0,XXXXXXXX header without a clock\r\n"
    "OL,1,\x1bHflashing\r\n"
    "PN,15002\r\n"
    "SC,0003\r\n"
    "CT,5,T\r\n"
    "OL,0,XXXXXXXX header without a clock\r\n"
    "OL,1,\x1b"
    "Bthird subpage\r\n";

// An animation read back as a viewer plays it: the picture after each
// frame and its time.
struct Animation {
  bool ok = false;
  std::vector<std::vector<Pixel>> pictures;
  std::vector<int> centiseconds;
};

Animation ReadAnimation(const std::string& path, bool gif) {
  Animation animation;
  if (gif) {
    const GifFile read = SlurpGif(path);
    if (!read) return animation;
    for (int i = 0; i < read->ImageCount; ++i) {
      animation.pictures.push_back(GifPicture(*read, i));
      animation.centiseconds.push_back(DelayOf(*read, i));
    }
  } else {
    const ReadApng read = ReadApngFile(path);
    EXPECT_TRUE(read.ok) << read.problem;
    if (!read.ok) return animation;
    for (const ApngFrame& frame : read.frames) {
      animation.pictures.push_back(frame.picture);
      animation.centiseconds.push_back(frame.Centiseconds());
    }
  }
  animation.ok = true;
  return animation;
}

// The carousel as one animation: each subpage for its cycle time, in its
// flash phases, with the pixels of each subpage's own picture.
TEST(RenderCommandTest, CarouselAnimatesEverySubpageForItsCycleTime) {
  TempFolder folder;
  const std::string page = folder.Write("carousel.tti", kCarousel);
  std::vector<std::vector<Pixel>> stills;
  for (const char* subpage : {"0", "1", "2"}) {
    const std::string still = folder.Path(std::string("still") + subpage + ".png");
    ASSERT_EQ(Render({page, still, subpage}).status, 0);
    stills.push_back(ReadPngFile(still).pixels);
  }
  struct Case {
    const char* name;
    bool gif;
  };
  for (const Case& c :
       {Case{"carousel.gif", true}, Case{"carousel.apng", false}, Case{"carousel.png", false}}) {
    SCOPED_TRACE(c.name);
    const std::string out = folder.Path(c.name);
    const ToolRun run = Render({page, out, "--carousel"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "");
    const Animation animation = ReadAnimation(out, c.gif);
    ASSERT_TRUE(animation.ok);
    EXPECT_EQ(animation.centiseconds, (std::vector<int>{800, 46, 46, 46, 46, 46, 46, 24, 500}));
    ASSERT_EQ(animation.pictures.size(), 9u);
    EXPECT_EQ(animation.pictures[0], stills[0]);
    EXPECT_EQ(animation.pictures[1], stills[1]) << "the flash's on phase";
    EXPECT_NE(animation.pictures[2], stills[1]) << "its off phase";
    EXPECT_EQ(animation.pictures[7], stills[1]);
    EXPECT_EQ(animation.pictures[8], stills[2]);
  }
  // At scale 2, with the level and reveal of the stills.
  const std::string doubled = folder.Path("doubled.gif");
  ASSERT_EQ(Render({page, doubled, "--carousel", "--scale", "2", "--level", "2.5", "--reveal"}).status, 0);
  const GifFile read = SlurpGif(doubled);
  ASSERT_TRUE(read);
  EXPECT_EQ(read->SWidth, 2 * kWidth);
  EXPECT_EQ(read->SHeight, 2 * kHeight);
}

// An APNG of one subpage flashes as its GIF does.
TEST(RenderCommandTest, ApngFlashesAsThePageDoes) {
  TempFolder folder;
  const std::string page = folder.Write("page.tti", kFixture);
  ASSERT_EQ(Render({page, folder.Path("page.gif")}).status, 0);
  ASSERT_EQ(Render({page, folder.Path("page.apng")}).status, 0);
  const Animation gif = ReadAnimation(folder.Path("page.gif"), true);
  const Animation apng = ReadAnimation(folder.Path("page.apng"), false);
  ASSERT_TRUE(apng.ok);
  EXPECT_EQ(apng.centiseconds, (std::vector<int>{46, 46}));
  EXPECT_EQ(apng.pictures, gif.pictures);
}

// --all, or a %d in the name: every subpage under its number, from 0 as
// SUBPAGE counts them, with as many digits as the last one has.
TEST(RenderCommandTest, EverySubpageGoesUnderItsNumber) {
  TempFolder folder;
  std::string eleven;
  for (int i = 0; i < 11; ++i)
    eleven += "PN,1000" + std::to_string(i % 10) + "\r\nOL,1,subpage " + std::to_string(i) + "\r\n";
  const std::string three = folder.Write("three.tti", kCarousel);
  const std::string many = folder.Write("eleven.tti", eleven);
  struct Case {
    std::string file;
    std::vector<std::string> args;
    std::vector<std::string> names;
  };
  const Case cases[] = {
      {three, {"page.png", "--all"}, {"page-0.png", "page-1.png", "page-2.png"}},
      {three, {"p%d.gif"}, {"p0.gif", "p1.gif", "p2.gif"}},
      {three, {"p-%03d.apng", "--all"}, {"p-000.apng", "p-001.apng", "p-002.apng"}},
      {three, {"page", "--all"}, {}},  // no type: refused
      {many, {"many.png", "--all"}, {"many-00.png", "many-01.png", "many-09.png", "many-10.png"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args[0]);
    std::vector<std::string> args = {c.file, folder.Path(c.args[0])};
    args.insert(args.end(), c.args.begin() + 1, c.args.end());
    const ToolRun run = Render(args);
    if (c.names.empty()) {
      EXPECT_EQ(run.status, 1);
      continue;
    }
    ASSERT_EQ(run.status, 0) << run.err;
    for (const std::string& name : c.names) {
      EXPECT_NE(run.out.find(folder.Path(name) + "\n"), std::string::npos) << run.out;
      EXPECT_TRUE(std::filesystem::exists(folder.Path(name))) << name;
    }
  }
  // Each is the picture of its SUBPAGE.
  for (const char* subpage : {"0", "2"}) {
    ASSERT_EQ(Render({three, folder.Path("one.png"), subpage}).status, 0);
    EXPECT_EQ(ReadPngFile(folder.Path("one.png")).pixels,
              ReadPngFile(folder.Path(std::string("page-") + subpage + ".png")).pixels);
  }
  // The first picture that cannot be written ends the command; those
  // written before stay, and their names are told.
  std::filesystem::create_directory(folder.Path("stop-1.png"));
  const ToolRun stopped = Render({three, folder.Path("stop.png"), "--all"});
  EXPECT_EQ(stopped.status, 2);
  EXPECT_EQ(stopped.out, folder.Path("stop-0.png") + "\n");
  EXPECT_NE(stopped.err.find(folder.Path("stop-1.png") + ": not a regular file"), std::string::npos)
      << stopped.err;
  EXPECT_FALSE(std::filesystem::exists(folder.Path("stop-2.png")));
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
  EXPECT_NE(run.out.find("[--reveal] [--all | --carousel]\n"), std::string::npos);
  EXPECT_NE(run.out.find("--carousel the whole carousel as one animation"), std::string::npos);
  EXPECT_NE(run.out.find("12N x 20N pixels"), std::string::npos);
  EXPECT_NE(Tool({"--help"}).out.find("render FILE OUT"), std::string::npos);
}

}  // namespace
