// SPDX-License-Identifier: GPL-3.0-or-later
#include "raster/image_encoding.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "page/regular_file.h"

// Holds the steps between a picture's pixels and its file. IndexPixels numbers the colours exactly
// and gives up when the table is full; NearestOfCommonest then offers a palette that approximates
// them. BitDepthFor and PackRows shape the numbers into PNG rows. OutputFile owns the destination,
// and a caller must Close it and then call Keep for the file to stay.
bool IndexPixels(const Pixel* pixels, std::size_t count, ColourIndex& colours,
                 std::vector<std::uint8_t>& out) {
  out.resize(count);
  if (count == 0) return true;
  std::uint8_t* indices = out.data();
  // A page is runs of a colour, mostly of the two of a glyph: the last two
  // colours met are tried first. Kept in locals, which the stores of bytes
  // below could otherwise change for all the compiler knows.
  Pixel recent[2] = {pixels[0], pixels[0]};
  int recentIndex[2] = {colours.IndexOf(pixels[0]), 0};
  recentIndex[1] = recentIndex[0];
  // The table may be full from earlier pictures, so even the first pixel can be refused.
  if (recentIndex[0] < 0) return false;
  for (std::size_t i = 0; i < count; ++i) {
    const Pixel p = pixels[i];
    if (p != recent[0]) {
      // Going back to the other recent colour only swaps the pair, so a glyph's two colours need
      // one table lookup each however often they alternate.
      if (p == recent[1]) {
        std::swap(recent[0], recent[1]);
        std::swap(recentIndex[0], recentIndex[1]);
      } else {
        const int index = colours.IndexOf(p);
        if (index < 0) return false;
        recent[1] = recent[0];
        recentIndex[1] = recentIndex[0];
        recent[0] = p;
        recentIndex[0] = index;
      }
    }
    indices[i] = static_cast<std::uint8_t>(recentIndex[0]);
  }
  return true;
}

namespace {

int SquaredDistance(Pixel a, Pixel b) {
  const int r = RedOf(a) - RedOf(b);
  const int g = GreenOf(a) - GreenOf(b);
  const int bl = BlueOf(a) - BlueOf(b);
  return r * r + g * g + bl * bl;
}

}  // namespace

void NearestOfCommonest(const std::unordered_map<Pixel, std::size_t>& counts, std::vector<Pixel>& colours,
                        std::unordered_map<Pixel, std::uint8_t>& nearest) {
  std::vector<std::pair<Pixel, std::size_t>> byCount(counts.begin(), counts.end());
  // The map has no fixed order, so equal counts are settled by pixel value; otherwise the same
  // picture could get different palettes.
  std::sort(byCount.begin(), byCount.end(), [](const auto& a, const auto& b) {
    return a.second != b.second ? a.second > b.second : a.first < b.first;
  });
  colours.clear();
  for (std::size_t i = 0; i < byCount.size() && i < kMaxColours; ++i) colours.push_back(byCount[i].first);
  nearest.clear();
  for (const auto& entry : byCount) {
    int best = 0;
    for (std::size_t i = 1; i < colours.size(); ++i) {
      // The strict comparison keeps the earlier, more frequent colour when two are equally near.
      if (SquaredDistance(entry.first, colours[i]) < SquaredDistance(entry.first, colours[best]))
        best = static_cast<int>(i);
    }
    nearest[entry.first] = static_cast<std::uint8_t>(best);
  }
}

int BitDepthFor(std::size_t colours) {
  if (colours <= 2) return 1;
  if (colours <= 4) return 2;
  // PNG has no depth of 3 bits, so 5 colours already take 4.
  if (colours <= 16) return 4;
  return 8;
}

std::vector<std::uint8_t> PackRows(std::vector<std::uint8_t>&& indices, int width, int height, int bits,
                                   std::size_t stride) {
  // At 8 bits the numbers are already one to a byte, so they are handed on as they are and
  // `stride` is not used.
  if (bits == 8) return std::move(indices);
  std::vector<std::uint8_t> packed(stride * static_cast<std::size_t>(height), 0);
  for (int y = 0; y < height; ++y) {
    const std::uint8_t* in = indices.data() + static_cast<std::size_t>(y) * width;
    std::uint8_t* out = packed.data() + static_cast<std::size_t>(y) * stride;
    if (bits == 4) {
      int x = 0;
      // Numbers 3 and 10 become the byte 0x3A.
      for (; x + 1 < width; x += 2) out[x / 2] = static_cast<std::uint8_t>((in[x] << 4) | in[x + 1]);
      // The last pixel of an odd width takes the high half, and the low half stays zero.
      if (x < width) out[x / 2] = static_cast<std::uint8_t>(in[x] << 4);
      continue;
    }
    const int perByte = 8 / bits;
    for (int x = 0; x < width; ++x) {
      // At 2 bits, pixel 1 is shifted by 8 - 2 * 2 = 4, so number 3 becomes 0x30. The OR relies on
      // `packed` starting as zeros.
      out[x / perByte] |= static_cast<std::uint8_t>(in[x] << (8 - bits * (x % perByte + 1)));
    }
  }
  return packed;
}

bool ValidPictureSize(int width, int height, std::string& error) {
  if (width <= 0 || height <= 0 || width > 65535 || height > 65535) {
    error = "no picture of that size";
    return false;
  }
  return true;
}

std::string ErrnoText(const char* what) { return std::string(what) + ": " + std::strerror(errno); }

OutputFile::OutputFile(const std::string& path) : m_Path(path) {
  WrittenFile written = OpenFileToWrite(path);
  if (written.refused) {
    m_OpenError = "not a regular file (a folder, a pipe, a device or a link to no file); it was not written";
  } else if (!written.file) {
    m_OpenError = ErrnoText("cannot create the file");
  }
  m_File = written.file.release();
}

OutputFile::~OutputFile() {
  if (m_File != nullptr) std::fclose(m_File);
  // After a failed open the path is left alone, since whatever lies there was not written by this
  // object.
  if (!m_Kept && m_OpenError.empty()) std::remove(m_Path.c_str());
}

bool OutputFile::Close(std::string& error) {
  std::FILE* file = m_File;
  // Cleared first, so that the destructor does not close the file twice. It still removes the file
  // unless Keep follows.
  m_File = nullptr;
  // The flush brings out errors of bytes still in the buffer, and ferror those of earlier writes.
  const bool written = std::fflush(file) == 0 && std::ferror(file) == 0;
  if (std::fclose(file) != 0 || !written) {
    error = ErrnoText("cannot write the file");
    return false;
  }
  return true;
}
