// SPDX-License-Identifier: GPL-3.0-or-later
// The teletext display font read with FreeType, so that the window and the
// command-line tool draw the same glyphs, pixel for pixel, without any
// toolkit's text drawing.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

class TeletextFont {
 public:
  TeletextFont();
  ~TeletextFont();
  TeletextFont(const TeletextFont&) = delete;
  TeletextFont& operator=(const TeletextFont&) = delete;

  // Reads the font file; false when it is not a regular file or FreeType
  // cannot read it as a scalable font with a Unicode character map.
  bool Open(const std::string& path);
  bool IsOpen() const { return m_Face != nullptr; }

  // Draws `character` scaled to a cell of cellWidth x cellHeight pixels (the
  // two scales apart, so any cell aspect works) as a coverage mask, 0 to
  // 255, row by row from the top, into `mask` (cellWidth x cellHeight
  // bytes). A character the font lacks, or a closed font, leaves it empty.
  void RenderGlyph(char32_t character, int cellWidth, int cellHeight, std::uint8_t* mask) const;

 private:
  struct Library;
  struct Face;
  std::unique_ptr<Library> m_Library;
  std::unique_ptr<Face> m_Face;
  // FreeType's face draws for one thread at a time; the windows share the font.
  mutable std::mutex m_Drawing;
  // The font's cell in font units: the advance of every glyph, and ascent
  // plus descent.
  long m_CellUnitsWide = 0;
  long m_CellUnitsHigh = 0;
  long m_DescentUnits = 0;
};
