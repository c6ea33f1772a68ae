// SPDX-License-Identifier: GPL-3.0-or-later
#include "raster/page_raster.h"

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <functional>

#include "raster/glyph_masks.h"

namespace {

constexpr Pixel kBlackPixel = 0x000000;
constexpr Pixel kWhitePixel = 0xFFFFFF;
// The grey that outlines filled rectangles while control codes show.
constexpr Pixel kOutlineGrey = 0x808080;
// Where a receiver would show the picture (outside the boxes of newsflash
// and subtitle pages) the page shows a checkerboard of two dark greys, the
// pattern that stands for what lies behind, in squares of half a cell.
constexpr Pixel kPictureDark = 0x30343C;
constexpr Pixel kPictureLight = 0x4C5260;
// The selection's short dashes: 9 pixels drawn, 6 left out.
constexpr int kDashOn = 9;
constexpr int kDashPeriod = 15;
// Enough tiles for any page in both blink phases; past this the cache starts over.
constexpr std::size_t kMaxTiles = 4096;
constexpr std::uint32_t kGridBit = std::uint32_t{1} << 29;
constexpr std::uint32_t kGreyOutlinesBit = std::uint32_t{1} << 30;
constexpr std::uint32_t kLookBit = std::uint32_t{1} << 31;

// The line under an underlined character: its thickness, and how far above
// the foot of the cell it starts.
int UnderlineThickness(int ch) { return ch >= 12 ? ch / 12 : 1; }

Pixel Blend(Pixel ink, Pixel background, unsigned coverage) {
  Pixel result = 0;
  for (int shift = 0; shift <= 16; shift += 8) {
    const unsigned i = (ink >> shift) & 0xFF;
    const unsigned b = (background >> shift) & 0xFF;
    result |= Pixel{(i * coverage + b * (255 - coverage) + 127) / 255} << shift;
  }
  return result;
}

// A grid line halfway between what lies under it and grey, so that it shows
// on every colour and still lets the colour be seen.
Pixel GridPixel(Pixel under) { return ((under >> 1) & 0x7F7F7F) + 0x404040; }

// Rectangles are clipped to the canvas; nothing is drawn outside it.
void FillRect(Pixel* pixels, int width, int height, PixelRect rect, Pixel colour) {
  const int x0 = std::max(rect.x, 0);
  const int y0 = std::max(rect.y, 0);
  const int x1 = std::min(rect.x + rect.width, width);
  const int y1 = std::min(rect.y + rect.height, height);
  if (x1 <= x0) return;
  for (int y = y0; y < y1; ++y) std::fill(pixels + y * width + x0, pixels + y * width + x1, colour);
}

void OutlineRect(Pixel* pixels, int width, int height, PixelRect rect, Pixel colour) {
  if (rect.width <= 0 || rect.height <= 0) return;
  FillRect(pixels, width, height, {rect.x, rect.y, rect.width, 1}, colour);
  FillRect(pixels, width, height, {rect.x, rect.y + rect.height - 1, rect.width, 1}, colour);
  FillRect(pixels, width, height, {rect.x, rect.y, 1, rect.height}, colour);
  FillRect(pixels, width, height, {rect.x + rect.width - 1, rect.y, 1, rect.height}, colour);
}

void GridLine(Pixel* pixels, int width, int height, PixelRect rect) {
  const int x0 = std::max(rect.x, 0);
  const int y0 = std::max(rect.y, 0);
  const int x1 = std::min(rect.x + rect.width, width);
  const int y1 = std::min(rect.y + rect.height, height);
  for (int y = y0; y < y1; ++y) {
    for (Pixel* p = pixels + y * width + x0; p != pixels + y * width + x1; ++p) *p = GridPixel(*p);
  }
}

// The backdrop of the picture, in squares of half a cell, so that it meets
// the squares of the neighbouring cells.
void FillPicture(Pixel* pixels, int width, int height, int cw, int ch) {
  const int squareWidth = std::max(cw / 2, 1);
  const int squareHeight = std::max(ch / 2, 1);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width && x < cw; ++x) {
      pixels[y * width + x] = ((x / squareWidth + y / squareHeight) & 1) != 0 ? kPictureLight : kPictureDark;
    }
  }
}

