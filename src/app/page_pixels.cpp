/*
 * Composes a page into a buffer of three bytes per pixel that is kept between paints, so that only
 * cells whose look changed are drawn again. SetGeometry sizes the buffer and has to come before
 * Compose, which reduces each decided cell to a CellLook, compares it with the look drawn last
 * time and redraws those that differ. The cursor and the selection are painted over the cells;
 * their rectangles are remembered, and the next Compose repaints what lies under them first. Along
 * the way the touched areas are joined into one changed rectangle. Glyph masks come from the
 * cache, and text without a mask is drawn as plain background.
 */
#include "page_pixels.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "glyph_cache.h"

namespace {

// The stock grey pen that outlines filled rectangles while control codes show.
constexpr ColourRGB kOutlineGrey = {128, 128, 128};
constexpr ColourRGB kCursorWhite = {255, 255, 255};
constexpr ColourRGB kCursorOutline = {0, 0, 0};
// The toolkit's short-dash pen: 9 pixels drawn, 6 left out.
constexpr int kDashOn = 9;
constexpr int kDashPeriod = 15;

// Copies only what affects the pixels of the cell's shape and leaves the rest at its defaults, so
// that a difference that cannot be seen does not cause a redraw. The blink phase is resolved into
// the ink here: when the phase flips, only cells whose ink really changes compare as different.
CellLook LookOf(const DecidedCell& cell, bool blinkPhase) {
  CellLook look;
  look.shape = cell.shape;
  look.height = cell.height;
  look.background = cell.background;
  look.markerColour = cell.markerColour;
  look.marker = cell.marker;
  switch (cell.shape) {
    case CellShape::None: break;
    case CellShape::Text:
      look.ink = cell.InkColour(blinkPhase);
      look.character = cell.character;
      break;
    case CellShape::Mosaic:
      look.ink = cell.InkColour(blinkPhase);
      // A contiguous mosaic gets a fixed black, so a change of the cell's gap colour alone does
      // not make it dirty.
      look.gapColour = cell.separated ? cell.gapColour : kBlack;
      look.sextants = cell.sextants;
      look.separated = cell.separated;
      break;
  }
  return look;
}

// The smallest rectangle that holds both. An empty one is ignored, so the {0, 0, 0, 0} that
// Compose starts from does not stretch the result to the origin: {20, 5, 10, 10} joined to it
// stays as it is, while joined to {0, 0, 10, 10} it gives {0, 0, 30, 15}.
PixelRect Union(const PixelRect& a, const PixelRect& b) {
  if (a.width <= 0 || a.height <= 0) return b;
  if (b.width <= 0 || b.height <= 0) return a;
  const int x = std::min(a.x, b.x);
  const int y = std::min(a.y, b.y);
  return {x, y, std::max(a.x + a.width, b.x + b.width) - x, std::max(a.y + a.height, b.y + b.height) - y};
}

}  // namespace

// Has to cover each field that LookOf fills and DrawCell reads: a field left out would let Compose
// keep stale pixels when only that field changes.
bool CellLook::operator==(const CellLook& other) const {
  return shape == other.shape && height == other.height && ink == other.ink &&
         background == other.background && gapColour == other.gapColour && sextants == other.sextants &&
         separated == other.separated && markerColour == other.markerColour && character == other.character &&
         marker == other.marker;
}

void PagePixels::SetGeometry(int width, int height, int cellWidth, int cellHeight) {
  width = std::max(width, 0);
  height = std::max(height, 0);
  // Repeated calls with the same geometry keep the pixels, so the next Compose can still redraw
  // only the differences.
  if (width == m_Width && height == m_Height && cellWidth == m_CellWidth && cellHeight == m_CellHeight)
    return;
  m_Width = width;
  m_Height = height;
  m_CellWidth = cellWidth;
  m_CellHeight = cellHeight;
  // The cast comes before the multiplications so that they are done in size_t and not in int.
  m_Rgb.assign(static_cast<size_t>(width) * height * 3, 0);
  m_Valid = false;
}

