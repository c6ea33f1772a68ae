// SPDX-License-Identifier: GPL-3.0-or-later
// The pixels of the page as the editor's window and its images show it,
// composed from the decided cells and kept between compositions: a new
// composition redraws only the cells whose look changed (a flash phase, the
// header clock, the cursor), and a cell is copied from a tile of its look
// that was drawn once from the glyph masks.
//
//   TeletextFont font;  font.Open(FindTeletextFontFile(programPath));
//   GlyphMasks glyphs(font);
//   PageRaster raster;
//   raster.SetGeometry(width, height, cellWidth, cellHeight, originX, originY);
//   raster.Compose(decided, phase, glyphs);   // then copy raster.Data() to the screen
#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "display/page_render_model.h"
#include "raster/cell_pixels.h"
#include "raster/pixel.h"

class GlyphMasks;

class PageRaster {
 public:
  // The area in pixels, the cell size and where the page's top left corner
  // lies in the area (the left side panel's, when the page has one: the
  // shown row is DecidedPage::ShownCell's); the area around the page shows
  // the screen colour. A change redraws everything at the next Compose.
  void SetGeometry(int width, int height, int cellWidth, int cellHeight, int originX = 0, int originY = 0);
  // Cell outlines drawn over the page, an aid to the eye.
  void SetGrid(bool grid);
  bool Grid() const { return m_Grid; }
  // Brings the pixels up to date with `page` in flash phase `phase`,
  // rendering the glyphs it needs at the cell size into `glyphs`.
  void Compose(const DecidedPage& page, FlashPhase phase, GlyphMasks& glyphs);
  // Forgets the pixels, so that the next Compose redraws every cell.
  void Invalidate() { m_Valid = false; }
  // The pixels are those of the last Compose, and no change of geometry,
  // grid or tiles has come since: composing the same page again would
  // change nothing.
  bool PixelsValid() const { return m_Valid; }
  // Forgets the drawn tiles as well, as when the glyphs changed.
  void InvalidateTiles();

  // Width() pixels per row, Height() rows.
  const Pixel* Data() const { return m_Pixels.data(); }
  int Width() const { return m_Width; }
  int Height() const { return m_Height; }
  int OriginX() const { return m_OriginX; }
  int OriginY() const { return m_OriginY; }
  // Cells redrawn by the last Compose.
  int CellsRedrawn() const { return m_CellsRedrawn; }

 private:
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
    bool picture = false;  // the picture shows here: the backdrop alone
    bool bold = false;     // Text: the glyph drawn thicker
    bool italic = false;   // Text: the glyph slanted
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
  struct KeyHash {
    std::size_t operator()(const CellLook::Key& key) const;
  };
  // A block of pixels to draw on: the page, or a tile.
  struct Canvas {
    Pixel* pixels;
    int width;
    int height;
  };

  CellLook LookOf(const DecidedCell& cell, FlashPhase phase) const;
  // Gives each DRCS character of `page` its number among those drawn.
  void TakeDrcsCharacters(const DecidedPage& page);
  void DrawDrcs(Canvas canvas, const CellLook& look) const;
  // The tile's key: the look's, with the drawing options that tiles hold.
  CellLook::Key TileKeyOf(CellLook::Key look) const;
  // The tile of cell (row, column), whose look has `key`: the one it showed
  // last, or one of the cache, or drawn now.
  const Pixel* TileOf(int row, int column, const DecidedCell& cell, FlashPhase phase, CellLook::Key key,
                      GlyphMasks& glyphs);
  const Pixel* NewTile(const CellLook& look, CellLook::Key key, GlyphMasks& glyphs);
  void ForgetTiles();
  void DrawLook(Canvas canvas, const CellLook& look, const GlyphMasks& glyphs) const;
  void DrawCell(int row, int column, const DecidedCell& cell, FlashPhase phase, CellLook::Key key,
                GlyphMasks& glyphs);
  void DrawDashedLine(int x0, int y0, int x1, int y1);
  void DrawOverlays(const DecidedPage& page);
  void DrawAreaOutline();
  void DrawGridEdges();
  void FillOutsidePage(PixelRect rect);
  // Takes the page's colours; false when they are those of the last Compose.
  bool TakePalette(const DecidedPage& page);
  void MarkDamage(PixelRect rect, bool dirty[kDisplayRows][kMaxShownColumns]);

  int m_Width = 0;
  int m_Height = 0;
  int m_CellWidth = 0;
  int m_CellHeight = 0;
  int m_OriginX = 0;
  int m_OriginY = 0;
  // The shown columns of the last page composed, and its left panel's.
  int m_Columns = kColumns;
  int m_Left = 0;
  bool m_Valid = false;
  bool m_GreyOutlines = false;
  bool m_Grid = false;
  Pixel m_Palette[kPaletteSize] = {};
  Pixel m_Screen = 0;  // the area around the cells
  std::vector<Pixel> m_Pixels;
  CellLook::Key m_Looks[kDisplayRows][kMaxShownColumns] = {};
  // Tiles by tile key: offsets into m_TilePixels, each tile a cell wide and
  // one cell high (two for double height).
  std::unordered_map<CellLook::Key, std::size_t, KeyHash> m_Tiles;
  std::vector<Pixel> m_TilePixels;
  // The tile each cell was last drawn from, valid while the cache holds the
  // generation it was found in: a cell drawn again in the same look (after
  // an overlay or a lost picture) needs no look-up in the cache.
  struct CellTile {
    CellLook::Key key;
    std::size_t offset = 0;
    std::uint32_t generation = 0;
  };
  CellTile m_CellTiles[kDisplayRows][kMaxShownColumns] = {};
  std::uint32_t m_TileGeneration = 1;
  // What the cursor and the selection covered at the last Compose: those
  // pixels are restored before the overlays are drawn again.
  std::vector<PixelRect> m_OverlayRects;
  std::vector<char32_t> m_Characters;
  int m_CellsRedrawn = 0;
  // The DRCS characters drawn so far, numbered by their place: a DRCS
  // cell's look holds that number, so that its tile is found again on any
  // page that shows the same pixels. m_DrcsNumbers gives the number of each
  // of the page's characters.
  std::vector<DrcsPixels> m_DrcsCharacters;
  std::uint32_t m_DrcsNumbers[DecidedPage::kMaxDrcsPixels] = {};
};
