// SPDX-License-Identifier: GPL-3.0-or-later
// The session's Undo and Redo through the carousel's one history: every kind
// of command, on any subpage, taken back and brought again in turn.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "diag_capture.h"
#include "editor/editor_session.h"
#include "formats/page_file_types.h"
#include "formats/page_readers.h"
#include "formats/t42_stream.h"
#include "page/ttx_carousel.h"

namespace {

// Three subpages with their headers; row 3 of each is red mosaics, which the
// mouse draws on.
const char* const kCarousel =
    "PN,15001\nSC,1\nOL,0,head\nOL,1,first\nOL,3,\x1bQ\nPN,15002\nSC,2\nOL,0,head\nOL,1,second\nOL,3,\x1bQ\n"
    "PN,15003\nSC,3\nOL,0,head\nOL,1,third\nOL,3,\x1bQ\n";

// The cells of every subpage as they are shown and saved, and its packets.
std::vector<std::string> StateOf(const TTXCarousel& carousel) {
  std::vector<std::string> state;
  for (int n = 0; n < carousel.Count(); ++n) {
    const TTXPage& page = carousel.SubPage(n);
    std::string text = "subpage:";
    // Every row goes into the text, present or not, with a bar after it, so text that moves from
    // one row to another changes the state.
    for (unsigned int row = 0; row < kDisplayRows; ++row) {
      const TTXLine* line = page.FindRow(row);
      std::string cells = line != nullptr ? std::string(line->Cells()) : std::string();
      // A missing row is otherwise compared as blanks, since it looks the same as a blank one. Row
      // 0 is the exception: losing the header must count as a change.
      if (line == nullptr && row == 0) cells = "<no header>";
      // Pads short rows with spaces to kColumns and never cuts longer ones, so an absent row and a
      // row of spaces give equal text.
      cells.resize(std::max<std::size_t>(cells.size(), kColumns), ' ');
      text += cells + "|";
    }
    // Packets are added unpadded in the order the page holds them, so a change of their order
    // shows as well as a change of their cells.
    for (const TTXPacket& packet : page.GetPackets()) text += std::string(packet.line.Cells()) + "|";
    state.push_back(text);
  }
  return state;
}

class SessionHistoryTest : public ::testing::Test {
 protected:
  // Also called by hand in the mixed commands test, where writing the file and starting again
  // gives each seed the untouched carousel and an empty history.
  void SetUp() override { session.Start(folder.Write("carousel.tti", kCarousel), false); }
  void Type(const std::string& text) {
    // The unsigned char keeps bytes above 0x7F from reaching TypeKey as negative numbers.
    for (const unsigned char c : text) session.TypeKey(c, 0);
  }
  // Gives at most the first six cells, so "first" is compared with the blank that follows it. A
  // subpage without row 1 gives an empty string.
  std::string Row1(int subpage) {
    const TTXLine* line = session.Carousel().SubPage(subpage).FindRow(1);
    return line != nullptr ? std::string(line->Cells().substr(0, 6)) : std::string();
  }

