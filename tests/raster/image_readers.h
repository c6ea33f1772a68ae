// SPDX-License-Identifier: GPL-3.0-or-later
// PNG and GIF files read back with libpng and giflib, for the tests of the
// pictures that the editor and the tool write.
#pragma once

#include <gif_lib.h>
#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "raster/pixel.h"

// Reads picture files back into plain pixels of the form 0xRRGGBB, so that tests can compare them
// with what was written. A PNG is read twice, once for how the file stores its colours and once
// for the pixels. A GIF is loaded whole into an owning pointer, from which the picture and delay
// of a frame are then taken. Failures are reported by ok staying false or by a null pointer, so
// callers must check before they use the rest.
struct ReadPng {
  bool ok = false;
  int width = 0;
  int height = 0;
  png_byte colourType = 0;
  png_byte bitDepth = 0;
  std::vector<Pixel> pixels;
};

inline ReadPng ReadPngFile(const std::string& path) {
  ReadPng result;
  // The header says how the file stores its colours.
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) return result;
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  // libpng reports an error by jumping back to here with a value other than 0. The header is then
  // skipped, and the cleanup below runs in both cases.
  if (setjmp(png_jmpbuf(png)) == 0) {
    png_init_io(png, file);
    png_read_info(png, info);
    result.colourType = png_get_color_type(png, info);
    result.bitDepth = png_get_bit_depth(png, info);
  }
  png_destroy_read_struct(&png, &info, nullptr);
  std::fclose(file);

  // The simplified interface opens the file again by itself and converts whatever it finds to the
  // requested format, so it could not have told how the colours are stored.
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return result;
  // Set after the header is read, which fills in this structure, and before PNG_IMAGE_SIZE, which
  // depends on it.
  image.format = PNG_FORMAT_RGB;
  std::vector<png_byte> rgb(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) return result;
  result.width = static_cast<int>(image.width);
  result.height = static_cast<int>(image.height);
  for (std::size_t i = 0; i + 2 < rgb.size(); i += 3) {
    result.pixels.push_back((Pixel{rgb[i]} << 16) | (Pixel{rgb[i + 1]} << 8) | rgb[i + 2]);
  }
  result.ok = true;
  return result;
}

// Lets unique_ptr close the file and free the frames. It is not called for a null pointer.
struct GifCloser {
  void operator()(GifFileType* gif) const { DGifCloseFile(gif, nullptr); }
};
using GifFile = std::unique_ptr<GifFileType, GifCloser>;

inline GifFile SlurpGif(const std::string& path) {
  int error = 0;
  GifFile gif(DGifOpenFileName(path.c_str(), &error));
  // When reading the frames fails, the local pointer still closes the file on return.
  if (!gif || DGifSlurp(gif.get()) != GIF_OK) return nullptr;
  return gif;
}

// The picture shown after frame `last`, each frame drawn over the one before.
inline std::vector<Pixel> GifPicture(const GifFileType& gif, int last) {
  std::vector<Pixel> picture(static_cast<std::size_t>(gif.SWidth) * gif.SHeight, 0);
  // Paints the frames in order without regard to transparency or disposal. The number in last must
  // be below ImageCount.
  for (int f = 0; f <= last; ++f) {
    const SavedImage& frame = gif.SavedImages[f];
    // A frame's own colour table goes before the file's common one.
    const ColorMapObject* map =
        frame.ImageDesc.ColorMap != nullptr ? frame.ImageDesc.ColorMap : gif.SColorMap;
    for (int y = 0; y < frame.ImageDesc.Height; ++y) {
      for (int x = 0; x < frame.ImageDesc.Width; ++x) {
        const GifColorType c = map->Colors[frame.RasterBits[y * frame.ImageDesc.Width + x]];
        picture[static_cast<std::size_t>(frame.ImageDesc.Top + y) * gif.SWidth + frame.ImageDesc.Left + x] =
            (Pixel{c.Red} << 16) | (Pixel{c.Green} << 8) | c.Blue;
      }
    }
  }
  return picture;
}

inline int DelayOf(const GifFileType& gif, int frame) {
  // Zeroed first, so a frame without a control block gives a delay of 0. giflib asks for a pointer
  // to non-const, hence the cast.
  GraphicsControlBlock control{};
  DGifSavedExtensionToGCB(const_cast<GifFileType*>(&gif), frame, &control);
  return control.DelayTime;
}