// One row of a tile onto the page: `count` pixels, a cell's width. A call
// of memcpy for every few dozen bytes costs more than the copy, so rows of
// four pixels or more go in 16-byte steps, the last one overlapping.
inline void CopyTileRow(Pixel* to, const Pixel* from, int count) {
  constexpr int kStep = 4;
  if (count < kStep) {
    std::memcpy(to, from, static_cast<std::size_t>(count) * sizeof(Pixel));
    return;
  }
  int i = 0;
  for (; i + kStep <= count; i += kStep) std::memcpy(to + i, from + i, kStep * sizeof(Pixel));
  if (i < count) std::memcpy(to + count - kStep, from + count - kStep, kStep * sizeof(Pixel));
}

}  // namespace

std::size_t PageRaster::KeyHash::operator()(const CellLook::Key& key) const {
  return std::hash<std::uint64_t>()(key.glyphs ^ (std::uint64_t{key.colours} * 0x9E3779B97F4A7C15ULL));
}

inline PageRaster::CellLook::Key PageRaster::CellLook::KeyOf() const {
  Key key;
  key.glyphs = std::uint64_t{character} | (std::uint64_t{marker} << 21) | (std::uint64_t(shape) << 37) |
               (std::uint64_t(height) << 39) | (std::uint64_t(width) << 41) |
               (std::uint64_t{sextants} << 43) | (std::uint64_t{separated} << 49) |
               (std::uint64_t{underline} << 50) | (std::uint64_t{picture} << 51) |
               (std::uint64_t{bold} << 52) | (std::uint64_t{italic} << 53);
  key.colours =
      std::uint32_t{ink} | (std::uint32_t{background} << 5) | (std::uint32_t{markerColour} << 10) | kLookBit;
  return key;
}

inline PageRaster::CellLook PageRaster::LookOf(const DecidedCell& cell, FlashPhase phase) const {
  if (cell.shape == CellShape::Drcs && cell.drcs.lookup != DrcsLookup::Found) {
    // A character that no DRCS page gives shows what Level 1 shows there.
    DecidedCell fallback = cell;
    fallback.shape = cell.drcs.fallback;
    return LookOf(fallback, phase);
  }
  CellLook look;
  look.shape = cell.shape;
  look.height = cell.height;
  look.width = cell.width;
  look.background = cell.background;
  look.markerColour = cell.markerColour;
  look.marker = cell.marker;
  if (cell.transparent) {
    // Nothing of the cell shows but its control-code marker.
    look.shape = CellShape::None;
    look.background = kBlack;
    look.picture = true;
    return look;
  }
  switch (cell.shape) {
    case CellShape::None: break;
    case CellShape::Drcs:
      look.character = m_DrcsNumbers[cell.drcs.pixels % DecidedPage::kMaxDrcsPixels];
      look.ink = cell.InkColour(phase);
      break;
    case CellShape::Text:
      look.character = cell.character;
      look.underline = cell.underline;
      look.bold = cell.bold;
      look.italic = cell.italic;
      // A space shows no ink: a flashing one looks the same in both phases.
      look.ink = cell.character == U' ' && !cell.underline ? cell.background : cell.InkColour(phase);
      break;
    case CellShape::Mosaic:
      look.sextants = cell.sextants;
      look.separated = cell.separated;
      look.ink = cell.sextants == 0 ? cell.background : cell.InkColour(phase);
      break;
  }
  return look;
}

void PageRaster::SetGeometry(int width, int height, int cellWidth, int cellHeight, int originX, int originY) {
  width = std::max(width, 0);
  height = std::max(height, 0);
  if (width == m_Width && height == m_Height && cellWidth == m_CellWidth && cellHeight == m_CellHeight &&
      originX == m_OriginX && originY == m_OriginY) {
    return;
  }
  if (cellWidth != m_CellWidth || cellHeight != m_CellHeight) InvalidateTiles();
  m_Width = width;
  m_Height = height;
  m_CellWidth = cellWidth;
  m_CellHeight = cellHeight;
  m_OriginX = originX;
  m_OriginY = originY;
  m_Pixels.assign(static_cast<std::size_t>(width) * height, m_Screen);
  m_Valid = false;
}

void PageRaster::SetGrid(bool grid) {
  if (grid == m_Grid) return;
  m_Grid = grid;
  m_Valid = false;
}

void PageRaster::InvalidateTiles() {
  ForgetTiles();
  m_Valid = false;
}

