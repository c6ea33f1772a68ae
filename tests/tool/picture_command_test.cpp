// SPDX-License-Identifier: GPL-3.0-or-later
// wxmiv-tool picture, run as a user runs it: the page it writes, read back
// and rendered as the editor would; the picture put into an area of a page;
// its answers to bad arguments, pictures it cannot read and areas too small.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "diag_capture.h"
#include "display/header_fill.h"
#include "formats/page_readers.h"
#include "page/page_geometry.h"
#include "page/teletext_codes.h"
#include "page/ttx_carousel.h"
#include "raster/image_files.h"
#include "raster/image_readers.h"
#include "tool/tool_runner.h"

namespace {

// Converts a two-coloured PNG with the picture command and checks the result in two ways: the
// written page is loaded again and its cells are compared, or it goes through the render command
// and single pixels are looked at. RedAndBlue makes the input, and Cells brings each row to a
// fixed 40 cells so that rows can be indexed and compared directly. Each test has its own
// temporary folder and reuses output names within it, so a later run may replace the page of an
// earlier one.
ToolRun Picture(std::vector<std::string> args) {
  args.insert(args.begin(), "picture");
  return Tool(args);
}

// Red on the left, blue on the right, as a PNG file.
std::string RedAndBlue(const TempFolder& folder) {
  // 78 x 72 pixels match the mosaic grid of two by three to a cell: 39 columns by 24 rows. The
  // colours meet at x = 39, in the middle of a cell, so the tests look at places well away from
  // that edge.
  std::vector<Pixel> pixels;
  for (int y = 0; y < 72; ++y) {
    for (int x = 0; x < 78; ++x) pixels.push_back(x < 39 ? 0xFF0000 : 0x0000FF);
  }
  const std::string path = folder.Path("red-blue.png");
  std::string why;
  // EXPECT, not ASSERT, because a GoogleTest ASSERT can only be used in a function that returns
  // void.
  EXPECT_TRUE(WritePngFile(path, pixels.data(), 78, 72, why)) << why;
  return path;
}

std::string Cells(const TTXCarousel& carousel, int row) {
  // As the page shows them: 40 cells.
  const TTXLine* line = carousel.First().FindRow(static_cast<unsigned int>(row));
  // A row the page does not have becomes 40 blanks, the same as an empty one. Comparing two pages
  // therefore does not tell a missing row from a blank row.
  std::string cells = line != nullptr ? std::string(line->Cells()) : std::string();
  cells.resize(kColumns, ' ');
  return cells;
}

TEST(PictureCommandTest, ThePageShowsThePictureWhenRendered) {
  TempFolder folder;
  const std::string page = folder.Path("picture.tti");
  const ToolRun run = Picture({RedAndBlue(folder), page, "--threshold", "128"});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, "");
  const std::unique_ptr<TTXCarousel> read = LoadPageFile(page, "picture.tti");
  ASSERT_TRUE(read->IsLoaded());
  EXPECT_EQ(Cells(*read, 12)[0], kMosaicRed);
  // A new page has the header row that the readers give a page without one.
  EXPECT_EQ(Cells(*read, 0), kDefaultHeaderRow);
  // Rendered, the left of the page is red and the right blue.
  const std::string png = folder.Path("picture.png");
  ASSERT_EQ(Tool({"render", page, png}).status, 0);
  const ReadPng picture = ReadPngFile(png);
  ASSERT_TRUE(picture.ok);
  EXPECT_EQ(picture.pixels[static_cast<std::size_t>(12 * 20 + 10) * 480 + 10 * 12], 0xFF0000u);
  EXPECT_EQ(picture.pixels[static_cast<std::size_t>(12 * 20 + 10) * 480 + 30 * 12], 0x0000FFu);
  // The options choose the conversion; a packet stream is written by its extension.
  for (const std::vector<std::string>& options :
       {std::vector<std::string>{"--dither"}, {"--background", "--separated"}, {"--threshold=40"}}) {
    std::vector<std::string> args = {RedAndBlue(folder), folder.Path("page.t42")};
    args.insert(args.end(), options.begin(), options.end());
    // Only the exit status is checked for these; the last set also covers a value joined to its
    // option by an equals sign.
    const ToolRun other = Picture(args);
    EXPECT_EQ(other.status, 0) << other.err;
  }
  const ToolRun separated = Picture({RedAndBlue(folder), page, "--separated"});
  ASSERT_EQ(separated.status, 0);
  // The loaded page is a temporary that lives until the end of this statement, which is enough
  // because Cells returns a copy.
  EXPECT_EQ(Cells(*LoadPageFile(page, "picture.tti"), 5)[0], kSeparatedMosaics);
}

