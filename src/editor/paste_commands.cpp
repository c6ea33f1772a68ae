// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/paste_commands.h"

#include <algorithm>
#include <array>

#include "editor/web_export.h"
#include "formats/hash_codec.h"
#include "page/selection_text.h"
#include "page/ttx_carousel.h"

namespace {

constexpr int kLastColumn = kColumns - 1;
constexpr int kLastRow = kDisplayRows - 1;

// The cells 0 to 39 of a row as the page shows them: an absent row and the
// missing end of a short row are spaces.
std::string ShownCells(const TTXPage& page, int row) {
  std::string cells(kColumns, kSpace);
  if (const TTXLine* line = page.FindRow(static_cast<unsigned int>(row))) {
    const std::string_view stored = line->Cells();
    // Cells past column 39 are left out, so the result always has kColumns characters.
    std::copy_n(stored.begin(), std::min<std::size_t>(stored.size(), kColumns), cells.begin());
  }
  return cells;
}

}  // namespace

void TypeTextIntoPage(TTXPage& page, std::wstring_view text, CellPoint cursor) {
  int column = cursor.x;
  int row = cursor.y;
  for (const wchar_t character : text) {
    if (character == kClipboardRowEnd) {
      column = cursor.x;
      if (++row > kLastRow) break;
      continue;
    }
    if (column < 0 || column > kLastColumn || row < 0 || row > kLastRow) continue;
    TTXLine* line = page.GetRow(static_cast<unsigned int>(row));
    if (line == nullptr) {  // an absent header row
      page.SetRow(0, std::string(kColumns, kSpace));
      line = page.GetRow(0);
    }
    const int code = static_cast<int>(static_cast<unsigned int>(character) & 0x7FU);
    const char old = line->SetCharAt(column, code);
    page.AddEvent(EVENT_KEY, column, row, old, code);
    ++column;
  }
}

void DecodeAddressIntoPage(TTXCarousel& carousel, int subpage, const std::string& text) {
  // Decoded apart first, from the page's own fields, so that everything the
  // address changes reaches the page as a change of the step: its cells, and
  // the page number, status, subcode, region and links, which Undo gives back.
  TTXCarousel decoded;
  decoded.ChangeFields(0, carousel.FieldsOf(subpage));
  if (!DecodeAddress(decoded, 0, text)) return;
  TTXPage& page = carousel.SubPage(subpage);
  for (int row = 0; row < kDisplayRows; ++row) {
    const std::string old = ShownCells(page, row);
    const std::string now = ShownCells(decoded.First(), row);
    if (old == now) continue;
    TTXLine* line = page.GetRow(static_cast<unsigned int>(row));
    if (line == nullptr) {  // an absent header row
      page.SetRow(0, std::string(kColumns, kSpace));
      line = page.GetRow(0);
    }
    line->GetLine();
    for (int column = 0; column < kColumns; ++column) {
      const char code = now[static_cast<std::size_t>(column)];
      if (old[static_cast<std::size_t>(column)] == code) continue;
      page.AddEvent(EVENT_KEY, column, row, line->SetCharAt(column, code), code);
    }
  }
  carousel.ChangeFields(subpage, decoded.FieldsOf(0));
  TakeAddressPackets(decoded.First(), page);
}
