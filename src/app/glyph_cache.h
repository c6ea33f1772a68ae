// SPDX-License-Identifier: GPL-3.0-or-later
// Coverage masks of the display font's glyphs at the current cell size, so
// that a paint copies pixels instead of asking the toolkit to draw text.
#pragma once

#include <wx/font.h>

#include <cstdint>
#include <vector>

class GlyphCache {
 public:
  GlyphCache();

  // Forgets every glyph when the font or the cell size differs from the last
  // call; returns true then.
  bool SetFont(const wxFont& font, int cellWidth, int cellHeight);
  // Renders the glyphs among `characters` that are not cached yet, all in one pass.
  void Prepare(const std::vector<char32_t>& characters);
  // The cellWidth x cellHeight coverage mask (0 to 255, row by row) of a
  // prepared glyph, or nullptr for one that was never prepared.
  const std::uint8_t* Mask(char32_t character) const {
    if (character >= kCodePoints) return nullptr;
    const std::int32_t offset = m_Offsets[character];
    return offset < 0 ? nullptr : m_Masks.data() + offset;
  }

  // Code points up to the Symbols for Legacy Computing block, where the
  // smooth mosaics lie; the display draws nothing above.
  static constexpr char32_t kCodePoints = 0x20000;

 private:
  wxFont m_Font;
  int m_CellWidth = 0;
  int m_CellHeight = 0;
  std::vector<std::int32_t> m_Offsets;  // per code point: offset into m_Masks, -1 when absent
  std::vector<std::uint8_t> m_Masks;
};