void PageRaster::ForgetTiles() {
  m_Tiles.clear();
  m_TilePixels.clear();
  // The cells' own tiles go with the cache.
  ++m_TileGeneration;
}

void PageRaster::DrawLook(Canvas canvas, const CellLook& look, const GlyphMasks& glyphs) const {
  const int cw = m_CellWidth;
  const int ch = m_CellHeight;
  const bool doubled = look.height == CellHeight::DoubleTop;
  const Pixel background = m_Palette[look.background];
  const Pixel ink = m_Palette[look.ink];
  // A double-width cell shows one half of its glyph stretched to twice its width.
  const int halfOffset = look.width == CellWidth::DoubleRight ? cw : 0;
  const bool wide = look.width != CellWidth::Normal;
  auto drawGlyph = [&](const std::uint8_t* mask, bool stretched, bool widened, Pixel glyphInk,
                       Pixel glyphBackground) {
    const int rows = stretched ? 2 * ch : ch;
    for (int y = 0; y < rows && y < canvas.height; ++y) {
      const std::uint8_t* coverage = mask + (stretched ? y / 2 : y) * cw;
      Pixel* p = canvas.pixels + y * canvas.width;
      for (int x = 0; x < cw; ++x) {
        const unsigned a = coverage[widened ? (x + halfOffset) / 2 : x];
        p[x] = a == 0 ? glyphBackground : a == 255 ? glyphInk : Blend(glyphInk, glyphBackground, a);
      }
    }
  };
  // Bold takes each column's ink one half-dot to the right as well; italic
  // shifts the rows above the foot of the cell to the right, up to a dot at
  // the top, as a character generator slants its rows.
  auto drawStyledGlyph = [&](const std::uint8_t* mask, bool stretched, bool widened, Pixel glyphInk,
                             Pixel glyphBackground) {
    const int rows = stretched ? 2 * ch : ch;
    const int thicker = look.bold ? std::max(cw / 12, 1) : 0;
    for (int y = 0; y < rows && y < canvas.height; ++y) {
      const int glyphRow = stretched ? y / 2 : y;
      const std::uint8_t* coverage = mask + static_cast<std::ptrdiff_t>(glyphRow) * cw;
      const int slant = look.italic ? ((ch - 1 - glyphRow) * cw) / (4 * ch) : 0;
      Pixel* p = canvas.pixels + static_cast<std::ptrdiff_t>(y) * canvas.width;
      for (int x = 0; x < cw; ++x) {
        const int from = (widened ? (x + halfOffset) / 2 : x) - slant;
        unsigned a = 0;
        for (int dx = 0; dx <= thicker; ++dx) {
          if (from - dx >= 0 && from - dx < cw) a = std::max<unsigned>(a, coverage[from - dx]);
        }
        p[x] = a == 0 ? glyphBackground : a == 255 ? glyphInk : Blend(glyphInk, glyphBackground, a);
      }
    }
  };
  const PixelRect box{0, 0, cw, canvas.height};
  switch (look.shape) {
    case CellShape::Drcs: DrawDrcs(canvas, look); break;
    case CellShape::None:
      if (look.picture) {
        FillPicture(canvas.pixels, canvas.width, canvas.height, cw, ch);
      } else {
        FillRect(canvas.pixels, canvas.width, canvas.height, box, background);
      }
      break;
    case CellShape::Text:
      if (const std::uint8_t* mask = glyphs.Mask(look.character)) {
        if (look.bold || look.italic) {
          drawStyledGlyph(mask, doubled, wide, ink, background);
        } else {
          drawGlyph(mask, doubled, wide, ink, background);
        }
      } else {
        FillRect(canvas.pixels, canvas.width, canvas.height, box, background);
      }
      if (look.underline) {
        const int scale = doubled ? 2 : 1;
        const int thickness = UnderlineThickness(ch) * scale;
        FillRect(canvas.pixels, canvas.width, canvas.height, {0, scale * ch - 2 * thickness, cw, thickness},
                 ink);
      }
      break;
    case CellShape::Mosaic:
      FillRect(canvas.pixels, canvas.width, canvas.height, box, background);
      for (int part = 0; part < 6; ++part) {
        const PixelRect rect = MosaicPartRect(part, look.separated, look.height, cw, ch, look.width);
        FillRect(canvas.pixels, canvas.width, canvas.height, rect,
                 ((look.sextants >> part) & 1) ? ink : background);
        if (m_GreyOutlines) OutlineRect(canvas.pixels, canvas.width, canvas.height, rect, kOutlineGrey);
      }
      break;
  }
  if (look.marker != 0) {
    if (const std::uint8_t* mask = glyphs.Mask(look.marker)) {
      drawGlyph(mask, false, false, m_Palette[look.markerColour], PixelOf(kMarkerGrey));
    }
  }
  if (m_Grid) {
    // The top and left edge of each cell the tile covers; the page's right
    // and bottom edges are drawn apart (DrawGridEdges).
    GridLine(canvas.pixels, canvas.width, canvas.height, {0, 0, cw, 1});
    GridLine(canvas.pixels, canvas.width, canvas.height, {0, 1, 1, canvas.height - 1});
    if (doubled) GridLine(canvas.pixels, canvas.width, canvas.height, {1, ch, cw - 1, 1});
  }
}

