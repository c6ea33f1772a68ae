// SPDX-License-Identifier: GPL-3.0-or-later
#include "raster/image_files.h"

#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <memory>
#include <unordered_map>

#include "raster/gif_stream.h"
#include "raster/image_encoding.h"

namespace {

// The 256 most frequent colours of the frames (the more frequent first, of
// equal ones the lower value), and every frame numbered by the nearest of them.
void QuantiseFrames(const std::vector<ImageFrame>& frames, std::vector<Pixel>& colours,
                    std::vector<std::vector<std::uint8_t>>& indices) {
  // Counted over all frames together, because they share one palette.
  std::unordered_map<Pixel, std::size_t> counts;
  for (const ImageFrame& frame : frames) {
    for (Pixel p : frame.pixels) ++counts[p];
  }
  std::unordered_map<Pixel, std::uint8_t> nearest;
  NearestOfCommonest(counts, colours, nearest);
  // Replaces whatever numbering the caller's exact attempt left behind. Every pixel was counted
  // above, so each lookup in `nearest` finds an entry.
  indices.resize(frames.size());
  for (std::size_t f = 0; f < frames.size(); ++f) {
    indices[f].resize(frames[f].pixels.size());
    for (std::size_t i = 0; i < frames[f].pixels.size(); ++i) indices[f][i] = nearest[frames[f].pixels[i]];
  }
}

// libpng reports its failures through a jump.
struct PngErrors {
  std::jmp_buf jump;
  std::string message;
};

// Must not return, as libpng does not expect to go on after an error. The message is stored in the
// struct because the jump itself carries only a number.
void PngError(png_structp png, png_const_charp message) {
  auto* errors = static_cast<PngErrors*>(png_get_error_ptr(png));
  errors->message = message;
  std::longjmp(errors->jump, 1);
}

// Warnings are dropped here; libpng's own handler would print them.
void PngWarning(png_structp, png_const_charp) {}

struct PngWriter {
  png_structp png = nullptr;
  png_infop info = nullptr;
  // Runs on every return from WritePngRows, also after a jump, since setjmp comes back inside that
  // function.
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
  // Filled before setjmp, so that no object with a destructor is created between it and a jump,
  // which would skip the destructor.
  std::vector<png_color> palette;
  palette.reserve(colours.size());
  for (Pixel p : colours) palette.push_back({RedOf(p), GreenOf(p), BlueOf(p)});
  // Gives 0 when first reached and 1 when PngError jumps back, so a failure in the libpng calls
  // below ends in this branch.
  if (setjmp(errors.jump) != 0) {
    error = "cannot write the PNG file: " + errors.message;
    return false;
  }
  png_init_io(writer.png, file);
  // Pages are large areas of few colours, which the quickest level already
  // packs well (a busy page in 13 KB, against 7 KB at the default level in
  // twice the time).
  png_set_compression_level(writer.png, 1);
  // An empty palette means that the rows hold three bytes a pixel; otherwise they hold packed
  // palette numbers. The header written here has to match the form the caller packed.
  if (!palette.empty()) {
    png_set_IHDR(writer.png, writer.info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height),
                 BitDepthFor(palette.size()), PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_PLTE(writer.png, writer.info, palette.data(), static_cast<int>(palette.size()));
    // Filters store differences between neighbouring bytes, which mean little for palette numbers.
    png_set_filter(writer.png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
    // Every index is one of the palette's by construction.
    png_set_check_for_invalid_index(writer.png, 0);
  } else {
    png_set_IHDR(writer.png, writer.info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height),
                 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
  }
  png_write_info(writer.png, writer.info);
  // Reads one row pointer for each line of the height set above, so `rows` must hold that many.
  png_write_image(writer.png, const_cast<png_bytepp>(rows.data()));
  png_write_end(writer.png, writer.info);
  return true;
}

}  // namespace

// Tries a palette first and falls back to full RGB, so that a PNG never has its colours
// approximated as a GIF may. The samples are complete before the file is opened.
bool WritePngFile(const std::string& path, const Pixel* pixels, int width, int height, std::string& error) {
  if (!ValidPictureSize(width, height, error)) return false;
  const std::size_t count = static_cast<std::size_t>(width) * height;
  ColourIndex colours;
  std::vector<std::uint8_t> indices;
  std::vector<std::uint8_t> samples;
  std::vector<Pixel> palette;
  std::size_t stride = 0;
  if (IndexPixels(pixels, count, colours, indices)) {
    palette = colours.Colours();
    const int bits = BitDepthFor(palette.size());
    // Rounded up to whole bytes: 13 pixels at 2 bits are 26 bits, and (26 + 7) / 8 gives 4.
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
  // These point into `samples`, which must not be resized or freed until the rows are written.
  for (int y = 0; y < height; ++y) rows[y] = samples.data() + static_cast<std::size_t>(y) * stride;

  OutputFile file(path);
  if (file.Get() == nullptr) {
    error = file.OpenError();
    return false;
  }
  // Keep is reached only when both the encoding and the closing succeed; on the early return the
  // destructor of `file` removes what was written.
  if (!WritePngRows(file.Get(), width, height, palette, rows, error) || !file.Close(error)) return false;
  file.Keep();
  return true;
}

bool WriteGifFile(const std::string& path, int width, int height, const std::vector<ImageFrame>& frames,
                  std::string& error) {
  if (!ValidPictureSize(width, height, error)) return false;
  if (frames.empty()) {
    error = "no picture to write";
    return false;
  }
  const std::size_t count = static_cast<std::size_t>(width) * height;
  for (const ImageFrame& frame : frames) {
    // IndexPixels reads `count` pixels from each frame and would run past the end of a shorter
    // one.
    if (frame.pixels.size() != count) {
      error = "a frame of another size";
      return false;
    }
  }
  std::vector<Pixel> colours;
  std::vector<std::vector<std::uint8_t>> indices(frames.size());
  ColourIndex table;
  bool exact = true;
  // One table serves all frames, so the limit applies to their colours together: 200 in one frame
  // and 100 others in the next end the exact attempt, though each frame would fit alone.
  for (std::size_t f = 0; f < frames.size() && exact; ++f) {
    exact = IndexPixels(frames[f].pixels.data(), count, table, indices[f]);
  }
  if (exact) {
    colours = table.Colours();
  } else {
    QuantiseFrames(frames, colours, indices);
  }
  OutputFile file(path);
  if (file.Get() == nullptr) {
    error = file.OpenError();
    return false;
  }
  // Declared after `file` and so destroyed before it: on an early return giflib's handle is closed
  // first, and only then is the file closed and removed.
  GifStream gif;
  const bool loops = frames.size() > 1;
  if (!gif.Open(file.Get(), width, height, colours, loops, error)) return false;
  // Frames are compared by palette number, so colours that were brought to the same number count
  // as unchanged.
  for (std::size_t f = 0; f < frames.size(); ++f) {
    // Each later frame only where it differs from the one before, drawn over it.
    const PixelRect rect = f == 0 ? PixelRect{0, 0, width, height}
                                  : ChangedRect(indices[f - 1].data(), indices[f].data(), width, height);
    if (!gif.Frame(indices[f].data(), rect, loops ? frames[f].delayCentiseconds : 0, error)) return false;
  }
  // The GIF has to be ended before the file is closed, because giflib still writes its last bytes
  // here. Keep comes last, when nothing can fail any more.
  if (!gif.Close(error)) return false;
  if (!file.Close(error)) return false;
  file.Keep();
  return true;
}
