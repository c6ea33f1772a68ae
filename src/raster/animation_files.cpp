// SPDX-License-Identifier: GPL-3.0-or-later
#include "raster/animation_files.h"

#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

#include "raster/gif_stream.h"
#include "raster/image_encoding.h"

namespace {

using FrameOut = std::function<bool(const Pixel* pixels, int centiseconds)>;

// The frames as the files hold them: equal frames in a row joined into one,
// and a time longer than a frame holds cut into frames of the same picture.
class FrameJoiner {
 public:
  FrameJoiner(std::size_t pixelCount, FrameOut out) : m_Count(pixelCount), m_Out(std::move(out)) {}

  bool Add(const Pixel* pixels, int centiseconds) {
    if (!m_Pending || !std::equal(pixels, pixels + m_Count, m_Pixels.begin())) {
      if (m_Pending && !m_Out(m_Pixels.data(), m_Time)) return false;
      m_Pixels.assign(pixels, pixels + m_Count);
      m_Pending = true;
      m_Time = 0;
    }
    long long time = static_cast<long long>(m_Time) + std::max(centiseconds, 0);
    for (; time > kLongestFrameCentiseconds; time -= kLongestFrameCentiseconds) {
      if (!m_Out(m_Pixels.data(), kLongestFrameCentiseconds)) return false;
    }
    m_Time = static_cast<int>(time);
    return true;
  }
  bool Finish() { return !m_Pending || m_Out(m_Pixels.data(), m_Time); }

 private:
  std::size_t m_Count;
  FrameOut m_Out;
  std::vector<Pixel> m_Pixels;
  bool m_Pending = false;
  int m_Time = 0;
};

// Runs the frames of `source` through a joiner into `out`.
bool EachFrame(AnimationSource& source, std::size_t pixelCount, FrameOut out) {
  source.Rewind();
  FrameJoiner joiner(pixelCount, std::move(out));
  const Pixel* pixels = nullptr;
  int centiseconds = 0;
  while (source.Next(pixels, centiseconds)) {
    if (!joiner.Add(pixels, centiseconds)) return false;
  }
  return joiner.Finish();
}

// What the first pass over the frames finds: how many the file holds, and
// how often each colour shows in them.
struct FrameSurvey {
  std::size_t frames = 0;
  std::unordered_map<Pixel, std::size_t> counts;
};

// Counts the colours run by run: a page is long runs of few colours.
void CountColours(const Pixel* pixels, std::size_t count, std::unordered_map<Pixel, std::size_t>& counts) {
  std::size_t i = 0;
  while (i < count) {
    std::size_t end = i + 1;
    while (end < count && pixels[end] == pixels[i]) ++end;
    counts[pixels[i]] += end - i;
    i = end;
  }
}

// The palette's number for every pixel.
void NumberPixels(const Pixel* pixels, std::size_t count,
                  const std::unordered_map<Pixel, std::uint8_t>& numbers, std::vector<std::uint8_t>& out) {
  out.resize(count);
  Pixel last = 0;
  std::uint8_t number = 0;
  for (std::size_t i = 0; i < count; ++i) {
    if (i == 0 || pixels[i] != last) {
      last = pixels[i];
      const auto found = numbers.find(last);
      number = found != numbers.end() ? found->second : 0;
    }
    out[i] = number;
  }
}

// ------------------------------------------------------------------- GIF

bool WriteGifFrames(std::FILE* file, int width, int height, AnimationSource& source,
                    const FrameSurvey& survey, std::string& error) {
  std::vector<Pixel> colours;
  std::unordered_map<Pixel, std::uint8_t> numbers;
  NearestOfCommonest(survey.counts, colours, numbers);
  const bool animated = survey.frames > 1;
  GifStream gif;
  if (!gif.Open(file, width, height, colours, animated, error)) return false;
  const std::size_t count = static_cast<std::size_t>(width) * height;
  std::vector<std::uint8_t> before;
  std::vector<std::uint8_t> indices;
  bool first = true;
  const bool written = EachFrame(source, count, [&](const Pixel* pixels, int centiseconds) {
    NumberPixels(pixels, count, numbers, indices);
    // Drawn over the frame before, where it differs from it.
    const PixelRect rect =
        first ? PixelRect{0, 0, width, height} : ChangedRect(before.data(), indices.data(), width, height);
    first = false;
    if (!gif.Frame(indices.data(), rect, animated ? centiseconds : 0, error)) return false;
    before.swap(indices);
    return true;
  });
  return written && gif.Close(error);
}

// ------------------------------------------------------------------ APNG

void AppendUint32(std::vector<std::uint8_t>& out, std::uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(value >> shift));
}