// Duplicates are kept. Markers are collected whatever the cell's shape, because DrawCell paints a
// marker over blank and mosaic cells too.
void PagePixels::CollectCharacters(const DecidedPage& page, std::vector<char16_t>& out) {
  out.clear();
  for (const auto& row : page.cells) {
    for (const DecidedCell& cell : row) {
      if (cell.shape == CellShape::Text) out.push_back(cell.character);
      if (cell.marker != 0) out.push_back(cell.marker);
    }
  }
}

// Cuts the rectangle to the buffer. Whatever is empty or wholly outside comes back as all zeros,
// so callers need to test only the width. In a buffer 100 pixels wide, x = -5 with width 20
// becomes x = 0 with width 15.
PixelRect PagePixels::Clip(PixelRect rect) const {
  const int x0 = std::max(rect.x, 0);
  const int y0 = std::max(rect.y, 0);
  const int x1 = std::min(rect.x + rect.width, m_Width);
  const int y1 = std::min(rect.y + rect.height, m_Height);
  if (x1 <= x0 || y1 <= y0) return {0, 0, 0, 0};
  return {x0, y0, x1 - x0, y1 - y0};
}

void PagePixels::NoteChange(PixelRect rect) { m_Changed = Union(m_Changed, Clip(rect)); }

void PagePixels::FillRect(PixelRect rect, ColourRGB colour) {
  rect = Clip(rect);
  if (rect.width == 0) return;
  // Rows follow each other without padding, so pixel (x, y) starts at byte (y * m_Width + x) * 3.
  // Clip has already kept the rectangle inside the buffer, which the unchecked writes below rely
  // on.
  unsigned char* first = m_Rgb.data() + (static_cast<size_t>(rect.y) * m_Width + rect.x) * 3;
  unsigned char* p = first;
  for (int x = 0; x < rect.width; ++x) {
    *p++ = colour.red;
    *p++ = colour.green;
    *p++ = colour.blue;
  }
  const size_t rowBytes = static_cast<size_t>(rect.width) * 3;
  // The first row is written pixel by pixel and then copied to the rows below it.
  for (int y = 1; y < rect.height; ++y)
    std::memcpy(first + static_cast<size_t>(y) * m_Width * 3, first, rowBytes);
}

// The outline lies inside the rectangle, as four bars one pixel thick. Each bar is clipped by
// itself, so an edge outside the buffer disappears instead of moving to the border.
void PagePixels::OutlineRect(PixelRect rect, ColourRGB colour) {
  if (rect.width <= 0 || rect.height <= 0) return;
  FillRect({rect.x, rect.y, rect.width, 1}, colour);
  FillRect({rect.x, rect.y + rect.height - 1, rect.width, 1}, colour);
  FillRect({rect.x, rect.y, 1, rect.height}, colour);
  FillRect({rect.x + rect.width - 1, rect.y, 1, rect.height}, colour);
}

