// SPDX-License-Identifier: GPL-3.0-or-later
// A real enhanced page through the row commands: what it shows at Levels 1.5
// and 2.5 moves with its rows, clears with the page and comes back on undo.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "diag_capture.h"
#include "display/page_render_model.h"
#include "formats/page_readers.h"
#include "page/row_editing.h"
#include "page/ttx_carousel.h"
#include "page/ttx_page.h"

namespace {

// A sample page with enhancement packets is decided at a presentation level before and after a row
// command, and the two results are compared cell by cell with the rows shifted as the command
// should have moved them. Undo has to bring back both the packet bytes and the picture, which also
// lets one test run several commands from the same starting page. Each call decides into a new
// DecidedPage, so an earlier picture stays valid while the page is edited.
std::unique_ptr<DecidedPage> Decided(const TTXPage& page, PresentationLevel level) {
  RenderView view;
  view.level = level;
  auto decided = std::make_unique<DecidedPage>();
  DecidePage(page, view, *decided);
  return decided;
}

// Two cells are the same when everything listed here agrees. The marker fields are left out, so
// control code markers play no part in these comparisons.
bool SameCell(const DecidedCell& a, const DecidedCell& b) {
  return a.shape == b.shape && a.height == b.height && a.width == b.width && a.foreground == b.foreground &&
         a.background == b.background && a.sextants == b.sextants && a.separated == b.separated &&
         a.underline == b.underline && a.flash == b.flash && a.flashRate == b.flashRate &&
         a.concealed == b.concealed && a.code == b.code && a.character == b.character;
}

// Rows `row` of `a` and `otherRow` of `b` show the same cells; the first
// column that differs, or -1.
int FirstDifference(const DecidedPage& a, int row, const DecidedPage& b, int otherRow) {
  for (int column = 0; column < kColumns; ++column)
    if (!SameCell(a.cells[row][column], b.cells[otherRow][column])) return column;
  return -1;
}

// Colours are ignored: a blank on a coloured background counts as nothing, and so does a mosaic
// with no parts lit.
bool ShowsNothing(const DecidedCell& cell) {
  return cell.character == U' ' && (cell.shape != CellShape::Mosaic || cell.sextants == 0);
}

// Each packet is copied into its own string, so the list still holds the old bytes after the page
// is edited.
std::vector<std::string> PacketCells(const TTXPage& page) {
  std::vector<std::string> out;
  for (const TTXPacket& packet : page.GetPackets()) out.emplace_back(packet.line.Cells());
  return out;
}

class RowCommandsRenderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_Carousel = LoadPageFile(std::string(WXMIV_SAMPLES_DIR) + "/LEVEL25.tti", "LEVEL25.tti");
    // A failed assertion in SetUp keeps the test body from running, so m_Page is not used without
    // a loaded page behind it. The carousel owns that page and has to outlive the pointer.
    ASSERT_TRUE(m_Carousel && m_Carousel->IsLoaded());
    m_Page = &m_Carousel->First();
  }
  DiagCapture m_Diag;
  std::unique_ptr<TTXCarousel> m_Carousel;
  TTXPage* m_Page = nullptr;
};