void AppendUint16(std::vector<std::uint8_t>& out, std::uint32_t value) {
  out.push_back(static_cast<std::uint8_t>(value >> 8));
  out.push_back(static_cast<std::uint8_t>(value));
}

// A chunk: its length, type, data and the CRC of type and data. Write
// errors show when the file is closed.
void WriteChunk(std::FILE* file, const char* type, const std::vector<std::uint8_t>& data) {
  std::vector<std::uint8_t> head;
  AppendUint32(head, static_cast<std::uint32_t>(data.size()));
  head.insert(head.end(), type, type + 4);
  uLong crc = crc32(0L, head.data() + 4, 4);
  if (!data.empty()) crc = crc32(crc, data.data(), static_cast<uInt>(data.size()));
  std::vector<std::uint8_t> tail;
  AppendUint32(tail, static_cast<std::uint32_t>(crc));
  std::fwrite(head.data(), 1, head.size(), file);
  if (!data.empty()) std::fwrite(data.data(), 1, data.size(), file);
  std::fwrite(tail.data(), 1, tail.size(), file);
}

// The rows of a rectangle as PNG filters them, each after its filter type
// byte (0: none), compressed as one zlib stream, after `prefix`.
bool CompressRows(const std::vector<std::uint8_t>& rows, std::size_t stride, int height,
                  std::vector<std::uint8_t> prefix, std::vector<std::uint8_t>& out) {
  std::vector<std::uint8_t> filtered;
  filtered.reserve((stride + 1) * static_cast<std::size_t>(height));
  for (int y = 0; y < height; ++y) {
    filtered.push_back(0);
    const auto start = rows.begin() + static_cast<std::ptrdiff_t>(static_cast<std::size_t>(y) * stride);
    filtered.insert(filtered.end(), start, start + static_cast<std::ptrdiff_t>(stride));
  }
  uLongf length = compressBound(static_cast<uLong>(filtered.size()));
  out = std::move(prefix);
  const std::size_t offset = out.size();
  out.resize(offset + length);
  // Frames are large areas of few colours, which the quickest level
  // already packs well, as for the still pictures.
  if (compress2(out.data() + offset, &length, filtered.data(), static_cast<uLong>(filtered.size()),
                Z_BEST_SPEED) != Z_OK) {
    return false;
  }
  out.resize(offset + length);
  return true;
}

// The samples of rectangle `rect` of a picture `width` wide: palette numbers
// packed to `bits`, or three bytes (RGB) a pixel when `bits` is 0.
std::vector<std::uint8_t> RectSamples(const std::vector<std::uint8_t>& indices, const Pixel* pixels,
                                      int width, PixelRect rect, int bits, std::size_t& stride) {
  if (bits == 0) {
    stride = static_cast<std::size_t>(rect.width) * 3;
    std::vector<std::uint8_t> samples;
    samples.reserve(stride * static_cast<std::size_t>(rect.height));
    for (int y = rect.y; y < rect.y + rect.height; ++y) {
      const Pixel* row = pixels + static_cast<std::size_t>(y) * width + rect.x;
      for (int x = 0; x < rect.width; ++x) {
        samples.push_back(RedOf(row[x]));
        samples.push_back(GreenOf(row[x]));
        samples.push_back(BlueOf(row[x]));
      }
    }
    return samples;
  }
  std::vector<std::uint8_t> part;
  part.reserve(static_cast<std::size_t>(rect.width) * rect.height);
  for (int y = rect.y; y < rect.y + rect.height; ++y) {
    const auto start =
        indices.begin() + static_cast<std::ptrdiff_t>(static_cast<std::size_t>(y) * width + rect.x);
    part.insert(part.end(), start, start + rect.width);
  }
  stride = (static_cast<std::size_t>(rect.width) * bits + 7) / 8;
  return PackRows(std::move(part), rect.width, rect.height, bits, stride);
}

