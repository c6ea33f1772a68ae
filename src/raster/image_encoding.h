// SPDX-License-Identifier: GPL-3.0-or-later
// What the writers of the picture files share: the colours of a picture
// numbered for a palette, the rows packed as PNG stores them, the part of a
// frame that changed, and the output file that is removed again unless every
// byte reached it.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

#include "raster/cell_pixels.h"
#include "raster/pixel.h"

// The most colours a palette holds, in PNG and GIF alike.
constexpr std::size_t kMaxColours = 256;

// The colours of a picture, numbered in the order met, found again by
// hashing.
class ColourIndex {
 public:
  // The number of `pixel`, given one when it is new; -1 when the table is full.
  int IndexOf(Pixel pixel) {
    std::size_t slot = Hash(pixel);
    while (m_Slots[slot].used) {
      if (m_Slots[slot].pixel == pixel) return m_Slots[slot].index;
      slot = (slot + 1) & (kSlots - 1);
    }
    if (m_Colours.size() >= kMaxColours) return -1;
    m_Slots[slot] = {pixel, static_cast<int>(m_Colours.size()), true};
    m_Colours.push_back(pixel);
    return m_Slots[slot].index;
  }
  const std::vector<Pixel>& Colours() const { return m_Colours; }

 private:
  static constexpr std::size_t kSlots = 1024;  // four times the most colours: short probes
  struct Slot {
    Pixel pixel = 0;
    int index = 0;
    bool used = false;
  };
  static std::size_t Hash(Pixel pixel) { return (pixel * 2654435761u) >> 22; }
  Slot m_Slots[kSlots] = {};
  std::vector<Pixel> m_Colours;
};

// Numbers every pixel by its colour; false when there are more than 256.
bool IndexPixels(const Pixel* pixels, std::size_t count, ColourIndex& colours,
                 std::vector<std::uint8_t>& out);

// The 256 most frequent colours of `counts` (the more frequent first, of
// equal ones the lower value) and, for every colour counted, the number of
// the nearest of them.
void NearestOfCommonest(const std::unordered_map<Pixel, std::size_t>& counts, std::vector<Pixel>& colours,
                        std::unordered_map<Pixel, std::uint8_t>& nearest);

// The bits a PNG palette index takes for that many colours: 1, 2, 4 or 8.
int BitDepthFor(std::size_t colours);

// The rows of indices as PNG stores them, several pixels to a byte below
// 8 bits, the first in the high bits; each row starts on a byte.
std::vector<std::uint8_t> PackRows(std::vector<std::uint8_t>&& indices, int width, int height, int bits,
                                   std::size_t stride);

// The smallest rectangle holding every pixel in which `frame` differs from
// `before` (both width x height); at least one pixel.
template <typename Sample>
PixelRect ChangedRect(const Sample* before, const Sample* frame, int width, int height) {
  int x0 = width, y0 = height, x1 = -1, y1 = -1;
  const std::size_t rowBytes = static_cast<std::size_t>(width) * sizeof(Sample);
  for (int y = 0; y < height; ++y) {
    const Sample* a = before + static_cast<std::size_t>(y) * width;
    const Sample* b = frame + static_cast<std::size_t>(y) * width;
    if (std::memcmp(a, b, rowBytes) == 0) continue;
    y0 = std::min(y0, y);
    y1 = y;
    for (int x = 0; x < width; ++x) {
      if (a[x] != b[x]) {
        x0 = std::min(x0, x);
        x1 = std::max(x1, x);
      }
    }
  }
  if (x1 < 0) return {0, 0, 1, 1};
  return {x0, y0, x1 - x0 + 1, y1 - y0 + 1};
}

// PNG and GIF sizes (GIF counts in 16 bits); `error` says why not.
bool ValidPictureSize(int width, int height, std::string& error);

// The text of errno after `what`.
std::string ErrnoText(const char* what);

// The file being written: only a regular file, opened without waiting on a
// pipe, so that a picture is never sent into a device or a pipe that no one
// reads. It is removed again unless Keep() was called, so that a failed write
// leaves no cut picture.
class OutputFile {
 public:
  explicit OutputFile(const std::string& path);
  ~OutputFile();
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;
  std::FILE* Get() const { return m_File; }
  // Why it could not be opened.
  const std::string& OpenError() const { return m_OpenError; }
  // Closes the file, checking that every byte reached it.
  bool Close(std::string& error);
  void Keep() { m_Kept = true; }

 private:
  std::string m_Path;
  std::FILE* m_File = nullptr;
  std::string m_OpenError;
  bool m_Kept = false;
};
