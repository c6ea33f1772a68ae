// SPDX-License-Identifier: GPL-3.0-or-later
// PNG and GIF files of the page, read back with libpng and giflib.
#include "raster/image_files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "page/ttx_page.h"
#include "raster/glyph_masks.h"
#include "raster/image_readers.h"
#include "raster/page_image.h"
#include "raster/teletext_font.h"
#include "test_font.h"

namespace {

// Writes pictures with the PNG and GIF writers, reads them back through libpng and giflib, and
// compares pixels, storage form, delays and error texts with what went in. A last test goes one
// stage earlier and checks the frames that PageImageComposer makes from a page. The files go into
// googletest's temporary folder under fixed names, so a later case writes over the file of an
// earlier one. The name is simply appended, which works because TempDir ends with a separator.
std::string TempPath(const std::string& name) { return testing::TempDir() + name; }

// A picture of `colours` colours in bands, of the given size.
std::vector<Pixel> Bands(int width, int height, int colours) {
  // The cast comes before the multiplication, so the product is computed as size_t and not as int.
  std::vector<Pixel> pixels(static_cast<std::size_t>(width) * height);
  for (std::size_t i = 0; i < pixels.size(); ++i) {
    // Runs from 0 to colours - 1 in bands of nearly equal length. With 97 * 61 = 5917 pixels and 3
    // colours, the second band starts at pixel 1973. There must be at least as many pixels as
    // colours, or some colours are left out.
    const auto n = static_cast<Pixel>(i * colours / pixels.size());
    // The factor is odd, so different n give different values in 24 bits and the picture has
    // exactly the wanted number of colours. For example, 1 gives 0x010305 and 2 gives 0x02060A.
    pixels[i] = (n * 0x010305u) & 0xFFFFFF;
  }
  return pixels;
}

TEST(ImageFilesTest, PngKeepsEveryPixelInTheSmallestFormThatHoldsIt) {
  struct Case {
    int colours;
    png_byte colourType;
    png_byte bitDepth;
  };
  // The counts lie at the edges of the forms: 3 colours no longer fit 1 bit, 16 just fit 4 bits,
  // and 256 just fill a palette. One more than that needs RGB.
  for (const Case& c : {Case{1, PNG_COLOR_TYPE_PALETTE, 1}, Case{3, PNG_COLOR_TYPE_PALETTE, 2},
                        Case{16, PNG_COLOR_TYPE_PALETTE, 4}, Case{256, PNG_COLOR_TYPE_PALETTE, 8},
                        Case{257, PNG_COLOR_TYPE_RGB, 8}, Case{5000, PNG_COLOR_TYPE_RGB, 8}}) {
    // An odd width makes the packed rows end inside a byte: at 1 bit a pixel, 97 pixels take 12
    // bytes and one bit.
    const int width = 97;
    const int height = 61;
    const std::vector<Pixel> pixels = Bands(width, height, c.colours);
    const std::string path = TempPath("bands.png");
    std::string error;
    ASSERT_TRUE(WritePngFile(path, pixels.data(), width, height, error)) << error;
    const ReadPng read = ReadPngFile(path);
    ASSERT_TRUE(read.ok) << c.colours;
    EXPECT_EQ(read.width, width);
    EXPECT_EQ(read.height, height);
    EXPECT_EQ(read.colourType, c.colourType) << c.colours;
    EXPECT_EQ(read.bitDepth, c.bitDepth) << c.colours;
    EXPECT_EQ(read.pixels, pixels) << c.colours;
  }
}

TEST(ImageFilesTest, GifFramesShowEachPictureInTurnWithItsDelay) {
  const int width = 40;
  const int height = 30;
  std::vector<Pixel> first(static_cast<std::size_t>(width) * height, 0x0000FF);
  // The second picture is the first with a square of 4 by 4 pixels changed, its top left corner at
  // (5, 10). The frame size checked below is the size of that square.
  std::vector<Pixel> second = first;
  for (int y = 10; y < 14; ++y) {
    for (int x = 5; x < 9; ++x) second[y * width + x] = 0xFFFF00;
  }
  const std::string path = TempPath("flash.gif");
  std::string error;
  ASSERT_TRUE(WriteGifFile(path, width, height, {{first, 46}, {second, 30}, {first, 46}}, error)) << error;
  const GifFile gif = SlurpGif(path);
  ASSERT_TRUE(gif);
  // An ASSERT, because the checks after it index frames 0 to 2.
  ASSERT_EQ(gif->ImageCount, 3);
  EXPECT_EQ(gif->SWidth, width);
  EXPECT_EQ(gif->SHeight, height);
  EXPECT_EQ(GifPicture(*gif, 0), first);
  EXPECT_EQ(GifPicture(*gif, 1), second);
  // The third picture equals the first, so its frame has to paint the square blue again. A frame
  // without changes would leave the yellow standing.
  EXPECT_EQ(GifPicture(*gif, 2), first);
  EXPECT_EQ(DelayOf(*gif, 0), 46);
  EXPECT_EQ(DelayOf(*gif, 1), 30);
  // A later frame holds only what changed.
  EXPECT_EQ(gif->SavedImages[1].ImageDesc.Width, 4);
  EXPECT_EQ(gif->SavedImages[1].ImageDesc.Height, 4);
  // It loops for ever: the NETSCAPE2.0 block with a count of 0.
  bool loops = false;
  // giflib keeps the application block and its data as two entries in a row, so the search looks
  // at pairs and stops one entry before the end.
  for (int i = 0; i + 1 < gif->SavedImages[0].ExtensionBlockCount; ++i) {
    const ExtensionBlock& block = gif->SavedImages[0].ExtensionBlocks[i];
    const ExtensionBlock& data = gif->SavedImages[0].ExtensionBlocks[i + 1];
    // The name is 11 bytes without a terminating zero, so the length is checked and passed on
    // explicitly.
    if (block.Function == APPLICATION_EXT_FUNC_CODE && block.ByteCount == 11 &&
        std::string(reinterpret_cast<char*>(block.Bytes), 11) == "NETSCAPE2.0") {
      // The data are one identifying byte and the loop count in two bytes, low byte first. Both
      // count bytes must be 0.
      loops = data.ByteCount == 3 && data.Bytes[1] == 0 && data.Bytes[2] == 0;
    }
  }
  EXPECT_TRUE(loops);
}

TEST(ImageFilesTest, GifOfTooManyColoursTakesTheNearestOfTheCommonest) {
  const int width = 64;
  const int height = 64;
  // Half the picture red, the rest 2048 colours near black, so that red is
  // kept and every rare colour comes out near its own.
  std::vector<Pixel> pixels(static_cast<std::size_t>(width) * height, 0xFF0000);
  // Half of 64 * 64 is 2048, so each rare colour appears once. The values grow by about 4 a step,
  // from 0 to 2047 * 0x101 / 64 = 0x201B, so they fill green and blue and leave red at 0.
  for (std::size_t i = 0; i < pixels.size() / 2; ++i)
    pixels[i] = static_cast<Pixel>(i % 2048) * 0x000101u / 64;
  const std::string path = TempPath("many.gif");
  std::string error;
  ASSERT_TRUE(WriteGifFile(path, width, height, {{pixels, 0}}, error)) << error;
  const GifFile gif = SlurpGif(path);
  ASSERT_TRUE(gif);
  const std::vector<Pixel> read = GifPicture(*gif, 0);
  // The last pixel lies in the half that stayed red. It must come back exact, because red is by
  // far the commonest colour.
  EXPECT_EQ(read.back(), 0xFF0000u);
  for (std::size_t i = 0; i < pixels.size() / 2; ++i) {
    // The rare colours may move a little in blue, but none may take on any red, which would mean
    // that it was mapped to the common colour.
    ASSERT_LE(std::abs(int(BlueOf(read[i])) - int(BlueOf(pixels[i]))), 4) << i;
    ASSERT_EQ(RedOf(read[i]), 0) << i;
  }
}

TEST(ImageFilesTest, AFailedWriteSaysWhyAndLeavesNoFile) {
  // Exactly enough pixels for 10 by 10, the size that the valid calls below use.
  const std::vector<Pixel> pixels(100, 0);
  std::string error;
  const std::string missing = TempPath("no such folder/page.png");
  EXPECT_FALSE(WritePngFile(missing, pixels.data(), 10, 10, error));
  // This is the system's own text for a missing folder, so the writer must pass the cause on and
  // not just report a failure.
  EXPECT_NE(error.find("No such file or directory"), std::string::npos) << error;
  EXPECT_FALSE(WriteGifFile(TempPath("no such folder/page.gif"), 10, 10, {{pixels, 0}}, error));
  // A full device: every write fails, and the device stays.
  error.clear();
  EXPECT_FALSE(WritePngFile("/dev/full", pixels.data(), 10, 10, error));
  EXPECT_FALSE(error.empty());
  // Emptied again, so that the text found below can only come from the GIF writer.
  error.clear();
  EXPECT_FALSE(WriteGifFile("/dev/full", 10, 10, {{pixels, 0}}, error));
  EXPECT_FALSE(error.empty());
  EXPECT_TRUE(std::filesystem::exists("/dev/full"));
  // Sizes and frames that make no picture.
  EXPECT_FALSE(WritePngFile(TempPath("empty.png"), pixels.data(), 0, 10, error));
  // A GIF without frames is refused, not written as an empty file.
  EXPECT_FALSE(WriteGifFile(TempPath("empty.gif"), 10, 10, {}, error));
  // The frame holds 100 pixels but 10 by 11 needs 110, so the writer has to compare the two before
  // it reads past the end.
  EXPECT_FALSE(WriteGifFile(TempPath("odd.gif"), 10, 11, {{pixels, 0}}, error));
  for (const char* name : {"empty.png", "empty.gif", "odd.gif"}) {
    EXPECT_FALSE(std::filesystem::exists(TempPath(name))) << name;
  }
}

TEST(PageImageTest, FramesFollowTheFlashPhases) {
  GlyphMasks glyphs(Font());
  RenderView view;
  struct Case {
    const char* name;
    const char* row;
    bool animate;
    std::vector<int> delays;
  };
  // The code and the word are separate literals because a hex escape takes all hex digits that
  // follow: in one literal, "\x08F" would be a single character. A delay list of {0} means one
  // still frame, and {46, 46} means an on and an off frame.
  const Case cases[] = {
      {"steady", "\x01Steady", true, {0}},
      {"a still picture of a flashing page",
       "\x08"
       "Flash",
       false,
       {0}},
      {"slow flash",
       "\x08"
       "Flash",
       true,
       {46, 46}},
  };
  for (const Case& c : cases) {
    TTXPage page;
    page.SetRow(3, c.row);
    PageImageComposer composer(glyphs);
    const PageImage& image = composer.Compose(page, view, 12, 20, c.animate);
    // 40 columns of 12 pixels and 25 rows of 20.
    EXPECT_EQ(image.width, 480);
    EXPECT_EQ(image.height, 500);
    std::vector<int> delays;
    for (const ImageFrame& frame : image.frames) delays.push_back(frame.delayCentiseconds);
    EXPECT_EQ(delays, c.delays) << c.name;
  }
  // The on phase shows the flashing text; the off phase hides it; no cursor in either.
  TTXPage page;
  // The flash code takes up column 0, so the solid block stands in column 1 and flashes.
  page.SetRow(3, "\x08\x7f");
  PageImageComposer composer(glyphs);
  const PageImage& image = composer.Compose(page, view, 12, 20, true);
  ASSERT_EQ(image.frames.size(), 2u);
  // A point well inside the cell at column 1, row 3, away from its edges: (17, 65).
  const int x = 12 + 5;
  const int y = 3 * 20 + 5;
  EXPECT_EQ(image.frames[0].pixels[y * 480 + x], 0xFFFFFFu);
  EXPECT_EQ(image.frames[1].pixels[y * 480 + x], 0x000000u);
  EXPECT_EQ(image.frames[0].pixels[1 * 20 * 480 + 5], 0x000000u);  // where the cursor would be
}

}  // namespace
