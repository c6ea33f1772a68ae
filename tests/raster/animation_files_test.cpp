// SPDX-License-Identifier: GPL-3.0-or-later
// Animations written frame by frame as GIF and APNG, read back with giflib,
// with the test's own APNG reader and with Debian's apngdis; and the frames
// of a carousel played as a receiver shows it.
#include "raster/animation_files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "formats/page_readers.h"
#include "page/ttx_carousel.h"
#include "raster/apng_reader.h"
#include "raster/carousel_animation.h"
#include "raster/cell_pixels.h"
#include "raster/glyph_masks.h"
#include "raster/image_readers.h"
#include "test_font.h"

namespace {

std::string TempPath(const std::string& name) { return testing::TempDir() + name; }

// Frames given in a list; counts how often a writer went back to the first.
class FrameList : public AnimationSource {
 public:
  void Add(std::vector<Pixel> pixels, int centiseconds) {
    m_Frames.emplace_back(std::move(pixels), centiseconds);
  }
  void Rewind() override {
    m_Next = 0;
    ++rewinds;
  }
  bool Next(const Pixel*& pixels, int& centiseconds) override {
    if (m_Next >= m_Frames.size()) return false;
    pixels = m_Frames[m_Next].first.data();
    centiseconds = m_Frames[m_Next].second;
    ++m_Next;
    return true;
  }
  int rewinds = 0;