// The 12 x 10 pixels stretched over the cell (nearest neighbour), over two
// rows for double height and two cells for double width.
void PageRaster::DrawDrcs(Canvas canvas, const CellLook& look) const {
  const DrcsPixels& drcs = m_DrcsCharacters[look.character];
  const int cw = m_CellWidth;
  const int rows = canvas.height;
  const bool wide = look.width != CellWidth::Normal;
  const int halfOffset = look.width == CellWidth::DoubleRight ? cw : 0;
  const Pixel ink = m_Palette[look.ink];
  const Pixel background = m_Palette[look.background];
  for (int y = 0; y < rows; ++y) {
    const int dy = std::min(y * kDrcsRows / std::max(rows, 1), kDrcsRows - 1);
    Pixel* p = canvas.pixels + static_cast<std::ptrdiff_t>(y) * canvas.width;
    for (int x = 0; x < cw; ++x) {
      const int across = wide ? (x + halfOffset) / 2 : x;
      const int dx = std::min(across * kDrcsColumns / cw, kDrcsColumns - 1);
      const std::uint8_t value = drcs.pixels[dy][dx];
      p[x] = drcs.TwoTone() ? (value != 0 ? ink : background) : m_Palette[value % kPaletteSize];
    }
  }
}

void PageRaster::TakeDrcsCharacters(const DecidedPage& page) {
  // Enough for every character of many DRCS pages; past this the numbers start over.
  constexpr std::size_t kMaxDrcsCharacters = 1024;
  const int count = std::min(page.drcsPixelsCount, DecidedPage::kMaxDrcsPixels);
  if (m_DrcsCharacters.size() + static_cast<std::size_t>(count) > kMaxDrcsCharacters) {
    // The tiles and the cells' looks hold numbers that now mean other pixels.
    m_DrcsCharacters.clear();
    InvalidateTiles();
  }
  for (int i = 0; i < count; ++i) {
    // A page composed again mostly holds the characters of the last composition in their places.
    if (m_DrcsNumbers[i] < m_DrcsCharacters.size() &&
        m_DrcsCharacters[m_DrcsNumbers[i]] == page.drcsPixels[i])
      continue;
    const auto known = std::find(m_DrcsCharacters.begin(), m_DrcsCharacters.end(), page.drcsPixels[i]);
    m_DrcsNumbers[i] = static_cast<std::uint32_t>(known - m_DrcsCharacters.begin());
    if (known == m_DrcsCharacters.end()) m_DrcsCharacters.push_back(page.drcsPixels[i]);
  }
}

PageRaster::CellLook::Key PageRaster::TileKeyOf(CellLook::Key look) const {
  if (m_GreyOutlines) look.colours |= kGreyOutlinesBit;
  if (m_Grid) look.colours |= kGridBit;
  return look;
}

const Pixel* PageRaster::NewTile(const CellLook& look, CellLook::Key key, GlyphMasks& glyphs) {
  if (m_Tiles.size() >= kMaxTiles) ForgetTiles();
  // Only a tile drawn anew needs the glyphs: the rest copy pixels.
  m_Characters.clear();
  if (look.shape == CellShape::Text) m_Characters.push_back(look.character);
  if (look.marker != 0) m_Characters.push_back(look.marker);
  glyphs.Prepare(m_Characters);
  const int height = (look.height == CellHeight::DoubleTop ? 2 : 1) * m_CellHeight;
  const std::size_t offset = m_TilePixels.size();
  m_TilePixels.resize(offset + static_cast<std::size_t>(m_CellWidth) * height);
  DrawLook({m_TilePixels.data() + offset, m_CellWidth, height}, look, glyphs);
  m_Tiles.emplace(key, offset);
  return m_TilePixels.data() + offset;
}