bool WriteApngFrames(std::FILE* file, int width, int height, AnimationSource& source,
                     const FrameSurvey& survey, std::string& error) {
  const bool palette = survey.counts.size() <= kMaxColours;
  std::vector<Pixel> colours;
  std::unordered_map<Pixel, std::uint8_t> numbers;
  if (palette) NearestOfCommonest(survey.counts, colours, numbers);
  const int bits = palette ? BitDepthFor(colours.size()) : 0;

  static const std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  std::fwrite(kSignature, 1, sizeof kSignature, file);
  std::vector<std::uint8_t> header;
  AppendUint32(header, static_cast<std::uint32_t>(width));
  AppendUint32(header, static_cast<std::uint32_t>(height));
  header.push_back(static_cast<std::uint8_t>(palette ? bits : 8));
  header.push_back(palette ? 3 : 2);       // colour type: palette, or RGB
  header.insert(header.end(), {0, 0, 0});  // deflate, adaptive filters, no interlace
  WriteChunk(file, "IHDR", header);
  if (palette) {
    std::vector<std::uint8_t> entries;
    for (Pixel p : colours) entries.insert(entries.end(), {RedOf(p), GreenOf(p), BlueOf(p)});
    WriteChunk(file, "PLTE", entries);
  }
  std::vector<std::uint8_t> control;
  AppendUint32(control, static_cast<std::uint32_t>(survey.frames));
  AppendUint32(control, 0);  // plays: for ever
  WriteChunk(file, "acTL", control);

  const std::size_t count = static_cast<std::size_t>(width) * height;
  std::vector<Pixel> before;
  std::vector<std::uint8_t> beforeIndices;
  std::vector<std::uint8_t> indices;
  std::uint32_t sequence = 0;
  bool first = true;
  const bool written = EachFrame(source, count, [&](const Pixel* pixels, int centiseconds) {
    PixelRect rect{0, 0, width, height};
    if (palette) {
      NumberPixels(pixels, count, numbers, indices);
      if (!first) rect = ChangedRect(beforeIndices.data(), indices.data(), width, height);
    } else if (!first) {
      rect = ChangedRect(before.data(), pixels, width, height);
    }
    // The frame's place and time; drawn over the one before, which stays.
    std::vector<std::uint8_t> frame;
    AppendUint32(frame, sequence++);
    AppendUint32(frame, static_cast<std::uint32_t>(rect.width));
    AppendUint32(frame, static_cast<std::uint32_t>(rect.height));
    AppendUint32(frame, static_cast<std::uint32_t>(rect.x));
    AppendUint32(frame, static_cast<std::uint32_t>(rect.y));
    AppendUint16(frame, static_cast<std::uint32_t>(centiseconds));
    AppendUint16(frame, 100);
    frame.push_back(0);  // dispose: none
    frame.push_back(0);  // blend: source
    WriteChunk(file, "fcTL", frame);
    std::size_t stride = 0;
    const std::vector<std::uint8_t> samples = RectSamples(indices, pixels, width, rect, bits, stride);
    // The first frame is the picture of a PNG reader without animation
    // (IDAT); each later one follows its sequence number (fdAT).
    std::vector<std::uint8_t> prefix;
    if (!first) AppendUint32(prefix, sequence++);
    std::vector<std::uint8_t> data;
    if (!CompressRows(samples, stride, rect.height, std::move(prefix), data)) {
      error = "cannot compress the frame";
      return false;
    }
    WriteChunk(file, first ? "IDAT" : "fdAT", data);
    first = false;
    if (palette) {
      beforeIndices.swap(indices);
    } else {
      before.assign(pixels, pixels + count);
    }
    return true;
  });
  if (!written) return false;
  WriteChunk(file, "IEND", {});
  return true;
}

}  // namespace

bool WriteAnimationFile(const std::string& path, AnimationType type, int width, int height,
                        AnimationSource& source, std::string& error) {
  if (!ValidPictureSize(width, height, error)) return false;
  const std::size_t count = static_cast<std::size_t>(width) * height;
  FrameSurvey survey;
  EachFrame(source, count, [&](const Pixel* pixels, int) {
    ++survey.frames;
    CountColours(pixels, count, survey.counts);
    return true;
  });
  if (survey.frames == 0) {
    error = "no picture to write";
    return false;
  }
  if (type == AnimationType::Apng && survey.frames > 0x7FFFFFFF / 2) {
    error = "too many frames for an animated PNG";
    return false;
  }
  OutputFile file(path);
  if (file.Get() == nullptr) {
    error = file.OpenError();
    return false;
  }
  const bool written = type == AnimationType::Gif
                           ? WriteGifFrames(file.Get(), width, height, source, survey, error)
                           : WriteApngFrames(file.Get(), width, height, source, survey, error);
  if (!written || !file.Close(error)) return false;
  file.Keep();
  return true;
}
