// SPDX-License-Identifier: GPL-3.0-or-later
// Pictures of the page as PNG and GIF files, through libpng and giflib.
#pragma once

#include <string>
#include <vector>

#include "raster/pixel.h"

struct ImageFrame {
  std::vector<Pixel> pixels;  // width x height, row by row
  int delayCentiseconds = 0;  // how long an animation shows the frame
};

// Writes `pixels` (width x height) as a PNG file: indexed colour when the
// picture has no more than 256 colours, as most pages do, else 8-bit RGB.
// On failure `error` says why in a few words and no file is left behind.
bool WritePngFile(const std::string& path, const Pixel* pixels, int width, int height, std::string& error);

// Writes the frames (each width x height) as a GIF file, animated and
// looping for ever when there are several. A picture of more than 256
// colours takes its 256 most frequent ones, each other colour the nearest
// of them. On failure `error` says why and no file is left behind.
bool WriteGifFile(const std::string& path, int width, int height, const std::vector<ImageFrame>& frames,
                  std::string& error);
