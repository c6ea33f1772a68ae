// The pixels of the page as the window shows it, composed in one pass from
// the decided cells and kept between paints: a paint redraws only the cells
// whose look changed (a flash phase, the header clock, the cursor), because
// drawing each cell through the toolkit costs far more than copying pixels.
#pragma once

#include <cstdint>
#include <vector>

#include "display/page_render_model.h"

class GlyphCache;

// The look of one cell: everything that decides its pixels in one blink phase.
struct CellLook {
  CellShape shape = CellShape::None;
  CellHeight height = CellHeight::Normal;
  std::uint8_t ink = kWhite;
  std::uint8_t background = kBlack;
  std::uint8_t gapColour = kBlack;
  std::uint8_t sextants = 0;
  bool separated = false;
  std::uint8_t markerColour = kWhite;
  char16_t character = u' ';
  char16_t marker = 0;

  bool operator==(const CellLook& other) const;
  bool operator!=(const CellLook& other) const { return !(*this == other); }
};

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
  // Forgets the pixels, so that the next Compose redraws everything.
  void Invalidate() { m_Valid = false; }

  // RGB, three bytes per pixel, Width() pixels per row.
  unsigned char* Data() { return m_Rgb.data(); }
  const unsigned char* Data() const { return m_Rgb.data(); }
  int Width() const { return m_Width; }
  int Height() const { return m_Height; }
  // Cells redrawn by the last Compose, and the pixels it changed.
  int CellsRedrawn() const { return m_CellsRedrawn; }
  PixelRect ChangedArea() const { return m_Changed; }

 private:
  void FillRect(PixelRect rect, ColourRGB colour);
  void OutlineRect(PixelRect rect, ColourRGB colour);
  void DrawGlyph(int x, int y, const std::uint8_t* mask, bool doubled, ColourRGB ink, ColourRGB background);
  void DrawCell(int row, int column, const CellLook& look, const GlyphCache& glyphs, bool greyOutlines);
  void DrawDashedLine(int x0, int y0, int x1, int y1);
  void DrawOverlays(const DecidedPage& page);
  void DrawAreaOutline();
  void MarkDamage(PixelRect rect, bool dirty[kDisplayRows][kColumns]);
  void NoteChange(PixelRect rect);
  PixelRect Clip(PixelRect rect) const;

  int m_Width = 0;
  int m_Height = 0;
  int m_CellWidth = 0;
  int m_CellHeight = 0;
  bool m_Valid = false;
  bool m_GreyOutlines = false;
  std::vector<unsigned char> m_Rgb;
  CellLook m_Looks[kDisplayRows][kColumns];
  // What the cursor and the selection covered at the last Compose: those
  // pixels are restored before the overlays are drawn again.
  std::vector<PixelRect> m_OverlayRects;
  int m_CellsRedrawn = 0;
  PixelRect m_Changed;
};
