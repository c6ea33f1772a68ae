// SPDX-License-Identifier: GPL-3.0-or-later
// DecodePicture on arbitrary bytes: the PNG, JPEG and GIF readers. A
// picture that decodes keeps within the limits, and goes into the mosaics of
// a small area of a page, of whatever shape it is.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "editor/picture_mosaics.h"
#include "null_diag.h"
#include "page/ttx_page.h"
#include "raster/picture_reader.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  SilenceDiag();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // Smaller limits than the program's keep each run short.
  PictureLimits limits;
  limits.maxSide = 4096;
  limits.maxPixels = 1u << 20;
  DecodedPicture picture;
  std::string error;
  if (!DecodePicture(data, size, picture, error, limits)) {
    if (error.empty() || !picture.pixels.empty()) std::abort();
    return 0;
  }
  if (picture.width <= 0 || picture.height <= 0 || picture.width > limits.maxSide ||
      picture.height > limits.maxSide ||
      picture.pixels.size() != static_cast<std::size_t>(picture.width) * picture.height) {
    std::abort();
  }
  for (const Pixel p : picture.pixels) {
    if ((p >> 24) != 0) std::abort();
  }
  TTXPage page;
  PictureOptions options;
  options.rowBackgrounds = (size & 1) != 0;
  options.dithering = (size & 2) != 0 ? PictureDithering::Threshold : PictureDithering::ErrorDiffusion;
  PictureCells cells;
  if (!ConvertPicture({picture.pixels.data(), picture.width, picture.height}, page, {{3, 4}, {11, 6}}, options,
                      cells, error) ||
      cells.rows.size() != 2 || cells.rows[0].size() != 8) {
    std::abort();
  }
  return 0;
}
