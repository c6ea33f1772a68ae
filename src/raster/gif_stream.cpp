// SPDX-License-Identifier: GPL-3.0-or-later
#include "raster/gif_stream.h"

#include <gif_lib.h>
#include <unistd.h>

#include <algorithm>
#include <memory>

namespace {

// Writes a GIF in a fixed order: Open puts the screen size, the palette and the optional loop
// block, Frame adds one picture per call, and Close ends the stream and reports the result. They
// share the giflib handle and the width given to Open, which Frame uses to step from row to row,
// so Open must have succeeded before Frame is called. The destructor closes a handle that Close
// has not taken, without reporting errors.
struct MapDeleter {
  void operator()(ColorMapObject* map) const { GifFreeMapObject(map); }
};

}  // namespace

GifStream::~GifStream() {
  if (m_Gif != nullptr) EGifCloseFile(m_Gif, nullptr);
}

// The reason comes from the handle once there is one, and from `code` before that. The result is
// false in every case, so callers can return it directly.
bool GifStream::Failed(std::string& error, int code) const {
  error = std::string("cannot write the GIF file: ") + GifErrorString(m_Gif != nullptr ? m_Gif->Error : code);
  return false;
}

bool GifStream::Open(std::FILE* file, int width, int height, const std::vector<Pixel>& colours, bool loops,
                     std::string& error) {
  // giflib makes colour maps only in powers of two: 5 colours give 3 bits and a map of 8.
  const int bits = std::max(1, GifBitSize(static_cast<int>(colours.size())));
  const std::unique_ptr<ColorMapObject, MapDeleter> map(GifMakeMapObject(1 << bits, nullptr));
  if (!map) {
    error = "out of memory";
    return false;
  }
  for (std::size_t i = 0; i < colours.size(); ++i) {
    map->Colors[i] = {RedOf(colours[i]), GreenOf(colours[i]), BlueOf(colours[i])};
  }
  // giflib closes the descriptor it is given, so it gets a duplicate and `file` stays open for its
  // owner.
  const int descriptor = dup(fileno(file));
  int status = 0;
  m_Gif = descriptor >= 0 ? EGifOpenFileHandle(descriptor, &status) : nullptr;
  if (m_Gif == nullptr) return Failed(error, status);
  m_Width = width;
  // Has to precede the screen descriptor, because that call writes the version stamp.
  EGifSetGifVersion(m_Gif, true);
  if (EGifPutScreenDesc(m_Gif, width, height, bits, 0, map.get()) == GIF_ERROR) return Failed(error, 0);
  if (loops) {
    // The NETSCAPE2.0 block: repeat for ever.
    static const unsigned char kLoop[3] = {1, 0, 0};
    if (EGifPutExtensionLeader(m_Gif, APPLICATION_EXT_FUNC_CODE) == GIF_ERROR ||
        EGifPutExtensionBlock(m_Gif, 11, "NETSCAPE2.0") == GIF_ERROR ||
        EGifPutExtensionBlock(m_Gif, 3, kLoop) == GIF_ERROR || EGifPutExtensionTrailer(m_Gif) == GIF_ERROR) {
      return Failed(error, 0);
    }
  }
  return true;
}

bool GifStream::Frame(const std::uint8_t* indices, PixelRect rect, int centiseconds, std::string& error) {
  GraphicsControlBlock control{};
  // Leaving each picture in place is what lets the next frame carry only its changed rectangle.
  control.DisposalMode = DISPOSE_DO_NOT;
  control.DelayTime = centiseconds;
  control.TransparentColor = NO_TRANSPARENT_COLOR;
  GifByteType extension[4];
  const std::size_t length = EGifGCBToExtension(&control, extension);
  if (EGifPutExtension(m_Gif, GRAPHICS_EXT_FUNC_CODE, static_cast<int>(length), extension) == GIF_ERROR ||
      EGifPutImageDesc(m_Gif, rect.x, rect.y, rect.width, rect.height, false, nullptr) == GIF_ERROR) {
    return Failed(error, 0);
  }
  for (int y = rect.y; y < rect.y + rect.height; ++y) {
    // giflib takes the line as writable, though it only reads it.
    auto* line = const_cast<GifPixelType*>(indices + static_cast<std::size_t>(y) * m_Width + rect.x);
    if (EGifPutLine(m_Gif, line, rect.width) == GIF_ERROR) return Failed(error, 0);
  }
  return true;
}

bool GifStream::Close(std::string& error) {
  GifFileType* gif = m_Gif;
  if (gif == nullptr) return true;
  // Cleared first, so that the destructor cannot close the handle again; the reason for a failure
  // therefore comes through `status`.
  m_Gif = nullptr;
  int status = 0;
  if (EGifCloseFile(gif, &status) == GIF_ERROR) {
    error = std::string("cannot write the GIF file: ") + GifErrorString(status);
    return false;
  }
  return true;
}
