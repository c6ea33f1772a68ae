// SPDX-License-Identifier: GPL-3.0-or-later
// The picture reader on pictures that libpng, libjpeg and giflib write here:
// every kind of PNG, JPEG and GIF it meets, transparency on black, the first
// frame of an animation; and the refusals, each with what it says: damaged
// and cut pictures, pictures and files beyond the limits, files that are no
// pictures or no regular files.
#include "raster/picture_reader.h"

#include <gif_lib.h>
#include <gtest/gtest.h>
#include <png.h>

// jpeglib.h needs the declarations of stdio.h before it.
// clang-format off
#include <cstdio>
#include <jpeglib.h>
// clang-format on

#include <cstdlib>
#include <string>
#include <vector>

#include "diag_capture.h"
#include "raster/image_files.h"

namespace {

using Bytes = std::vector<unsigned char>;

// A PNG of `format` (png_image's) from `pixels`, which hold its components.
Bytes Png(int width, int height, png_uint_32 format, const std::vector<unsigned char>& pixels) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(width);
  image.height = static_cast<png_uint_32>(height);
  image.format = format;
  png_alloc_size_t size = 0;
  EXPECT_TRUE(png_image_write_to_memory(&image, nullptr, &size, 0, pixels.data(), 0, nullptr))
      << image.message;
  Bytes out(size);
  EXPECT_TRUE(png_image_write_to_memory(&image, out.data(), &size, 0, pixels.data(), 0, nullptr));
  out.resize(size);
  return out;
}

// A JPEG of `components` per pixel in `space`, optionally progressive.
Bytes Jpeg(int width, int height, int components, J_COLOR_SPACE space,
           const std::vector<unsigned char>& pixels, bool progressive = false) {
  jpeg_compress_struct info{};
  jpeg_error_mgr errors{};
  info.err = jpeg_std_error(&errors);
  jpeg_create_compress(&info);
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&info, &buffer, &size);
  info.image_width = static_cast<JDIMENSION>(width);
  info.image_height = static_cast<JDIMENSION>(height);
  info.input_components = components;
  info.in_color_space = space;
  jpeg_set_defaults(&info);
  jpeg_set_quality(&info, 95, TRUE);
  if (progressive) jpeg_simple_progression(&info);
  jpeg_start_compress(&info, TRUE);
  while (info.next_scanline < info.image_height) {
    JSAMPROW row =
        const_cast<JSAMPLE*>(&pixels[static_cast<std::size_t>(info.next_scanline) * width * components]);
    jpeg_write_scanlines(&info, &row, 1);
  }
  jpeg_finish_compress(&info);
  jpeg_destroy_compress(&info);
  Bytes out(buffer, buffer + size);
  std::free(buffer);
  return out;
}

int WriteGifBytes(GifFileType* gif, const GifByteType* data, int count) {
  auto* out = static_cast<Bytes*>(gif->UserData);
  out->insert(out->end(), data, data + count);
  return count;
}

struct GifFrame {
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
  bool interlaced = false;
  int transparent = -1;
  std::vector<GifByteType> indices;  // width x height
};

// A GIF of a screen with the colours `palette` (0xRRGGBB, a power of two of
// them) and the frames in turn.
Bytes Gif(int width, int height, const std::vector<unsigned>& palette, const std::vector<GifFrame>& frames) {
  Bytes out;
  int error = 0;
  GifFileType* gif = EGifOpen(&out, WriteGifBytes, &error);
  std::vector<GifColorType> colours;
  for (unsigned c : palette) {
    colours.push_back(
        {static_cast<GifByteType>(c >> 16), static_cast<GifByteType>(c >> 8), static_cast<GifByteType>(c)});
  }
  ColorMapObject* map = GifMakeMapObject(static_cast<int>(colours.size()), colours.data());
  EGifSetGifVersion(gif, true);
  EXPECT_EQ(EGifPutScreenDesc(gif, width, height, 8, 0, map), GIF_OK);
  for (const GifFrame& frame : frames) {
    GraphicsControlBlock control{};
    control.TransparentColor = frame.transparent;
    GifByteType extension[4];
    EGifGCBToExtension(&control, extension);
    EXPECT_EQ(EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, 4, extension), GIF_OK);
    EXPECT_EQ(
        EGifPutImageDesc(gif, frame.left, frame.top, frame.width, frame.height, frame.interlaced, nullptr),
        GIF_OK);
    // An interlaced frame stores every eighth row first, then the rows between.
    std::vector<int> order;
    if (frame.interlaced) {
      for (const auto& [start, step] : {std::pair{0, 8}, {4, 8}, {2, 4}, {1, 2}}) {
        for (int y = start; y < frame.height; y += step) order.push_back(y);
      }
    } else {
      for (int y = 0; y < frame.height; ++y) order.push_back(y);
    }
    for (int y : order) {
      EXPECT_EQ(EGifPutLine(
                    gif, const_cast<GifByteType*>(&frame.indices[static_cast<std::size_t>(y) * frame.width]),
                    frame.width),
                GIF_OK);
    }
  }
  EGifCloseFile(gif, &error);
  GifFreeMapObject(map);
  return out;
}

