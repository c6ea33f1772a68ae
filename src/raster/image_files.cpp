// SPDX-License-Identifier: GPL-3.0-or-later
#include "raster/image_files.h"

#include <gif_lib.h>
#include <png.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <memory>
#include <unordered_map>

#include "page/regular_file.h"
#include "raster/cell_pixels.h"

namespace {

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
  if (recentIndex[0] < 0) return false;
  for (std::size_t i = 0; i < count; ++i) {
    const Pixel p = pixels[i];
    if (p != recent[0]) {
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

int SquaredDistance(Pixel a, Pixel b) {
  const int r = RedOf(a) - RedOf(b);
  const int g = GreenOf(a) - GreenOf(b);
  const int bl = BlueOf(a) - BlueOf(b);
  return r * r + g * g + bl * bl;
}

// The 256 most frequent colours of the frames (the more frequent first, of
// equal ones the lower value), and every frame numbered by the nearest of them.
void QuantiseFrames(const std::vector<ImageFrame>& frames, std::vector<Pixel>& colours,
                    std::vector<std::vector<std::uint8_t>>& indices) {
  std::unordered_map<Pixel, std::size_t> counts;
  for (const ImageFrame& frame : frames) {
    for (Pixel p : frame.pixels) ++counts[p];
  }
  std::vector<std::pair<Pixel, std::size_t>> byCount(counts.begin(), counts.end());
  std::sort(byCount.begin(), byCount.end(), [](const auto& a, const auto& b) {
    return a.second != b.second ? a.second > b.second : a.first < b.first;
  });
  colours.clear();
  for (std::size_t i = 0; i < byCount.size() && i < kMaxColours; ++i) colours.push_back(byCount[i].first);
  std::unordered_map<Pixel, std::uint8_t> nearest;
  for (const auto& entry : byCount) {
    int best = 0;
    for (std::size_t i = 1; i < colours.size(); ++i) {
      if (SquaredDistance(entry.first, colours[i]) < SquaredDistance(entry.first, colours[best]))
        best = static_cast<int>(i);
    }
    nearest[entry.first] = static_cast<std::uint8_t>(best);
  }
  indices.resize(frames.size());
  for (std::size_t f = 0; f < frames.size(); ++f) {
    indices[f].resize(frames[f].pixels.size());
    for (std::size_t i = 0; i < frames[f].pixels.size(); ++i) indices[f][i] = nearest[frames[f].pixels[i]];
  }
}

std::string ErrnoText(const char* what) { return std::string(what) + ": " + std::strerror(errno); }

// The file being written: only a regular file, opened without waiting on a
// pipe, so that a picture is never sent into a device or a pipe that no one
// reads. It is removed again unless Keep() was called, so that a failed write
// leaves no cut picture.
class OutputFile {
 public:
  explicit OutputFile(const std::string& path) : m_Path(path) {
    WrittenFile written = OpenFileToWrite(path);
    if (written.refused) {
      m_OpenError =
          "not a regular file (a folder, a pipe, a device or a link to no file); it was not written";
    } else if (!written.file) {
      m_OpenError = ErrnoText("cannot create the file");
    }
    m_File = written.file.release();
  }
  ~OutputFile() {
    if (m_File != nullptr) std::fclose(m_File);
    if (!m_Kept && m_OpenError.empty()) std::remove(m_Path.c_str());
  }
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;
  std::FILE* Get() const { return m_File; }
  // Why it could not be opened.
  const std::string& OpenError() const { return m_OpenError; }
  // Closes the file, checking that every byte reached it.
  bool Close(std::string& error) {
    std::FILE* file = m_File;
    m_File = nullptr;
    const bool written = std::fflush(file) == 0 && std::ferror(file) == 0;
    if (std::fclose(file) != 0 || !written) {
      error = ErrnoText("cannot write the file");
      return false;
    }
    return true;
  }
  void Keep() { m_Kept = true; }

 private:
  std::string m_Path;
  std::FILE* m_File = nullptr;
  std::string m_OpenError;
  bool m_Kept = false;
};

int BitDepthFor(std::size_t colours) {
  if (colours <= 2) return 1;
  if (colours <= 4) return 2;
  if (colours <= 16) return 4;
  return 8;
}

// The rows of indices as PNG stores them, several pixels to a byte below
// 8 bits, the first in the high bits; each row starts on a byte.
std::vector<std::uint8_t> PackRows(std::vector<std::uint8_t>&& indices, int width, int height, int bits,
                                   std::size_t stride) {
  if (bits == 8) return std::move(indices);
  std::vector<std::uint8_t> packed(stride * static_cast<std::size_t>(height), 0);
  for (int y = 0; y < height; ++y) {
    const std::uint8_t* in = indices.data() + static_cast<std::size_t>(y) * width;
    std::uint8_t* out = packed.data() + static_cast<std::size_t>(y) * stride;
    if (bits == 4) {
      int x = 0;
      for (; x + 1 < width; x += 2) out[x / 2] = static_cast<std::uint8_t>((in[x] << 4) | in[x + 1]);
      if (x < width) out[x / 2] = static_cast<std::uint8_t>(in[x] << 4);
      continue;
    }
    const int perByte = 8 / bits;
    for (int x = 0; x < width; ++x) {
      out[x / perByte] |= static_cast<std::uint8_t>(in[x] << (8 - bits * (x % perByte + 1)));
    }
  }
  return packed;
}

// libpng reports its failures through a jump.
struct PngErrors {
  std::jmp_buf jump;
  std::string message;
};

void PngError(png_structp png, png_const_charp message) {
  auto* errors = static_cast<PngErrors*>(png_get_error_ptr(png));
  errors->message = message;
  std::longjmp(errors->jump, 1);
}

void PngWarning(png_structp, png_const_charp) {}

struct PngWriter {
  png_structp png = nullptr;
  png_infop info = nullptr;
  ~PngWriter() { png_destroy_write_struct(&png, &info); }
};

// The rows are made before libpng starts, so that nothing needs freeing
// when it jumps out.
bool WritePngRows(std::FILE* file, int width, int height, const std::vector<Pixel>& colours,
                  const std::vector<png_bytep>& rows, std::string& error) {
  PngErrors errors;
  PngWriter writer;
  writer.png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &errors, PngError, PngWarning);
  if (writer.png == nullptr) {
    error = "out of memory";
    return false;
  }
  writer.info = png_create_info_struct(writer.png);
  if (writer.info == nullptr) {
    error = "out of memory";
    return false;
  }
  std::vector<png_color> palette;
  palette.reserve(colours.size());
  for (Pixel p : colours) palette.push_back({RedOf(p), GreenOf(p), BlueOf(p)});
  if (setjmp(errors.jump) != 0) {
    error = "cannot write the PNG file: " + errors.message;
    return false;
  }
  png_init_io(writer.png, file);
  // Pages are large areas of few colours, which the quickest level already
  // packs well (a busy page in 13 KB, against 7 KB at the default level in
  // twice the time).
  png_set_compression_level(writer.png, 1);
  if (!palette.empty()) {
    png_set_IHDR(writer.png, writer.info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height),
                 BitDepthFor(palette.size()), PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_PLTE(writer.png, writer.info, palette.data(), static_cast<int>(palette.size()));
    png_set_filter(writer.png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
    // Every index is one of the palette's by construction.
    png_set_check_for_invalid_index(writer.png, 0);
  } else {
    png_set_IHDR(writer.png, writer.info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height),
                 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
  }
  png_write_info(writer.png, writer.info);
  png_write_image(writer.png, const_cast<png_bytepp>(rows.data()));
  png_write_end(writer.png, writer.info);
  return true;
}

bool ValidSize(int width, int height, std::string& error) {
  // PNG and GIF sizes; GIF counts in 16 bits.
  if (width <= 0 || height <= 0 || width > 65535 || height > 65535) {
    error = "no picture of that size";
    return false;
  }
  return true;
}

}  // namespace

bool WritePngFile(const std::string& path, const Pixel* pixels, int width, int height, std::string& error) {
  if (!ValidSize(width, height, error)) return false;
  const std::size_t count = static_cast<std::size_t>(width) * height;
  ColourIndex colours;
  std::vector<std::uint8_t> indices;
  std::vector<std::uint8_t> samples;
  std::vector<Pixel> palette;
  std::size_t stride = 0;
  if (IndexPixels(pixels, count, colours, indices)) {
    palette = colours.Colours();
    const int bits = BitDepthFor(palette.size());
    stride = (static_cast<std::size_t>(width) * bits + 7) / 8;
    samples = PackRows(std::move(indices), width, height, bits, stride);
  } else {
    stride = static_cast<std::size_t>(width) * 3;
    samples.resize(count * 3);
    for (std::size_t i = 0; i < count; ++i) {
      samples[3 * i] = RedOf(pixels[i]);
      samples[3 * i + 1] = GreenOf(pixels[i]);
      samples[3 * i + 2] = BlueOf(pixels[i]);
    }
  }
  std::vector<png_bytep> rows(static_cast<std::size_t>(height));
  for (int y = 0; y < height; ++y) rows[y] = samples.data() + static_cast<std::size_t>(y) * stride;

  OutputFile file(path);
  if (file.Get() == nullptr) {
    error = file.OpenError();
    return false;
  }
  if (!WritePngRows(file.Get(), width, height, palette, rows, error) || !file.Close(error)) return false;
  file.Keep();
  return true;
}

namespace {

struct GifCloser {
  GifFileType* gif = nullptr;
  ~GifCloser() {
    if (gif != nullptr) EGifCloseFile(gif, nullptr);
  }
};

struct MapDeleter {
  void operator()(ColorMapObject* map) const { GifFreeMapObject(map); }
};

// The smallest rectangle holding every pixel in which `frame` differs from
// `before`; at least one pixel.
PixelRect ChangedRect(const std::vector<std::uint8_t>& before, const std::vector<std::uint8_t>& frame,
                      int width, int height) {
  int x0 = width, y0 = height, x1 = -1, y1 = -1;
  for (int y = 0; y < height; ++y) {
    const std::uint8_t* a = before.data() + static_cast<std::size_t>(y) * width;
    const std::uint8_t* b = frame.data() + static_cast<std::size_t>(y) * width;
    if (std::memcmp(a, b, static_cast<std::size_t>(width)) == 0) continue;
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

}  // namespace

bool WriteGifFile(const std::string& path, int width, int height, const std::vector<ImageFrame>& frames,
                  std::string& error) {
  if (!ValidSize(width, height, error)) return false;
  if (frames.empty()) {
    error = "no picture to write";
    return false;
  }
  const std::size_t count = static_cast<std::size_t>(width) * height;
  for (const ImageFrame& frame : frames) {
    if (frame.pixels.size() != count) {
      error = "a frame of another size";
      return false;
    }
  }
  std::vector<Pixel> colours;
  std::vector<std::vector<std::uint8_t>> indices(frames.size());
  ColourIndex table;
  bool exact = true;
  for (std::size_t f = 0; f < frames.size() && exact; ++f) {
    exact = IndexPixels(frames[f].pixels.data(), count, table, indices[f]);
  }
  if (exact) {
    colours = table.Colours();
  } else {
    QuantiseFrames(frames, colours, indices);
  }
  const int bits = std::max(1, GifBitSize(static_cast<int>(colours.size())));
  std::unique_ptr<ColorMapObject, MapDeleter> map(GifMakeMapObject(1 << bits, nullptr));
  if (!map) {
    error = "out of memory";
    return false;
  }
  for (std::size_t i = 0; i < colours.size(); ++i) {
    map->Colors[i] = {RedOf(colours[i]), GreenOf(colours[i]), BlueOf(colours[i])};
  }

  OutputFile file(path);
  if (file.Get() == nullptr) {
    error = file.OpenError();
    return false;
  }
  // giflib writes through its own handle of the same file and closes it.
  const int descriptor = dup(fileno(file.Get()));
  int status = 0;
  GifCloser closer;
  closer.gif = descriptor >= 0 ? EGifOpenFileHandle(descriptor, &status) : nullptr;
  auto failed = [&](GifFileType* gif) {
    error = std::string("cannot write the GIF file: ") + GifErrorString(gif != nullptr ? gif->Error : status);
    return false;
  };
  if (closer.gif == nullptr) return failed(nullptr);
  GifFileType* gif = closer.gif;
  EGifSetGifVersion(gif, true);
  if (EGifPutScreenDesc(gif, width, height, bits, 0, map.get()) == GIF_ERROR) return failed(gif);
  if (frames.size() > 1) {
    // The NETSCAPE2.0 block: repeat for ever.
    static const unsigned char kLoop[3] = {1, 0, 0};
    if (EGifPutExtensionLeader(gif, APPLICATION_EXT_FUNC_CODE) == GIF_ERROR ||
        EGifPutExtensionBlock(gif, 11, "NETSCAPE2.0") == GIF_ERROR ||
        EGifPutExtensionBlock(gif, 3, kLoop) == GIF_ERROR || EGifPutExtensionTrailer(gif) == GIF_ERROR) {
      return failed(gif);
    }
  }
  for (std::size_t f = 0; f < frames.size(); ++f) {
    // Each later frame only where it differs from the one before, drawn over it.
    const PixelRect rect =
        f == 0 ? PixelRect{0, 0, width, height} : ChangedRect(indices[f - 1], indices[f], width, height);
    GraphicsControlBlock control{};
    control.DisposalMode = DISPOSE_DO_NOT;
    control.DelayTime = frames.size() > 1 ? frames[f].delayCentiseconds : 0;
    control.TransparentColor = NO_TRANSPARENT_COLOR;
    GifByteType extension[4];
    const std::size_t length = EGifGCBToExtension(&control, extension);
    if (EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, static_cast<int>(length), extension) == GIF_ERROR ||
        EGifPutImageDesc(gif, rect.x, rect.y, rect.width, rect.height, false, nullptr) == GIF_ERROR) {
      return failed(gif);
    }
    for (int y = rect.y; y < rect.y + rect.height; ++y) {
      GifPixelType* line = indices[f].data() + static_cast<std::size_t>(y) * width + rect.x;
      if (EGifPutLine(gif, line, rect.width) == GIF_ERROR) return failed(gif);
    }
  }
  closer.gif = nullptr;
  if (EGifCloseFile(gif, &status) == GIF_ERROR) {
    error = std::string("cannot write the GIF file: ") + GifErrorString(status);
    return false;
  }
  if (!file.Close(error)) return false;
  file.Keep();
  return true;
}
