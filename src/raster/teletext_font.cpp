// SPDX-License-Identifier: GPL-3.0-or-later
#include "raster/teletext_font.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <algorithm>
#include <cstring>

#include "page/regular_file.h"

struct TeletextFont::Library {
  FT_Library handle = nullptr;
  ~Library() {
    if (handle != nullptr) FT_Done_FreeType(handle);
  }
};

// FreeType reads the face from the file's bytes, which live as long as it.
struct TeletextFont::Face {
  std::string bytes;
  FT_Face handle = nullptr;
  ~Face() {
    if (handle != nullptr) FT_Done_Face(handle);
  }
};

namespace {
// Far more than any font of one face of glyphs takes.
constexpr std::size_t kMaxFontFileBytes = 64u << 20;
}  // namespace

TeletextFont::TeletextFont() = default;
TeletextFont::~TeletextFont() {
  m_Face.reset();  // before the library that made it
}

bool TeletextFont::Open(const std::string& path) {
  m_Face.reset();
  if (!m_Library) {
    auto library = std::make_unique<Library>();
    if (FT_Init_FreeType(&library->handle) != 0) return false;
    m_Library = std::move(library);
  }
  auto face = std::make_unique<Face>();
  // The file is read through the program's one open, so that a pipe named
  // as the font is refused instead of waited on.
  if (path.empty() || !ReadRegularFile(path, kMaxFontFileBytes, face->bytes)) return false;
  if (FT_New_Memory_Face(m_Library->handle, reinterpret_cast<const FT_Byte*>(face->bytes.data()),
                         static_cast<FT_Long>(face->bytes.size()), 0, &face->handle) != 0) {
    return false;
  }
  FT_Face f = face->handle;
  if (!FT_IS_SCALABLE(f) || FT_Select_Charmap(f, FT_ENCODING_UNICODE) != 0) return false;
  // Every glyph has the advance of "A" and the cell's whole height.
  const FT_UInt a = FT_Get_Char_Index(f, 'A');
  if (a == 0 || FT_Load_Glyph(f, a, FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING) != 0) return false;
  m_CellUnitsWide = f->glyph->advance.x;
  m_CellUnitsHigh = f->ascender - f->descender;
  m_DescentUnits = -f->descender;
  if (m_CellUnitsWide <= 0 || m_CellUnitsHigh <= 0) return false;
  m_Face = std::move(face);
  return true;
}

void TeletextFont::RenderGlyph(char32_t character, int cellWidth, int cellHeight, std::uint8_t* mask) const {
  if (cellWidth <= 0 || cellHeight <= 0) return;
  std::memset(mask, 0, static_cast<std::size_t>(cellWidth) * cellHeight);
  if (!m_Face) return;
  const std::lock_guard<std::mutex> drawing(m_Drawing);
  FT_Face face = m_Face->handle;
  const FT_UInt index = FT_Get_Char_Index(face, character);
  if (index == 0) return;
  // Unscaled and unhinted: the outline is scaled here, x and y apart, in
  // exact integer steps, so that the font's grid lands on pixel edges
  // wherever the cell size allows and the same size always gives the same
  // pixels.
  if (FT_Load_Glyph(face, index, FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) != 0) return;
  FT_GlyphSlot slot = face->glyph;
  if (slot->format != FT_GLYPH_FORMAT_OUTLINE) return;
  FT_Outline& outline = slot->outline;
  // In 26.6 pixels, the foot of the cell at y = 0.
  const long long sx = 64LL * cellWidth;
  const long long sy = 64LL * cellHeight;
  auto divide = [](long long value, long long by) {
    // Rounded to nearest, halves away from zero, for either sign.
    return value >= 0 ? (value + by / 2) / by : -((-value + by / 2) / by);
  };
  for (int i = 0; i < outline.n_points; ++i) {
    FT_Vector& p = outline.points[i];
    p.x = static_cast<FT_Pos>(divide(p.x * sx, m_CellUnitsWide));
    p.y = static_cast<FT_Pos>(divide((p.y + m_DescentUnits) * sy, m_CellUnitsHigh));
  }
  FT_Bitmap target{};
  target.rows = static_cast<unsigned>(cellHeight);
  target.width = static_cast<unsigned>(cellWidth);
  target.pitch = cellWidth;
  target.buffer = mask;
  target.num_grays = 256;
  target.pixel_mode = FT_PIXEL_MODE_GRAY;
  // Ink outside the cell is cut off: the glyph of one cell never reaches
  // into the next.
  FT_Outline_Get_Bitmap(m_Library->handle, &outline, &target);
}
