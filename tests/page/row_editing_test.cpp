// SPDX-License-Identifier: GPL-3.0-or-later
// Rows and characters at the cursor: what moves, what the header row and
// double-height rows do, and that each operation is one undo step.
#include "page/row_editing.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>

#include "diag_capture.h"
#include "page/teletext_codes.h"
#include "page/ttx_carousel.h"

namespace {

// A carousel whose subpage's rows 1 to 24 hold "r1" to "r24" (with `special`
// rows replaced), the header row "HEADER".
std::unique_ptr<TTXCarousel> NumberedPage(const std::map<int, std::string>& special = {}) {
  // Each row says where it started, so a test can tell from the text which row has moved where.
  auto carousel = std::make_unique<TTXCarousel>();
  TTXPage& page = carousel->First();
  page.SetRow(0, "HEADER");
  for (int row = 1; row < kDisplayRows; ++row) {
    // The loop begins at row 1, so an entry for row 0 has no effect here; a test that wants
    // another header sets it afterwards.
    const auto found = special.find(row);
    page.SetRow(static_cast<unsigned>(row),
                found != special.end() ? found->second : "r" + std::to_string(row));
  }
  // The page counts as unmodified from here on, so IsModified reports what the command under test
  // did.
  carousel->ClearModified();
  return carousel;
}

// Row `row` trimmed of its trailing spaces ("" for blank or absent).
std::string Trimmed(const TTXPage& page, int row) {
  // A row that is not there and a row of spaces both give "". A test that must tell them apart
  // asks FindRow. For a row of spaces find_last_not_of returns npos, and adding 1 wraps it to 0,
  // which leaves nothing.
  const TTXLine* line = page.FindRow(static_cast<unsigned>(row));
  if (line == nullptr) return "";
  std::string cells(line->Cells().substr(0, kColumns));
  return cells.substr(0, cells.find_last_not_of(' ') + 1);
}

std::vector<std::string> AllRows(const TTXPage& page) {
  std::vector<std::string> rows;
  for (int row = 0; row < kDisplayRows; ++row) rows.push_back(Trimmed(page, row));
  return rows;
}

enum class RowOperation { Insert, Delete, Duplicate };

// Passes the cursor by reference because the row commands move it, for instance onto the copy
// after a duplicate.
bool Apply(RowOperation operation, TTXPage& page, CellPoint& cursor) {
  switch (operation) {
    case RowOperation::Insert: return InsertRow(page, cursor);
    case RowOperation::Delete: return DeleteRow(page, cursor);
    case RowOperation::Duplicate: return DuplicateRow(page, cursor);
  }
  return false;
}

// Each case runs a command, then undoes and redoes it, comparing all rows and the cursor at each
// stop.
TEST(RowEditingTest, RowsMoveAndEachOperationIsOneUndoStep) {
  DiagCapture diag;
  // The control code is the first cell and makes the row double height, so it covers the row
  // below. Trimmed keeps the code, so d5 can be compared as it is.
  const std::string d5 = std::string(1, kDoubleHeight) + "tall";
  const struct Case {
    const char* what;
    RowOperation operation;
    // With d5 in row 5, rows 5 and 6 are a pair. Deleting it brings r7 to row 5 and r24 to row 22.
    // Duplicating it puts the copy in rows 7 and 8, r7 in 9 and r22 in 24, while r23 and r24 fall
    // off the end.
    std::map<int, std::string> special;
    int cursorRow;
    // Rows afterwards: the row at each listed position ("" blank).
    std::map<int, std::string> rows;
    // On the covered row the command works from the top of the pair, so deleting or inserting at 6
    // leaves the cursor at 5. After a duplicate it stands on the copy.
    int cursorRowAfter;
  } cases[] = {
      {"insert", RowOperation::Insert, {}, 5, {{4, "r4"}, {5, ""}, {6, "r5"}, {24, "r23"}}, 5},
      {"delete", RowOperation::Delete, {}, 5, {{4, "r4"}, {5, "r6"}, {23, "r24"}, {24, ""}}, 5},
      {"duplicate", RowOperation::Duplicate, {}, 5, {{5, "r5"}, {6, "r5"}, {7, "r6"}, {24, "r23"}}, 6},
      {"insert at the first body row", RowOperation::Insert, {}, 1, {{0, "HEADER"}, {1, ""}, {2, "r1"}}, 1},
      {"delete the last row", RowOperation::Delete, {}, 24, {{23, "r23"}, {24, ""}}, 24},
      // A double-height row and the row it covers go together.
      {"delete a double-height row",
       RowOperation::Delete,
       {{5, d5}},
       5,
       {{5, "r7"}, {22, "r24"}, {23, ""}},
       5},
      {"delete from the covered row", RowOperation::Delete, {{5, d5}}, 6, {{4, "r4"}, {5, "r7"}}, 5},
      {"insert above the pair", RowOperation::Insert, {{5, d5}}, 6, {{5, ""}, {6, d5}, {7, "r6"}}, 5},
      {"duplicate the pair",
       RowOperation::Duplicate,
       {{5, d5}},
       5,
       {{5, d5}, {6, "r6"}, {7, d5}, {8, "r6"}, {9, "r7"}, {24, "r22"}},
       7},
      // The covered row's own double height counts for nothing: row 7 stands alone.
      {"after a covered double row", RowOperation::Delete, {{5, d5}, {6, d5}}, 7, {{6, d5}, {7, "r8"}}, 7},
      {"double height in row 24 covers nothing",
       RowOperation::Delete,
       {{24, d5}},
       24,
       {{23, "r23"}, {24, ""}},
       24},
      {"row 23 covers row 24", RowOperation::Delete, {{23, d5}}, 24, {{22, "r22"}, {23, ""}, {24, ""}}, 23},
      // A double-height header covers row 1, which still moves alone.
      {"row 1 under a tall header", RowOperation::Delete, {{0, d5}}, 1, {{0, d5}, {1, "r2"}}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto carousel = NumberedPage(c.special);
    TTXPage& page = carousel->First();
    // NumberedPage has just written "HEADER" into row 0, so the tall header has to be set after
    // it.
    if (c.special.count(0) != 0) page.SetRow(0, c.special.at(0));
    const std::vector<std::string> before = AllRows(page);
    // Column 7 is arbitrary, but must still be 7 after the command: row commands move the cursor
    // by rows alone.
    CellPoint cursor{7, c.cursorRow};
    ASSERT_TRUE(Apply(c.operation, page, cursor));
    for (const auto& [row, text] : c.rows) EXPECT_EQ(Trimmed(page, row), text) << "row " << row;
    EXPECT_EQ(cursor.y, c.cursorRowAfter);
    EXPECT_EQ(cursor.x, 7);
    EXPECT_TRUE(page.IsModified());
    const std::vector<std::string> after = AllRows(page);

    CellPoint undone{0, 0};
    // Undo also reports the cursor, here the row where the command was given, even where the
    // command had moved it.
    carousel->Undo(undone);
    EXPECT_EQ(AllRows(page), before);
    EXPECT_EQ(undone.y, c.cursorRow) << "undo returns to where the command was given";
    EXPECT_FALSE(page.IsModified());
    // One Undo must have used up all there was; a command that recorded rows one by one would
    // leave steps behind.
    EXPECT_FALSE(carousel->CanUndo());
    carousel->Redo(undone);
    EXPECT_EQ(AllRows(page), after);
    EXPECT_EQ(undone.y, c.cursorRowAfter);
  }
}

// A refused command must leave no trace: same cursor, unmodified page and no empty undo step.
TEST(RowEditingTest, TheHeaderRowAndAFullPageRefuseRowOperations) {
  DiagCapture diag;
  for (const RowOperation operation : {RowOperation::Insert, RowOperation::Delete, RowOperation::Duplicate}) {
    auto carousel = NumberedPage();
    CellPoint cursor{9, 0};
    EXPECT_FALSE(Apply(operation, carousel->First(), cursor));
    EXPECT_EQ(cursor.y, 0);
    EXPECT_FALSE(carousel->IsModified());
    EXPECT_FALSE(carousel->CanUndo());
  }
  // No room below the last row for its copy, nor below row 23 for a pair.
  auto carousel = NumberedPage({{23, std::string(1, kDoubleHeight) + "x"}});
  // Row 23 is double height and covers row 24, so both cursors stand on the same pair. Its copy
  // would need rows 25 and 26.
  for (int row : {24, 23}) {
    CellPoint cursor{0, row};
    EXPECT_FALSE(DuplicateRow(carousel->First(), cursor)) << row;
  }
  // Blank rows moved over blank rows change nothing, and make no rows.
  TTXPage empty;
  CellPoint cursor{0, 20};
  // The page has no rows at all. The command must report that nothing changed, and FindRow must
  // still find no row 21.
  EXPECT_FALSE(InsertRow(empty, cursor));
  EXPECT_EQ(empty.FindRow(21), nullptr);
}

TEST(RowEditingTest, SpacesGoInAndCharactersOutAtTheCursor) {
  DiagCapture diag;
  // Forty different characters, one for each column, so that any cell lost or moved shows in the
  // comparison.
  const std::string full = "0123456789abcdefghijABCDEFGHIJklmnopqrst";
  const struct Case {
    const char* what;
    bool insert;
    int column;
    // The whole row afterwards. Inserting at 3 pushes the t of column 39 out; deleting at 3 pulls
    // the rest left and puts a space in column 39. At column 39 both commands give the same row.
    std::string row;
  } cases[] = {
      {"insert at 3", true, 3, "012 3456789abcdefghijABCDEFGHIJklmnopqrs"},
      {"insert at 0", true, 0, " 0123456789abcdefghijABCDEFGHIJklmnopqrs"},
      {"insert at 39", true, 39, "0123456789abcdefghijABCDEFGHIJklmnopqrs "},
      {"delete at 3", false, 3, "012456789abcdefghijABCDEFGHIJklmnopqrst "},
      {"delete at 39", false, 39, "0123456789abcdefghijABCDEFGHIJklmnopqrs "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TTXCarousel carousel;
    TTXPage& page = carousel.First();
    page.SetRow(2, full);
    page.SetRow(3, "below");
    const CellPoint cursor{c.column, 2};
    ASSERT_TRUE(c.insert ? InsertSpace(page, cursor, true) : DeleteCharacter(page, cursor, true));
    // Compares all 40 cells untrimmed, because the space at the end is part of the result.
    EXPECT_EQ(std::string(page.FindRow(2)->Cells()), c.row);
    // The character pushed out of row 2 must not run on into row 3.
    EXPECT_EQ(Trimmed(page, 3), "below");
    CellPoint undone{0, 0};
    carousel.Undo(undone);
    EXPECT_EQ(std::string(page.FindRow(2)->Cells()), full);
    EXPECT_EQ(undone.x, c.column);
  }
  // A row of spaces stays as it is; the header row only while it is shown.
  TTXPage page;
  page.SetRow(0, "HEADER");
  // Row 4 was never set, so a space inserted there changes nothing and the result is false.
  EXPECT_FALSE(InsertSpace(page, {0, 4}, true));
  // The last argument says whether the header row is shown. Without it, row 0 is refused for both
  // commands.
  EXPECT_FALSE(InsertSpace(page, {1, 0}, false));
  EXPECT_FALSE(DeleteCharacter(page, {1, 0}, false));
  // Column 1 of "HEADER" is the first E.
  EXPECT_TRUE(DeleteCharacter(page, {1, 0}, true));
  EXPECT_EQ(Trimmed(page, 0), "HADER");
}

TEST(RowEditingTest, ClearPageBlanksTheBodyAndKeepsTheHeader) {
  DiagCapture diag;
  auto carousel = NumberedPage();
  TTXPage& page = carousel->First();
  const std::vector<std::string> before = AllRows(page);
  // The cursor passed in does not limit what is cleared; it is what Undo gives back below.
  ASSERT_TRUE(ClearPage(page, {3, 4}));
  EXPECT_EQ(Trimmed(page, 0), "HEADER");
  for (int row = 1; row < kDisplayRows; ++row) EXPECT_EQ(Trimmed(page, row), "") << row;
  CellPoint cursor{0, 0};
  carousel->Undo(cursor);
  EXPECT_EQ(AllRows(page), before);
  EXPECT_EQ(cursor.x, 3);
  EXPECT_EQ(cursor.y, 4);
  // Undo has filled the rows again, so the first call has work to do and the second has none.
  ASSERT_TRUE(ClearPage(page, cursor));
  EXPECT_FALSE(ClearPage(page, cursor)) << "a clear page has nothing to clear";
}

}  // namespace
