// SPDX-License-Identifier: GPL-3.0-or-later
// The clipboard text of a selected rectangle of cells, and Cut's clearing of it.
#pragma once

#include <string>
#include <string_view>

#include "page/ttx_page.h"

// The separator that follows every row of a selection on the clipboard.
constexpr wchar_t kClipboardRowEnd = 0x00FF;

// One character per cell (the double-height code 0x0D as U+008D, so that the
// text holds no carriage return, and alpha black 0x00 as U+0080, since the
// clipboard's text would end there), each row followed by U+00FF. The corners
// may be given in any order; the larger column and row are exclusive.
std::wstring SelectionText(const TTXPage& page, CellPoint start, CellPoint end);

// Whether `text` is cell text as SelectionText gives it, to be pasted cell
// by cell: rows separated by U+00FF, at most 25 of at most 40 cells, of
// Latin-1 characters (the low seven bits are the codes) without a carriage
// return, which no cell becomes. Text of other programs, which holds no
// U+00FF, a carriage return, longer lines or other characters, is laid out
// as lines instead.
bool IsSelectionText(std::wstring_view text);

// Cut: every cell of the rectangle that is not a space becomes one (corners
// as SelectionText takes them), as one step of the undo history that comes
// back to `cursor`; the header row only while it is shown (`showHeader`).
// Returns whether a cell changed.
bool ClearSelection(TTXPage& page, CellPoint start, CellPoint end, bool showHeader, CellPoint cursor);
