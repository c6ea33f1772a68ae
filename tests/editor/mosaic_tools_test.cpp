// SPDX-License-Identifier: GPL-3.0-or-later
// The mosaic tools as the mouse drives them through the session: straight
// lines (the line tool, or Shift with freehand), rectangles outlined and
// filled, brushes of one to three sextants and the flood fill, each stroke
// drawn as the pointer moves and undone as one step.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "diag_capture.h"
#include "editor/editor_session.h"
#include "page/teletext_codes.h"
#include "page/ttx_carousel.h"
#include "page/ttx_page.h"

namespace {

// Rows 2 to 9 are red mosaics from column 1 on (rows cut short after the
// attribute, which the display shows as blank mosaics); row 1 is text.
const char* const kMosaicPage =
    "PN,10000\nOL,0,HEADER\nOL,1,text\nOL,2,\x1bQ\nOL,3,\x1bQ\nOL,4,\x1bQ\nOL,5,\x1bQ\nOL,6,\x1bQ\n"
    "OL,7,\x1bQ\nOL,8,\x1bQ\nOL,9,\x1bQ\n";

// The drawing point of grid point (x, y): a sextant of a normal cell is one
// point, x = 2 * column + its half, y = 3 * row + its third.
DrawingPoint At(int x, int y) { return {x, 2 * y}; }

class MosaicToolsTest : public ::testing::Test {
 protected:
  void Start(const std::string& tti) { session.Start(folder.Write("page.tti", tti), false); }

  // The sextants of cells `first` to `last` (columns and rows, both
  // included), a line of the picture for every third of a row: '#' lit, '.'
  // dark, '|' a cell that shows no mosaic: text, an attribute, a capital.
  std::vector<std::string> Picture(CellPoint first, CellPoint last) const {
    std::vector<std::string> lines;
    for (int row = first.y; row <= last.y; ++row) {
      const TTXLine* line = session.Current().FindRow(static_cast<unsigned int>(row));
      const std::string cells = line != nullptr ? std::string(line->Cells()) : std::string();
      for (int third = 0; third < 3; ++third) {
        std::string text;
        for (int column = first.x; column <= last.x; ++column) {
          const int code =
              column < static_cast<int>(cells.size()) ? static_cast<unsigned char>(cells[column]) : 0x20;
          for (int half = 0; half < 2; ++half) {
            if (line == nullptr || line->IsAlphaBefore(column) || !IsMosaicPattern(code)) {
              text += '|';
            } else {
              text += (code & kSextantBits[half + 2 * third]) != 0 ? '#' : '.';
            }
          }
        }
        lines.push_back(text);
      }
    }
    return lines;
  }
  // The lit sextants of the whole page.
  int LitSextants() const {
    int lit = 0;
    for (const std::string& line : Picture({0, 0}, {kColumns - 1, kDisplayRows - 1})) {
      for (const char c : line) lit += c == '#' ? 1 : 0;
    }
    return lit;
  }
  std::size_t Steps() const { return session.Carousel().History().DoneSteps(); }