const Pixel* PageRaster::TileOf(int row, int column, const DecidedCell& cell, FlashPhase phase,
                                CellLook::Key key, GlyphMasks& glyphs) {
  CellTile& own = m_CellTiles[row][column];
  const CellLook::Key tileKey = TileKeyOf(key);
  if (own.generation == m_TileGeneration && own.key == tileKey) return m_TilePixels.data() + own.offset;
  const Pixel* tile = nullptr;
  const auto found = m_Tiles.find(tileKey);
  if (found != m_Tiles.end()) {
    tile = m_TilePixels.data() + found->second;
  } else {
    tile = NewTile(LookOf(cell, phase), tileKey, glyphs);
  }
  own = CellTile{tileKey, static_cast<std::size_t>(tile - m_TilePixels.data()), m_TileGeneration};
  return tile;
}

void PageRaster::DrawCell(int row, int column, const DecidedCell& cell, FlashPhase phase, CellLook::Key key,
                          GlyphMasks& glyphs) {
  const int cw = m_CellWidth;
  const int ch = m_CellHeight;
  const int x = m_OriginX + column * cw;
  const int y = m_OriginY + row * ch;
  // The last row owns the strip below the page, where its double-height
  // lower halves land.
  if (row == kDisplayRows - 1) FillRect(m_Pixels.data(), m_Width, m_Height, {x, y + ch, cw, ch}, m_Screen);
  if (cell.height == CellHeight::DoubleBottom) return;  // the cell above covers it
  const int rows = std::min((cell.height == CellHeight::DoubleTop ? 2 : 1) * ch, m_Height - y);
  const int skipRows = std::max(-y, 0);
  const int skipColumns = std::max(-x, 0);
  const int columns = std::min(cw, m_Width - x);
  if (columns <= skipColumns || rows <= skipRows) return;
  const Pixel* from = TileOf(row, column, cell, phase, key, glyphs) +
                      static_cast<std::ptrdiff_t>(skipRows) * cw + skipColumns;
  const int width = m_Width;
  Pixel* to = m_Pixels.data() + static_cast<std::size_t>(y + skipRows) * width + x + skipColumns;
  for (int r = skipRows; r < rows; ++r, to += width, from += cw) CopyTileRow(to, from, columns - skipColumns);
}

void PageRaster::DrawDashedLine(int x0, int y0, int x1, int y1) {
  if (x0 == x1 && y0 == y1) return;
  const int dx = x1 > x0 ? 1 : (x1 < x0 ? -1 : 0);
  const int dy = y1 > y0 ? 1 : (y1 < y0 ? -1 : 0);
  const int length = std::max(std::abs(x1 - x0), std::abs(y1 - y0));
  for (int i = 0; i <= length; ++i) {
    if (i % kDashPeriod >= kDashOn) continue;
    const int x = x0 + i * dx;
    const int y = y0 + i * dy;
    if (x < 0 || y < 0 || x >= m_Width || y >= m_Height) continue;
    m_Pixels[static_cast<std::size_t>(y) * m_Width + x] = kWhitePixel;
  }
  m_OverlayRects.push_back(
      {std::min(x0, x1), std::min(y0, y1), std::abs(x1 - x0) + 1, std::abs(y1 - y0) + 1});
}

void PageRaster::DrawOverlays(const DecidedPage& page) {
  m_OverlayRects.clear();
  PixelRect rects[kMaxCursorRectangles];
  const int count = CursorRectangles(page.cursor, m_CellWidth, m_CellHeight, rects);
  // The cursor and the selection lie on the page's 40 columns, after the left panel.
  const int pageX = m_OriginX + page.panels.left * m_CellWidth;
  for (int i = 0; i < count; ++i) {
    PixelRect rect = rects[i];
    rect.x += pageX;
    rect.y += m_OriginY;
    FillRect(m_Pixels.data(), m_Width, m_Height, rect, kWhitePixel);
    // The black pen outlines each filled rectangle; on the two-pixel bars of
    // the mosaic cursor it would leave no white at all, so they stay white.
    if (rect.width > 2 && rect.height > 2) OutlineRect(m_Pixels.data(), m_Width, m_Height, rect, kBlackPixel);
    m_OverlayRects.push_back(rect);
  }
  const DecidedSelection& s = page.selection;
  const int x0 = pageX + s.x0 * m_CellWidth;
  const int y0 = m_OriginY + s.y0 * m_CellHeight;
  const int x1 = pageX + s.x1 * m_CellWidth;
  const int y1 = m_OriginY + s.y1 * m_CellHeight;
  DrawDashedLine(x0, y0, x1, y0);
  DrawDashedLine(x0, y0, x0, y1);
  DrawDashedLine(x1, y0, x1, y1);
  DrawDashedLine(x0, y1, x1, y1);
}

