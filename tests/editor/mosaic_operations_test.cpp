// SPDX-License-Identifier: GPL-3.0-or-later
// The mosaic operations of the editor's session on a page read from a file:
// shifts by one sextant across the cells' borders, the selection's edges and
// the cells that take no part; fill, clear and invert; rows that are not
// drawn; the cell under the cursor; one undo step each.
#include "editor/mosaic_operations.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "diag_capture.h"
#include "editor/editor_session.h"
#include "page/teletext_codes.h"
#include "page/ttx_carousel.h"
#include "page/ttx_page.h"

namespace {

// Every row of a picture starts with two cells of attributes; the picture's
// cells follow from this column on.
constexpr int kFirstColumn = 2;
constexpr char kPlainRow[] = " \x11";      // mosaic red
constexpr char kDoubleRow[] = "\x0d\x11";  // double height, mosaic red
constexpr char kAlphaWhiteMark = '|';      // in a picture: an alphanumeric white attribute

// A picture of cells, three lines of two characters for every cell: '#' a
// lit sextant, '.' a dark one; a cell that takes no part shows its code as a
// character in all six places, '|' for alphanumeric white.
using Picture = std::vector<std::string>;

// The codes of the cells of `picture`'s row `row` (from 0).
std::string CellsOf(const Picture& picture, int row) {
  std::string cells;
  const std::size_t columns = picture[0].size() / 2;
  for (std::size_t c = 0; c < columns; ++c) {
    const char first = picture[static_cast<std::size_t>(3 * row)][2 * c];
    if (first != '#' && first != '.') {
      cells += first == kAlphaWhiteMark ? kAlphaWhite : first;
      continue;
    }
    int code = 0x20;
    for (int sextant = 0; sextant < kSextants; ++sextant) {
      const char lit = picture[static_cast<std::size_t>(3 * row + sextant / 2)][2 * c + sextant % 2];
      if (lit == '#') code |= kSextantBits[sextant];
    }
    cells += static_cast<char>(code);
  }
  return cells;
}

// A TTI file with the header row and `rows` of cells from row 2 on, each
// after `prefixes` (the same one for every row when there is one).
std::string Tti(const std::vector<std::string>& rows,
                const std::vector<std::string>& prefixes = {kPlainRow}) {
  std::string tti = "PN,10000\nOL,0,HEADER\n";
  for (std::size_t r = 0; r < rows.size(); ++r) {
    const std::string cells = (prefixes.size() > r ? prefixes[r] : prefixes[0]) + rows[r];
    tti += "OL," + std::to_string(2 + r) + ",";
    for (const char c : cells) {
      if (IsSpacingAttribute(c)) {
        tti += '\x1b';
        tti += static_cast<char>(c + 0x40);
      } else {
        tti += c;
      }
    }
    tti += "\n";
  }
  return tti;
}

class MosaicOperationsTest : public ::testing::Test {
 protected:
  // A session on a page that holds `picture` from row 2 on.
  void Start(const Picture& picture, const std::vector<std::string>& prefixes = {kPlainRow}) {
    std::vector<std::string> rows;
    for (std::size_t row = 0; 3 * row < picture.size(); ++row)
      rows.push_back(CellsOf(picture, static_cast<int>(row)));
    session.Start(folder.Write("mosaics.tti", Tti(rows, prefixes)), false);
  }
  // Selects the cells of the picture from (column, row) to (lastColumn, lastRow), both included.
  void Select(int column, int row, int lastColumn, int lastRow) {
    session.PressAt(static_cast<unsigned>(kFirstColumn + column), static_cast<unsigned>(2 + row));
    session.DragTo(kFirstColumn + lastColumn, 2 + lastRow);
  }
  // The picture as the page holds it now, of `columns` cells in each of the page's `rows`.
  Picture Shown(int columns, const std::vector<int>& rows) const {
    Picture picture;
    const TTXPage& page = session.Current();
    for (const int row : rows) {
      const TTXLine* line = page.FindRow(static_cast<unsigned int>(row));
      for (int part = 0; part < 3; ++part) {
        std::string text;
        for (int column = kFirstColumn; column < kFirstColumn + columns; ++column) {
          const int code = static_cast<unsigned char>(line->GetCharAt(column));
          for (int half = 0; half < 2; ++half) {
            if (!line->IsAlphaBefore(column) && IsMosaicPattern(code)) {
              text += (code & kSextantBits[2 * part + half]) != 0 ? '#' : '.';
            } else {
              text += code == kAlphaWhite ? kAlphaWhiteMark : static_cast<char>(code);
            }
          }
        }
        picture.push_back(text);
      }
    }
    return picture;
  }
  Picture Shown(int columns, int rows) const {
    std::vector<int> numbers;
    for (int row = 0; row < rows; ++row) numbers.push_back(2 + row);
    return Shown(columns, numbers);
  }

