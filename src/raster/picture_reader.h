// SPDX-License-Identifier: GPL-3.0-or-later
// Pictures read from PNG, JPEG and GIF files (libpng, libjpeg-turbo,
// giflib), for the conversion of a picture into mosaics and for the tracing
// picture under the page. Every reader is bounded: any bytes give either a
// picture within the limits or a failure that says why, never a read or a
// write outside the buffers.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "raster/pixel.h"

// The largest pictures read: more pixels than a page's 78 x 72 sextants
// could ever use, and few enough that the decoded picture stays small.
struct PictureLimits {
  int maxSide = 8192;                     // pixels across and down
  std::size_t maxPixels = 4096u * 4096u;  // width x height
  std::size_t maxFileBytes = 64u << 20;   // the file itself
};

struct DecodedPicture {
  int width = 0;
  int height = 0;
  // width x height, row by row; transparent parts are composed on black,
  // the colour that lets a page's picture show nothing there.
  std::vector<Pixel> pixels;
};

enum class PictureFormat { Unknown, Png, Jpeg, Gif };

// The format that `data` starts as, by its signature.
PictureFormat PictureFormatOf(const unsigned char* data, std::size_t size);

// Decodes the picture in `data` (PNG, JPEG or GIF, told by its signature;
// of a GIF, the first frame). On failure `out` is empty and `error` says
// why in a few words, naming the limit that the picture went beyond.
bool DecodePicture(const unsigned char* data, std::size_t size, DecodedPicture& out, std::string& error,
                   const PictureLimits& limits = {});

// Reads and decodes the picture file at `path` (a regular file only: see
// OpenRegularFile).
bool ReadPictureFile(const std::string& path, DecodedPicture& out, std::string& error,
                     const PictureLimits& limits = {});