// Writes each pixel of the cell, background included, so the cell needs no fill beforehand. The
// mask holds one coverage byte per pixel, m_CellWidth bytes to a row. What runs over the right or
// bottom edge of the buffer is cut off.
void PagePixels::DrawGlyph(int x, int y, const std::uint8_t* mask, bool doubled, ColourRGB ink,
                           ColourRGB background) {
  const int cw = m_CellWidth;
  const int ch = m_CellHeight;
  const int height = doubled ? 2 * ch : ch;
  const int xEnd = std::min(x + cw, m_Width);
  const int yEnd = std::min(y + height, m_Height);
  if (x < 0 || y < 0) return;  // cells never start outside the area
  for (int py = y; py < yEnd; ++py) {
    // A doubled glyph uses each mask row twice: offsets 0 and 1 read row 0, and with a cell height
    // of 20 the last offset, 39, reads row 19.
    const std::uint8_t* coverage = mask + ((py - y) >> (doubled ? 1 : 0)) * cw;
    unsigned char* p = m_Rgb.data() + (static_cast<size_t>(py) * m_Width + x) * 3;
    for (int px = x; px < xEnd; ++px, ++coverage, p += 3) {
      const unsigned a = *coverage;
      if (a == 0) {
        p[0] = background.red;
        p[1] = background.green;
        p[2] = background.blue;
      } else if (a == 255) {
        p[0] = ink.red;
        p[1] = ink.green;
        p[2] = ink.blue;
      } else {
        // Mixes ink and background by coverage; adding 127 rounds to the nearest value instead of
        // down. Ink 100 on background 0 at coverage 129 is 50.6 and gives 51.
        p[0] = static_cast<unsigned char>((ink.red * a + background.red * (255 - a) + 127) / 255);
        p[1] = static_cast<unsigned char>((ink.green * a + background.green * (255 - a) + 127) / 255);
        p[2] = static_cast<unsigned char>((ink.blue * a + background.blue * (255 - a) + 127) / 255);
      }
    }
  }
}

// Paints one cell completely over whatever was there, in layers: background or shape first, the
// marker last. A double-height upper half paints both of its rows.
void PagePixels::DrawCell(int row, int column, const CellLook& look, const GlyphCache& glyphs,
                          bool greyOutlines) {
  const int cw = m_CellWidth;
  const int ch = m_CellHeight;
  const int x = column * cw;
  const int y = row * ch;
  // The last row owns the strip below the page, where its double-height
  // lower halves land.
  if (row == kDisplayRows - 1) FillRect({x, y + ch, cw, ch}, kDisplayColours[kBlack]);
  if (look.height == CellHeight::DoubleBottom) return;  // the cell above covers it
  const bool doubled = look.height == CellHeight::DoubleTop;
  const PixelRect box{x, y, cw, doubled ? 2 * ch : ch};
  const ColourRGB background = kDisplayColours[look.background];
  const ColourRGB ink = kDisplayColours[look.ink];
  switch (look.shape) {
    case CellShape::None: FillRect(box, background); break;
    case CellShape::Text:
      if (const std::uint8_t* mask = glyphs.Mask(look.character)) {
        DrawGlyph(x, y, mask, doubled, ink, background);
      } else {
        FillRect(box, background);
      }
      break;
    case CellShape::Mosaic:
      // The gap colour goes down first and the six parts over it, so it remains only where the
      // parts leave room.
      FillRect(box, kDisplayColours[look.gapColour]);
      for (int part = 0; part < 6; ++part) {
        PixelRect rect = MosaicPartRect(part, look.separated, look.height, cw, ch);
        rect.x += x;
        rect.y += y;
        // Bit n of the sextants lights part n: a value of 5 draws parts 0 and 2 in ink and the
        // other four in background.
        FillRect(rect, ((look.sextants >> part) & 1) ? ink : background);
        if (greyOutlines) OutlineRect(rect, kOutlineGrey);
      }
      break;
  }
  if (look.marker != 0) {
    if (const std::uint8_t* mask = glyphs.Mask(look.marker)) {
      // The marker keeps single height even on a doubled cell, where it covers the upper half
      // only.
      DrawGlyph(x, y, mask, false, kDisplayColours[look.markerColour], kDisplayColours[kMarkerGrey]);
    }
  }
}

