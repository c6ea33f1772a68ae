// SPDX-License-Identifier: GPL-3.0-or-later
// The pixels of the page as the window shows it, composed from the decided
// cells and kept between paints: a paint redraws only the cells whose look
// changed (a flash phase, the header clock, the cursor), and a cell is copied
// from a tile of its look that was drawn once, because drawing each cell
// through the toolkit costs far more than copying pixels.
#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "display/page_render_model.h"

class GlyphCache;

// The look of one cell: everything that decides its pixels in one blink phase.
struct CellLook {
  CellShape shape = CellShape::None;
  CellHeight height = CellHeight::Normal;
  std::uint8_t ink = kWhite;
  std::uint8_t background = kBlack;
  std::uint8_t sextants = 0;
  bool separated = false;
  std::uint8_t markerColour = kWhite;
  char16_t character = u' ';
  char16_t marker = 0;

  // All of the look in one number, for comparing and for the tile cache.
  std::uint64_t Key() const;
};

// Pixels are 0x00RRGGBB, the layout of the display surface.
using Pixel = std::uint32_t;

class PagePixels {
 public:
  // The area in pixels (the window's client area) and the cell size. A change
  // redraws everything at the next Compose.
  void SetGeometry(int width, int height, int cellWidth, int cellHeight);
  // The characters and markers that `page` needs from the glyph cache.
  static void CollectCharacters(const DecidedPage& page, std::vector<char16_t>& out);
  // Brings the pixels up to date with `page` in blink phase `blinkPhase`.
  // The glyphs of the page must be prepared in `glyphs`.
  void Compose(const DecidedPage& page, bool blinkPhase, const GlyphCache& glyphs);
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
  void MarkDamage(PixelRect rect, bool dirty[kDisplayRows][kColumns]);

  int m_Width = 0;
  int m_Height = 0;
  int m_CellWidth = 0;
  int m_CellHeight = 0;
  bool m_Valid = false;
  bool m_GreyOutlines = false;
  std::vector<Pixel> m_Pixels;
  std::uint64_t m_Looks[kDisplayRows][kColumns] = {};
  // Tiles by look key: offsets into m_TilePixels, each tile a cell wide and
  // one cell high (two for double height).
  std::unordered_map<std::uint64_t, std::size_t> m_Tiles;
  std::vector<Pixel> m_TilePixels;
  // What the cursor and the selection covered at the last Compose: those
  // pixels are restored before the overlays are drawn again.
  std::vector<PixelRect> m_OverlayRects;
  int m_CellsRedrawn = 0;
};
