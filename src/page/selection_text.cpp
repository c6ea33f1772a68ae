// SPDX-License-Identifier: GPL-3.0-or-later
#include "page/selection_text.h"

#include <algorithm>

#include "page/teletext_codes.h"

namespace {

// The rectangle between two corners, the larger exclusive, within the page.
struct CellRectangle {
  int left, right, top, bottom;
};

CellRectangle RectangleOf(CellPoint start, CellPoint end) {
  return {std::clamp(std::min(start.x, end.x), 0, kColumns),
          std::clamp(std::max(start.x, end.x), 0, kColumns),
          std::clamp(std::min(start.y, end.y), 0, kDisplayRows),
          std::clamp(std::max(start.y, end.y), 0, kDisplayRows)};
}

}  // namespace

std::wstring SelectionText(const TTXPage& page, CellPoint start, CellPoint end) {
  const auto [left, right, top, bottom] = RectangleOf(start, end);
  std::wstring text;
  text.reserve(static_cast<std::size_t>((right - left + 1) * (bottom - top)));
  for (int row = top; row < bottom; ++row) {
    // An absent row counts as spaces; reading it does not create it.
    const TTXLine* line = page.FindRow(static_cast<unsigned int>(row));
    for (int column = left; column < right; ++column) {
      const char cell =
          line != nullptr && column < line->Length() ? line->Cells()[static_cast<std::size_t>(column)] : ' ';
      const auto code = static_cast<unsigned char>(cell & 0x7F);
      // Codes that clipboard text cannot carry travel with bit 7 set; a
      // paste keeps the low seven bits and gets the code back.
      text += code == kDoubleHeight || code == kAlphaBlack ? static_cast<wchar_t>(code | 0x80)
                                                           : static_cast<wchar_t>(code);
    }
    text += kClipboardRowEnd;
  }
  return text;
}

bool IsSelectionText(std::wstring_view text) {
  if (text.find(kClipboardRowEnd) == std::wstring_view::npos) return false;
  int rows = 0;
  std::size_t cells = 0;
  for (const wchar_t character : text) {
    if (character == kClipboardRowEnd) {
      ++rows;
      cells = 0;
      continue;
    }
    // Cells become no carriage return, and nothing beyond Latin-1: text
    // that holds one is another program's.
    if (character == L'\r' || character > kClipboardRowEnd || ++cells > static_cast<std::size_t>(kColumns)) {
      return false;
    }
  }
  return rows + (cells > 0 ? 1 : 0) <= kDisplayRows;
}

bool ClearSelection(TTXPage& page, CellPoint start, CellPoint end, bool showHeader, CellPoint cursor) {
  const auto [left, right, top, bottom] = RectangleOf(start, end);
  bool changed = false;
  const UndoStep step(page);
  for (int row = std::max(top, showHeader ? 0 : 1); row < bottom; ++row) {
    // An absent row is spaces already.
    if (page.FindRow(static_cast<unsigned int>(row)) == nullptr) continue;
    TTXLine* line = page.GetRow(static_cast<unsigned int>(row));
    for (int column = left; column < std::min(right, line->Length()); ++column) {
      const char old = line->Cells()[static_cast<std::size_t>(column)];
      if (old == kSpace) continue;
      line->SetCharAt(column, kSpace);
      page.AddEvent(EVENT_KEY, column, row, old, kSpace);
      changed = true;
    }
  }
  page.SetUndoStepCursors(cursor, cursor);
  return changed;
}
