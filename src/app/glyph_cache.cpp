// SPDX-License-Identifier: GPL-3.0-or-later
#include "glyph_cache.h"

#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/image.h>

#include <algorithm>

GlyphCache::GlyphCache() : m_Offsets(kCodePoints, -1) {}

bool GlyphCache::SetFont(const wxFont& font, int cellWidth, int cellHeight) {
  if (cellWidth == m_CellWidth && cellHeight == m_CellHeight && m_Font.IsOk() && font == m_Font) return false;
  m_Font = font;
  m_CellWidth = cellWidth;
  m_CellHeight = cellHeight;
  std::fill(m_Offsets.begin(), m_Offsets.end(), -1);
  m_Masks.clear();
  return true;
}

void GlyphCache::Prepare(const std::vector<char32_t>& characters) {
  if (m_CellWidth <= 0 || m_CellHeight <= 0 || !m_Font.IsOk()) return;
  std::vector<char32_t> missing;
  for (char32_t c : characters) {
    if (c < kCodePoints && m_Offsets[c] < 0 && std::find(missing.begin(), missing.end(), c) == missing.end())
      missing.push_back(c);
  }
  if (missing.empty()) return;

  // Each glyph gets a slot twice the cell width, so that a glyph reaching
  // past its advance does not spill into the next one's cell.
  const int slot = 2 * m_CellWidth;
  wxBitmap strip(slot * static_cast<int>(missing.size()), m_CellHeight, 24);
  {
    wxMemoryDC dc(strip);
    dc.SetBackground(*wxBLACK_BRUSH);
    dc.Clear();
    dc.SetFont(m_Font);
    dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
    dc.SetTextForeground(*wxWHITE);
    for (size_t i = 0; i < missing.size(); ++i) {
      // One character per call: the text layout would reorder a run of
      // Hebrew or join Arabic letters.
      dc.DrawText(wxString(wxUniChar(static_cast<unsigned int>(missing[i]))), static_cast<int>(i) * slot, 0);
    }
  }
  const wxImage image = strip.ConvertToImage();
  const unsigned char* pixels = image.GetData();
  const int stride = image.GetWidth() * 3;
  for (size_t i = 0; i < missing.size(); ++i) {
    m_Offsets[missing[i]] = static_cast<std::int32_t>(m_Masks.size());
    for (int y = 0; y < m_CellHeight; ++y) {
      const unsigned char* row = pixels + y * stride + static_cast<int>(i) * slot * 3;
      for (int x = 0; x < m_CellWidth; ++x) m_Masks.push_back(row[x * 3]);
    }
  }
}