  DiagCapture diag;
  TempFolder folder;
  EditorSession session;
};

TEST_F(MosaicToolsTest, AStraightLineRunsToThePointerWhereverItWentBetween) {
  const std::vector<std::string> line = {
      "##........",  //
      "..##......",  //
      "....##....",  //
      "......##..",  //
      "..........",  //
      "..........",  //
  };
  const struct {
    const char* what;
    MosaicTool tool;
    bool straight;
  } cases[] = {
      {"freehand with Shift", MosaicTool::Freehand, true},
      {"the line tool", MosaicTool::Line, false},
      {"the line tool with Shift", MosaicTool::Line, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Start(kMosaicPage);
    const std::vector<std::string> blank = Picture({1, 2}, {5, 3});
    session.SetTool(c.tool);
    ASSERT_TRUE(session.DrawAt(At(2, 6), false, c.straight));
    // Far out and back: what the line covered on the way out is given back.
    session.DrawTo(At(70, 25));
    EXPECT_GT(LitSextants(), 30);
    session.DrawTo(At(9, 9));
    session.EndDrag();
    EXPECT_EQ(Picture({1, 2}, {5, 3}), line);
    EXPECT_EQ(LitSextants(), 8);
    EXPECT_EQ(session.Cursor().x, 1) << "the cursor stays where the line began";
    EXPECT_EQ(session.Cursor().y, 2);

    EXPECT_EQ(Steps(), 1u);
    session.Undo();
    EXPECT_EQ(Picture({1, 2}, {5, 3}), blank);
    EXPECT_EQ(LitSextants(), 0);
    EXPECT_FALSE(session.IsModified());
    session.Redo();
    EXPECT_EQ(Picture({1, 2}, {5, 3}), line);
    EXPECT_EQ(LitSextants(), 8);
  }
}

TEST_F(MosaicToolsTest, AClearedLineTakesOnlyItsOwnSextantsFromAFilledArea) {
  Start(kMosaicPage);
  session.SetTool(MosaicTool::FilledRectangle);
  ASSERT_TRUE(session.DrawAt(At(2, 6), false));
  session.DrawTo(At(11, 11));
  session.EndDrag();
  // With the right button and Shift, from the bottom left to the top right.
  session.SetTool(MosaicTool::Freehand);
  ASSERT_TRUE(session.DrawAt(At(2, 11), true, true));
  session.DrawTo(At(11, 6));
  session.EndDrag();
  const std::vector<std::string> expected = {
      "#########.",  //
      "#######..#",  //
      "#####..###",  //
      "###..#####",  //
      "#..#######",  //
      ".#########",  //
  };
  EXPECT_EQ(Picture({1, 2}, {5, 3}), expected);
  EXPECT_EQ(Steps(), 2u);
}

TEST_F(MosaicToolsTest, RectanglesAreOutlinedWithTheBrushOrFilledToWhereItReaches) {
  const struct {
    const char* what;
    MosaicTool tool;
    int brush;
    GridPoint corner, opposite;
    std::vector<std::string> expected;  // cells 1 to 6 of rows 2 to 4
  } cases[] = {
      {"outlined",
       MosaicTool::Rectangle,
       1,
       {3, 7},
       {8, 10},
       {"............", ".######.....", ".#....#.....", ".#....#.....", ".######.....", "............",
        "............", "............", "............"}},
      {"outlined, dragged up and left",
       MosaicTool::Rectangle,
       1,
       {8, 10},
       {3, 7},
       {"............", ".######.....", ".#....#.....", ".#....#.....", ".######.....", "............",
        "............", "............", "............"}},
      {"filled",
       MosaicTool::FilledRectangle,
       1,
       {3, 7},
       {8, 10},
       {"............", ".######.....", ".######.....", ".######.....", ".######.....", "............",
        "............", "............", "............"}},
      {"outlined with brush 3",
       MosaicTool::Rectangle,
       3,
       {3, 7},
       {10, 13},
       {"##########..", "##########..", "##########..", "###....###..", "###....###..", "###....###..",
        "##########..", "##########..", "##########.."}},
      {"filled with brush 3",
       MosaicTool::FilledRectangle,
       3,
       {3, 7},
       {10, 13},
       {"##########..", "##########..", "##########..", "##########..", "##########..", "##########..",
        "##########..", "##########..", "##########.."}},
      {"outlined with brush 2",
       MosaicTool::Rectangle,
       2,
       {3, 7},
       {9, 12},
       {"............", ".########...", ".########...", ".##....##...", ".##....##...", ".##....##...",
        ".########...", ".########...", "............"}},
      {"a single point",
       MosaicTool::Rectangle,
       1,
       {3, 7},
       {3, 7},
       {"............", ".#..........", "............", "............", "............", "............",
        "............", "............", "............"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Start(kMosaicPage);
    session.SetTool(c.tool);
    session.SetBrushSize(c.brush);
    ASSERT_TRUE(session.DrawAt(At(c.corner.x, c.corner.y), false));
    // A larger rectangle first: the cells it no longer covers come back.
    session.DrawTo(At(40, 22));
    session.DrawTo(At(c.opposite.x, c.opposite.y));
    session.EndDrag();
    EXPECT_EQ(Picture({1, 2}, {6, 4}), c.expected);
    int lit = 0;
    for (const std::string& line : c.expected)
      lit += static_cast<int>(std::count(line.begin(), line.end(), '#'));
    EXPECT_EQ(LitSextants(), lit) << "nothing beyond the rectangle";
    EXPECT_EQ(Steps(), 1u);
    session.Undo();
    EXPECT_EQ(LitSextants(), 0);
  }
}

TEST_F(MosaicToolsTest, TheBrushIsOneToThreeSextantsSquareAlongAFreehandStroke) {
  const struct {
    int brush;
    std::vector<std::string> expected;  // cells 1 to 6 of rows 2 to 4
  } cases[] = {
      {1,
       {"............", "............", "............", "..######....", "............", "............",
        "............", "............", "............"}},
      {2,
       {"............", "............", "............", "..#######...", "..#######...", "............",
        "............", "............", "............"}},
      {3,
       {"............", "............", ".########...", ".########...", ".########...", "............",
        "............", "............", "............"}},
      // A size beyond the largest is the largest.
      {4,
       {"............", "............", ".########...", ".########...", ".########...", "............",
        "............", "............", "............"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.brush);
    Start(kMosaicPage);
    session.SetBrushSize(c.brush);
    ASSERT_TRUE(session.DrawAt(At(4, 9), false));
    session.DrawTo(At(6, 9));
    session.DrawTo(At(9, 9));
    session.EndDrag();
    EXPECT_EQ(Picture({1, 2}, {6, 4}), c.expected);
    EXPECT_EQ(Steps(), 1u);
  }
  session.SetBrushSize(0);
  EXPECT_EQ(session.BrushSize(), kSmallestBrush);
}

TEST_F(MosaicToolsTest, TheBrushDrawsOnlyOnCellsThatTakeDrawing) {
  // A capital at column 3 of row 2, text in row 1 above it.
  Start("PN,10000\nOL,0,HEADER\nOL,1,text\nOL,2,\x1bQ  A\nOL,3,\x1bQ\n");
  session.SetBrushSize(3);
  ASSERT_TRUE(session.DrawAt(At(4, 6), false));
  session.DrawTo(At(9, 6));
  session.EndDrag();
  const std::vector<std::string> expected = {".###||###...", ".###||###...", "....||......"};
  EXPECT_EQ(Picture({1, 2}, {6, 2}), expected);
  EXPECT_EQ(session.Current().FindRow(1)->Cells().substr(0, 4), "text");
}

// A wall of lit cells at column 6 of rows 2 to 4; row 5 is text, and so are
// the cells after the alphanumeric colour at column 9. Rows 6 and 7 are
// double-height mosaics from column 2, and row 8 mosaics again: its top
// sextants border the bottom ones of the double-height cells.
const char* const kFloodPage =
    "PN,10000\nOL,0,HEADER\nOL,1,text\nOL,2,\x1bQ     \x7f  \x1b"
    "Aabc\nOL,3,\x1bQ     \x7f  \x1b"
    "Aabc\n"
    "OL,4,\x1bQ     \x7f  \x1b"
    "Aabc\nOL,5,text\nOL,6,\x1bQ\x1bM\nOL,7,\x1bQ\x1bQ\x1bQ\nOL,8,\x1bQ\x1bQ\n";

TEST_F(MosaicToolsTest, AFloodFillLightsTheRegionItStartsInUpToWhereItsStateChanges) {
  Start(kFloodPage);
  session.SetTool(MosaicTool::FloodFill);
  session.SetBrushSize(3);  // a fill has no brush
  ASSERT_TRUE(session.DrawAt(At(5, 7), false));
  session.DrawTo(At(20, 7));  // the pointer moving on changes nothing
  session.EndDrag();
  const std::vector<std::string> left = {
      "##########", "##########", "##########", "##########", "##########",
      "##########", "##########", "##########", "##########",
  };
  EXPECT_EQ(Picture({1, 2}, {5, 4}), left);
  const std::vector<std::string> wall = {"##", "##", "##", "##", "##", "##", "##", "##", "##"};
  EXPECT_EQ(Picture({6, 2}, {6, 4}), wall);
  EXPECT_EQ(Picture({7, 2}, {8, 2}), std::vector<std::string>(3, "....")) << "beyond the wall";
  EXPECT_EQ(Steps(), 1u);

  // A fill on the right of the wall stops at the text after column 9.
  ASSERT_TRUE(session.DrawAt(At(15, 9), false));
  session.EndDrag();
  EXPECT_EQ(Picture({7, 2}, {10, 4}), std::vector<std::string>(9, "####||||"));
  EXPECT_EQ(Steps(), 2u);

  // The left button over a lit sextant has nothing to light.
  ASSERT_TRUE(session.DrawAt(At(5, 7), false));
  session.EndDrag();
  EXPECT_EQ(Steps(), 2u);

  // The right button clears the lit region: both sides through the wall.
  ASSERT_TRUE(session.DrawAt(At(12, 6), true));
  session.EndDrag();
  EXPECT_EQ(Picture({1, 2}, {8, 4}), std::vector<std::string>(9, "................"));
  EXPECT_EQ(Steps(), 3u);
  session.Undo();
  EXPECT_EQ(Picture({1, 2}, {5, 4}), left);
  EXPECT_EQ(Picture({6, 2}, {6, 4}), wall);
}

TEST_F(MosaicToolsTest, AFloodFillCrossesIntoDoubleHeightAsTheDisplayShowsIt) {
  Start(kFloodPage);
  const std::string coveredRow = std::string(session.Current().FindRow(7)->Cells());
  session.SetTool(MosaicTool::FloodFill);
  // From the top right sextant of cell 2 of row 8, up into the lower half
  // of the double-height cells, which row 7 shows, and on to their top.
  ASSERT_TRUE(session.DrawAt(At(5, 24), false));
  session.EndDrag();
  const TTXPage& page = session.Current();
  EXPECT_EQ(page.FindRow(8)->Cells().substr(0, 2), "\x11\x11") << "attributes stay";
  for (int column = 2; column < kColumns; ++column) {
    EXPECT_EQ(page.FindRow(8)->Cells()[static_cast<std::size_t>(column)], 0x7F) << "row 8, column " << column;
    EXPECT_EQ(page.FindRow(6)->Cells()[static_cast<std::size_t>(column)], 0x7F) << "row 6, column " << column;
  }
  EXPECT_EQ(std::string(page.FindRow(7)->Cells()), coveredRow) << "the row under double height is not drawn";
  EXPECT_EQ(Picture({1, 2}, {5, 4}), std::vector<std::string>(9, ".........."))
      << "bounded by the text of row 5";
}

TEST_F(MosaicToolsTest, AChangeInTheMiddleOfAStrokeEndsIt) {
  Start(kMosaicPage);
  session.SetTool(MosaicTool::Line);
  ASSERT_TRUE(session.DrawAt(At(2, 6), false));
  session.DrawTo(At(9, 6));
  // A capital typed at the cursor, where the line began.
  session.TypeKey('K', 0);
  session.DrawTo(At(9, 9));
  EXPECT_FALSE(session.IsDrawing());
  EXPECT_EQ(Picture({1, 2}, {5, 2})[0], "||######..") << "the line stays as it was drawn";
  session.Undo();
  session.Undo();
  EXPECT_EQ(LitSextants(), 0);
  EXPECT_FALSE(session.CanUndo());
}

TEST_F(MosaicToolsTest, TheStatusLineNamesTheToolAndTheBrushButTheDefaults) {
  Start(kMosaicPage);
  const std::string plain = session.StatusText();
  const struct {
    MosaicTool tool;
    int brush;
    const char* ending;
  } cases[] = {
      {MosaicTool::Freehand, 1, ""},
      {MosaicTool::Freehand, 2, ", brush 2"},
      {MosaicTool::Line, 1, ", line"},
      {MosaicTool::Rectangle, 3, ", rectangle, brush 3"},
      {MosaicTool::FilledRectangle, 1, ", filled rectangle"},
      {MosaicTool::FloodFill, 3, ", flood fill"},
  };
  for (const auto& c : cases) {
    session.SetTool(c.tool);
    session.SetBrushSize(c.brush);
    EXPECT_EQ(session.StatusText(), plain + c.ending);
  }
}

}  // namespace
