// SPDX-License-Identifier: GPL-3.0-or-later
// A GIF written through giflib frame after frame, as both the still and
// flashing pictures and the carousel's animations write it: one global
// palette, an endless loop when there are several frames, and each frame
// drawn over the one before within the rectangle where it changed.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "raster/cell_pixels.h"
#include "raster/pixel.h"

struct GifFileType;

class GifStream {
 public:
  GifStream() = default;
  ~GifStream();
  GifStream(const GifStream&) = delete;
  GifStream& operator=(const GifStream&) = delete;

  // Begins the GIF on `file` (giflib writes through a handle of its own of
  // the same file) with the palette `colours` (at most 256); `loops` for an
  // animation that repeats for ever. False, with the reason in `error`.
  bool Open(std::FILE* file, int width, int height, const std::vector<Pixel>& colours, bool loops,
            std::string& error);
  // Writes the part `rect` of a frame whose palette numbers, row after row
  // of the whole width, are `indices`, shown for `centiseconds` (0: a still).
  bool Frame(const std::uint8_t* indices, PixelRect rect, int centiseconds, std::string& error);
  // Ends the GIF; false when giflib could not finish it.
  bool Close(std::string& error);

 private:
  bool Failed(std::string& error, int code) const;

  GifFileType* m_Gif = nullptr;
  int m_Width = 0;
};
