// SPDX-License-Identifier: GPL-3.0-or-later
#include "raster/picture_reader.h"

// jpeglib.h needs the declarations of stdio.h before it, and jerror.h its own.
// clang-format off
#include <cstdio>
#include <jpeglib.h>
#include <jerror.h>
// clang-format on
#include <gif_lib.h>
#include <png.h>

#include <algorithm>
#include <cerrno>
#include <csetjmp>
#include <cstring>
#include <memory>

#include "page/regular_file.h"

namespace {

// Builds the tail of the "too large" message. With the default limits, 4096 x 4096 = 16777216
// pixels divides down to "16 million"; a limit of 500000 is written out in full.
std::string LimitText(const PictureLimits& limits) {
  const std::string pixels = limits.maxPixels >= 1000000
                                 ? std::to_string(limits.maxPixels / 1000000) + " million"
                                 : std::to_string(limits.maxPixels);
  return "the limit is " + std::to_string(limits.maxSide) + " pixels across and down and " + pixels +
         " pixels";
}

// The shift drops the fraction, so 1.5 MB reads "1 MB", and one byte less than 1 MB is still given
// in bytes.
std::string SizeText(std::size_t bytes) {
  return bytes >= (1u << 20) ? std::to_string(bytes >> 20) + " MB" : std::to_string(bytes) + " bytes";
}

// A size within the limits, or `error` says which it goes beyond.
bool SizeAllowed(std::size_t width, std::size_t height, const PictureLimits& limits, std::string& error) {
  // Each decoder below calls this before it sizes a pixel buffer, so the allocations stay within
  // the limits.
  if (width == 0 || height == 0) {
    error = "the picture has no pixels";
    return false;
  }
  // The sides are tested before the product: once both are within maxSide, width * height is
  // computed from bounded factors. With the defaults 8192 x 2048 = 16777216 just passes, and 8192
  // x 2049 is refused although both sides are allowed.
  if (width > static_cast<std::size_t>(limits.maxSide) || height > static_cast<std::size_t>(limits.maxSide) ||
      width * height > limits.maxPixels) {
    error = "the picture is too large (" + std::to_string(width) + " x " + std::to_string(height) +
            " pixels; " + LimitText(limits) + ")";
    return false;
  }
  return true;
}

// A colour with its opacity, composed on black.
Pixel OnBlack(unsigned red, unsigned green, unsigned blue, unsigned alpha) {
  // Adding 127 rounds to nearest. 200 at alpha 128 gives (25600 + 127) / 255 = 100; alpha 255
  // returns the value unchanged and alpha 0 gives black.
  const auto scaled = [alpha](unsigned value) { return (value * alpha + 127) / 255; };
  return (Pixel{scaled(red)} << 16) | (Pixel{scaled(green)} << 8) | scaled(blue);
}

// ------------------------------------------------------------------- PNG

struct PngInput {
  // A reading position over the caller's bytes, which are borrowed and must outlive the decoding.
  // offset stays at or below size, so size - offset cannot wrap.
  const unsigned char* data;
  std::size_t size;
  std::size_t offset;
};

// libpng calls this for its input and expects exactly `count` bytes. There is no short read to
// report, so a shortage goes through png_error, which does not return: it reaches PngError and
// jumps back into DecodePng.
void ReadPngBytes(png_structp png, png_bytep out, png_size_t count) {
  auto* input = static_cast<PngInput*>(png_get_io_ptr(png));
  if (count > input->size - input->offset) png_error(png, "the PNG data is cut short");
  std::memcpy(out, input->data + input->offset, count);
  input->offset += count;
}

// libpng's messages: the error is kept for the caller, warnings are not wanted.
void PngError(png_structp png, png_const_charp message) {
  // This is the `error` string that DecodePng handed to png_create_read_struct, so the message is
  // already with the caller when the jump lands.
  auto* error = static_cast<std::string*>(png_get_error_ptr(png));
  *error = message;
  // libpng requires that its error handler does not return. The jump lands at the setjmp in
  // DecodePng, passing over DecodePngRows if that was running.
  png_longjmp(png, 1);
}
void PngWarning(png_structp, png_const_charp) {}

// The decoding itself, apart from the set-up, so that no object with a
// destructor lives between setjmp and a longjmp.
bool DecodePngRows(png_structp png, png_infop info, const PictureLimits& limits, DecodedPicture& out,
                   std::vector<png_byte>& rgba, std::vector<png_bytep>& rows, std::string& error) {
  png_read_info(png, info);
  const png_uint_32 width = png_get_image_width(png, info);
  const png_uint_32 height = png_get_image_height(png, info);
  // The header alone is enough to refuse a picture, before memory for its pixels is taken.
  if (!SizeAllowed(width, height, limits, error)) return false;
  // Every kind of PNG becomes 8-bit RGBA.
  png_set_expand(png);
  // The expand call above turns palette and low-depth grey pictures into 8-bit samples and a tRNS
  // chunk into alpha. This one brings 16-bit samples down to 8.
  png_set_strip_16(png);
  png_set_gray_to_rgb(png);
  // Adds an opaque fourth byte where the picture has no alpha of its own, so that each pixel is
  // four bytes in either case.
  png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
  // Asked for before png_read_update_info, which settles the transformations. png_read_image then
  // runs all passes of an interlaced file and leaves complete rows.
  png_set_interlace_handling(png);
  png_read_update_info(png, info);
  // The row pointers below assume width * 4 bytes a row. If libpng arrived at another layout, its
  // writes would not match them, so the picture is refused first.
  if (png_get_rowbytes(png, info) != static_cast<png_size_t>(width) * 4) {
    error = "the PNG picture has a layout that cannot be read";
    return false;
  }
  rgba.resize(static_cast<std::size_t>(width) * height * 4);
  rows.resize(height);
  // The pointers lead into rgba's storage, so rgba must not be resized again until the rows have
  // been read.
  for (png_uint_32 y = 0; y < height; ++y) rows[y] = rgba.data() + static_cast<std::size_t>(y) * width * 4;
  // What follows the pixels (text, time, the end chunk) is not needed: a
  // file cut short after them still gives its picture.
  png_read_image(png, rows.data());
  out.width = static_cast<int>(width);
  out.height = static_cast<int>(height);
  return true;
}

// Runs in two stages: libpng fills an RGBA buffer inside the setjmp region, then, with libpng's
// structures released, the pixels are composed on black into `out`.
bool DecodePng(const unsigned char* data, std::size_t size, const PictureLimits& limits, DecodedPicture& out,
               std::string& error) {
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &error, PngError, PngWarning);
  if (png == nullptr) {
    error = "out of memory";
    return false;
  }
  png_infop info = png_create_info_struct(png);
  PngInput input{data, size, 0};
  // The buffers are declared here, outside the setjmp region, and lent to DecodePngRows by
  // reference. A longjmp skips destructors, so a vector owned by that function would be lost with
  // its memory.
  std::vector<png_byte> rgba;
  std::vector<png_bytep> rows;
  bool decoded = false;
  // Returns 0 when the jump point is set. After a PngError it returns again with 1, both branches
  // are passed by, and `decoded` is still false.
  if (info != nullptr && setjmp(png_jmpbuf(png)) == 0) {
    png_set_read_fn(png, &input, ReadPngBytes);
    // Text and other ancillary chunks are not wanted, and a huge one would cost memory.
    png_set_chunk_malloc_max(png, 8u << 20);
    // Chunks that libpng does not know are dropped as they are read instead of being stored.
    png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, nullptr, 0);
    decoded = DecodePngRows(png, info, limits, out, rgba, rows, error);
  } else if (info == nullptr) {
    error = "out of memory";
  }
  // Reached on success, refusal and jump alike, so the structures are released on each of these
  // paths.
  png_destroy_read_struct(&png, info != nullptr ? &info : nullptr, nullptr);
  if (!decoded) {
    if (error.empty()) error = "the PNG data is damaged";
    // Messages written here or by SizeAllowed begin with "the " and are complete. libpng's own are
    // wrapped, so "bad CRC" becomes "the PNG data is damaged (bad CRC)".
    error = error.rfind("the ", 0) == 0 ? error : "the PNG data is damaged (" + error + ")";
    return false;
  }
  out.pixels.resize(static_cast<std::size_t>(out.width) * out.height);
  for (std::size_t i = 0; i < out.pixels.size(); ++i) {
    const png_byte* p = &rgba[i * 4];
    out.pixels[i] = OnBlack(p[0], p[1], p[2], p[3]);
  }
  return true;
}