// Pixels that differ from place to place, as components.
std::vector<unsigned char> Pattern(int width, int height, int components) {
  std::vector<unsigned char> pixels;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      for (int c = 0; c < components; ++c)
        pixels.push_back(static_cast<unsigned char>((x * 40 + y * 70 + c * 90) % 256));
    }
  }
  return pixels;
}

DecodedPicture Decoded(const Bytes& bytes, const PictureLimits& limits = {}) {
  DecodedPicture picture;
  std::string error;
  EXPECT_TRUE(DecodePicture(bytes.data(), bytes.size(), picture, error, limits)) << error;
  return picture;
}

std::string Refusal(const Bytes& bytes, const PictureLimits& limits = {}) {
  DecodedPicture picture;
  std::string error;
  EXPECT_FALSE(DecodePicture(bytes.data(), bytes.size(), picture, error, limits));
  EXPECT_TRUE(picture.pixels.empty());
  EXPECT_EQ(picture.width, 0);
  return error;
}

int Component(Pixel p, int c) { return static_cast<int>((p >> (16 - 8 * c)) & 0xFF); }

TEST(PictureReaderTest, EveryKindOfPngGivesItsPixels) {
  const std::vector<unsigned char> rgb = Pattern(7, 5, 3);
  DecodedPicture picture = Decoded(Png(7, 5, PNG_FORMAT_RGB, rgb));
  ASSERT_EQ(picture.width, 7);
  ASSERT_EQ(picture.height, 5);
  for (std::size_t i = 0; i < picture.pixels.size(); ++i) {
    for (int c = 0; c < 3; ++c) EXPECT_EQ(Component(picture.pixels[i], c), rgb[i * 3 + c]) << i;
  }
  // Grey, a colour map and 16 bits a component give the same colours.
  const std::vector<unsigned char> grey = Pattern(7, 5, 1);
  picture = Decoded(Png(7, 5, PNG_FORMAT_GRAY, grey));
  EXPECT_EQ(picture.pixels[3], Pixel{grey[3]} * 0x010101u);
  // The editor's own pictures are PNG files of a palette.
  TempFolder folder;
  const std::vector<Pixel> two = {0xC8C8C8, 0x0000FF, 0xC8C8C8, 0x0000FF};
  std::string why;
  ASSERT_TRUE(WritePngFile(folder.Path("palette.png"), two.data(), 2, 2, why)) << why;
  ASSERT_TRUE(ReadPictureFile(folder.Path("palette.png"), picture, why)) << why;
  EXPECT_EQ(picture.pixels, two);
  std::vector<unsigned char> wide;
  for (int i = 0; i < 7 * 5 * 3; ++i) {
    const png_uint_16 value = i % 3 == 0 ? 65535 : 0;  // linear red
    wide.push_back(static_cast<unsigned char>(value & 0xFF));
    wide.push_back(static_cast<unsigned char>(value >> 8));
  }
  EXPECT_EQ(Decoded(Png(7, 5, PNG_FORMAT_LINEAR_RGB, wide)).pixels[0], 0xFF0000u);
  // Transparency is composed on black.
  std::vector<unsigned char> rgba = {255, 255, 255, 255, 255, 255, 255, 0, 200, 100, 50, 128};
  picture = Decoded(Png(3, 1, PNG_FORMAT_RGBA, rgba));
  EXPECT_EQ(picture.pixels[0], 0xFFFFFFu);
  EXPECT_EQ(picture.pixels[1], 0u);
  EXPECT_EQ(picture.pixels[2], 0x643219u);
}