 private:
  std::vector<std::pair<std::vector<Pixel>, int>> m_Frames;
  std::size_t m_Next = 0;
};

// An animation as a viewer plays it, from either kind of file.
struct Played {
  bool ok = false;
  std::vector<std::vector<Pixel>> pictures;  // the whole picture after each frame
  std::vector<int> centiseconds;
  std::vector<PixelRect> rects;  // the part each frame draws
  bool loopsForEver = false;
};

Played Play(AnimationType type, const std::string& path) {
  Played played;
  if (type == AnimationType::Apng) {
    const ReadApng read = ReadApngFile(path);
    EXPECT_TRUE(read.ok) << read.problem;
    if (!read.ok) return played;
    for (const ApngFrame& frame : read.frames) {
      played.pictures.push_back(frame.picture);
      played.centiseconds.push_back(frame.Centiseconds());
      played.rects.push_back({frame.x, frame.y, frame.width, frame.height});
    }
    played.loopsForEver = read.plays == 0;
    played.ok = true;
    return played;
  }
  const GifFile gif = SlurpGif(path);
  EXPECT_TRUE(gif);
  if (!gif) return played;
  for (int i = 0; i < gif->ImageCount; ++i) {
    played.pictures.push_back(GifPicture(*gif, i));
    played.centiseconds.push_back(DelayOf(*gif, i));
    const GifImageDesc& desc = gif->SavedImages[i].ImageDesc;
    played.rects.push_back({desc.Left, desc.Top, desc.Width, desc.Height});
  }
  for (int i = 0; i + 1 < gif->SavedImages[0].ExtensionBlockCount; ++i) {
    const ExtensionBlock& block = gif->SavedImages[0].ExtensionBlocks[i];
    const ExtensionBlock& data = gif->SavedImages[0].ExtensionBlocks[i + 1];
    if (block.Function == APPLICATION_EXT_FUNC_CODE && block.ByteCount == 11 &&
        std::string(reinterpret_cast<char*>(block.Bytes), 11) == "NETSCAPE2.0") {
      played.loopsForEver = data.ByteCount == 3 && data.Bytes[1] == 0 && data.Bytes[2] == 0;
    }
  }
  played.ok = true;
  return played;
}

const char* NameOf(AnimationType type) { return type == AnimationType::Gif ? "GIF" : "APNG"; }

constexpr int kWidth = 40;
constexpr int kHeight = 30;

std::vector<Pixel> Plain(Pixel colour) { return std::vector<Pixel>(kWidth * kHeight, colour); }

// `base` with a 4 x 4 square of `colour` at (5, 10).
std::vector<Pixel> WithSquare(std::vector<Pixel> base, Pixel colour) {
  for (int y = 10; y < 14; ++y) {
    for (int x = 5; x < 9; ++x) base[y * kWidth + x] = colour;
  }
  return base;
}

TEST(AnimationFilesTest, EachFrameShowsItsPictureForItsTime) {
  const std::vector<Pixel> blue = Plain(0x0000FF);
  const std::vector<Pixel> square = WithSquare(blue, 0xFFFF00);
  for (AnimationType type : {AnimationType::Gif, AnimationType::Apng}) {
    SCOPED_TRACE(NameOf(type));
    FrameList frames;
    frames.Add(blue, 46);
    frames.Add(square, 30);
    frames.Add(blue, 800);
    const std::string path = TempPath("frames.anim");
    std::string error;
    ASSERT_TRUE(WriteAnimationFile(path, type, kWidth, kHeight, frames, error)) << error;
    EXPECT_EQ(frames.rewinds, 2) << "a pass for the colours, one for the pictures";
    const Played played = Play(type, path);
    ASSERT_TRUE(played.ok);
    EXPECT_EQ(played.pictures, (std::vector<std::vector<Pixel>>{blue, square, blue}));
    EXPECT_EQ(played.centiseconds, (std::vector<int>{46, 30, 800}));
    // A later frame holds only what changed.
    EXPECT_EQ(played.rects[1].x, 5);
    EXPECT_EQ(played.rects[1].y, 10);
    EXPECT_EQ(played.rects[1].width, 4);
    EXPECT_EQ(played.rects[1].height, 4);
    EXPECT_TRUE(played.loopsForEver);
  }
}

// Equal frames in a row are one; a time beyond the 16 bits of a frame's
// delay goes on in frames that change nothing, so that the times add up.
TEST(AnimationFilesTest, FramesJoinAndLongTimesGoOn) {
  const std::vector<Pixel> red = Plain(0xFF0000);
  const std::vector<Pixel> square = WithSquare(red, 0x00FF00);
  for (AnimationType type : {AnimationType::Gif, AnimationType::Apng}) {
    SCOPED_TRACE(NameOf(type));
    FrameList frames;
    frames.Add(red, 100);
    frames.Add(red, 50);
    frames.Add(square, 10);
    frames.Add(square, 70000);
    const std::string path = TempPath("joined.anim");
    std::string error;
    ASSERT_TRUE(WriteAnimationFile(path, type, kWidth, kHeight, frames, error)) << error;
    const Played played = Play(type, path);
    ASSERT_TRUE(played.ok);
    EXPECT_EQ(played.centiseconds, (std::vector<int>{150, 65535, 4475}));
    EXPECT_EQ(played.pictures, (std::vector<std::vector<Pixel>>{red, square, square}));
    EXPECT_EQ(played.rects[2].width * played.rects[2].height, 1);
  }
  // One steady picture is a still one.
  FrameList still;
  still.Add(red, 800);
  std::string error;
  ASSERT_TRUE(WriteAnimationFile(TempPath("still.gif"), AnimationType::Gif, kWidth, kHeight, still, error));
  const GifFile gif = SlurpGif(TempPath("still.gif"));
  ASSERT_TRUE(gif);
  EXPECT_EQ(gif->ImageCount, 1);
}

// The palette holds the colours of every frame; beyond 256 an APNG keeps
// every pixel as RGB and a GIF takes the nearest of the commonest.
TEST(AnimationFilesTest, ThePaletteHoldsTheColoursOfEveryFrame) {
  struct Case {
    int rareColours;  // in each frame, beside its one common colour
    int apngColourType;
    int apngBitDepth;
  };
  for (const Case& c : {Case{7, 3, 4}, Case{100, 3, 8}, Case{200, 2, 8}}) {
    SCOPED_TRACE(c.rareColours);
    // Half of each frame is red or green; the other half holds rare blues
    // near black, another set in each frame: 16, 202 or 402 colours in all.
    std::vector<std::vector<Pixel>> pictures;
    for (Pixel common : {Pixel{0xFF0000}, Pixel{0x00FF00}}) {
      std::vector<Pixel> picture(kWidth * kHeight, common);
      const std::size_t half = picture.size() / 2;
      const Pixel rareGreen = common == 0xFF0000 ? 0 : 0x000100;
      for (std::size_t i = 0; i < half; ++i)
        picture[i] = rareGreen + static_cast<Pixel>(i * c.rareColours / half);
      pictures.push_back(picture);
    }
    for (AnimationType type : {AnimationType::Gif, AnimationType::Apng}) {
      SCOPED_TRACE(NameOf(type));
      FrameList frames;
      frames.Add(pictures[0], 50);
      frames.Add(pictures[1], 50);
      const std::string path = TempPath("colours.anim");
      std::string error;
      ASSERT_TRUE(WriteAnimationFile(path, type, kWidth, kHeight, frames, error)) << error;
      const Played played = Play(type, path);
      ASSERT_TRUE(played.ok);
      ASSERT_EQ(played.pictures.size(), 2u);
      if (type == AnimationType::Apng) {
        const ReadApng read = ReadApngFile(path);
        EXPECT_EQ(read.colourType, c.apngColourType);
        EXPECT_EQ(read.bitDepth, c.apngBitDepth);
      }
      if (type == AnimationType::Apng || 2 * (c.rareColours + 1) <= 256) {
        EXPECT_EQ(played.pictures, pictures);
        continue;
      }
      for (std::size_t f = 0; f < 2; ++f) {
        EXPECT_EQ(played.pictures[f].back(), pictures[f].back()) << "the common colour is kept";
        for (std::size_t i = 0; i < pictures[f].size(); ++i) {
          const Pixel was = pictures[f][i];
          const Pixel is = played.pictures[f][i];
          ASSERT_LE(
              std::abs(int(GreenOf(is)) - int(GreenOf(was))) + std::abs(int(BlueOf(is)) - int(BlueOf(was))),
              1)
              << f << " " << i;
          ASSERT_EQ(RedOf(is), RedOf(was)) << f << " " << i;
        }
      }
    }
  }
}

TEST(AnimationFilesTest, AFailedWriteSaysWhyAndLeavesNoFile) {
  const std::string fifo = TempPath("pipe.gif");
  std::filesystem::remove(fifo);
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  struct Case {
    std::string path;
    int width;
    const char* message;
    bool frames;
  };
  const Case cases[] = {
      {TempPath("no such folder/page.gif"), kWidth, "No such file or directory", true},
      {"/dev/full", kWidth, "not a regular file", true},
      {fifo, kWidth, "not a regular file", true},
      {TempPath("empty.gif"), kWidth, "no picture to write", false},
      {TempPath("narrow.gif"), 0, "no picture of that size", true},
  };
  for (AnimationType type : {AnimationType::Gif, AnimationType::Apng}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(NameOf(type)) + " " + c.path);
      FrameList frames;
      if (c.frames) frames.Add(Plain(0), 10);
      std::string error;
      EXPECT_FALSE(WriteAnimationFile(c.path, type, c.width, kHeight, frames, error));
      EXPECT_NE(error.find(c.message), std::string::npos) << error;
    }
  }
  for (const char* name : {"empty.gif", "narrow.gif"}) EXPECT_FALSE(std::filesystem::exists(TempPath(name)));
  EXPECT_TRUE(std::filesystem::exists("/dev/full"));
  std::filesystem::remove(fifo);
}

