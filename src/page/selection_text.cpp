// SPDX-License-Identifier: GPL-3.0-or-later
#include "page/selection_text.h"

#include <algorithm>

#include "page/teletext_codes.h"

std::wstring SelectionText(const TTXPage& page, CellPoint start, CellPoint end) {
  const int left = std::clamp(std::min(start.x, end.x), 0, kColumns);
  const int right = std::clamp(std::max(start.x, end.x), 0, kColumns);
  const int top = std::clamp(std::min(start.y, end.y), 0, kDisplayRows);
  const int bottom = std::clamp(std::max(start.y, end.y), 0, kDisplayRows);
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
