// SPDX-License-Identifier: GPL-3.0-or-later
#include "raster/glyph_masks.h"

#include <algorithm>

#include "raster/teletext_font.h"

// Renders glyphs when asked into one shared byte buffer, found again through a table of offsets by
// code point; a positive cell size must be set first, and a change of size empties both.
GlyphMasks::GlyphMasks(const TeletextFont& font) : m_Font(font), m_Offsets(kCodePoints, -1) {}

bool GlyphMasks::SetCellSize(int cellWidth, int cellHeight) {
  if (cellWidth == m_CellWidth && cellHeight == m_CellHeight) return false;
  m_CellWidth = cellWidth;
  m_CellHeight = cellHeight;
  std::fill(m_Offsets.begin(), m_Offsets.end(), -1);
  m_Masks.clear();
  return true;
}

void GlyphMasks::Prepare(const std::vector<char32_t>& characters) {
  if (m_CellWidth <= 0 || m_CellHeight <= 0) return;
  const std::size_t size = static_cast<std::size_t>(m_CellWidth) * m_CellHeight;
  for (char32_t c : characters) {
    if (c >= kCodePoints || m_Offsets[c] >= 0) continue;
    const std::size_t offset = m_Masks.size();
    m_Masks.resize(offset + size);
    m_Font.RenderGlyph(c, m_CellWidth, m_CellHeight, m_Masks.data() + offset);
    // An offset stays good when a later resize moves the buffer, which a pointer would not.
    m_Offsets[c] = static_cast<std::int32_t>(offset);
  }
}