  // Members are destroyed in reverse order, so the session goes first, while the folder with its
  // files and the diagnostics capture still exist.
  DiagCapture diag;
  TempFolder folder;
  EditorSession session;
};

// Two steps of different kinds, a key and a new subpage, lie in one history. Redoing the older one
// must leave the newer one waiting to be redone.
TEST_F(SessionHistoryTest, RedoAfterUndoingAnInsertionAndAnOlderEditBringsBackBoth) {
  session.PressAt(0, 1);
  Type("X");
  // The new subpage goes in after the shown one and becomes the shown one: from index 0 of three
  // to index 1 of four.
  session.InsertSubPage();
  ASSERT_EQ(session.SubPageCount(), 4);
  ASSERT_EQ(session.SubPageIndex(), 1);

  session.Undo();  // the insertion
  EXPECT_EQ(session.SubPageCount(), 3);
  session.Undo();  // the key, older than the insertion
  EXPECT_EQ(Row1(0), "first ");
  EXPECT_FALSE(session.IsModified());

  // Redo starts with the step undone last, which is the key, so the subpage count is still three
  // here.
  session.Redo();
  EXPECT_EQ(Row1(0), "Xirst ");
  EXPECT_TRUE(session.CanRedo()) << "the insertion can still be redone";
  session.Redo();
  EXPECT_EQ(session.SubPageCount(), 4);
  EXPECT_EQ(session.SubPageIndex(), 1) << "the inserted subpage is shown";
  EXPECT_FALSE(session.CanRedo());
}

TEST_F(SessionHistoryTest, UndoShowsTheSubpageItChanges) {
  session.PressAt(0, 1);
  Type("A");  // on subpage 0
  session.NextSubPage();
  session.NextSubPage();
  session.PressAt(0, 1);
  Type("C");  // on subpage 2
  // Subpage 1 is shown now, which neither edit touched, so each Undo has to move to the subpage of
  // its own step. Moving between subpages is no step itself: the first Undo takes back the C.
  session.PreviousSubPage();
  session.Undo();
  EXPECT_EQ(session.SubPageIndex(), 2);
  EXPECT_EQ(Row1(2), "third ");
  session.Undo();
  EXPECT_EQ(session.SubPageIndex(), 0);
  EXPECT_EQ(Row1(0), "first ");
  session.Redo();
  EXPECT_EQ(session.SubPageIndex(), 0);
  // The A was typed in column 0 and moved the cursor on to column 1. Redo has to restore that
  // position along with the cell.
  EXPECT_EQ(session.Cursor().x, 1) << "where the key left the cursor";
}

// Runs 40 random commands for each of 25 seeds and keeps the state after each one that made a
// step. It then walks the whole history back to the start and forward again, comparing at every
// step. A new editing command can be covered by giving it a case and raising the count passed to
// pick.
TEST_F(SessionHistoryTest, EveryMixOfCommandsIsUndoneAndRedoneToEachStateItPassed) {
  for (unsigned int seed = 1; seed <= 25; ++seed) {
    SetUp();
    std::mt19937 random(seed);
    // Gives 0 to below - 1, so below must be positive.
    auto pick = [&](int below) { return static_cast<int>(random() % static_cast<unsigned int>(below)); };
    // states[0] is the carousel as loaded and states[n] is how it stood after the nth step.
    std::vector<std::vector<std::string>> states{StateOf(session.Carousel())};
    for (int command = 0; command < 40; ++command) {
      // A changed position is how the loop tells that a command made a step. Moving to another
      // subpage, or a command that had nothing to do, leaves it alone and adds no state.
      const std::uint64_t before = session.Carousel().UndoPosition();
      const unsigned column = static_cast<unsigned>(pick(kColumns));
      // Starts at 1, so the header row is never pressed.
      const unsigned row = static_cast<unsigned>(1 + pick(kDisplayRows - 1));
      switch (pick(16)) {
        case 0:
          session.PressAt(column, row);
          Type("K");
          break;
        // The comma operator finishes the press before the command runs, so the command acts at
        // the new cursor.
        case 1: session.PressAt(column, row), session.InsertRow(); break;
        case 2: session.PressAt(column, row), session.DeleteRow(); break;
        case 3: session.PressAt(column, row), session.DuplicateRow(); break;
        case 4: session.PressAt(column, row), session.InsertSpace(); break;
        case 5: session.PressAt(column, row), session.DeleteCharacter(); break;
        case 6: {
          // A stroke of the mouse across row 3's mosaics, where they still are.
          const int from = 2 + pick(70);
          // The press lands at x 2 to 71 and y 18 to 23. DrawAt reports whether a stroke began,
          // and only then is it drawn on.
          if (session.DrawAt({from, 6 * 3 + pick(6)}, pick(4) == 0)) {
            session.DrawTo({from + pick(8), 6 * 3 + pick(6)});
          }
          // Called whether or not a stroke began, so no drag is left open for the next command.
          session.EndDrag();
          break;
        }
        case 7:
          session.PressAt(column, row);
          session.Paste(L"ab\u00FFcd");
          break;
        case 8: session.InsertSubPage(); break;
        case 9: session.DeleteSubPage(); break;
        case 10: session.NextSubPage(); break;
        case 11: session.InsertSubPageBefore(); break;
        case 12: session.InsertCopyOfSubPage(); break;
        case 13:
          // A mosaic operation on a part of row 3's mosaics, or on a cell.
          session.PressAt(column, 3);
          // Half the time the press is stretched to a block reaching up to seven columns right and
          // perhaps into row 4. From a column near the right edge the drag ends beyond the row.
          if (pick(2) == 0) session.DragTo(static_cast<int>(column) + pick(8), 3 + pick(2));
          session.OperateOnMosaics(static_cast<MosaicOperation>(pick(7)));
          break;
        case 14: {
          // A stroke of a mosaic tool and brush, pressed on row 3's mosaics and moved about.
          session.SetTool(static_cast<MosaicTool>(pick(kMosaicToolCount)));
          // Sizes run from kSmallestBrush up to kSmallestBrush + kBrushSizeCount - 1.
          session.SetBrushSize(kSmallestBrush + pick(kBrushSizeCount));
          const int from = 2 + pick(70);
          if (session.DrawAt({from, 6 * 3 + pick(6)}, pick(3) == 0, pick(2) == 0)) {
            // None to three moves, anywhere from x 0 to 79 and y 12 to 29, so a stroke may leave
            // row 3. However many moves it has, it must come out as one step.
            for (int move = pick(4); move > 0; --move) session.DrawTo({pick(80), 6 * 2 + pick(18)});
          }
          session.EndDrag();
          break;
        }
        default: session.PreviousSubPage(); break;
      }
      // At most one state is added per command, which is what the count below relies on.
      if (session.Carousel().UndoPosition() != before) states.push_back(StateOf(session.Carousel()));
    }
    // A command that made two steps would add only one state and fail here, as would a history
    // that dropped old steps within 40 commands. The extra one is the state before the first step.
    ASSERT_EQ(session.Carousel().History().DoneSteps() + 1, states.size()) << "one step a command";
    for (std::size_t n = states.size() - 1; n > 0; --n) {
      session.Undo();
      // A mismatch ends the test at once, because the states after it would no longer line up with
      // the steps.
      ASSERT_EQ(StateOf(session.Carousel()), states[n - 1]) << "seed " << seed << ", undo to state " << n - 1;
      // Undoing an insertion can remove the subpage being shown, so the index must be brought back
      // within the count.
      ASSERT_LT(session.SubPageIndex(), session.SubPageCount());
    }
    EXPECT_FALSE(session.CanUndo());
    EXPECT_FALSE(session.IsModified());
    for (std::size_t n = 1; n < states.size(); ++n) {
      session.Redo();
      ASSERT_EQ(StateOf(session.Carousel()), states[n]) << "seed " << seed << ", redo to state " << n;
    }
    EXPECT_FALSE(session.CanRedo());
  }
}

// Reload reads the page again from its file as another program left it:
// the carousel and its history are the file's, Save's file stays.
TEST_F(SessionHistoryTest, ReloadReadsThePageAgainAndKeepsItsFileAndPlace) {
  const std::string path = folder.Path("carousel.tti");
  // The last of three subpages is shown, so a file with only two forces the reload to choose
  // another.
  session.NextSubPage();
  session.NextSubPage();
  session.PressAt(0, 1);
  Type("X");
  ASSERT_TRUE(session.CanReload());
  // Replaces the file without the session's knowledge, while the typed X is still unsaved.
  folder.Write("carousel.tti", "PN,15001\nSC,1\nOL,1,theirs\nPN,15002\nSC,2\nOL,1,theirs too\n");
  std::string problem;
  ASSERT_TRUE(session.Reload(problem)) << problem;
  EXPECT_EQ(session.SubPageCount(), 2);
  EXPECT_EQ(session.SubPageIndex(), 1) << "the last subpage there is";
  EXPECT_EQ(Row1(1), "theirs");
  EXPECT_FALSE(session.IsModified());
  EXPECT_FALSE(session.CanUndo()) << "the history of the page as it was is gone with it";
  EXPECT_EQ(session.Carousel().GetFilename(), path);
  EXPECT_EQ(session.CheckSaveTarget().change, FileChange::None) << "the file as it is now was read";

  // Saved as EP1, it is read again from what that file holds.
  const std::string ep1 = folder.Path("carousel.ep1");
  ASSERT_EQ(session.SaveAs(ep1, "carousel.ep1", PageFileType::EP1).status, SaveResult::Status::Saved);
  ASSERT_TRUE(session.Reload(problem)) << problem;
  // The carousel had two subpages when it was saved, so finding one shows that the reload took the
  // EP1 file and did not keep what was in memory.
  EXPECT_EQ(session.SubPageCount(), 1);
  EXPECT_EQ(session.SaveType(), PageFileType::EP1);
  EXPECT_EQ(session.Carousel().GetFilename(), ep1);

  // A file gone: nothing changes, and the reason is given.
  session.PressAt(0, 2);
  // Gives the failing reload an unsaved edit and an undo step to preserve.
  Type("kept");
  std::filesystem::remove(ep1);
  EXPECT_FALSE(session.Reload(problem));
  EXPECT_EQ(problem, ep1 + " is no longer there");
  EXPECT_TRUE(session.IsModified());
  EXPECT_TRUE(session.CanUndo());

  // A new page has no file behind it, so there is nothing to reload.
  session.NewPage();
  EXPECT_FALSE(session.CanReload());
}

// A page of a stream of several pages is read again from the stream.
TEST_F(SessionHistoryTest, ReloadReadsAStreamPageFromItsStream) {
  TTXCarousel two;
  // The page number sits above the low eight bits: 0x20000 >> 8 is 0x200.
  two.SetPageNumber(0x20000);
  two.First().SetRow(1, "page two hundred");
  std::string bytes;
  std::string problem;
  std::string note;
  ASSERT_TRUE(CarouselAsT42(two, bytes, problem, note));
  TTXCarousel three;
  three.SetPageNumber(0x30000);
  three.First().SetRow(1, "page three hundred");
  std::string more;
  ASSERT_TRUE(CarouselAsT42(three, more, problem, note));
  // Page 200 comes first in the stream, so a reload that simply took the first page would show up
  // in the page number.
  const std::string stream = folder.Write("service.t42", bytes + more);
  auto page = std::make_unique<TTXCarousel>();
  T42Stream read;
  ASSERT_TRUE(read.ReadFile(stream));
  ASSERT_TRUE(LoadStreamPage(*page, read, 0x300, stream, "service.t42"));
  // The 0x300 tells the session which page of the stream to look for when it reloads.
  session.ShowCarousel(std::move(page), {stream, "service.t42", 0x300});
  session.PressAt(0, 1);
  Type("edited");
  ASSERT_TRUE(session.Reload(problem)) << problem;
  // Both pages begin with these six cells, so this shows only that the typing is gone. The page
  // number on the next line tells which page was read.
  EXPECT_EQ(Row1(0), "page t");
  EXPECT_EQ(session.Carousel().GetPageNumber() >> 8, 0x300);
}

}  // namespace