// ------------------------------------------------------------------ JPEG

// libjpeg-turbo allows any number of scans: a few bytes of progressive
// scans can keep it busy for minutes. No camera or editor writes this many.
constexpr int kMaxJpegScans = 500;

// `manager` must stay the first member: libjpeg hands the callbacks a pointer to it, and they cast
// that pointer back to the whole struct.
struct JpegErrors {
  jpeg_error_mgr manager;
  std::jmp_buf jump;
  char message[JMSG_LENGTH_MAX];
  bool cutShort;
};

// Replaces libjpeg's default error exit, which ends the program. The text is formatted into a
// plain array before the jump, so nothing with a destructor is involved.
void JpegFailed(j_common_ptr info) {
  auto* errors = reinterpret_cast<JpegErrors*>(info->err);
  info->err->format_message(info, errors->message);
  std::longjmp(errors->jump, 1);
}

// Warnings are not shown; a picture that ends early is refused.
void JpegMessage(j_common_ptr info, int level) {
  auto* errors = reinterpret_cast<JpegErrors*>(info->err);
  // Warnings have a negative level. At the end of its data the memory source only warns and
  // supplies a made-up end marker, so decoding would carry on with filler; the flag lets
  // DecodeJpegScan refuse the result.
  if (level < 0 && info->err->msg_code == JWRN_JPEG_EOF) errors->cutShort = true;
}

