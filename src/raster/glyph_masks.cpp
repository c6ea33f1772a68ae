// SPDX-License-Identifier: GPL-3.0-or-later
#include "raster/glyph_masks.h"

#include "raster/teletext_font.h"

// Keeps rendered glyphs end to end in one byte buffer, found through 512 block pointers of 256
// code points each. SetCellSize must come before Prepare, which does nothing until both sizes are
// positive. A pointer from Mask holds only until the next Prepare or change of size, as the buffer
// may move.
GlyphMasks::GlyphMasks(const TeletextFont& font) : m_Font(font), m_Blocks(kCodePoints / kBlockSize) {}

bool GlyphMasks::SetCellSize(int cellWidth, int cellHeight) {
  if (cellWidth == m_CellWidth && cellHeight == m_CellHeight) return false;
  m_CellWidth = cellWidth;
  m_CellHeight = cellHeight;
  for (std::unique_ptr<Block>& block : m_Blocks) block.reset();
  m_Masks.clear();
  return true;
}

void GlyphMasks::Prepare(const std::vector<char32_t>& characters) {
  if (m_CellWidth <= 0 || m_CellHeight <= 0) return;
  const std::size_t size = static_cast<std::size_t>(m_CellWidth) * m_CellHeight;
  for (char32_t c : characters) {
    if (c >= kCodePoints) continue;
    std::unique_ptr<Block>& block = m_Blocks[c / kBlockSize];
    if (!block) {
      block = std::make_unique<Block>();
      block->fill(-1);
    }
    std::int32_t& offset = (*block)[c % kBlockSize];
    if (offset >= 0) continue;
    // At 12 x 20 a mask takes 240 bytes, so the third glyph starts at 480.
    offset = static_cast<std::int32_t>(m_Masks.size());
    m_Masks.resize(m_Masks.size() + size);
    m_Font.RenderGlyph(c, m_CellWidth, m_CellHeight, m_Masks.data() + offset);
  }
}