std::string ReadText(const std::string& path) {
  std::ifstream file(path);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

// A second opinion: Debian's APNG disassembler takes the file apart into
// its frames and their delays.
TEST(AnimationFilesTest, ApngdisFindsTheFramesAndTheirDelays) {
  if (std::system("command -v apngdis >/dev/null 2>&1") != 0) GTEST_SKIP() << "apngdis is not installed";
  const std::string folder = TempPath("apngdis/");
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  const std::vector<Pixel> blue = Plain(0x0000FF);
  const std::vector<Pixel> square = WithSquare(blue, 0xFFFF00);
  FrameList frames;
  frames.Add(blue, 46);
  frames.Add(square, 46);
  frames.Add(WithSquare(square, 0xFF00FF), 300);
  std::string error;
  ASSERT_TRUE(
      WriteAnimationFile(folder + "carousel.png", AnimationType::Apng, kWidth, kHeight, frames, error));
  ASSERT_EQ(std::system(("cd '" + folder + "' && apngdis carousel.png frame >/dev/null").c_str()), 0);
  const std::vector<std::vector<Pixel>> pictures = {blue, square, WithSquare(square, 0xFF00FF)};
  const char* const delays[] = {"delay=46/100", "delay=46/100", "delay=300/100"};
  for (int f = 0; f < 3; ++f) {
    const std::string name = folder + "frame" + std::to_string(f + 1);
    const ReadPng read = ReadPngFile(name + ".png");
    ASSERT_TRUE(read.ok) << name;
    EXPECT_EQ(read.pixels, pictures[f]) << f;
    EXPECT_NE(ReadText(name + ".txt").find(delays[f]), std::string::npos) << ReadText(name + ".txt");
  }
  EXPECT_FALSE(std::filesystem::exists(folder + "frame4.png"));
}

// A carousel of three subpages: eight seconds steady, three cycles of a
// flashing one, five seconds of a third; then round again.
const char kCarousel[] =
    "PN,15000\r\n"
    "SC,0001\r\n"
    "CT,8,T\r\n"
    "OL,1, first subpage\r\n"
    "PN,15001\r\n"
    "SC,0002\r\n"
    "CT,3,C\r\n"
    "OL,1,\x1bHflashing\r\n"
    "PN,15002\r\n"
    "SC,0003\r\n"
    "CT,5,T\r\n"
    "OL,1,third subpage\r\n";

TEST(CarouselFramesTest, EachSubpageShowsForItsTimeInItsFlashPhases) {
  const std::string path = TempPath("carousel.tti");
  {
    std::ofstream file(path, std::ios::binary);
    file << kCarousel;
  }
  const std::unique_ptr<TTXCarousel> carousel = LoadPageFile(path, std::string());
  ASSERT_EQ(carousel->Count(), 3);
  GlyphMasks glyphs(Font());
  RenderView view;
  view.cursor = {0, 0};  // the header filled in all the same
  view.blinkPhase = true;
  view.showControlCodes = true;
  CarouselFrames frames(*carousel, view, glyphs, 12, 20);
  EXPECT_EQ(frames.Width(), 480);
  EXPECT_EQ(frames.Height(), 500);
  struct Frame {
    std::vector<Pixel> pixels;
    int centiseconds;
  };
  std::vector<Frame> shown;
  for (int pass = 0; pass < 2; ++pass) {
    frames.Rewind();
    std::vector<Frame> again;
    const Pixel* pixels = nullptr;
    int centiseconds = 0;
    while (frames.Next(pixels, centiseconds)) again.push_back({{pixels, pixels + 480 * 500}, centiseconds});
    if (pass == 1) {
      ASSERT_EQ(again.size(), shown.size()) << "the frames come again as before";
      for (std::size_t i = 0; i < shown.size(); ++i) EXPECT_EQ(again[i].pixels, shown[i].pixels) << i;
    }
    shown = std::move(again);
  }
  // 8 s; 3 s in phases of 0.46 s, on first, the last cut short; 5 s.
  std::vector<int> times;
  for (const Frame& frame : shown) times.push_back(frame.centiseconds);
  EXPECT_EQ(times, (std::vector<int>{800, 46, 46, 46, 46, 46, 46, 24, 500}));
  const auto cellHas = [](const std::vector<Pixel>& pixels, int column, int row, Pixel colour) {
    for (int y = row * 20; y < (row + 1) * 20; ++y) {
      for (int x = column * 12; x < (column + 1) * 12; ++x) {
        if (pixels[y * 480 + x] == colour) return true;
      }
    }
    return false;
  };
  // No cursor, no control-code markers; the header filled in (P150).
  EXPECT_FALSE(cellHas(shown[0].pixels, 0, 1, 0xFFFFFF)) << "the cursor's cell";
  EXPECT_FALSE(cellHas(shown[1].pixels, 0, 1, 0xC0C0C0)) << "a marker on the flash code";
  EXPECT_TRUE(cellHas(shown[0].pixels, 1, 0, 0xFFFFFF)) << "the header's page number";
  // The flash shows in the on phases and not in the off phases.
  EXPECT_TRUE(cellHas(shown[1].pixels, 2, 1, 0xFFFFFF));
  EXPECT_FALSE(cellHas(shown[2].pixels, 2, 1, 0xFFFFFF));
  EXPECT_TRUE(cellHas(shown[7].pixels, 2, 1, 0xFFFFFF));
  EXPECT_NE(shown[0].pixels, shown[8].pixels);
}

}  // namespace