  DiagCapture diag;
  TempFolder folder;
  EditorSession session;
};

TEST_F(MosaicOperationsTest, ShiftsMoveEverySextantByOneAcrossTheCellsAndOutOfTheSelection) {
  // Two cells by two rows: the sextants cross the borders of the cells and
  // of the rows; at the selection's edge they leave and blanks come in.
  const Picture picture = {
      "#...",  //
      ".#..",  //
      "..#.",  //
      "...#",  //
      "#...",  //
      ".#.#",  //
  };
  const struct {
    MosaicOperation operation;
    Picture after;
  } cases[] = {
      {MosaicOperation::ShiftUp, {".#..", "..#.", "...#", "#...", ".#.#", "...."}},
      {MosaicOperation::ShiftDown, {"....", "#...", ".#..", "..#.", "...#", "#..."}},
      {MosaicOperation::ShiftRight, {".#..", "..#.", "...#", "....", ".#..", "..#."}},
      {MosaicOperation::ShiftLeft, {"....", "#...", ".#..", "..#.", "....", "#.#."}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.operation));
    Start(picture);
    Select(0, 0, 1, 1);
    session.OperateOnMosaics(c.operation);
    EXPECT_EQ(Shown(2, 2), c.after);
  }
}

TEST_F(MosaicOperationsTest, AttributesCapitalsAndTextAreHolesThatStayAsTheyAre) {
  // A pattern, a blast-through capital, a pattern; then alphanumeric white
  // and a letter in its text.
  const Picture picture = {
      "#.AA.#||bb",  //
      ".#AA#.||bb",  //
      "##AA..||bb",  //
  };
  const struct {
    MosaicOperation operation;
    Picture after;
  } cases[] = {
      // Into the capital sextants vanish; out of it blanks come.
      {MosaicOperation::ShiftRight, {".#AA..||bb", "..AA.#||bb", ".#AA..||bb"}},
      {MosaicOperation::ShiftLeft, {"..AA#.||bb", "#.AA..||bb", "#.AA..||bb"}},
      {MosaicOperation::Fill, {"##AA##||bb", "##AA##||bb", "##AA##||bb"}},
      {MosaicOperation::Clear, {"..AA..||bb", "..AA..||bb", "..AA..||bb"}},
      {MosaicOperation::Invert, {".#AA#.||bb", "#.AA.#||bb", "..AA##||bb"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.operation));
    Start(picture);
    Select(0, 0, 4, 0);
    session.OperateOnMosaics(c.operation);
    EXPECT_EQ(Shown(5, 1), c.after);
  }
}

TEST_F(MosaicOperationsTest, OnlyTheSelectionOrTheCellUnderTheCursorChanges) {
  const Picture picture = {
      "#.#.#.",  //
      "......",  //
      "......",  //
  };
  // The middle cell alone: its left sextants leave it, and the cell on its
  // left gives it nothing.
  Start(picture);
  Select(1, 0, 1, 0);
  session.OperateOnMosaics(MosaicOperation::ShiftRight);
  EXPECT_EQ(Shown(3, 1), (Picture{"#..##.", "......", "......"}));

  // Nothing selected: the cell under the cursor.
  Start(picture);
  session.PressAt(kFirstColumn + 2, 2);
  session.OperateOnMosaics(MosaicOperation::ShiftDown);
  EXPECT_EQ(Shown(3, 1), (Picture{"#.#...", "....#.", "......"}));
  EXPECT_EQ(session.Cursor().x, kFirstColumn + 2);

  // A cursor over a cell that takes no part changes nothing.
  Start(picture);
  session.PressAt(0, 2);
  session.OperateOnMosaics(MosaicOperation::Fill);
  EXPECT_EQ(Shown(3, 1), picture);
  EXPECT_FALSE(session.CanUndo());
  EXPECT_FALSE(session.IsModified());
}