TEST(PictureReaderTest, JpegsInColourGreyAndProgressiveScans) {
  const std::vector<unsigned char> flat(16 * 8 * 3, 0);
  std::vector<unsigned char> red = flat;
  for (std::size_t i = 0; i < red.size(); i += 3) red[i] = 255;
  for (const bool progressive : {false, true}) {
    const DecodedPicture picture = Decoded(Jpeg(16, 8, 3, JCS_RGB, red, progressive));
    ASSERT_EQ(picture.width, 16);
    ASSERT_EQ(picture.height, 8);
    for (const Pixel p : picture.pixels) {
      EXPECT_GE(Component(p, 0), 245);
      EXPECT_LE(Component(p, 1), 10);
      EXPECT_LE(Component(p, 2), 10);
    }
  }
  const std::vector<unsigned char> grey(16 * 8, 128);
  for (const Pixel p : Decoded(Jpeg(16, 8, 1, JCS_GRAYSCALE, grey)).pixels) {
    EXPECT_NEAR(Component(p, 0), 128, 2);
    EXPECT_EQ(Component(p, 0), Component(p, 2));
  }
  // CMYK as Adobe writes it, the inks inverted: all cyan and no black ink is cyan.
  std::vector<unsigned char> cmyk;
  for (int i = 0; i < 16 * 8; ++i) cmyk.insert(cmyk.end(), {0, 255, 255, 255});
  for (const Pixel p : Decoded(Jpeg(16, 8, 4, JCS_CMYK, cmyk)).pixels) {
    EXPECT_LE(Component(p, 0), 10);
    EXPECT_GE(Component(p, 1), 245);
    EXPECT_GE(Component(p, 2), 245);
  }
}

TEST(PictureReaderTest, AGifGivesItsFirstFrameOnBlack) {
  // A 6 x 10 screen; the first frame covers 4 x 9 of it from (1, 1), interlaced,
  // with colour 3 transparent; the second frame would paint it all white.
  GifFrame first{1, 1, 4, 9, true, 3, {}};
  for (int y = 0; y < 9; ++y) {
    for (int x = 0; x < 4; ++x) first.indices.push_back(static_cast<GifByteType>(x == 3 ? 3 : y % 3));
  }
  GifFrame second{0, 0, 6, 10, false, -1, std::vector<GifByteType>(60, 1)};
  const DecodedPicture picture =
      Decoded(Gif(6, 10, {0xFF0000, 0xFFFFFF, 0x0000FF, 0x00FF00}, {first, second}));
  ASSERT_EQ(picture.width, 6);
  ASSERT_EQ(picture.height, 10);
  const auto at = [&](int x, int y) { return picture.pixels[static_cast<std::size_t>(y) * 6 + x]; };
  EXPECT_EQ(at(0, 0), 0u);         // outside the frame
  EXPECT_EQ(at(1, 1), 0xFF0000u);  // frame row 0
  EXPECT_EQ(at(2, 2), 0xFFFFFFu);  // frame row 1
  EXPECT_EQ(at(3, 3), 0x0000FFu);  // frame row 2
  EXPECT_EQ(at(1, 9), 0x0000FFu);  // frame row 8, the last of the interlace
  EXPECT_EQ(at(4, 5), 0u);         // transparent
  EXPECT_EQ(at(5, 5), 0u);
}

TEST(PictureReaderTest, DamagedAndCutPicturesAreRefusedWithTheReason) {
  const Bytes png = Png(20, 10, PNG_FORMAT_RGB, Pattern(20, 10, 3));
  const Bytes jpeg = Jpeg(20, 10, 3, JCS_RGB, Pattern(20, 10, 3));
  GifFrame frame{0, 0, 20, 10, false, -1, std::vector<GifByteType>(200)};
  for (std::size_t i = 0; i < frame.indices.size(); ++i) frame.indices[i] = static_cast<GifByteType>(i % 4);
  const Bytes gif = Gif(20, 10, {0, 0xFFFFFF, 0xFF0000, 0x00FF00}, {frame});
  const auto cut = [](const Bytes& bytes, std::size_t size) {
    return Bytes(bytes.begin(), bytes.begin() + size);
  };
  const struct {
    Bytes bytes;
    const char* starts;
  } cases[] = {
      {Bytes(), "not a PNG, JPEG or GIF picture"},
      {Bytes{'B', 'M', 0, 0}, "not a PNG, JPEG or GIF picture"},
      {cut(png, 8), "the PNG data is cut short"},
      {cut(png, 30), "the PNG data is cut short"},
      {cut(png, png.size() / 2), "the PNG data is cut short"},
      {cut(jpeg, 3), "the JPEG data is cut short"},
      {cut(jpeg, jpeg.size() / 2), "the JPEG data is cut short"},
      {cut(jpeg, jpeg.size() - 10), "the JPEG data is cut short"},
      {cut(gif, 6), "the GIF data is cut short"},
      {cut(gif, gif.size() / 2), "the GIF data is cut short"},
      // A GIF with no frame.
      {Gif(4, 4, {0, 0xFFFFFF}, {}), "the GIF file holds no picture"},
  };
  for (const auto& c : cases) {
    const std::string error = Refusal(c.bytes);
    EXPECT_EQ(error.substr(0, std::string(c.starts).size()), c.starts) << error;
  }
  // A PNG whose pixels are damaged, its checksums fixed or not.
  Bytes damaged = png;
  for (std::size_t i = 45; i < 60; ++i) damaged[i] ^= 0x5A;
  EXPECT_EQ(Refusal(damaged).substr(0, 23), "the PNG data is damaged");
  // A JPEG whose frame says 3 bits a sample.
  Bytes precision = jpeg;
  for (std::size_t i = 0; i + 4 < precision.size(); ++i) {
    if (precision[i] == 0xFF && precision[i + 1] == 0xC0) {
      precision[i + 4] = 3;
      break;
    }
  }
  EXPECT_EQ(Refusal(precision).substr(0, 26), "the JPEG data is damaged (");
  // What follows the pixels is not needed: a PNG without its end chunk gives its picture.
  EXPECT_EQ(Decoded(cut(png, png.size() - 12)).width, 20);
}

