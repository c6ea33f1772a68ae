// SPDX-License-Identifier: GPL-3.0-or-later
#include "page/row_editing.h"

#include <algorithm>
#include <array>
#include <string>
#include <utility>
#include <vector>

#include "page/row_triplets.h"
#include "page/teletext_codes.h"
#include "page/ttx_page.h"

namespace {

constexpr int kFirstBodyRow = 1;
constexpr int kLastRow = kDisplayRows - 1;

using Rows = std::array<std::string, kDisplayRows>;

// Cells 0 to 39 of every row as shown: absent rows and short ends are spaces.
Rows ShownRows(const TTXPage& page) {
  Rows rows;
  for (int row = 0; row < kDisplayRows; ++row) {
    std::string& cells = rows[static_cast<std::size_t>(row)];
    cells.assign(kColumns, kSpace);
    if (const TTXLine* line = page.FindRow(static_cast<unsigned int>(row))) {
      const std::string_view stored = line->Cells();
      std::copy_n(stored.begin(), std::min<std::size_t>(stored.size(), kColumns), cells.begin());
    }
  }
  return rows;
}

// Writes the cells of `rows` that differ from the page's, as one step of the
// undo history that comes back to `undoCursor` and goes on at `redoCursor`. With
// `move`, the X/26 triplets of the rows go with them in the same step;
// nothing changes when the copies it asks for do not fit in the packets.
bool WriteRows(TTXPage& page, const Rows& rows, CellPoint undoCursor, CellPoint redoCursor,
               const RowMove* move = nullptr) {
  const Rows before = ShownRows(page);
  bool changed = false;
  std::vector<TTXPacket> packets;
  TripletMove packetMove = TripletMove::Unchanged;
  if (move != nullptr) {
    packets = page.GetPackets();
    packetMove = MoveRowTriplets(packets, *move);
    if (packetMove == TripletMove::NoRoom) return false;
  }
  {
    const UndoStep step(page);
    for (int row = 0; row < kDisplayRows; ++row) {
      const std::string& old = before[static_cast<std::size_t>(row)];
      const std::string& now = rows[static_cast<std::size_t>(row)];
      if (old == now) continue;
      TTXLine* line = page.GetRow(static_cast<unsigned int>(row));
      if (line == nullptr) {  // an absent header row
        page.SetRow(0, std::string(kColumns, kSpace));
        line = page.GetRow(0);
      }
      for (int column = 0; column < kColumns; ++column) {
        const char code = now[static_cast<std::size_t>(column)];
        if (old[static_cast<std::size_t>(column)] == code) continue;
        const char was = line->SetCharAt(column, code);
        page.AddEvent(EVENT_KEY, column, row, was, code);
        changed = changed || was != code;
      }
    }
    if (packetMove == TripletMove::Changed) {
      page.ReplacePackets(std::move(packets));
      changed = true;
    }
    page.SetUndoStepCursors(undoCursor, redoCursor);
  }
  return changed;
}

bool HoldsDoubleHeight(const Rows& rows, int row) {
  return rows[static_cast<std::size_t>(row)].find(kDoubleHeight) != std::string::npos;
}

// The rows that go together with `row`: `first` becomes the first of them,
// and the count is returned: two for a double-height row and the row it
// covers, one otherwise. Rows are paired from the top, as the display pairs
// them: the row under a double-height row is covered whatever it holds. A
// body row covered by the header row counts alone.
int RowsTogether(const Rows& rows, int row, int& first) {
  bool covered = false;  // of the row looked at
  for (int above = 0; above < row; ++above) covered = !covered && HoldsDoubleHeight(rows, above);
  if (covered && row - 1 >= kFirstBodyRow) {
    first = row - 1;
    return 2;
  }
  first = row;
  return !covered && HoldsDoubleHeight(rows, row) && row < kLastRow ? 2 : 1;
}

bool InBody(CellPoint cursor) { return cursor.y >= kFirstBodyRow && cursor.y <= kLastRow; }

// Moves rows [from, kLastRow] by `shift` rows (down when positive), within
// the body; rows moved in from outside it are blank.
void ShiftRows(Rows& rows, int from, int shift) {
  const Rows before = rows;
  for (int row = from; row <= kLastRow; ++row) {
    const int source = row - shift;
    rows[static_cast<std::size_t>(row)] = source >= from && source <= kLastRow
                                              ? before[static_cast<std::size_t>(source)]
                                              : std::string(kColumns, kSpace);
  }
}

// The cells of the cursor's row from the cursor on moving by `by` columns.
RowMove ShiftAlongRow(CellPoint cursor, int by) {
  RowMove move = RowMove::Identity();
  move.shiftRow = cursor.y;
  move.shiftFrom = cursor.x;
  move.shiftBy = by;
  return move;
}

// The cursor is on a cell that typing may change.
bool OnEditableCell(CellPoint cursor, bool showHeader) {
  const int firstRow = showHeader ? 0 : kFirstBodyRow;
  return cursor.y >= firstRow && cursor.y <= kLastRow && cursor.x >= 0 && cursor.x < kColumns;
}

// Moves the rows from the cursor's row (or the double-height row above it)
// down by one when `insert`, or up over the rows that go together with it.
bool ShiftRowsAtCursor(TTXPage& page, CellPoint& cursor, bool insert) {
  if (!InBody(cursor)) return false;
  Rows rows = ShownRows(page);
  int first = cursor.y;
  const int count = RowsTogether(rows, cursor.y, first);
  ShiftRows(rows, first, insert ? 1 : -count);
  RowMove move = RowMove::Identity();
  for (int row = first; row <= kLastRow; ++row) {
    const int to = insert ? row + 1 : row < first + count ? -1 : row - count;
    move.to[static_cast<std::size_t>(row)] = to <= kLastRow ? to : -1;
  }
  const CellPoint before = cursor;
  cursor.y = first;
  return WriteRows(page, rows, before, cursor, &move);
}

}  // namespace

