// SPDX-License-Identifier: GPL-3.0-or-later
// The pixels of the page as the window shows it, composed from the decided
// cells and kept between paints: a paint redraws only the cells whose look
// changed (a flash phase, the header clock, the cursor), and a cell is copied
// from a tile of its look that was drawn once, because drawing each cell
// through the toolkit costs far more than copying pixels.
#pragma once

#include <cstdint>
#include <functional>
#include <unordered_map>
#include <vector>

#include "display/page_render_model.h"

class GlyphCache;

// The look of one cell: everything that decides its pixels in one flash
// phase. Colours are indices into the page's palette.
struct CellLook {
  CellShape shape = CellShape::None;
  CellHeight height = CellHeight::Normal;
  CellWidth width = CellWidth::Normal;
  std::uint8_t ink = kWhite;
  std::uint8_t background = kBlack;
  std::uint8_t sextants = 0;
  bool separated = false;
  bool underline = false;
  std::uint8_t markerColour = kWhite;
  char32_t character = U' ';
  char16_t marker = 0;

  // All of the look in two numbers, for comparing and for the tile cache.
  struct Key {
    std::uint64_t glyphs = 0;  // character, marker and form
    std::uint32_t colours = 0;
    bool operator==(const Key& other) const { return glyphs == other.glyphs && colours == other.colours; }
    bool operator!=(const Key& other) const { return !(*this == other); }
  };
  Key KeyOf() const;
};

struct CellLookKeyHash {
  std::size_t operator()(const CellLook::Key& key) const {
    return std::hash<std::uint64_t>()(key.glyphs ^ (std::uint64_t{key.colours} * 0x9E3779B97F4A7C15ULL));
  }
};

// Pixels are 0x00RRGGBB, the layout of the display surface.
using Pixel = std::uint32_t;

class PagePixels {
 public:
  // The area in pixels (the window's client area) and the cell size. A change
  // redraws everything at the next Compose.
  void SetGeometry(int width, int height, int cellWidth, int cellHeight);
  // The characters and markers that `page` needs from the glyph cache.
  static void CollectCharacters(const DecidedPage& page, std::vector<char32_t>& out);
  // Brings the pixels up to date with `page` in flash phase `phase`. The
  // glyphs of the page must be prepared in `glyphs`.
  void Compose(const DecidedPage& page, FlashPhase phase, const GlyphCache& glyphs);
  void Compose(const DecidedPage& page, bool blinkPhase, const GlyphCache& glyphs) {
    Compose(page, FlashPhase{blinkPhase, 0}, glyphs);
  }
  // Forgets the pixels, so that the next Compose redraws every cell.
  void Invalidate() { m_Valid = false; }
  // Forgets the drawn tiles as well, as when the glyphs changed.
  void InvalidateTiles();

  // Width() pixels per row, Height() rows.
  const Pixel* Data() const { return m_Pixels.data(); }
  int Width() const { return m_Width; }
  int Height() const { return m_Height; }
  // Cells redrawn by the last Compose.
  int CellsRedrawn() const { return m_CellsRedrawn; }

 private:
  // A block of pixels to draw on: the page, or a tile.
  struct Canvas {
    Pixel* pixels;
    int width;
    int height;
  };

  const Pixel* Tile(const CellLook& look, const GlyphCache& glyphs);
  void DrawLook(Canvas canvas, const CellLook& look, const GlyphCache& glyphs) const;
  void DrawCell(int row, int column, const CellLook& look, const GlyphCache& glyphs);
  void DrawDashedLine(int x0, int y0, int x1, int y1);
  void DrawOverlays(const DecidedPage& page);
  void DrawAreaOutline();
  // Takes the page's colours; false when they are those of the last Compose.
  bool TakePalette(const DecidedPage& page);
  void MarkDamage(PixelRect rect, bool dirty[kDisplayRows][kColumns]);

  int m_Width = 0;
  int m_Height = 0;
  int m_CellWidth = 0;
  int m_CellHeight = 0;
  bool m_Valid = false;
  bool m_GreyOutlines = false;
  Pixel m_Palette[kPaletteSize] = {};
  Pixel m_Screen = 0;  // the area around the cells
  std::vector<Pixel> m_Pixels;
  CellLook::Key m_Looks[kDisplayRows][kColumns] = {};
  // Tiles by look key: offsets into m_TilePixels, each tile a cell wide and
  // one cell high (two for double height).
  std::unordered_map<CellLook::Key, std::size_t, CellLookKeyHash> m_Tiles;
  std::vector<Pixel> m_TilePixels;
  // What the cursor and the selection covered at the last Compose: those
  // pixels are restored before the overlays are drawn again.
  std::vector<PixelRect> m_OverlayRects;
  int m_CellsRedrawn = 0;
};
