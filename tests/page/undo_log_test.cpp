// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "diag_capture.h"
#include "formats/page_file_types.h"
#include "page/ttx_carousel.h"

namespace {

// A subpage of a carousel, whose history records its changes.
struct Editor {
  // The carousel owns both the page and the history, so it comes first: members are built in the
  // order of their declaration, and the reference below needs a finished carousel.
  TTXCarousel carousel;
  // The reference stays bound to this object's own carousel. A copied Editor would go on editing
  // the page of the one it was copied from.
  TTXPage& page = carousel.First();
  CellPoint cursor{0, 1};
  CellPoint subPixel{0, 0};

  // Sends the text key by key. SetCharAt takes the cursor by reference and moves it on, so "AB"
  // typed at {0,1} fills columns 0 and 1 and leaves x at 2. The cast keeps a byte above 0x7F from
  // arriving as a negative number.
  void Type(const std::string& text) {
    for (char c : text) page.SetCharAt(static_cast<unsigned char>(c), 0, cursor, subPixel, true);
  }
  std::string Row(int y) {
    // Only the first eight cells are returned, which is why the expected strings are padded with
    // spaces to eight characters.
    return std::string(page.GetRow(static_cast<unsigned int>(y))->Cells().substr(0, 8));
  }
};

TEST(UndoLogTest, AddChangeWritesItsDiagnosticLine) {
  DiagCapture diag;
  Editor e;
  e.cursor = {5, 3};
  e.Type("A");
  // The old character is the blank before "=>" and the new one is the A after it. The line is
  // compared whole, down to the missing space before "old".
  EXPECT_EQ(diag.Text(), "AddChange x,y=5,3old=>new= =>A\n");
}

TEST(UndoLogTest, UndoRestoresCellsMovesTheCursorAndEndsUnmodified) {
  Editor e;
  e.Type("AB");
  e.carousel.Undo(e.cursor);
  e.carousel.Undo(e.cursor);
  EXPECT_EQ(e.Row(1), "        ");
  // The second undo takes back the A, so the cursor returns to the cell where that key was typed,
  // not to where typing ended.
  EXPECT_EQ(e.cursor.x, 0);
  EXPECT_EQ(e.cursor.y, 1);
  EXPECT_FALSE(e.page.IsModified());
  EXPECT_FALSE(e.carousel.CanUndo());
  // Everything is undone: a further undo changes nothing, the cursor included.
  e.cursor = {9, 9};
  e.carousel.Undo(e.cursor);
  EXPECT_EQ(e.Row(1), "        ");
  EXPECT_EQ(e.cursor.x, 9);
  // With everything undone no entry is the newest one, though the entries are still kept for redo.
  EXPECT_EQ(e.carousel.GetLastEvent(), nullptr);
  EXPECT_TRUE(e.carousel.CanRedo());
}

TEST(UndoLogTest, UnchangedCellsAreNotRecorded) {
  Editor e;
  e.Type("A");
  // Typing moved the cursor to column 1. It goes back so that the second A lands on a cell that
  // already holds one.
  e.cursor.x = 0;
  e.Type("A");
  EXPECT_EQ(e.carousel.History().Steps().size(), 1u);
}

TEST(UndoLogTest, NewChangeDiscardsUndoneEntries) {
  Editor e;
  e.Type("AB");
  e.carousel.Undo(e.cursor);
  // Undoing B left the cursor in column 1. D goes to column 5, so that the cursor tells which
  // entry each later undo took back: 5 for D, then 0 for A. A surviving B would show up as 1 in
  // between.
  e.cursor.x = 5;
  e.Type("D");
  e.carousel.Undo(e.cursor);
  EXPECT_EQ(e.cursor.x, 5);
  e.carousel.Undo(e.cursor);
  EXPECT_EQ(e.cursor.x, 0);
  EXPECT_EQ(e.Row(1), "        ");
  EXPECT_FALSE(e.page.IsModified());
}

TEST(UndoLogTest, AChangeAfterUndoingEverythingStartsTheLogAgain) {
  Editor e;
  e.Type("A");
  e.carousel.Undo(e.cursor);
  // The log still holds A here but stands before it. B must take A's place as the first entry, so
  // one undo empties the log again and one redo brings back B alone.
  e.cursor.x = 3;
  e.Type("B");
  EXPECT_FALSE(e.carousel.CanRedo()) << "A can no longer come back";
  e.carousel.Undo(e.cursor);
  EXPECT_EQ(e.cursor.x, 3);
  EXPECT_FALSE(e.page.IsModified());
  EXPECT_FALSE(e.carousel.CanUndo());
  e.carousel.Redo(e.cursor);
  EXPECT_EQ(e.Row(1), "   B    ");
}

TEST(UndoLogTest, RedoBringsBackWhatUndoTookBackNewestUndoneLast) {
  Editor e;
  e.Type("ABC");
  e.carousel.Undo(e.cursor);
  e.carousel.Undo(e.cursor);
  EXPECT_EQ(e.Row(1), "A       ");
  // Moves the cursor far from the text, so that the positions checked below can only come from the
  // redo itself.
  e.cursor = {20, 20};
  e.carousel.Redo(e.cursor);
  EXPECT_EQ(e.Row(1), "AB      ");
  EXPECT_EQ(e.cursor.x, 2) << "where the key left the cursor";
  EXPECT_EQ(e.cursor.y, 1);
  e.carousel.Redo(e.cursor);
  e.carousel.Redo(e.cursor);  // nothing left to redo
  EXPECT_EQ(e.Row(1), "ABC     ");
  EXPECT_EQ(e.cursor.x, 3);
  EXPECT_FALSE(e.carousel.CanRedo());
  // A new change discards what was undone.
  e.carousel.Undo(e.cursor);
  e.cursor.x = 6;
  e.Type("D");
  EXPECT_FALSE(e.carousel.CanRedo());
  e.carousel.Redo(e.cursor);
  EXPECT_EQ(e.Row(1), "AB    D ");
}

TEST(UndoLogTest, TheStepsOfACommandAreUndoneAndRedoneWhole) {
  Editor e;
  e.Type("xyz");
  {
    // Until the closing brace the changes are gathered into one step. The log then holds three
    // steps for "xyz", one for the command and one for the G typed after it.
    const UndoStep step(e.page);
    e.cursor = {0, 1};
    e.Type("ABCD");
    const UndoStep inner(e.page);  // nested: the same step
    e.cursor = {0, 2};
    e.Type("EF");
    // The first cursor is where an undo of the step goes. The empty second one leaves the redo
    // cursor to the last key: F in column 1 of row 2 leaves it at {2,2}.
    e.page.SetUndoStepCursors(CellPoint{5, 5}, std::nullopt);
  }
  e.Type("G");
  // The first undo takes back only G. The second takes back all six keys of the command, which
  // also restores the "xyz" that "ABCD" had overwritten.
  e.carousel.Undo(e.cursor);
  e.carousel.Undo(e.cursor);
  EXPECT_EQ(e.Row(1), "xyz     ");
  EXPECT_EQ(e.Row(2), "        ");
  EXPECT_EQ(e.cursor.x, 5) << "where the command said";
  e.carousel.Redo(e.cursor);
  EXPECT_EQ(e.Row(1), "ABCD    ");
  EXPECT_EQ(e.Row(2), "EF      ");
  EXPECT_EQ(e.cursor.x, 2) << "where its last key left the cursor";
  EXPECT_EQ(e.cursor.y, 2);
  // A step without changes leaves nothing in the log.
  const MIVEvent* newest = e.carousel.GetLastEvent();
  { const UndoStep nothing(e.page); }
  EXPECT_EQ(e.carousel.GetLastEvent(), newest);
}

TEST(UndoLogTest, AStepGoesOnOnlyWhileItIsTheNewestAndUnsaved) {
  TempFolder folder;
  DiagCapture diag;
  Editor e;
  // Types one key as part of the step that ended at position `after`, or as a new step when that
  // is 0. The position is read while the step is still open, and the next stroke passes it on to
  // continue there.
  auto stroke = [&](std::uint64_t after, char c) {
    const UndoStep step(e.page, after);
    e.Type(std::string(1, c));
    return e.page.UndoPosition();
  };
  std::uint64_t after = stroke(0, 'a');
  after = stroke(after, 'b');
  after = stroke(after, 'c');
  e.carousel.Undo(e.cursor);
  EXPECT_EQ(e.Row(1), "        ") << "one step";
  e.carousel.Redo(e.cursor);
  // Not after something else came in between,
  e.Type("d");
  // The d was recorded after position `after`, so e becomes a step of its own and the undo below
  // removes e alone.
  stroke(after, 'e');
  e.carousel.Undo(e.cursor);
  EXPECT_EQ(e.Row(1), "abcd    ");
  // nor after it was undone and redone with others behind it,
  after = stroke(0, 'f');
  e.carousel.Undo(e.cursor);
  e.carousel.Undo(e.cursor);
  e.carousel.Redo(e.cursor);
  // Here d is the newest entry in force, with the undone f still behind it. The position matches,
  // yet g must not join d: it starts a new step and discards f, so one undo removes g and leaves
  // d.
  stroke(e.page.UndoPosition(), 'g');
  EXPECT_FALSE(e.carousel.CanRedo());
  e.carousel.Undo(e.cursor);
  EXPECT_EQ(e.Row(1), "abcd    ");
  // nor across a save.
  after = stroke(0, 'h');
  ASSERT_TRUE(SavePage(e.carousel, folder.Path("p.tti")));
  stroke(after, 'i');
  e.carousel.Undo(e.cursor);
  // If i had joined the step of h, this undo would have removed both and gone past the saved
  // state.
  EXPECT_FALSE(e.page.IsModified());
  EXPECT_EQ(e.Row(1).substr(0, 6), "abcdh ");
}

TEST(UndoLogTest, UndoAndRedoAroundASaveTellWhetherThePageMatchesItsFile) {
  TempFolder folder;
  DiagCapture diag;
  Editor e;
  e.Type("AB");
  ASSERT_TRUE(SavePage(e.carousel, folder.Path("p.tti")));
  // The save happened after B. The steps lead to "A", to a blank row, to "A", to "AB", to "AB"
  // again because nothing is left to redo, and to "A". Only at "AB" does the page match its file.
  const struct {
    bool undo;  // else redo
    bool modified;
  } steps[] = {{true, true}, {true, true}, {false, true}, {false, false}, {false, false}, {true, true}};
  for (const auto& step : steps) {
    if (step.undo) {
      e.carousel.Undo(e.cursor);
    } else {
      e.carousel.Redo(e.cursor);
    }
    EXPECT_EQ(e.page.IsModified(), step.modified) << e.Row(1);
  }
}

TEST(UndoLogTest, TwoTogglesOfOnePixelUndoToTheOriginalCode) {
  Editor e;
  // The escape and the R share cell 0, so 39 spaces fill the other 40 - 1 cells.
  e.page.SetRow(2, "\x1bR" + std::string(39, ' '));  // mosaic green, then mosaic cells
  e.cursor = {1, 2};
  // In a mosaic cell q toggles the pixel chosen by subPixel, and the cursor stays: the first q
  // turns 0x20 into 0x21, the second turns it back. Both are recorded, although together they
  // change nothing.
  e.Type("qq");
  EXPECT_EQ(e.page.GetRow(2)->GetCharAt(1), ' ');
  e.carousel.Undo(e.cursor);
  EXPECT_EQ(e.page.GetRow(2)->GetCharAt(1), '\x21');
  e.carousel.Undo(e.cursor);
  EXPECT_EQ(e.page.GetRow(2)->GetCharAt(1), ' ');
}

TEST(UndoLogTest, UndoAfterASaveMarksThePageModified) {
  TempFolder folder;
  DiagCapture diag;
  Editor e;
  e.Type("AB");
  ASSERT_TRUE(SavePage(e.carousel, folder.Path("p.tti")));
  EXPECT_FALSE(e.page.IsModified());
  e.carousel.Undo(e.cursor);
  EXPECT_TRUE(e.page.IsModified());  // the file holds "AB"
  e.carousel.Undo(e.cursor);
  EXPECT_TRUE(e.page.IsModified());
}

TEST(UndoLogTest, UndoBackToTheSavedStateIsUnmodified) {
  TempFolder folder;
  DiagCapture diag;
  Editor e;
  e.Type("A");
  ASSERT_TRUE(SavePage(e.carousel, folder.Path("p.tti")));
  e.Type("B");
  EXPECT_TRUE(e.page.IsModified());
  e.carousel.Undo(e.cursor);
  EXPECT_FALSE(e.page.IsModified());
}

TEST(UndoLogTest, UndoInOneSubpageKeepsAnotherSubpagesEdit) {
  TTXCarousel carousel;
  TTXPage& root = carousel.First();
  TTXPage& second = carousel.AppendSubPage();
  // Clears whatever the setup marked, so that only the two edits below decide whether the carousel
  // is modified.
  carousel.ClearModified();
  CellPoint cursor{0, 1}, sub{0, 0};
  second.SetCharAt('X', 0, cursor, sub, true);
  // Typing X moved the shared cursor on, so it is set back to give both subpages an edit in the
  // same cell.
  cursor = {0, 1};
  root.SetCharAt('Y', 0, cursor, sub, true);
  // One history: the newest edit goes first, and the subpage it changed is shown.
  EXPECT_EQ(carousel.Undo(cursor), 0);
  EXPECT_EQ(root.GetRow(1)->GetCharAt(0), ' ');
  EXPECT_EQ(second.GetRow(1)->GetCharAt(0), 'X');
  EXPECT_TRUE(root.IsModified());  // the second subpage still holds X
  EXPECT_EQ(carousel.Undo(cursor), 1);
  EXPECT_FALSE(root.IsModified());
}

TEST(UndoLogTest, ChangesOutsideTheLogKeepThePageModified) {
  Editor e;
  e.Type("A");
  // The page number is changed without an entry in the log. Undoing the A therefore empties the
  // log but cannot bring back the state the page began with.
  e.carousel.SetPageNumber(0x20000);
  e.carousel.Undo(e.cursor);
  EXPECT_TRUE(e.page.IsModified());
}

TEST(UndoLogTest, DumpWritesEveryEntryNewestFirst) {
  Editor e;
  e.Type("AB");
  {
    const UndoStep step(e.page);
    e.Type("CD");
  }
  // Capturing starts only after the typing, so the text holds the dump without the lines written
  // as the changes were added.
  DiagCapture diag;
  e.carousel.History().Dump();
  // Steps come newest first, but the keys inside a step keep their typing order: C stands before D
  // under one heading.
  EXPECT_EQ(diag.Text(),
            "[MIVEvent::dump]\nEvent type=2char= =>C\nEvent type=2char= =>D\n"
            "[MIVEvent::dump]\nEvent type=2char= =>B\n[MIVEvent::dump]\nEvent type=2char= =>A\n");
}

TEST(UndoLogTest, LongLogIsDestroyedWithoutDeepRecursion) {
  auto carousel = std::make_unique<TTXCarousel>();
  TTXPage& page = carousel->First();
  DiagCapture diag;
  // The two characters swap between a and b with each pass and are never equal, so no call is a
  // change to the same character.
  for (int i = 0; i < 300000; ++i) page.AddEvent(EVENT_KEY, i % 40, 1, 'a' + (i % 2), 'a' + ((i + 1) % 2));
  EXPECT_EQ(carousel->History().Steps().size(), 300000u);
  // Destroys the log inside the test. A destructor that called itself once for each entry would go
  // 300000 calls deep and exhaust the stack here.
  carousel.reset();
}

}  // namespace