bool InsertRow(TTXPage& page, CellPoint& cursor) { return ShiftRowsAtCursor(page, cursor, true); }

bool DeleteRow(TTXPage& page, CellPoint& cursor) { return ShiftRowsAtCursor(page, cursor, false); }

bool DuplicateRow(TTXPage& page, CellPoint& cursor) {
  if (!InBody(cursor)) return false;
  Rows rows = ShownRows(page);
  int first = cursor.y;
  const int count = RowsTogether(rows, cursor.y, first);
  const int copyAt = first + count;
  if (copyAt + count - 1 > kLastRow) return false;
  ShiftRows(rows, copyAt, count);
  for (int i = 0; i < count; ++i) {
    rows[static_cast<std::size_t>(copyAt + i)] = rows[static_cast<std::size_t>(first + i)];
  }
  RowMove move = RowMove::Identity();
  for (int row = copyAt; row <= kLastRow; ++row)
    move.to[static_cast<std::size_t>(row)] = row + count <= kLastRow ? row + count : -1;
  move.copyFirst = first;
  move.copyCount = count;
  move.copyTo = copyAt;
  const CellPoint before = cursor;
  cursor.y = copyAt;
  return WriteRows(page, rows, before, cursor, &move);
}

bool InsertSpace(TTXPage& page, CellPoint cursor, bool showHeader) {
  if (!OnEditableCell(cursor, showHeader)) return false;
  Rows rows = ShownRows(page);
  std::string& cells = rows[static_cast<std::size_t>(cursor.y)];
  cells.insert(static_cast<std::size_t>(cursor.x), 1, kSpace);
  cells.resize(kColumns);
  const RowMove move = ShiftAlongRow(cursor, 1);
  return WriteRows(page, rows, cursor, cursor, &move);
}

bool DeleteCharacter(TTXPage& page, CellPoint cursor, bool showHeader) {
  if (!OnEditableCell(cursor, showHeader)) return false;
  Rows rows = ShownRows(page);
  std::string& cells = rows[static_cast<std::size_t>(cursor.y)];
  cells.erase(static_cast<std::size_t>(cursor.x), 1);
  cells.push_back(kSpace);
  const RowMove move = ShiftAlongRow(cursor, -1);
  return WriteRows(page, rows, cursor, cursor, &move);
}

bool ClearPage(TTXPage& page, CellPoint cursor) {
  Rows rows = ShownRows(page);
  for (int row = kFirstBodyRow; row <= kLastRow; ++row)
    rows[static_cast<std::size_t>(row)].assign(kColumns, kSpace);
  RowMove move = RowMove::Identity();
  for (int row = kFirstBodyRow; row <= kLastRow; ++row) move.to[static_cast<std::size_t>(row)] = -1;
  return WriteRows(page, rows, cursor, cursor, &move);
}