TEST_F(RowCommandsRenderTest, InsertRowMovesTheAccentsWithTheirLineAndUndoBringsThemBack) {
  const auto packets = PacketCells(*m_Page);
  for (const PresentationLevel level : {PresentationLevel::Level15, PresentationLevel::Level25}) {
    SCOPED_TRACE(LevelName(level));
    const auto before = Decided(*m_Page, level);
    // Row 5 holds "Cafe au lait in Munchen, ole!", its accents from X/26.
    ASSERT_EQ(before->cells[5][4].character, U'é');
    CellPoint cursor{0, 5};
    ASSERT_TRUE(InsertRow(*m_Page, cursor));
    const auto after = Decided(*m_Page, level);
    for (int row = 1; row < 5; ++row)
      EXPECT_EQ(FirstDifference(*after, row, *before, row), -1) << "row " << row;
    for (int column = 0; column < kColumns; ++column) EXPECT_TRUE(ShowsNothing(after->cells[5][column]));
    // Old row 5 is compared with new row 6, and so on down. The loop stops one row early because
    // row + 1 has to stay within the display.
    for (int row = 5; row < kDisplayRows - 1; ++row)
      EXPECT_EQ(FirstDifference(*after, row + 1, *before, row), -1) << "row " << row << " moved down";

    m_Carousel->Undo(cursor);
    EXPECT_EQ(PacketCells(*m_Page), packets);
    const auto undone = Decided(*m_Page, level);
    for (int row = 1; row < kDisplayRows; ++row) EXPECT_EQ(FirstDifference(*undone, row, *before, row), -1);
    EXPECT_FALSE(m_Page->IsModified());
    m_Carousel->Redo(cursor);
    const auto redone = Decided(*m_Page, level);
    for (int row = 1; row < kDisplayRows; ++row) EXPECT_EQ(FirstDifference(*redone, row, *after, row), -1);
    // The second level must start from the page as loaded, so the redone insertion is taken back
    // before the loop goes on.
    m_Carousel->Undo(cursor);
  }
}

TEST_F(RowCommandsRenderTest, DeleteAndDuplicateTakeTheRowsTripletsAlong) {
  const auto before = Decided(*m_Page, PresentationLevel::Level25);
  CellPoint cursor{0, 5};
  ASSERT_TRUE(DuplicateRow(*m_Page, cursor));
  auto after = Decided(*m_Page, PresentationLevel::Level25);
  EXPECT_EQ(FirstDifference(*after, 5, *before, 5), -1);
  EXPECT_EQ(FirstDifference(*after, 6, *before, 5), -1);
  // The copy takes row 6, so old row 6 is found in row 7 and the rows below it follow.
  for (int row = 6; row < kDisplayRows - 1; ++row)
    EXPECT_EQ(FirstDifference(*after, row + 1, *before, row), -1);

  m_Carousel->Undo(cursor);
  // The cursor is set anew so that DeleteRow acts on row 5, whatever the commands before did to
  // it.
  cursor = {0, 5};
  ASSERT_TRUE(DeleteRow(*m_Page, cursor));
  after = Decided(*m_Page, PresentationLevel::Level25);
  // Old row 6 is now row 5. What fills the last row is not compared.
  for (int row = 6; row < kDisplayRows; ++row) EXPECT_EQ(FirstDifference(*after, row - 1, *before, row), -1);
}

TEST_F(RowCommandsRenderTest, ClearPageLeavesNoTripletCharactersOnTheBody) {
  const auto packets = PacketCells(*m_Page);
  CellPoint cursor{0, 3};
  ASSERT_TRUE(ClearPage(*m_Page, cursor));
  const auto level15 = Decided(*m_Page, PresentationLevel::Level15);
  const auto level25 = Decided(*m_Page, PresentationLevel::Level25);
  for (int row = 1; row < kDisplayRows; ++row) {
    for (int column = 0; column < kColumns; ++column) {
      // At Level 1.5 rows 19 to 21 have to be blank as well; the exception below is for Level 2.5
      // only.
      EXPECT_TRUE(ShowsNothing(level15->cells[row][column])) << "row " << row << " column " << column;
      // The passive object stays where the page invokes it (rows 19 to 21).
      if (row < 19 || row > 21) {
        EXPECT_TRUE(ShowsNothing(level25->cells[row][column])) << "row " << row << " column " << column;
      }
    }
  }
  // The X/28 page settings keep every byte.
  ASSERT_EQ(PacketCells(*m_Page).size(), packets.size());
  // Only the first packet has to be unchanged after the clear. The others must still be there, but
  // their bytes are compared only after the undo.
  EXPECT_EQ(PacketCells(*m_Page)[0], packets[0]);
  m_Carousel->Undo(cursor);
  EXPECT_EQ(PacketCells(*m_Page), packets);
}

}  // namespace
