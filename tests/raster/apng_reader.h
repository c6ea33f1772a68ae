// SPDX-License-Identifier: GPL-3.0-or-later
// Animated PNG files read back for the tests, with zlib and the chunk rules
// of the format: every CRC, the sequence numbers of the animation chunks,
// the frames' rectangles inside the picture, the five row filters, and each
// frame drawn over the picture before it as its dispose and blend say.
#pragma once

#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "raster/pixel.h"

// The rectangle is in pixels of the whole picture. The picture is a full copy, so a test can
// compare frames without replaying the earlier ones.
struct ApngFrame {
  std::vector<Pixel> picture;  // the whole picture once the frame is drawn
  int x = 0, y = 0, width = 0, height = 0;
  int delayNumerator = 0;
  int delayDenominator = 0;
  // The delay in hundredths of a second.
  int Centiseconds() const {
    // The format reads a denominator of 0 as 100, so the numerator then already counts hundredths.
    // Otherwise the division drops the fraction: 1/30 gives 100 / 30 = 3.
    return delayDenominator == 0 ? delayNumerator : delayNumerator * 100 / delayDenominator;
  }
};

struct ReadApng {
  // Set only after the last check, so an early return leaves it false even when other fields and
  // some frames are already filled in.
  bool ok = false;
  std::string problem;  // why not
  int width = 0;
  int height = 0;
  int bitDepth = 0;
  int colourType = 0;
  std::uint32_t declaredFrames = 0;  // acTL's count
  std::uint32_t plays = 0;
  std::vector<ApngFrame> frames;
};

namespace apng_reading {

// Big-endian, as PNG stores its numbers; at + 3 must lie inside the data. Widening each byte
// before the shift keeps a top byte of 0x80 or more out of an int's sign bit.
inline std::uint32_t Uint32At(const std::vector<std::uint8_t>& data, std::size_t at) {
  return (std::uint32_t{data[at]} << 24) | (std::uint32_t{data[at + 1]} << 16) |
         (std::uint32_t{data[at + 2]} << 8) | data[at + 3];
}

// Picks the neighbour nearest to a + b - c, ties going to a, then b. The order of the tests
// matters, as the encoder breaks ties the same way. With a = 10, b = 20, c = 15 the estimate is
// 15, so c is returned.
inline int Paeth(int a, int b, int c) {
  const int p = a + b - c;
  const int pa = p > a ? p - a : a - p;
  const int pb = p > b ? p - b : b - p;
  const int pc = p > c ? p - c : c - p;
  if (pa <= pb && pa <= pc) return a;
  return pb <= pc ? b : c;
}

// Inflates a frame's data and draws its rectangle into `picture`.
inline bool DrawFrame(ReadApng& read, const std::vector<Pixel>& palette,
                      const std::vector<std::uint8_t>& data, ApngFrame& frame, std::vector<Pixel>& picture) {
  const int channels = read.colourType == 2 ? 3 : 1;
  const std::size_t bitsPerPixel = static_cast<std::size_t>(read.bitDepth) * channels;
  // Rows start on whole bytes, so the bits round up: 5 pixels of 4 bits are 20 bits, (20 + 7) / 8
  // = 3 bytes.
  const std::size_t stride = (static_cast<std::size_t>(frame.width) * bitsPerPixel + 7) / 8;
  // The filters look back whole bytes, so pixels smaller than a byte still use a distance of 1.
  const std::size_t bpp = std::max<std::size_t>(1, bitsPerPixel / 8);
  // One extra byte a row holds the row's filter type.
  std::vector<std::uint8_t> raw((stride + 1) * static_cast<std::size_t>(frame.height));
  uLongf length = static_cast<uLongf>(raw.size());
  // Too much data makes uncompress fail for want of room; too little shows only in the length it
  // hands back, hence both tests.
  if (uncompress(raw.data(), &length, data.data(), static_cast<uLong>(data.size())) != Z_OK ||
      length != raw.size()) {
    read.problem = "frame data does not inflate to its rows";
    return false;
  }
  // The row above a frame's first row counts as zeros, and each frame starts afresh with its own.
  std::vector<std::uint8_t> previous(stride, 0);
  std::vector<std::uint8_t> row(stride);
  for (int y = 0; y < frame.height; ++y) {
    const std::uint8_t* in = raw.data() + static_cast<std::size_t>(y) * (stride + 1);
    const int filter = in[0];
    if (filter > 4) {
      read.problem = "unknown row filter";
      return false;
    }
    for (std::size_t i = 0; i < stride; ++i) {
      const int left = i >= bpp ? row[i - bpp] : 0;
      const int up = previous[i];
      const int corner = i >= bpp ? previous[i - bpp] : 0;
      // In the order of the filter types 0 to 4, so the row's filter byte is the index. The
      // neighbours are bytes already unfiltered, not raw ones.
      const int predictors[5] = {0, left, up, (left + up) / 2, Paeth(left, up, corner)};
      // The sum wraps at 256, as the filters require: 200 + 100 is stored as 44.
      row[i] = static_cast<std::uint8_t>(in[1 + i] + predictors[filter]);
    }
    for (int x = 0; x < frame.width; ++x) {
      Pixel pixel = 0;
      if (channels == 3) {
        pixel = (Pixel{row[3 * x]} << 16) | (Pixel{row[3 * x + 1]} << 8) | row[3 * x + 2];
      } else {
        const int perByte = 8 / read.bitDepth;
        // The leftmost pixel sits in the highest bits. At 2 bits, x = 5 is the second pixel of
        // byte 1: shift 8 - 2 * 2 = 4.
        const int shift = 8 - read.bitDepth * (x % perByte + 1);
        const int index = (row[x / perByte] >> shift) & ((1 << read.bitDepth) - 1);
        if (static_cast<std::size_t>(index) >= palette.size()) {
          read.problem = "a palette index beyond the palette";
          return false;
        }
        pixel = palette[index];
      }
      picture[static_cast<std::size_t>(frame.y + y) * read.width + frame.x + x] = pixel;
    }
    previous = row;
  }
  return true;
}

}  // namespace apng_reading