void PageRaster::DrawAreaOutline() {
  // The fill of the whole area is outlined too, where its edges are not
  // covered by the cells (or by the strip below them that the last row owns).
  Pixel* pixels = m_Pixels.data();
  if (m_OriginX > 0) FillRect(pixels, m_Width, m_Height, {0, 0, 1, m_Height}, kOutlineGrey);
  if (m_OriginY > 0) FillRect(pixels, m_Width, m_Height, {0, 0, m_Width, 1}, kOutlineGrey);
  if (m_Width - 1 >= m_OriginX + m_Columns * m_CellWidth) {
    FillRect(pixels, m_Width, m_Height, {m_Width - 1, 0, 1, m_Height}, kOutlineGrey);
  }
  if (m_Height - 1 >= m_OriginY + (kDisplayRows + 1) * m_CellHeight) {
    FillRect(pixels, m_Width, m_Height, {0, m_Height - 1, m_Width, 1}, kOutlineGrey);
  }
}

void PageRaster::DrawGridEdges() {
  // The page's right and bottom edges, just outside it, on the screen
  // colour (drawn again on every Compose, so never blended twice); the
  // tiles draw the top and left edges of every cell.
  const int right = m_OriginX + m_Columns * m_CellWidth;
  const int bottom = m_OriginY + kDisplayRows * m_CellHeight;
  const Pixel line = GridPixel(m_Screen);
  FillRect(m_Pixels.data(), m_Width, m_Height, {right, m_OriginY, 1, kDisplayRows * m_CellHeight + 1}, line);
  FillRect(m_Pixels.data(), m_Width, m_Height, {m_OriginX, bottom, m_Columns * m_CellWidth, 1}, line);
}

void PageRaster::FillOutsidePage(PixelRect rect) {
  // The parts of `rect` above, below, left and right of the grid of cells.
  const int gx0 = m_OriginX;
  const int gy0 = m_OriginY;
  const int gx1 = m_OriginX + m_Columns * m_CellWidth;
  const int gy1 = m_OriginY + kDisplayRows * m_CellHeight;
  const int x0 = rect.x;
  const int y0 = rect.y;
  const int x1 = rect.x + rect.width;
  const int y1 = rect.y + rect.height;
  Pixel* pixels = m_Pixels.data();
  if (y0 < gy0) FillRect(pixels, m_Width, m_Height, {x0, y0, x1 - x0, std::min(y1, gy0) - y0}, m_Screen);
  if (y1 > gy1) {
    const int y = std::max(y0, gy1);
    FillRect(pixels, m_Width, m_Height, {x0, y, x1 - x0, y1 - y}, m_Screen);
  }
  const int my0 = std::max(y0, gy0);
  const int my1 = std::min(y1, gy1);
  if (my1 <= my0) return;
  if (x0 < gx0) FillRect(pixels, m_Width, m_Height, {x0, my0, std::min(x1, gx0) - x0, my1 - my0}, m_Screen);
  if (x1 > gx1) {
    const int x = std::max(x0, gx1);
    FillRect(pixels, m_Width, m_Height, {x, my0, x1 - x, my1 - my0}, m_Screen);
  }
}

