// SPDX-License-Identifier: GPL-3.0-or-later
// The clipboard text of a selected rectangle of cells.
#pragma once

#include <string>

#include "page/ttx_page.h"

// The separator that follows every row of a selection on the clipboard.
constexpr wchar_t kClipboardRowEnd = 0x00FF;

// One character per cell (the double-height code 0x0D as U+008D, so that the
// text holds no carriage return, and alpha black 0x00 as U+0080, since the
// clipboard's text would end there), each row followed by U+00FF. The corners
// may be given in any order; the larger column and row are exclusive.
std::wstring SelectionText(const TTXPage& page, CellPoint start, CellPoint end);
