// SPDX-License-Identifier: GPL-3.0-or-later
// Animations of any length, written frame by frame: GIF through giflib, and
// animated PNG (APNG), whose animation chunks are written here around frames
// compressed with zlib, as libpng writes none.
#pragma once

#include <string>

#include "raster/pixel.h"

enum class AnimationType { Gif, Apng };

// The frames of an animation, made when asked for. The writers go through
// them twice, for their colours and their number first and then for their
// pictures, so that no more than two pictures are held at a time however
// long the animation is.
class AnimationSource {
 public:
  virtual ~AnimationSource() = default;
  // Goes back to the first frame; the frames then come again as before.
  virtual void Rewind() = 0;
  // The next frame: `pixels` (width x height, kept until the next call)
  // shown for `centiseconds`. False after the last one.
  virtual bool Next(const Pixel*& pixels, int& centiseconds) = 0;
};

// The longest time one frame of either file holds, in hundredths of a
// second: GIF's delay and APNG's delay numerator have 16 bits.
constexpr int kLongestFrameCentiseconds = 65535;

// Writes the frames of `source` (each width x height) as an animation of
// `type` that loops for ever. Equal frames in a row become one, their times
// added; a time longer than a frame holds goes on in frames that change
// nothing. Each frame after the first holds only the rectangle in which it
// differs from the one before. Colours: a palette of them all where there
// are no more than 256; beyond that a GIF takes the 256 most frequent and
// each other colour the nearest of them, an APNG every pixel as it is (RGB).
// The file is a regular file or a new one; on failure `error` says why and
// no file is left behind.
bool WriteAnimationFile(const std::string& path, AnimationType type, int width, int height,
                        AnimationSource& source, std::string& error);