void PageRaster::MarkDamage(PixelRect rect, bool dirty[kDisplayRows][kMaxShownColumns]) {
  const int x0 = std::max(rect.x, 0);
  const int y0 = std::max(rect.y, 0);
  const int x1 = std::min(rect.x + rect.width, m_Width);
  const int y1 = std::min(rect.y + rect.height, m_Height);
  if (x1 <= x0 || y1 <= y0) return;
  const int cw = m_CellWidth;
  const int ch = m_CellHeight;
  // Outside the grid of cells nothing but the strip below the last row is
  // ever drawn: restore it to the screen colour, and let the cells of the
  // last row repaint their part of that strip.
  FillOutsidePage({x0, y0, x1 - x0, y1 - y0});
  const int cx0 = std::max(x0, m_OriginX);
  const int cx1 = std::min(x1, m_OriginX + m_Columns * cw);
  const int cy0 = std::max(y0, m_OriginY);
  const int cy1 = std::min(y1, m_OriginY + (kDisplayRows + 1) * ch);
  if (cx1 <= cx0 || cy1 <= cy0) return;
  const int firstColumn = (cx0 - m_OriginX) / cw;
  const int lastColumn = (cx1 - 1 - m_OriginX) / cw;
  const int firstRow = std::min((cy0 - m_OriginY) / ch, kDisplayRows - 1);
  const int lastRow = std::min((cy1 - 1 - m_OriginY) / ch, kDisplayRows - 1);
  for (int r = firstRow; r <= lastRow; ++r) {
    for (int c = firstColumn; c <= lastColumn; ++c) dirty[r][c] = true;
  }
}

bool PageRaster::TakePalette(const DecidedPage& page) {
  bool changed = false;
  for (int i = 0; i < kPaletteSize; ++i) {
    const Pixel pixel = PixelOf(page.palette[i]);
    changed = changed || pixel != m_Palette[i];
    m_Palette[i] = pixel;
  }
  const Pixel screen = m_Palette[page.screenColour % kPaletteSize];
  changed = changed || screen != m_Screen;
  m_Screen = screen;
  return changed;
}

void PageRaster::Compose(const DecidedPage& page, FlashPhase phase, GlyphMasks& glyphs) {
  m_CellsRedrawn = 0;
  if (m_Width == 0 || m_Height == 0 || m_CellWidth <= 0 || m_CellHeight <= 0) return;
  if (glyphs.SetCellSize(m_CellWidth, m_CellHeight)) InvalidateTiles();

  // Tiles hold the colours they were drawn in: other colours, other tiles.
  if (TakePalette(page)) InvalidateTiles();
  TakeDrcsCharacters(page);
  bool dirty[kDisplayRows][kMaxShownColumns] = {};
  // Side panels that come or go move every cell.
  const int columns = page.panels.ShownColumns();
  if (columns != m_Columns || page.panels.left != m_Left) {
    m_Columns = columns;
    m_Left = page.panels.left;
    m_Valid = false;
  }
  if (!m_Valid || page.greyOutlines != m_GreyOutlines) {
    // Every cell is drawn below; only the area around them needs the screen colour.
    FillOutsidePage({0, 0, m_Width, m_Height});
    m_GreyOutlines = page.greyOutlines;
    if (m_GreyOutlines) DrawAreaOutline();
    for (auto& row : dirty) std::fill(std::begin(row), std::end(row), true);
    m_OverlayRects.clear();
    m_Valid = true;
  }
  for (const PixelRect& rect : m_OverlayRects) MarkDamage(rect, dirty);
  if (m_GreyOutlines && !m_OverlayRects.empty()) DrawAreaOutline();

  CellLook::Key keys[kDisplayRows][kMaxShownColumns];
  for (int r = 0; r < kDisplayRows; ++r) {
    for (int c = 0; c < m_Columns; ++c) {
      keys[r][c] = LookOf(page.ShownCell(r, c), phase).KeyOf();
      if (keys[r][c] != m_Looks[r][c]) dirty[r][c] = true;
    }
  }
  // A lower half is drawn by the cell above it.
  for (int r = kDisplayRows - 1; r > 0; --r) {
    for (int c = 0; c < m_Columns; ++c) {
      if (dirty[r][c] && page.ShownCell(r, c).height == CellHeight::DoubleBottom) dirty[r - 1][c] = true;
    }
  }
  for (int r = 0; r < kDisplayRows; ++r) {
    for (int c = 0; c < m_Columns; ++c) {
      if (!dirty[r][c]) continue;
      DrawCell(r, c, page.ShownCell(r, c), phase, keys[r][c], glyphs);
      m_Looks[r][c] = keys[r][c];
      ++m_CellsRedrawn;
    }
  }
  if (m_Grid) DrawGridEdges();
  DrawOverlays(page);
}
