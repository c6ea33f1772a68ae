// SPDX-License-Identifier: GPL-3.0-or-later
// Row and character operations at the cursor: insert, delete and duplicate
// a row, insert a space or delete the character at the cursor, clear the
// page. Each is one step of the carousel's undo history; each returns whether it
// changed a cell.
//
// The row operations work on the page's body, rows 1 to 24: the header row
// never moves and the body never moves into it, and with the cursor on the
// header row they do nothing. A double-height row and the row under it,
// which its lower half covers, go as one: delete and duplicate take both,
// insert puts the new row above both, and with the cursor on the covered
// row they work as on the double-height row above it. The X/26 triplets
// that place characters on a row move, go or are copied with it, and those
// of the cells that Insert space and Delete character move along the row
// move with their cells; objects stay where they are invoked.
#pragma once

#include "page/page_geometry.h"

class TTXPage;

// A blank row at the cursor's row; the rows from there move down one and
// row 24 drops off. The cursor stays on the blank row.
bool InsertRow(TTXPage& page, CellPoint& cursor);
// The cursor's row goes; the rows below move up and blank rows come in at
// the bottom.
bool DeleteRow(TTXPage& page, CellPoint& cursor);
// A copy of the cursor's row goes in below it, the rows below moving down
// (the last drop off), and the cursor moves onto the copy. Nothing happens
// when the copy would not fit whole above the bottom of the page, or when
// the row's triplets would not fit before the page's object definitions.
bool DuplicateRow(TTXPage& page, CellPoint& cursor);
// A space at the cursor; the rest of the row moves right, its last cell
// drops off. In the header row only while it is shown (`showHeader`), as
// typing there.
bool InsertSpace(TTXPage& page, CellPoint cursor, bool showHeader);
// The cell at the cursor goes; the rest of the row moves left and a space
// comes in at column 39.
bool DeleteCharacter(TTXPage& page, CellPoint cursor, bool showHeader);
// Every cell of rows 1 to 24 becomes a space, and the X/26 triplets that
// act on those rows go; the header row stays.
bool ClearPage(TTXPage& page, CellPoint cursor);