TEST(PictureReaderTest, PicturesBeyondTheLimitsAreRefusedNamingThem) {
  // The program's limits: 8192 across and down.
  const std::string wide = Refusal(Png(9000, 1, PNG_FORMAT_GRAY, std::vector<unsigned char>(9000)));
  EXPECT_EQ(
      wide,
      "the picture is too large (9000 x 1 pixels; the limit is 8192 pixels across and down and 16 million "
      "pixels)");
  // Smaller limits, for each reader: the side and the count of pixels.
  PictureLimits small;
  small.maxSide = 30;
  small.maxPixels = 400;
  const std::string side =
      "the picture is too large (31 x 2 pixels; the limit is 30 pixels across and down and 400 pixels)";
  const std::string count =
      "the picture is too large (25 x 20 pixels; the limit is 30 pixels across and down and 400 pixels)";
  EXPECT_EQ(Refusal(Png(31, 2, PNG_FORMAT_GRAY, std::vector<unsigned char>(62)), small), side);
  EXPECT_EQ(Refusal(Png(25, 20, PNG_FORMAT_GRAY, std::vector<unsigned char>(500)), small), count);
  EXPECT_EQ(Refusal(Jpeg(31, 2, 1, JCS_GRAYSCALE, std::vector<unsigned char>(62)), small), side);
  EXPECT_EQ(Refusal(Jpeg(25, 20, 1, JCS_GRAYSCALE, std::vector<unsigned char>(500)), small), count);
  GifFrame frame{0, 0, 25, 20, false, -1, std::vector<GifByteType>(500)};
  EXPECT_EQ(Refusal(Gif(25, 20, {0, 0xFFFFFF}, {frame}), small), count);
  // A frame larger than its screen.
  GifFrame beyond{0, 0, 31, 2, false, -1, std::vector<GifByteType>(62)};
  EXPECT_EQ(Refusal(Gif(10, 2, {0, 0xFFFFFF}, {beyond}), small), side);
  EXPECT_EQ(Decoded(Png(20, 20, PNG_FORMAT_GRAY, std::vector<unsigned char>(400)), small).width, 20);
}

TEST(PictureReaderTest, FilesAreReadWithinTheirLimitAndOnlyWhenRegular) {
  TempFolder folder;
  const Bytes png = Png(20, 10, PNG_FORMAT_RGB, Pattern(20, 10, 3));
  const std::string path = folder.Write("picture.png", std::string(png.begin(), png.end()));
  DecodedPicture picture;
  std::string error;
  ASSERT_TRUE(ReadPictureFile(path, picture, error)) << error;
  EXPECT_EQ(picture.width, 20);
  PictureLimits small;
  small.maxFileBytes = png.size() - 1;
  EXPECT_FALSE(ReadPictureFile(path, picture, error, small));
  EXPECT_EQ(error,
            "the file is larger than " + std::to_string(png.size() - 1) + " bytes, the limit for a picture");
  EXPECT_TRUE(picture.pixels.empty());
  EXPECT_FALSE(ReadPictureFile(folder.Path(""), picture, error));
  EXPECT_EQ(error, "not a regular file (a folder, a pipe or a device)");
  EXPECT_FALSE(ReadPictureFile(folder.Path("missing.png"), picture, error));
  EXPECT_EQ(error, "No such file or directory");
  EXPECT_FALSE(ReadPictureFile(folder.Write("notes.gif", "GIF but not really"), picture, error));
  EXPECT_EQ(error, "not a PNG, JPEG or GIF picture");
}

}  // namespace
