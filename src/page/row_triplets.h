// SPDX-License-Identifier: GPL-3.0-or-later
// The X/26 triplets of a subpage follow its display rows when a row command
// moves, copies or clears them.
//
// The page's own triplets (those before its first termination marker or
// object definition) place characters and attributes row by row: a row
// address triplet (set active position, full row colour) names a row, the
// column triplets after it act on that row. Those of a moved row get the
// row's new address; those of a row that goes are removed, and the ones
// after them move up, the freed room filled with termination markers; those
// of a copied row are copied after the original's; those of cells that move
// along their row take the cells' new columns. Everything else keeps its
// place and its bytes: row 0, object definitions and their contents (which
// are counted from the object's origin), and object invocations with the
// origin modifier, which stay where the triplets before them put them (the
// row address before an invocation is kept, moved with its row, or left at
// its old row when its row goes). A copy does not copy an invocation.
#pragma once

#include <array>
#include <vector>

#include "page/page_geometry.h"
#include "page/ttx_packet.h"

// What a row command does to the body rows.
struct RowMove {
  // to[r]: the row that row r (1-24) becomes, or -1 when it goes. Row 0 stays.
  std::array<int, kDisplayRows> to{};
  // Rows copyFirst to copyFirst + copyCount - 1 are copied onto the rows
  // from copyTo on, which `to` has cleared or moved out of the way.
  int copyFirst = 0;
  int copyCount = 0;
  int copyTo = 0;
  // On row `shiftRow` (or none when -1), the cells from column `shiftFrom`
  // on move by `shiftBy` columns: the triplets acting on them move with
  // them, those of a cell that goes (pushed past column 39, or the deleted
  // one) go too.
  int shiftRow = -1;
  int shiftFrom = 0;
  int shiftBy = 0;

  // Every row where it is.
  static RowMove Identity();
};

enum class TripletMove { Unchanged, Changed, NoRoom };

// Rewrites the X/26 packets of `packets` (the last of each designation code,
// the one a receiver keeps) for `move`. NoRoom, with `packets` unchanged,
// when the copied triplets do not fit in the packets that may hold them.
TripletMove MoveRowTriplets(std::vector<TTXPacket>& packets, const RowMove& move);