// Meant for horizontal and vertical lines, as each step moves one whole pixel along an axis. A
// line of no length draws nothing and records no rectangle, so an empty selection leaves no trace.
void PagePixels::DrawDashedLine(int x0, int y0, int x1, int y1) {
  if (x0 == x1 && y0 == y1) return;
  const int dx = x1 > x0 ? 1 : (x1 < x0 ? -1 : 0);
  const int dy = y1 > y0 ? 1 : (y1 < y0 ? -1 : 0);
  const int length = std::max(std::abs(x1 - x0), std::abs(y1 - y0));
  for (int i = 0; i <= length; ++i) {
    // Steps 0 to 8 are drawn and 9 to 14 skipped; step 15 starts the next dash.
    if (i % kDashPeriod >= kDashOn) continue;
    const int x = x0 + i * dx;
    const int y = y0 + i * dy;
    // Tested for each pixel, because a line along the right or bottom edge of the page can fall
    // outside the buffer.
    if (x < 0 || y < 0 || x >= m_Width || y >= m_Height) continue;
    unsigned char* p = m_Rgb.data() + (static_cast<size_t>(y) * m_Width + x) * 3;
    p[0] = p[1] = p[2] = 255;
  }
  // Both end points belong to the line, hence the + 1: from 0 to 10 is 11 pixels. The rectangle is
  // stored unclipped; NoteChange and MarkDamage clip it.
  m_OverlayRects.push_back(
      {std::min(x0, x1), std::min(y0, y1), std::abs(x1 - x0) + 1, std::abs(y1 - y0) + 1});
}

void PagePixels::DrawOverlays(const DecidedPage& page) {
  m_OverlayRects.clear();
  PixelRect rects[kMaxCursorRectangles];
  const int count = CursorRectangles(page.cursor, m_CellWidth, m_CellHeight, rects);
  for (int i = 0; i < count; ++i) {
    const PixelRect& rect = rects[i];
    FillRect(rect, kCursorWhite);
    // The black pen outlines each filled rectangle; on the two-pixel bars of
    // the mosaic cursor it would leave no white at all, so they stay white.
    if (rect.width > 2 && rect.height > 2) OutlineRect(rect, kCursorOutline);
    m_OverlayRects.push_back(rect);
  }
  // The corners are grid lines, not cells: x1 * m_CellWidth is the first pixel of column x1. A
  // selection that reaches the last column therefore draws its right side just beyond the grid,
  // which is why MarkDamage also repairs pixels out there.
  const DecidedSelection& s = page.selection;
  const int x0 = s.x0 * m_CellWidth;
  const int y0 = s.y0 * m_CellHeight;
  const int x1 = s.x1 * m_CellWidth;
  const int y1 = s.y1 * m_CellHeight;
  DrawDashedLine(x0, y0, x1, y0);
  DrawDashedLine(x0, y0, x0, y1);
  DrawDashedLine(x1, y0, x1, y1);
  DrawDashedLine(x0, y1, x1, y1);
  for (const PixelRect& rect : m_OverlayRects) NoteChange(rect);
}

void PagePixels::DrawAreaOutline() {
  // The black fill of the whole area is outlined too; the cells cover its
  // top and left edges, so only the right and bottom ones show.
  if (m_Width - 1 >= kColumns * m_CellWidth) FillRect({m_Width - 1, 0, 1, m_Height}, kOutlineGrey);
  if (m_Height - 1 >= (kDisplayRows + 1) * m_CellHeight)
    FillRect({0, m_Height - 1, m_Width, 1}, kOutlineGrey);
}

// Undoes an overlay: pixels outside the grid are set to black at once, and the cells under the
// rectangle are marked for Compose to redraw.
void PagePixels::MarkDamage(PixelRect rect, bool dirty[kDisplayRows][kColumns]) {
  rect = Clip(rect);
  if (rect.width == 0) return;
  const int cw = m_CellWidth;
  const int ch = m_CellHeight;
  // Outside the grid of cells nothing but the strip below the last row is
  // ever drawn: restore it to the black fill, and let the cells of the last
  // row repaint their part of that strip.
  const PixelRect grid{0, 0, kColumns * cw, kDisplayRows * ch};
  if (rect.x + rect.width > grid.width) {
    const int x = std::max(rect.x, grid.width);
    FillRect({x, rect.y, rect.x + rect.width - x, rect.height}, kDisplayColours[kBlack]);
  }
  if (rect.y + rect.height > grid.height) {
    const int y = std::max(rect.y, grid.height);
    FillRect({rect.x, y, rect.width, rect.y + rect.height - y}, kDisplayColours[kBlack]);
  }
  NoteChange(rect);
  // The last column and row come from the last pixel inside the rectangle: with cells 12 wide, x =
  // 12 and width 12 end at pixel 23, so only column 1 is marked. Right of the grid the first
  // column exceeds the last and nothing is marked. Rows are clamped, so damage in the strip below
  // marks the last row.
  const int firstColumn = rect.x / cw;
  const int lastColumn = std::min((rect.x + rect.width - 1) / cw, kColumns - 1);
  const int firstRow = std::min(rect.y / ch, kDisplayRows - 1);
  const int lastRow = std::min((rect.y + rect.height - 1) / ch, kDisplayRows - 1);
  for (int r = firstRow; r <= lastRow; ++r) {
    for (int c = firstColumn; c <= lastColumn; ++c) dirty[r][c] = true;
  }
}