// libjpeg calls this repeatedly while it works, which makes it the place to stop a file from
// inside a long library call. The message starts with "the ", so DecodeJpeg passes it on
// unwrapped.
void JpegProgress(j_common_ptr info) {
  if (info->is_decompressor == 0) return;
  const auto* decompress = reinterpret_cast<j_decompress_ptr>(info);
  if (decompress->input_scan_number > kMaxJpegScans) {
    auto* errors = reinterpret_cast<JpegErrors*>(info->err);
    std::snprintf(errors->message, sizeof errors->message, "the JPEG data has more than %d scans",
                  kMaxJpegScans);
    std::longjmp(errors->jump, 2);
  }
}

// Adobe's CMYK JPEG files store the inks inverted: a value is the light left.
Pixel FromInvertedCmyk(const JSAMPLE* p) {
  // Each ink is light left, scaled by the light that black leaves. 200 with k = 128 gives 25600 /
  // 255 = 100; k = 255 keeps the colour and k = 0 gives black.
  const unsigned k = p[3];
  return (Pixel{p[0] * k / 255u} << 16) | (Pixel{p[1] * k / 255u} << 8) | (p[2] * k / 255u);
}

// The decoding, with only plain data between setjmp and a longjmp: `rows`
// is sized before the jump point can be reached with it.
bool DecodeJpegScan(jpeg_decompress_struct& info, JpegErrors& errors, const PictureLimits& limits,
                    DecodedPicture& out, std::vector<JSAMPLE>& row, std::string& error) {
  jpeg_read_header(&info, TRUE);
  if (!SizeAllowed(info.image_width, info.image_height, limits, error)) return false;
  // libjpeg converts YCCK to CMYK but neither of them to RGB, so four-ink pictures are taken as
  // CMYK and the last step is done by FromInvertedCmyk.
  const bool cmyk = info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK;
  info.out_color_space = cmyk ? JCS_CMYK : JCS_RGB;
  jpeg_start_decompress(&info);
  const int components = info.output_components;
  if (components != (cmyk ? 4 : 3)) {
    error = "the JPEG picture has colours that cannot be read";
    return false;
  }
  out.width = static_cast<int>(info.output_width);
  out.height = static_cast<int>(info.output_height);
  // The output size is what the buffers are made from, so it is checked as well as the size in the
  // header.
  if (!SizeAllowed(info.output_width, info.output_height, limits, error)) return false;
  out.pixels.resize(static_cast<std::size_t>(out.width) * out.height);
  row.resize(static_cast<std::size_t>(out.width) * components);
  while (info.output_scanline < info.output_height) {
    // Taken before the read, because jpeg_read_scanlines advances output_scanline.
    const std::size_t y = info.output_scanline;
    JSAMPROW rows[1] = {row.data()};
    if (jpeg_read_scanlines(&info, rows, 1) != 1) break;
    Pixel* target = &out.pixels[y * out.width];
    for (int x = 0; x < out.width; ++x) {
      const JSAMPLE* p = &row[static_cast<std::size_t>(x) * components];
      target[x] = cmyk ? FromInvertedCmyk(p) : (Pixel{p[0]} << 16) | (Pixel{p[1]} << 8) | p[2];
    }
  }
  // A shortage does not stop the loop above, since the missing rows arrive as filler, so it is
  // looked for once the rows are in. `out` is already filled here; DecodePicture empties it on
  // failure.
  if (errors.cutShort) {
    error = "the JPEG data is cut short";
    return false;
  }
  jpeg_finish_decompress(&info);
  return true;
}

