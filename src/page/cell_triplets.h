// SPDX-License-Identifier: GPL-3.0-or-later
// The X/26 triplets that place a character on one cell of a subpage, for the
// commands that write the cell.
#pragma once

#include "page/packet_triplets.h"
#include "page/page_geometry.h"

class TTXPage;

// A column triplet that places a character: from G0 with or without a
// diacritical mark, G1, G2 or G3.
bool IsCharacterTriplet(const Triplet& t);

// Takes away the page's own triplets that place a character on `cell` (rows
// 1 to 24), as a change of the open undo step, so that a character typed
// into the cell is what every level shows there. False when there was none.
bool RemoveCharacterTripletsAt(TTXPage& page, CellPoint cell);