TEST(PictureCommandTest, IntoAPageTheAreaAloneChanges) {
  TempFolder folder;
  const std::string original = folder.Write("page.tti",
                                            "PN,12300\n"
                                            "OL,0,XXXXXXXXheader\n"
                                            "OL,3,\x1b"
                                            "CYellow text all along the row of the page\n"
                                            "OL,20,Keep me\n");
  const std::string out = folder.Path("out.tti");
  // The area starts at column 5, row 2 and is 12 cells wide and 4 high, so it covers columns 5 to
  // 16 of rows 2 to 5.
  const ToolRun run =
      Picture({RedAndBlue(folder), out, "--into", original, "--area", "5,2,12,4", "--threshold", "128"});
  ASSERT_EQ(run.status, 0) << run.err;
  const std::unique_ptr<TTXCarousel> before = LoadPageFile(original, "page.tti");
  const std::unique_ptr<TTXCarousel> after = LoadPageFile(out, "out.tti");
  EXPECT_EQ(after->GetPageNumber(), 0x12300);
  // Rows 1 and 6 lie directly above and below the area, so a picture one row too high or too low
  // is caught.
  for (const int row : {0, 1, 6, 20}) EXPECT_EQ(Cells(*after, row), Cells(*before, row)) << row;
  for (int row = 2; row < 6; ++row) {
    const std::string cells = Cells(*after, row);
    ASSERT_GE(cells.size(), 17u);
    // Each row of the area opens with a mosaic colour code, as the colour left of it would
    // otherwise carry on into the picture.
    EXPECT_TRUE(IsMosaicColour(cells[5])) << row;
  }
  // Row 3 goes on in yellow after the area.
  const std::string row3 = Cells(*after, 3);
  // Column 17 is the first cell after the area. A colour code takes up a cell and acts on what
  // follows, so the last cell of the area, column 16, has to be given up to turn the text yellow
  // again.
  EXPECT_EQ(row3.substr(17), Cells(*before, 3).substr(17));
  EXPECT_EQ(row3[16], kAlphaYellow);
}

TEST(PictureCommandTest, BadArgumentsAndPicturesAreRefused) {
  TempFolder folder;
  const std::string picture = RedAndBlue(folder);
  const std::string out = folder.Path("out.tti");
  // Status 1 stands for bad arguments, 2 for files that cannot be read or written. An empty
  // message matches any output, so the first case rests on its status and the usage line. Of the
  // areas, the first begins in row 0, the second reaches column 40 when the last is 39, and the
  // third lacks its height. The path made from an empty name is the folder itself.
  const struct {
    std::vector<std::string> args;
    int status;
    std::string message;
  } cases[] = {
      {{picture}, 1, ""},
      {{picture, out, "extra"}, 1, "one argument too many: 'extra'"},
      {{picture, out, "--threshold", "300"}, 1, "the threshold is a whole number from 0 to 255, not '300'"},
      {{picture, out, "--threshold"}, 1, "the threshold is a whole number from 0 to 255, not ''"},
      {{picture, out, "--area", "0,0,40,24"}, 1, "the area is COLUMN,ROW,WIDTH,HEIGHT within rows 1 to 24"},
      {{picture, out, "--area", "39,1,2,1"}, 1, "the area is COLUMN,ROW,WIDTH,HEIGHT within rows 1 to 24"},
      {{picture, out, "--area", "1,2,3"}, 1, "the area is COLUMN,ROW,WIDTH,HEIGHT within rows 1 to 24"},
      {{picture, out, "--sharpen"}, 1, "unknown option '--sharpen'"},
      {{folder.Path("missing.png"), out}, 2, "missing.png: No such file or directory"},
      {{folder.Write("notes.png", "words, not a picture"), out},
       2,
       "notes.png: not a PNG, JPEG or GIF picture"},
      {{folder.Path(""), out}, 2, "not a regular file"},
      {{picture, out, "--into", folder.Path("missing.tti")}, 2, "missing.tti"},
      {{picture, folder.Path("no/such/folder/out.tti")}, 2, "out.tti: could not be written"},
  };
  for (const auto& c : cases) {
    const ToolRun run = Picture(c.args);
    EXPECT_EQ(run.status, c.status) << run.err;
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    // The usage line is expected only where the arguments were wrong, not where a file failed.
    if (c.status == 1) {
      EXPECT_NE(run.err.find("usage: wxmiv-tool picture IN OUT"), std::string::npos) << run.err;
    }
  }
  // An area whose rows cannot hold their codes.
  const std::string page = folder.Write("separated.tti", "PN,10000\nOL,4,\x1bZ\x1bQ\x7f\x7f\x7f\x7f\x7f\n");
  // The area is columns 2 and 3 of row 4, directly after the row's two codes and with three more
  // blocks behind it. The files are all readable, so this counts as a bad argument and gives
  // status 1.
  const ToolRun narrow = Picture({picture, out, "--into", page, "--area", "2,4,2,1"});
  EXPECT_EQ(narrow.status, 1);
  EXPECT_NE(narrow.err.find("the area is too narrow for the colour codes of its rows"), std::string::npos)
      << narrow.err;
  // A picture beyond the limits says what they are.
  std::vector<Pixel> wide(9000, 0xFFFFFF);
  std::string why;
  // The picture is a valid PNG of only 9000 pixels in total, so its width alone goes beyond the
  // limit of 8192.
  ASSERT_TRUE(WritePngFile(folder.Path("wide.png"), wide.data(), 9000, 1, why)) << why;
  const ToolRun large = Picture({folder.Path("wide.png"), out});
  EXPECT_EQ(large.status, 2);
  EXPECT_NE(
      large.err.find("the picture is too large (9000 x 1 pixels; the limit is 8192 pixels across and down"),
      std::string::npos)
      << large.err;
  const ToolRun help = Tool({"picture", "--help"});
  EXPECT_EQ(help.status, 0);
  for (const char* option :
       {"--dither", "--threshold N", "--background", "--separated", "--into PAGE", "--area"}) {
    EXPECT_NE(help.out.find(option), std::string::npos) << option;
  }
}

}  // namespace
