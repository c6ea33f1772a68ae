// SPDX-License-Identifier: GPL-3.0-or-later
// Edit > Mosaic tools as a user drives them through the X server: the keys
// of the tools and the brushes, their check marks and the status line, and
// Shift-drag lines, rectangles and flood fills drawn with the real mouse,
// each taken back by one Ctrl-Z.
#include <wx/uiaction.h>

#include <string>

#include "command_ids.h"
#include "editor/mosaic_tools.h"
#include "page_view.h"
#include "window_fixture.h"

namespace {

// Rows 3 to 8 are red mosaics from column 1 on; row 2 holds text.
const char* const kMosaicPage =
    "PN,10000\nOL,0,HEADER\nOL,2,words\nOL,3,\x1bQ\nOL,4,\x1bQ\nOL,5,\x1bQ\nOL,6,\x1bQ\nOL,7,\x1bQ\n"
    "OL,8,\x1bQ\n";

class MosaicToolsWindowTest : public WindowTest {
 protected:
  // The screen point at the middle of the sextant (half, third) of cell
  // (column, row).
  wxPoint Sextant(int column, int row, int half, int third) const {
    return PageToScreen(
        wxPoint(column * cw() + half * cw() / 2 + cw() / 4, row * ch() + third * ch() / 3 + ch() / 6));
  }
  bool Checked(wxMenuItem* item) const { return item->IsChecked(); }
  std::string StatusText() const { return frame->GetStatusBar()->GetStatusText().utf8_string(); }
  static bool EndsWith(const std::string& text, const std::string& end) {
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
  }
  // A drag with the left button from `from` through `through` to `to`.
  static void Drag(wxUIActionSimulator& sim, wxPoint from, wxPoint through, wxPoint to) {
    sim.MouseMove(from);
    sim.MouseDown();
    sim.MouseMove(through);
    sim.MouseMove(to);
    sim.MouseUp();
  }
};

TEST_F(MosaicToolsWindowTest, TheKeysChooseTheToolAndTheBrushWhichTheMenuAndTheStatusLineShow) {
  Open(kMosaicPage);
  EXPECT_TRUE(Checked(frame->MosaicToolItems()[0]));
  EXPECT_TRUE(Checked(frame->BrushSizeItems()[0]));
  const std::string plain = StatusText();
  PointAtWindow();
  wxUIActionSimulator sim;
  const struct {
    int key;
    int modifiers;
    MosaicTool tool;
    int brush;
    const char* ending;
  } cases[] = {
      {'2', wxMOD_CONTROL, MosaicTool::Line, 1, ", line"},
      {'3', wxMOD_ALT, MosaicTool::Line, 3, ", line, brush 3"},
      {'3', wxMOD_CONTROL, MosaicTool::Rectangle, 3, ", rectangle, brush 3"},
      {'4', wxMOD_CONTROL, MosaicTool::FilledRectangle, 3, ", filled rectangle, brush 3"},
      {'5', wxMOD_CONTROL, MosaicTool::FloodFill, 3, ", flood fill"},
      {'2', wxMOD_ALT, MosaicTool::FloodFill, 2, ", flood fill"},
      {'1', wxMOD_CONTROL, MosaicTool::Freehand, 2, ", brush 2"},
      {'1', wxMOD_ALT, MosaicTool::Freehand, 1, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.ending);
    sim.Char(c.key, c.modifiers);
    EXPECT_TRUE(PumpUntil([&] {
      return frame->Session().Tool() == c.tool && frame->Session().BrushSize() == c.brush &&
             StatusText() == plain + c.ending;
    })) << StatusText();
    EXPECT_TRUE(Checked(frame->MosaicToolItems()[static_cast<std::size_t>(c.tool)]));
    EXPECT_TRUE(Checked(frame->BrushSizeItems()[static_cast<std::size_t>(c.brush - kSmallestBrush)]));
    EXPECT_FALSE(frame->Session().ShowControlCodes()) << "Alt with a digit is no Alt alone";
  }
  EXPECT_EQ(Row(3).substr(0, 6), "\x11     ") << "no key reached the page";
  EXPECT_FALSE(frame->Session().IsModified());

  // The session's choice shows in the menu too.
  frame->Session().SetTool(MosaicTool::Rectangle);
  frame->Session().SetBrushSize(2);
  Idle();
  EXPECT_TRUE(Checked(frame->MosaicToolItems()[static_cast<std::size_t>(MosaicTool::Rectangle)]));
  EXPECT_TRUE(Checked(frame->BrushSizeItems()[1]));
}

TEST_F(MosaicToolsWindowTest, AShiftDragDrawsAStraightLineThatOneUndoTakesBack) {
  Open(kMosaicPage);
  const std::string blank = Row(3);
  wxUIActionSimulator sim;
  // Along the top of row 3 from cell 1 to cell 8, by way of row 7.
  sim.KeyDown(WXK_SHIFT);
  Drag(sim, Sextant(1, 3, 0, 0), Sextant(4, 7, 0, 1), Sextant(8, 3, 1, 0));
  sim.KeyUp(WXK_SHIFT);
  EXPECT_TRUE(PumpUntil([&] { return Row(3).substr(1, 9) == "######## "; })) << Row(3);
  EXPECT_TRUE(PumpUntil([&] { return !frame->Session().IsDrawing(); }));
  for (int row = 4; row <= 8; ++row) EXPECT_EQ(Row(row), blank) << "row " << row << " is given back";

  PointAtWindow();
  sim.Char('z', wxMOD_CONTROL);
  EXPECT_TRUE(PumpUntil([&] { return Row(3) == blank; })) << Row(3);
  EXPECT_FALSE(frame->Session().CanUndo());

  // Without Shift the same drag goes where the pointer went.
  Drag(sim, Sextant(1, 3, 0, 0), Sextant(4, 7, 0, 1), Sextant(8, 3, 1, 0));
  EXPECT_TRUE(PumpUntil([&] { return Row(7)[4] != ' '; })) << Row(7);
}

TEST_F(MosaicToolsWindowTest, RectanglesAndFloodFillsFollowTheMouseOneUndoStepEach) {
  Open(kMosaicPage);
  const std::string blank = Row(3);
  PointAtWindow();
  wxUIActionSimulator sim;
  sim.Char('3', wxMOD_CONTROL);  // Rectangle
  EXPECT_TRUE(PumpUntil([&] { return frame->Session().Tool() == MosaicTool::Rectangle; }));
  // From the top left sextant of cell 2, row 3 to the bottom right one of
  // cell 6, row 5, by way of a larger rectangle.
  Drag(sim, Sextant(2, 3, 0, 0), Sextant(20, 8, 0, 2), Sextant(6, 5, 1, 2));
  // Its edges: the top sextants of cells 2 to 6 on row 3, the bottom ones
  // on row 5, the left halves of cell 2 and the right halves of cell 6.
  EXPECT_TRUE(PumpUntil([&] { return Row(4).substr(2, 5) == "\x35   \x6a"; })) << Row(4);
  EXPECT_EQ(Row(3).substr(2, 5), "7###k") << "top corners and edge";
  EXPECT_EQ(Row(5).substr(2, 5), "upppz") << "bottom corners and edge";
  EXPECT_EQ(Row(6), blank);
  EXPECT_EQ(Row(8), blank) << "the larger rectangle is given back";

  // A flood fill of the rectangle's inside, then of the outside.
  sim.Char('5', wxMOD_CONTROL);
  EXPECT_TRUE(PumpUntil([&] { return frame->Session().Tool() == MosaicTool::FloodFill; }));
  sim.MouseMove(Sextant(4, 4, 0, 1));
  sim.MouseClick();
  EXPECT_TRUE(PumpUntil([&] { return Row(4).substr(2, 5) == "\x7f\x7f\x7f\x7f\x7f"; })) << Row(4);
  EXPECT_EQ(Row(6), blank) << "the outline bounds the fill";
  sim.MouseMove(Sextant(10, 7, 0, 1));
  sim.MouseClick();
  EXPECT_TRUE(PumpUntil([&] { return Row(8).substr(1, 39) == std::string(39, '\x7f'); })) << Row(8);
  EXPECT_EQ(Row(2).substr(0, 5), "words");

  // Each stroke is one step.
  EXPECT_EQ(frame->Session().Carousel().History().DoneSteps(), 3u);
  PointAtWindow();
  sim.Char('z', wxMOD_CONTROL);
  EXPECT_TRUE(PumpUntil([&] { return Row(8) == blank; })) << Row(8);
  EXPECT_EQ(Row(4).substr(2, 5), "\x7f\x7f\x7f\x7f\x7f");
  sim.Char('z', wxMOD_CONTROL);
  EXPECT_TRUE(PumpUntil([&] { return Row(4).substr(2, 5) == "\x35   \x6a"; })) << Row(4);
  sim.Char('z', wxMOD_CONTROL);
  EXPECT_TRUE(PumpUntil([&] { return Row(3) == blank && Row(4) == blank && Row(5) == blank; })) << Row(3);
}

}  // namespace