bool DecodeJpeg(const unsigned char* data, std::size_t size, const PictureLimits& limits, DecodedPicture& out,
                std::string& error) {
  // Zeroed, so that jpeg_destroy_decompress below can be called even if jpeg_create_decompress
  // fails part way.
  jpeg_decompress_struct info{};
  JpegErrors errors{};
  info.err = jpeg_std_error(&errors.manager);
  errors.manager.error_exit = JpegFailed;
  errors.manager.emit_message = JpegMessage;
  jpeg_progress_mgr progress{};
  progress.progress_monitor = JpegProgress;
  std::vector<JSAMPLE> row;
  bool decoded = false;
  // The jump point is set before jpeg_create_decompress because that call can already report an
  // error. Both jump values, 1 and 2, end in the branches below.
  if (setjmp(errors.jump) == 0) {
    jpeg_create_decompress(&info);
    // Must follow jpeg_create_decompress, which clears the structure apart from the error manager
    // and client data.
    info.progress = &progress;
    jpeg_mem_src(&info, data, static_cast<unsigned long>(size));
    // An error raised after the data ran out is most likely a consequence of that, so the branch
    // below reports the shortage in place of libjpeg's message.
    decoded = DecodeJpegScan(info, errors, limits, out, row, error);
  } else if (errors.cutShort) {
    error = "the JPEG data is cut short";
  } else {
    error = std::strncmp(errors.message, "the ", 4) == 0
                ? std::string(errors.message)
                : "the JPEG data is damaged (" + std::string(errors.message) + ")";
  }
  jpeg_destroy_decompress(&info);
  return decoded;
}

// ------------------------------------------------------------------- GIF

struct GifInput {
  const unsigned char* data;
  std::size_t size;
  std::size_t offset;
  bool ended;  // a read asked for more than was left
};

// Unlike the PNG reader this may return fewer bytes than asked, which giflib treats as a failed
// read. `ended` remembers the shortage, because the error code that finally comes out may be a
// different one.
int ReadGifBytes(GifFileType* gif, GifByteType* out, int count) {
  auto* input = static_cast<GifInput*>(gif->UserData);
  if (count <= 0) return 0;
  const std::size_t take = std::min(static_cast<std::size_t>(count), input->size - input->offset);
  if (take < static_cast<std::size_t>(count)) input->ended = true;
  std::memcpy(out, input->data + input->offset, take);
  input->offset += take;
  return static_cast<int>(take);
}

// Lets unique_ptr close the GIF on each return from DecodeGif. giflib reports errors by return
// value, so no jump can skip it.
struct GifCloser {
  void operator()(GifFileType* gif) const { DGifCloseFile(gif, nullptr); }
};

std::string GifErrorText(int code, const GifInput& input) {
  if (code == D_GIF_ERR_READ_FAILED || input.ended) return "the GIF data is cut short";
  const char* text = GifErrorString(code);
  return std::string("the GIF data is damaged") + (text != nullptr ? std::string(" (") + text + ")" : "");
}