inline ReadApng ReadApngFile(const std::string& path) {
  using apng_reading::Uint32At;
  ReadApng read;
  std::ifstream stream(path, std::ios::binary);
  const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(stream),
                                        std::istreambuf_iterator<char>()};
  static const std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  if (bytes.size() < 8 || !std::equal(kSignature, kSignature + 8, bytes.begin())) {
    read.problem = "no PNG signature";
    return read;
  }
  std::vector<Pixel> palette;
  std::vector<Pixel> picture;
  std::vector<std::uint8_t> frameData;
  ApngFrame frame;
  bool inFrame = false;
  bool seenIdat = false;
  bool ended = false;
  std::uint32_t nextSequence = 0;
  // A frame's data may span several chunks, so it is drawn only when the next fcTL or IEND shows
  // that it is complete. With no frame open this does nothing and succeeds.
  auto finishFrame = [&]() {
    if (!inFrame) return true;
    inFrame = false;
    if (!apng_reading::DrawFrame(read, palette, frameData, frame, picture)) return false;
    frame.picture = picture;
    read.frames.push_back(frame);
    frameData.clear();
    return true;
  };
  auto sequence = [&](const std::vector<std::uint8_t>& data) {
    // fcTL and fdAT share one count from 0, while IDAT carries no number: fcTL 0, IDAT, fcTL 1,
    // fdAT 2, fcTL 3.
    if (Uint32At(data, 0) != nextSequence++) {
      read.problem = "animation chunks out of sequence";
      return false;
    }
    return true;
  };
  std::size_t at = 8;
  // 12 bytes are the least a chunk takes: length, type and CRC around empty data.
  while (at + 12 <= bytes.size() && !ended) {
    const std::uint32_t length = Uint32At(bytes, at);
    if (at + 12 + length > bytes.size()) {
      read.problem = "a chunk runs past the end";
      return read;
    }
    const std::string type(bytes.begin() + static_cast<long>(at) + 4,
                           bytes.begin() + static_cast<long>(at) + 8);
    const std::vector<std::uint8_t> data(bytes.begin() + static_cast<long>(at) + 8,
                                         bytes.begin() + static_cast<long>(at + 8 + length));
    // The CRC covers the type and the data but not the length field, hence the start at + 4 and
    // length + 4 bytes.
    const uLong crc = crc32(0L, bytes.data() + at + 4, length + 4);
    if (crc != Uint32At(bytes, at + 8 + length)) {
      read.problem = "bad CRC in " + type;
      return read;
    }
    at += 12 + length;
    if (type == "IHDR") {
      read.width = static_cast<int>(Uint32At(data, 0));
      read.height = static_cast<int>(Uint32At(data, 4));
      read.bitDepth = data[8];
      read.colourType = data[9];
      picture.assign(static_cast<std::size_t>(read.width) * read.height, 0);
    } else if (type == "PLTE") {
      for (std::size_t i = 0; i + 2 < data.size(); i += 3) {
        palette.push_back((Pixel{data[i]} << 16) | (Pixel{data[i + 1]} << 8) | data[i + 2]);
      }
    } else if (type == "acTL") {
      if (seenIdat) {
        read.problem = "acTL after the image data";
        return read;
      }
      read.declaredFrames = Uint32At(data, 0);
      read.plays = Uint32At(data, 4);
    } else if (type == "fcTL") {
      // The frame before must be drawn first, since the lines below overwrite the rectangle it is
      // drawn with.
      if (!finishFrame() || !sequence(data)) return read;
      frame = ApngFrame();
      frame.width = static_cast<int>(Uint32At(data, 4));
      frame.height = static_cast<int>(Uint32At(data, 8));
      frame.x = static_cast<int>(Uint32At(data, 12));
      frame.y = static_cast<int>(Uint32At(data, 16));
      frame.delayNumerator = (data[20] << 8) | data[21];
      frame.delayDenominator = (data[22] << 8) | data[23];
      if (data[24] != 0 || data[25] != 0) {
        read.problem = "a dispose or blend other than none and source";
        return read;
      }
      // The first frame must fill the picture, so later frames, which may be smaller, always draw
      // over pixels that a frame has set.
      if (frame.width <= 0 || frame.height <= 0 || frame.x + frame.width > read.width ||
          frame.y + frame.height > read.height ||
          (read.frames.empty() &&
           (frame.x != 0 || frame.y != 0 || frame.width != read.width || frame.height != read.height))) {
        read.problem = "a frame outside the picture, or a first frame smaller than it";
        return read;
      }
      inFrame = true;
    } else if (type == "IDAT") {
      seenIdat = true;
      // The frames list stays empty until the second fcTL closes the first frame, so IDAT is
      // accepted only between the first fcTL and the second.
      if (!read.frames.empty() || !inFrame) {
        read.problem = "image data that is not the first frame's";
        return read;
      }
      frameData.insert(frameData.end(), data.begin(), data.end());
    } else if (type == "fdAT") {
      if (!inFrame || !sequence(data)) return read;
      // The first four bytes are the sequence number; the rest continues the zlib stream just as
      // IDAT data does.
      frameData.insert(frameData.end(), data.begin() + 4, data.end());
    } else if (type == "IEND") {
      if (!finishFrame()) return read;
      ended = true;
    }
  }
  if (!ended) {
    read.problem = "no IEND";
    return read;
  }
  if (read.declaredFrames != read.frames.size()) {
    read.problem = "acTL counts another number of frames";
    return read;
  }
  read.ok = true;
  return read;
}
