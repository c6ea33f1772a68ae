// SPDX-License-Identifier: GPL-3.0-or-later
// The glyphs of the teletext font at one cell size, rendered once each and
// kept as coverage masks, so that composing a page copies bytes.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class TeletextFont;

class GlyphMasks {
 public:
  // `font` must outlive the masks; it may be closed (every glyph empty).
  explicit GlyphMasks(const TeletextFont& font);

  // Forgets every glyph when the cell size differs from the last call;
  // returns true then.
  bool SetCellSize(int cellWidth, int cellHeight);
  int CellWidth() const { return m_CellWidth; }
  int CellHeight() const { return m_CellHeight; }
  // Renders the glyphs among `characters` that are not kept yet.
  void Prepare(const std::vector<char32_t>& characters);
  // The cellWidth x cellHeight coverage mask (0 to 255, row by row) of a
  // prepared glyph, or nullptr for one that was never prepared.
  const std::uint8_t* Mask(char32_t character) const {
    if (character >= kCodePoints) return nullptr;
    const Block* block = m_Blocks[character / kBlockSize].get();
    if (block == nullptr) return nullptr;
    const std::int32_t offset = (*block)[character % kBlockSize];
    return offset < 0 ? nullptr : m_Masks.data() + offset;
  }

  // Code points up to the Symbols for Legacy Computing block, where the
  // smooth mosaics lie; the display draws nothing above.
  static constexpr char32_t kCodePoints = 0x20000;

 private:
  // Offsets into m_Masks by code point, -1 when absent, in blocks made when
  // a glyph of theirs is first rendered: a page draws from a few blocks of
  // the whole range, and every window keeps masks of its own.
  static constexpr char32_t kBlockSize = 256;
  using Block = std::array<std::int32_t, kBlockSize>;

  const TeletextFont& m_Font;
  int m_CellWidth = 0;
  int m_CellHeight = 0;
  std::vector<std::unique_ptr<Block>> m_Blocks;
  std::vector<std::uint8_t> m_Masks;
};