void PagePixels::Compose(const DecidedPage& page, bool blinkPhase, const GlyphCache& glyphs) {
  m_CellsRedrawn = 0;
  m_Changed = {0, 0, 0, 0};
  // Leaves with an empty changed rectangle. The test also protects the divisions by the cell size
  // in MarkDamage.
  if (m_Width == 0 || m_Height == 0 || m_CellWidth <= 0 || m_CellHeight <= 0) return;

  bool dirty[kDisplayRows][kColumns] = {};
  // A full redraw starts from a black buffer. The old overlay rectangles are dropped because the
  // fill has already erased them.
  if (!m_Valid || page.greyOutlines != m_GreyOutlines) {
    std::fill(m_Rgb.begin(), m_Rgb.end(), 0);
    m_GreyOutlines = page.greyOutlines;
    if (m_GreyOutlines) DrawAreaOutline();
    for (auto& row : dirty) std::fill(std::begin(row), std::end(row), true);
    m_OverlayRects.clear();
    m_Changed = {0, 0, m_Width, m_Height};
    m_Valid = true;
  }
  for (const PixelRect& rect : m_OverlayRects) MarkDamage(rect, dirty);
  // MarkDamage may have blackened part of the outline, so it is drawn again before the cells.
  if (m_GreyOutlines && !m_OverlayRects.empty()) DrawAreaOutline();

  // The looks of the whole page are settled before anything is drawn, because a change in one row
  // can oblige the row above to redraw.
  CellLook looks[kDisplayRows][kColumns];
  for (int r = 0; r < kDisplayRows; ++r) {
    for (int c = 0; c < kColumns; ++c) {
      looks[r][c] = LookOf(page.cells[r][c], blinkPhase);
      if (looks[r][c] != m_Looks[r][c]) dirty[r][c] = true;
    }
  }
  // A lower half is drawn by the cell above it.
  for (int r = kDisplayRows - 1; r > 0; --r) {
    for (int c = 0; c < kColumns; ++c) {
      if (dirty[r][c] && looks[r][c].height == CellHeight::DoubleBottom) dirty[r - 1][c] = true;
    }
  }
  for (int r = 0; r < kDisplayRows; ++r) {
    for (int c = 0; c < kColumns; ++c) {
      if (!dirty[r][c]) continue;
      DrawCell(r, c, looks[r][c], glyphs, m_GreyOutlines);
      m_Looks[r][c] = looks[r][c];
      ++m_CellsRedrawn;
      // Reports two cell heights for an upper half, which paints both rows, and for the last row,
      // which repaints the strip below it.
      const bool doubled = looks[r][c].height == CellHeight::DoubleTop || r == kDisplayRows - 1;
      NoteChange({c * m_CellWidth, r * m_CellHeight, m_CellWidth, (doubled ? 2 : 1) * m_CellHeight});
    }
  }
  // Comes last, so that the cursor and selection lie on top, and runs even when no look changed,
  // since the previous overlays were marked for erasing above.
  DrawOverlays(page);
}
