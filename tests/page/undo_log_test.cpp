// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "diag_capture.h"
#include "formats/page_file_types.h"
#include "page/ttx_page.h"

namespace {

struct Editor {
  TTXPage page;
  CellPoint cursor{0, 1};
  CellPoint subPixel{0, 0};

  void Type(const std::string& text) {
    for (char c : text) page.SetCharAt(static_cast<unsigned char>(c), 0, cursor, subPixel, true);
  }
  std::string Row(int y) {
    return std::string(page.GetRow(static_cast<unsigned int>(y))->Cells().substr(0, 8));
  }
};

TEST(UndoLogTest, AddChangeWritesItsDiagnosticLine) {
  DiagCapture diag;
  Editor e;
  e.cursor = {5, 3};
  e.Type("A");
  EXPECT_EQ(diag.Text(), "AddChange x,y=5,3old=>new= =>A\n");
}

TEST(UndoLogTest, UndoRestoresCellsMovesTheCursorAndEndsUnmodified) {
  Editor e;
  e.Type("AB");
  e.page.Undo(e.cursor);
  e.page.Undo(e.cursor);
  EXPECT_EQ(e.Row(1), "        ");
  EXPECT_EQ(e.cursor.x, 0);
  EXPECT_EQ(e.cursor.y, 1);
  EXPECT_FALSE(e.page.IsModified());
  e.cursor = {9, 9};
  e.page.Undo(e.cursor);  // the oldest entry again: same cell, same code
  EXPECT_EQ(e.Row(1), "        ");
  EXPECT_EQ(e.cursor.x, 0);
  EXPECT_EQ(e.cursor.y, 1);
  EXPECT_NE(e.page.GetLastEvent(), nullptr);
}

TEST(UndoLogTest, UnchangedCellsAreNotRecorded) {
  Editor e;
  e.Type("A");
  e.cursor.x = 0;
  e.Type("A");
  EXPECT_EQ(e.page.GetLastEvent()->m_Prev, nullptr);
}

TEST(UndoLogTest, NewChangeDiscardsUndoneEntries) {
  Editor e;
  e.Type("AB");
  e.page.Undo(e.cursor);
  e.cursor.x = 5;
  e.Type("D");
  e.page.Undo(e.cursor);
  EXPECT_EQ(e.cursor.x, 5);
  e.page.Undo(e.cursor);
  EXPECT_EQ(e.cursor.x, 0);
  EXPECT_EQ(e.Row(1), "        ");
  EXPECT_FALSE(e.page.IsModified());
}

TEST(UndoLogTest, UndoneOldestEntryStaysOldest) {
  Editor e;
  e.Type("A");
  e.page.Undo(e.cursor);
  e.cursor.x = 3;
  e.Type("B");
  e.page.Undo(e.cursor);
  EXPECT_EQ(e.cursor.x, 3);
  EXPECT_FALSE(e.page.IsModified());
  e.page.Undo(e.cursor);
  EXPECT_EQ(e.cursor.x, 0);
  EXPECT_EQ(e.Row(1), "        ");
  EXPECT_FALSE(e.page.IsModified());
}

TEST(UndoLogTest, TwoTogglesOfOnePixelUndoToTheOriginalCode) {
  Editor e;
  e.page.SetRow(2, "\x1bR" + std::string(39, ' '));  // mosaic green, then mosaic cells
  e.cursor = {1, 2};
  e.Type("qq");
  EXPECT_EQ(e.page.GetRow(2)->GetCharAt(1), ' ');
  e.page.Undo(e.cursor);
  EXPECT_EQ(e.page.GetRow(2)->GetCharAt(1), '\x21');
  e.page.Undo(e.cursor);
  EXPECT_EQ(e.page.GetRow(2)->GetCharAt(1), ' ');
}

TEST(UndoLogTest, UndoAfterASaveMarksThePageModified) {
  TempFolder folder;
  DiagCapture diag;
  Editor e;
  e.Type("AB");
  ASSERT_TRUE(SavePage(e.page, folder.Path("p.tti")));
  EXPECT_FALSE(e.page.IsModified());
  e.page.Undo(e.cursor);
  EXPECT_TRUE(e.page.IsModified());  // the file holds "AB"
  e.page.Undo(e.cursor);
  EXPECT_TRUE(e.page.IsModified());
}

TEST(UndoLogTest, UndoBackToTheSavedStateIsUnmodified) {
  TempFolder folder;
  DiagCapture diag;
  Editor e;
  e.Type("A");
  ASSERT_TRUE(SavePage(e.page, folder.Path("p.tti")));
  e.Type("B");
  EXPECT_TRUE(e.page.IsModified());
  e.page.Undo(e.cursor);
  EXPECT_FALSE(e.page.IsModified());
}

TEST(UndoLogTest, UndoInOneSubpageKeepsAnotherSubpagesEdit) {
  TTXPage root;
  root.SetSubPage(std::make_unique<TTXPage>());
  TTXPage* second = root.GetSubPage();
  root.ClearModified();
  CellPoint cursor{0, 1}, sub{0, 0};
  second->SetCharAt('X', 0, cursor, sub, true);
  cursor = {0, 1};
  root.SetCharAt('Y', 0, cursor, sub, true);
  root.Undo(cursor);
  EXPECT_TRUE(root.IsModified());  // the second subpage still holds X
  second->Undo(cursor);
  EXPECT_FALSE(root.IsModified());
}

TEST(UndoLogTest, ChangesOutsideTheLogKeepThePageModified) {
  Editor e;
  e.Type("A");
  e.page.SetPageNumber(0x20000);
  e.page.Undo(e.cursor);
  EXPECT_TRUE(e.page.IsModified());
}

TEST(UndoLogTest, DumpWritesEveryEntryNewestFirst) {
  Editor e;
  e.Type("AB");
  DiagCapture diag;
  e.page.GetLastEvent()->dump();
  EXPECT_EQ(diag.Text(),
            "[MIVEvent::dump]\nEvent type=2char= =>B\n[MIVEvent::dump]\nEvent type=2char= =>A\n");
}

TEST(UndoLogTest, LongLogIsDestroyedWithoutDeepRecursion) {
  auto page = std::make_unique<TTXPage>();
  DiagCapture diag;
  for (int i = 0; i < 300000; ++i) page->AddEvent(EVENT_KEY, i % 40, 1, 'a' + (i % 2), 'a' + ((i + 1) % 2));
  page.reset();
}

}  // namespace
