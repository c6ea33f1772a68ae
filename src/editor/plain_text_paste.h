// SPDX-License-Identifier: GPL-3.0-or-later
// Paste of plain text, as other programs put it on the clipboard: lines of
// characters, laid out into a rectangle of cells with their words wrapped.
#pragma once

#include <string>
#include <string_view>

#include "display/character_sets.h"
#include "page/page_geometry.h"

class TTXPage;

// The cells a paste may write: columns left to right - 1, rows top to
// bottom - 1.
struct PasteArea {
  int left = 0;
  int top = 0;
  int right = kColumns;
  int bottom = kDisplayRows;
};

struct PastedText {
  int notInSet = 0;  // characters that the set cannot show, left out
  int leftOver = 0;  // characters (spaces not counted) that found no row
};

// Writes `text` into `area` of `page`: every line (CR LF, LF and CR end one)
// starts on a row of its own at the area's left column; a line longer than
// the area is wide goes on in the next row, broken at a space (the spaces at
// the break are dropped), and a word longer than the whole width is cut
// where the width ends. Each character takes the code that shows it in
// `table` (CodeForCharacter), a tab that of a space; characters without one
// are left out. Lines past the area's last row are left out as well. Every
// changed cell goes into the undo history, as a typed key would; an absent
// header row is made when a character lands in it.
PastedText PastePlainText(TTXPage& page, std::wstring_view text, CharacterTable table, const PasteArea& area);

// What the user is told of a paste that left characters out, in UTF-8;
// empty when it left none out.
std::string PasteNotice(const PastedText& pasted, CharacterTable table);