// The first frame of the GIF, on black where it is transparent or does not reach.
bool DecodeGif(const unsigned char* data, std::size_t size, const PictureLimits& limits, DecodedPicture& out,
               std::string& error) {
  GifInput input{data, size, 0, false};
  int code = 0;
  // DGifOpen already reads the header and screen size through ReadGifBytes, so `input` must be
  // complete by now. On failure there is no GIF object to ask, and the reason is in `code`.
  const std::unique_ptr<GifFileType, GifCloser> gif(DGifOpen(&input, ReadGifBytes, &code));
  if (!gif) {
    error = GifErrorText(code, input);
    return false;
  }
  if (!SizeAllowed(static_cast<std::size_t>(gif->SWidth), static_cast<std::size_t>(gif->SHeight), limits,
                   error))
    return false;
  // -1 matches no colour index, which run from 0 to 255, so without a graphics control block no
  // pixel counts as transparent.
  int transparent = -1;
  // Walks the records up to the first image descriptor, picking up the transparent colour on the
  // way, as the control block stands before the image it applies to.
  for (;;) {
    GifRecordType record;
    if (DGifGetRecordType(gif.get(), &record) == GIF_ERROR) {
      error = GifErrorText(gif->Error, input);
      return false;
    }
    if (record == TERMINATE_RECORD_TYPE) {
      error = "the GIF file holds no picture";
      return false;
    }
    if (record == EXTENSION_RECORD_TYPE) {
      int extension = 0;
      GifByteType* block = nullptr;
      if (DGifGetExtension(gif.get(), &extension, &block) == GIF_ERROR) {
        error = GifErrorText(gif->Error, input);
        return false;
      }
      while (block != nullptr) {
        GraphicsControlBlock control;
        // block[0] is the length of the data that starts at block + 1; the control block's fields
        // take four bytes.
        if (extension == GRAPHICS_EXT_FUNC_CODE && block[0] >= 4 &&
            DGifExtensionToGCB(block[0], block + 1, &control) == GIF_OK) {
          transparent = control.TransparentColor;
        }
        extension = 0;  // the blocks that follow belong to the same extension
        // The remaining blocks have to be read even when they are of no use, or the next record
        // type would be taken from the middle of the extension. A null block ends them.
        if (DGifGetExtensionNext(gif.get(), &block) == GIF_ERROR) {
          error = GifErrorText(gif->Error, input);
          return false;
        }
      }
      continue;
    }
    if (record != IMAGE_DESC_RECORD_TYPE) continue;
    if (DGifGetImageDesc(gif.get()) == GIF_ERROR) {
      error = GifErrorText(gif->Error, input);
      return false;
    }
    break;
  }

  const GifImageDesc& frame = gif->Image;
  // A frame's own colour table takes precedence over the one shared by the whole file.
  const ColorMapObject* map = frame.ColorMap != nullptr ? frame.ColorMap : gif->SColorMap;
  if (frame.Width <= 0 || frame.Height <= 0 ||
      !SizeAllowed(static_cast<std::size_t>(frame.Width), static_cast<std::size_t>(frame.Height), limits,
                   error)) {
    // `error` is still empty when the first two tests fail, as SizeAllowed was then not called.
    if (error.empty()) error = "the GIF picture has no pixels";
    return false;
  }
  // The picture has the size of the GIF's screen, not of the frame, which may cover just part of
  // it. The zero fill is the black that shows through elsewhere.
  out.width = gif->SWidth;
  out.height = gif->SHeight;
  out.pixels.assign(static_cast<std::size_t>(out.width) * out.height, 0);
  // Holds a full frame row, including any part beyond the screen, because DGifGetLine is asked for
  // the whole width.
  std::vector<GifPixelType> line(static_cast<std::size_t>(frame.Width));
  // Interlaced frames store every eighth row first, then the rows between.
  const int passStart[4] = {0, 4, 2, 1};
  // With 10 rows the passes give 0 and 8, then 4, then 2 and 6, then 1, 3, 5, 7 and 9: each row
  // once, in the order stored.
  const int passStep[4] = {8, 8, 4, 2};
  const int passes = frame.Interlace ? 4 : 1;
  for (int pass = 0; pass < passes; ++pass) {
    const int start = frame.Interlace ? passStart[pass] : 0;
    const int step = frame.Interlace ? passStep[pass] : 1;
    for (int y = start; y < frame.Height; y += step) {
      if (DGifGetLine(gif.get(), line.data(), frame.Width) == GIF_ERROR) {
        out = DecodedPicture();
        error = GifErrorText(gif->Error, input);
        return false;
      }
      const long long screenY = static_cast<long long>(frame.Top) + y;
      // Skipped only after its line was read: the rows come from one compressed stream, and
      // leaving one unread would shift all that follow.
      if (screenY < 0 || screenY >= out.height) continue;
      for (int x = 0; x < frame.Width; ++x) {
        const long long screenX = static_cast<long long>(frame.Left) + x;
        const int index = line[static_cast<std::size_t>(x)];
        if (screenX < 0 || screenX >= out.width || index == transparent) continue;
        // An index outside the colour table has no colour to look up, so its pixel stays black.
        if (map == nullptr || index >= map->ColorCount || map->Colors == nullptr) continue;
        const GifColorType& c = map->Colors[index];
        out.pixels[static_cast<std::size_t>(screenY) * out.width + static_cast<std::size_t>(screenX)] =
            (Pixel{c.Red} << 16) | (Pixel{c.Green} << 8) | c.Blue;
      }
    }
  }
  return true;
}

}  // namespace

