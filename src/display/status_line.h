// SPDX-License-Identifier: GPL-3.0-or-later
// The status line under the page: subpage, unsaved changes, cursor position
// and what the cell under the cursor holds.
#pragma once

#include <string>

#include "page/page_geometry.h"

class TTXPage;

// The name and key of a cell code (its low seven bits), as the status line
// shows it: "unknown " and the decimal code for the control codes without a
// key, and the code in hexadecimal ("0x41") for a character.
std::string DescribeCellCode(int code);

// What the status line says of a cell holding `code` (its low seven bits)
// that shows the character `shown`: the control codes by name, a character
// by itself and its code ("r 0x72"), and in mosaic mode a sextant pattern as
// "Mosaic 0x35".
std::string DescribeCell(int code, char32_t shown, bool mosaicMode);

struct StatusLineInput {
  bool menuOpen = false;  // an open menu keeps its own text in the status bar
  bool modified = false;  // the carousel has unsaved changes
  int subPageIndex = 0;   // 0-based position of the shown subpage
  int subPageCount = 1;
  CellPoint cursor{0, 1};
  CellPoint subPixel{0, 0};
  // What an enhancement shows in the cursor's cell in place of its code, in
  // UTF-8 ("é", "a mosaic"), or nothing: typing there changes nothing that shows.
  std::string enhancedCell;
  // Said of it in brackets after it: a DRCS character not found, and why.
  std::string enhancedNote;
  // Typing pushes the row right: the line ends with ", insert mode".
  bool insertMode = false;
};

// Composes the status line for the subpage `page` (the one on screen) in
// UTF-8, for example "P1/1, (5,3) char=A 0x41" ("..., insert mode" in insert mode). Returns false, leaving
// `text` alone, while a menu is open. An absent cursor row counts as spaces
// (row 0 excepted, which shows no cell); the page is not changed.
bool ComposeStatusLine(const TTXPage& page, const StatusLineInput& input, std::string& text);

// Appends the UTF-8 form of `codePoint`.
void AppendUtf8(std::string& text, char32_t codePoint);
