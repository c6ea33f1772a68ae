// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/paste_commands.h"

#include <algorithm>
#include <array>

#include "editor/web_export.h"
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
  TTXPage& page = carousel.SubPage(subpage);
  std::array<std::string, kDisplayRows> before;
  for (int row = 0; row < kDisplayRows; ++row) before[static_cast<std::size_t>(row)] = ShownCells(page, row);
  DecodeAddress(carousel, subpage, text);
  for (int row = 0; row < kDisplayRows; ++row) {
    const std::string& old = before[static_cast<std::size_t>(row)];
    const std::string now = ShownCells(page, row);
    for (int column = 0; column < kColumns; ++column) {
      if (old[static_cast<std::size_t>(column)] == now[static_cast<std::size_t>(column)]) continue;
      page.AddEvent(EVENT_KEY, column, row, old[static_cast<std::size_t>(column)],
                    now[static_cast<std::size_t>(column)]);
    }
  }
}