// Goes by content, not by file name. Each size test stands before the bytes it covers are touched,
// so short or empty data ends as Unknown.
PictureFormat PictureFormatOf(const unsigned char* data, std::size_t size) {
  static const unsigned char kPng[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  if (size >= 8 && std::memcmp(data, kPng, 8) == 0) return PictureFormat::Png;
  if (size >= 3 && data[0] == 0xFF && data[1] == 0xD8 && data[2] == 0xFF) return PictureFormat::Jpeg;
  if (size >= 6 && (std::memcmp(data, "GIF87a", 6) == 0 || std::memcmp(data, "GIF89a", 6) == 0))
    return PictureFormat::Gif;
  return PictureFormat::Unknown;
}

bool DecodePicture(const unsigned char* data, std::size_t size, DecodedPicture& out, std::string& error,
                   const PictureLimits& limits) {
  out = DecodedPicture();
  // DecodePng and DecodeGif test whether `error` is empty to decide if a reason has been given, so
  // an old message must not remain.
  error.clear();
  bool decoded = false;
  switch (PictureFormatOf(data, size)) {
    case PictureFormat::Png: decoded = DecodePng(data, size, limits, out, error); break;
    case PictureFormat::Jpeg: decoded = DecodeJpeg(data, size, limits, out, error); break;
    case PictureFormat::Gif: decoded = DecodeGif(data, size, limits, out, error); break;
    case PictureFormat::Unknown: error = "not a PNG, JPEG or GIF picture"; break;
  }
  // A decoder may fail with `out` partly filled, such as a JPEG that ends early. Emptying it here
  // keeps the header's promise for all formats.
  if (!decoded) out = DecodedPicture();
  return decoded;
}

bool ReadPictureFile(const std::string& path, DecodedPicture& out, std::string& error,
                     const PictureLimits& limits) {
  out = DecodedPicture();
  const std::unique_ptr<std::FILE, FileCloser> file = OpenRegularFile(path);
  if (!file) {
    error =
        IsNotRegularFile(path) ? "not a regular file (a folder, a pipe or a device)" : std::strerror(errno);
    return false;
  }
  std::vector<unsigned char> bytes;
  unsigned char chunk[64 << 10];
  for (;;) {
    const std::size_t got = std::fread(chunk, 1, sizeof chunk, file.get());
    // bytes.size() never passes maxFileBytes, so the subtraction cannot wrap. A file of exactly
    // the limit is accepted, and a larger one is refused before the excess is stored.
    if (got > limits.maxFileBytes - bytes.size()) {
      error = "the file is larger than " + SizeText(limits.maxFileBytes) + ", the limit for a picture";
      return false;
    }
    bytes.insert(bytes.end(), chunk, chunk + got);
    // A short read means the end or an error. A file that is an exact multiple of 64 KiB takes one
    // more round, which reads nothing.
    if (got < sizeof chunk) break;
  }
  // fread gives a short count in both cases, so without this test a failed read would be decoded
  // as if the file ended there.
  if (std::ferror(file.get()) != 0) {
    error = std::strerror(errno);
    return false;
  }
  return DecodePicture(bytes.data(), bytes.size(), out, error, limits);
}