TEST_F(MosaicOperationsTest, RowsAndCellsThatAreNotDrawnTakeNoPart) {
  // Row 2 holds double height, so row 3 is not drawn: row 2's lower half
  // borders row 4, and row 3 keeps its own full cells.
  const Picture picture = {
      "#...", "....", ".#.#",  // row 2
      "####", "####", "####",  // row 3, covered
      "....", "..#.", "....",  // row 4
  };
  Start(picture, {kDoubleRow, kPlainRow, kPlainRow});
  Select(0, 0, 1, 2);
  session.OperateOnMosaics(MosaicOperation::ShiftDown);
  EXPECT_EQ(Shown(2, std::vector<int>{2, 4}), (Picture{"....", "#...", "....", ".#.#", "....", "..#."}));
  EXPECT_EQ(Shown(2, std::vector<int>{3}), (Picture{"####", "####", "####"}));

  // A hidden header row takes no part in a selection of the whole page.
  const std::string header = "        \x11" + std::string(31, ' ');
  session.Current().SetRow(0, header);
  session.SetShowHeader(false);
  session.SelectAll();
  session.OperateOnMosaics(MosaicOperation::Fill);
  EXPECT_EQ(std::string(session.Current().FindRow(0)->Cells()), header);
  EXPECT_EQ(Shown(2, std::vector<int>{3}), (Picture{"####", "####", "####"}));
  EXPECT_EQ(Shown(2, std::vector<int>{2, 4}), (Picture{"####", "####", "####", "####", "####", "####"}));
  // Shown, its mosaics take part as well.
  session.SetShowHeader(true);
  session.OperateOnMosaics(MosaicOperation::Fill);
  EXPECT_EQ(session.Current().FindRow(0)->GetCharAt(9), 0x7F);
  EXPECT_EQ(session.Current().FindRow(0)->GetCharAt(8), kMosaicRed);

  // At Level 2.5 a double-width cell covers the next one, whose own pattern
  // stays. Double width from the picture's first cell: its cells 1 and 2,
  // 3 and 4 are pairs.
  Start({"..#.#.#.#.", "..........", ".........."}, {kPlainRow});
  session.Current().GetRow(2)->SetCharAt(kFirstColumn, kDoubleWidth);
  session.SetLevel(PresentationLevel::Level25);
  Select(1, 0, 4, 0);
  session.OperateOnMosaics(MosaicOperation::Fill);
  const std::string cells(session.Current().FindRow(2)->Cells().substr(kFirstColumn + 1, 4));
  EXPECT_EQ(cells, "\x7f\x21\x7f\x21");
}

TEST_F(MosaicOperationsTest, EachOperationIsOneUndoStepThatLeavesTheCursor) {
  const Picture picture = {
      "#...",  //
      ".#..",  //
      "..#.",  //
      "...#",  //
      "#...",  //
      ".#.#",  //
  };
  Start(picture);
  Select(0, 0, 1, 1);
  const CellPoint cursor = session.Cursor();
  session.OperateOnMosaics(MosaicOperation::ShiftRight);
  session.OperateOnMosaics(MosaicOperation::Invert);
  const Picture done = Shown(2, 2);
  EXPECT_TRUE(session.IsModified());

  session.Undo();
  EXPECT_EQ(Shown(2, 2), (Picture{".#..", "..#.", "...#", "....", ".#..", "..#."}));
  session.Undo();
  EXPECT_EQ(Shown(2, 2), picture);
  EXPECT_FALSE(session.CanUndo());
  EXPECT_FALSE(session.IsModified());
  EXPECT_EQ(session.Cursor().x, cursor.x);
  EXPECT_EQ(session.Cursor().y, cursor.y);
  session.Redo();
  session.Redo();
  EXPECT_EQ(Shown(2, 2), done);
  EXPECT_EQ(session.Cursor().x, cursor.x);
  EXPECT_EQ(session.Cursor().y, cursor.y);
}

}  // namespace
