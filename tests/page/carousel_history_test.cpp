// SPDX-License-Identifier: GPL-3.0-or-later
// The carousel's one undo history: cell edits, packet changes and subpage
// insertions, deletions and moves undone and redone in any mix, and the
// unsaved-changes state that follows the history's position.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "page/row_editing.h"
#include "page/ttx_carousel.h"

namespace {

// Everything a step can change: each subpage's cells as they are shown and
// saved (an absent body row is a row of spaces; an absent header row is not)
// and its packets, in order.
struct SubpageState {
  // One string per display row, padded to at least kColumns, so a row too short to fill the screen
  // compares equal to the same row with trailing spaces.
  std::vector<std::string> rows;
  // Each entry is the packet's row number, a colon and its cells, so packets that differ only in
  // row number still compare unequal.
  std::vector<std::string> packets;
  bool operator==(const SubpageState& other) const { return rows == other.rows && packets == other.packets; }
};
using CarouselState = std::vector<SubpageState>;

// Copies the text out of the carousel instead of keeping pointers, so a state stays valid and
// unchanged while later steps insert, delete or move subpages.
CarouselState StateOf(const TTXCarousel& carousel) {
  CarouselState state;
  for (int n = 0; n < carousel.Count(); ++n) {
    const TTXPage& page = carousel.SubPage(n);
    SubpageState subpage;
    for (unsigned int row = 0; row < kDisplayRows; ++row) {
      const TTXLine* line = page.FindRow(row);
      std::string cells = line != nullptr ? std::string(line->Cells()) : std::string();
      // The marker must be set before the padding below; otherwise an absent header would turn
      // into spaces and match a blank one.
      if (line == nullptr && row == 0) cells = "<absent>";
      // The max keeps resize from cutting a row that holds more than kColumns cells.
      cells.resize(std::max<std::size_t>(cells.size(), kColumns), kSpace);
      subpage.rows.push_back(cells);
    }
    for (const TTXPacket& packet : page.GetPackets()) {
      subpage.packets.push_back(std::to_string(packet.row) + ":" + std::string(packet.line.Cells()));
    }
    state.push_back(subpage);
  }
  return state;
}

// Each character is a step of its own unless the caller holds an UndoStep: "AB" takes two undos.
// The cursor is passed by reference and advances with the text.
void Type(TTXPage& page, CellPoint& cursor, const std::string& text) {
  CellPoint subPixel{0, 0};
  for (const char c : text) page.SetCharAt(static_cast<unsigned char>(c), 0, cursor, subPixel, true);
}

// An absent row gives an empty string, which is not equal to a row of spaces.
std::string Row(const TTXPage& page, unsigned int row, std::size_t cells = 6) {
  const TTXLine* line = page.FindRow(row);
  return line != nullptr ? std::string(line->Cells().substr(0, cells)) : std::string();
}

TEST(CarouselHistoryTest, RedoAfterUndoingAnInsertionAndAnOlderEditBringsBackBothInTurn) {
  TTXCarousel carousel;
  CellPoint cursor{0, 1};
  Type(carousel.First(), cursor, "AB");
  // The text is set on the new subpage without adding a step: the history now holds A, B and the
  // insertion, and three undos below reach the unmodified start.
  carousel.InsertSubPage(1).SetRow(1, "new");
  ASSERT_EQ(carousel.Count(), 2);

  EXPECT_EQ(carousel.Undo(cursor), 0) << "the insertion taken back shows the subpage before it";
  EXPECT_EQ(carousel.Count(), 1);
  EXPECT_EQ(carousel.Undo(cursor), 0);
  EXPECT_EQ(carousel.Undo(cursor), 0);
  EXPECT_EQ(Row(carousel.First(), 1, 2), "  ");
  EXPECT_FALSE(carousel.IsModified());

  EXPECT_EQ(carousel.Redo(cursor), 0);
  EXPECT_EQ(carousel.Redo(cursor), 0);
  EXPECT_EQ(Row(carousel.First(), 1, 2), "AB");
  EXPECT_EQ(carousel.Count(), 1) << "the insertion comes after the edits";
  EXPECT_EQ(carousel.Redo(cursor), 1);
  ASSERT_EQ(carousel.Count(), 2);
  EXPECT_EQ(Row(carousel.SubPage(1), 1, 3), "new") << "the same subpage comes back";
  EXPECT_FALSE(carousel.CanRedo());
  EXPECT_EQ(carousel.Redo(cursor), -1);

  // A change after an undo: what was undone cannot come back.
  carousel.Undo(cursor);
  // The undo above took back the insertion, so it is waiting to be redone. Typing C at column 9,
  // clear of A and B, drops it and becomes the third step.
  cursor = {9, 1};
  Type(carousel.First(), cursor, "C");
  EXPECT_FALSE(carousel.CanRedo());
  EXPECT_EQ(carousel.Redo(cursor), -1);
  EXPECT_EQ(carousel.Count(), 1);
  // The first undo removes C and the second removes B, which leaves only A in the row.
  carousel.Undo(cursor);
  carousel.Undo(cursor);
  EXPECT_EQ(Row(carousel.First(), 1, 2), "A ") << "the older edits are still there to undo";
}

TEST(CarouselHistoryTest, DeletingTheFirstSubpageKeepsThePageFieldsWithTheCarousel) {
  TTXCarousel carousel;
  carousel.SetPageNumber(0x15000);
  carousel.SetDescription("weather");
  carousel.KeepHeadLine("PF,1");
  carousel.AddHeadPacket("@");
  carousel.First().SetRow(1, "first");
  carousel.AppendSubPage().SetRow(1, "second");
  // Makes the set-up count as saved, so the deletion alone explains IsModified below, and undoing
  // it returns to the saved position.
  carousel.ClearModified();
  // The address is compared after the undo, to tell the same object coming back from a copy with
  // equal content.
  const TTXPage* first = &carousel.First();

  ASSERT_TRUE(carousel.DeleteSubPage(0));
  EXPECT_EQ(Row(carousel.First(), 1), "second");
  EXPECT_EQ(carousel.GetPageNumber(), 0x15000);
  EXPECT_EQ(carousel.GetDescription(), "weather");
  EXPECT_EQ(carousel.GetKeptHeadLines().size(), 1u);
  EXPECT_EQ(carousel.GetHeadPackets().size(), 1u);
  EXPECT_TRUE(carousel.IsModified());
  EXPECT_FALSE(carousel.DeleteSubPage(0)) << "the last subpage stays";

  CellPoint cursor{3, 4};
  EXPECT_EQ(carousel.Undo(cursor), 0);
  EXPECT_EQ(&carousel.First(), first) << "the subpage itself comes back";
  EXPECT_EQ(carousel.First().Carousel(), &carousel);
  EXPECT_EQ(cursor.x, 3) << "a subpage step leaves the cursor";
  EXPECT_FALSE(carousel.IsModified());
}

TEST(CarouselHistoryTest, ASubpageOutOfTheCarouselRecordsNothingUntilItIsBack) {
  TTXCarousel carousel;
  carousel.AppendSubPage();
  // Taken before the deletion and used after it, so this relies on the deleted subpage staying
  // alive while its deletion can be undone.
  TTXPage& second = carousel.SubPage(1);
  carousel.DeleteSubPage(1);
  EXPECT_EQ(second.Carousel(), nullptr);
  CellPoint cursor{0, 1};
  // Read after the deletion, so that the deletion's own step is not mistaken for one recorded by
  // the typing.
  const std::uint64_t position = carousel.UndoPosition();
  Type(second, cursor, "x");
  EXPECT_EQ(carousel.UndoPosition(), position);
}

TEST(CarouselHistoryTest, MovesAreUndoneAndRedone) {
  TTXCarousel carousel;
  for (int n = 0; n < 3; ++n) {
    TTXPage& page = n == 0 ? carousel.First() : carousel.AppendSubPage();
    page.SetRow(1, "p" + std::to_string(n));
  }
  // The second argument is the index the subpage ends up at: p0 goes from 0 to 2 and the other two
  // close up. Undo then returns 0 and Redo 2, where p0 lands each time.
  ASSERT_TRUE(carousel.MoveSubPage(0, 2));
  EXPECT_EQ(Row(carousel.SubPage(0), 1, 2) + Row(carousel.SubPage(1), 1, 2) + Row(carousel.SubPage(2), 1, 2),
            "p1p2p0");
  CellPoint cursor;
  EXPECT_EQ(carousel.Undo(cursor), 0);
  EXPECT_EQ(Row(carousel.SubPage(0), 1, 2) + Row(carousel.SubPage(2), 1, 2), "p0p2");
  EXPECT_EQ(carousel.Redo(cursor), 2);
  EXPECT_EQ(Row(carousel.SubPage(2), 1, 2), "p0");
  // A move to the same place is refused, and so is index 3 when the three subpages are 0 to 2.
  EXPECT_FALSE(carousel.MoveSubPage(1, 1));
  EXPECT_FALSE(carousel.MoveSubPage(0, 3));
}

TEST(CarouselHistoryTest, ModifiedFollowsThePositionOfTheLastSave) {
  TTXCarousel carousel;
  CellPoint cursor{0, 1};
  Type(carousel.First(), cursor, "A");
  carousel.ClearModified();  // saved with A
  Type(carousel.First(), cursor, "B");
  EXPECT_TRUE(carousel.IsModified());
  carousel.Undo(cursor);
  EXPECT_FALSE(carousel.IsModified()) << "back where it was saved";
  carousel.Undo(cursor);
  EXPECT_TRUE(carousel.IsModified()) << "before the save";
  carousel.Redo(cursor);
  EXPECT_FALSE(carousel.IsModified());

  // A new edit after an undo: the saved position can no longer be reached.
  carousel.Undo(cursor);
  cursor = {5, 1};
  Type(carousel.First(), cursor, "C");
  // C makes the history one step deep again, just as at the save with A, so comparing the number
  // of steps alone would wrongly report the page as saved.
  EXPECT_TRUE(carousel.IsModified());
  carousel.Undo(cursor);
  EXPECT_TRUE(carousel.IsModified()) << "the file holds A, the page nothing";

  // A change outside the history counts until the next save, whatever the position.
  carousel.ClearModified();
  carousel.SetModified();
  EXPECT_TRUE(carousel.IsModified());
  Type(carousel.First(), cursor, "D");
  // This returns to the very position of the last ClearModified, so only the SetModified call can
  // keep the carousel modified.
  carousel.Undo(cursor);
  EXPECT_TRUE(carousel.IsModified());
  carousel.ClearModified();
  EXPECT_FALSE(carousel.IsModified());

  // Typing a code over itself changes nothing.
  cursor = {5, 1};
  // Reads the code from the cell instead of assuming it, so the next line types over it exactly
  // what is there.
  const char held = carousel.First().FindRow(1)->Cells()[5];
  Type(carousel.First(), cursor, std::string(1, held));
  EXPECT_FALSE(carousel.IsModified());
}

TEST(CarouselHistoryTest, AStrokeGoesOnInItsStepUntilSomethingComesAfterItOrItIsSaved) {
  TTXCarousel carousel;
  TTXPage& page = carousel.First();
  TTXLine* line = page.GetRow(2);
  // Passing the position the previous call returned lets a call continue that step. The return
  // value is worked out before the UndoStep is destroyed, so it is the position with the step
  // still open.
  auto paint = [&](int column, std::uint64_t after) {
    const UndoStep step(page, after);
    // SetCharAt writes the cell while the arguments are evaluated, and what it returns goes into
    // the event beside the new code.
    page.AddEvent(EVENT_KEY, column, 2, line->SetCharAt(column, '#'), '#');
    return page.UndoPosition();
  };
  std::uint64_t position = paint(0, 0);
  position = paint(1, position);
  EXPECT_EQ(carousel.History().DoneSteps(), 1u) << "one stroke, one step";
  carousel.ClearModified();
  paint(2, position);
  EXPECT_EQ(carousel.History().DoneSteps(), 2u) << "a save ends the stroke's step";
}

// Undo and redo of any mix of steps give back each earlier state exactly.
TEST(CarouselHistoryTest, EveryMixOfStepsIsUndoneAndRedoneToEachStateItPassed) {
  // Fixed seeds let a failure be repeated, and the messages below name the seed and the state
  // where it happened.
  for (unsigned int seed = 1; seed <= 40; ++seed) {
    std::mt19937 random(seed);
    // Gives 0 to below - 1. A bound of zero would divide by zero; Count() stays at least 1 because
    // the last subpage cannot be deleted.
    auto pick = [&](int below) { return static_cast<int>(random() % static_cast<unsigned int>(below)); };
    TTXCarousel carousel;
    carousel.First().SetRow(1, "first");
    carousel.ClearModified();
    std::vector<CarouselState> states{StateOf(carousel)};
    for (int step = 0; step < 30; ++step) {
      // Some picks change nothing, such as moving a subpage onto itself or deleting the only one.
      // They leave the position alone and must not add a state.
      const std::uint64_t before = carousel.UndoPosition();
      TTXPage& page = carousel.SubPage(pick(carousel.Count()));
      // Adding 1 keeps the cursor out of row 0, the header.
      CellPoint cursor{pick(kColumns), 1 + pick(kDisplayRows - 1)};
      switch (pick(7)) {
        case 0: {
          const UndoStep typed(page);  // as a paste types it: one step
          Type(page, cursor, "Hi!");
          break;
        }
        case 1: InsertRow(page, cursor); break;
        case 2: DeleteRow(page, cursor); break;
        case 3: {
          std::vector<TTXPacket> packets = page.GetPackets();
          // The step number makes each packet's text different, so a state with a wrong or missing
          // packet cannot pass for another.
          packets.push_back(TTXPacket{26, TTXLine("packet " + std::to_string(step))});
          page.ReplacePackets(std::move(packets));
          break;
        }
        case 4:
          // The index may equal Count(), which appends. The text is set before the state is taken
          // below, so it belongs to the insertion's state.
          carousel.InsertSubPage(pick(carousel.Count() + 1)).SetRow(2, "inserted " + std::to_string(step));
          break;
        case 5: carousel.DeleteSubPage(pick(carousel.Count())); break;
        default: carousel.MoveSubPage(pick(carousel.Count()), pick(carousel.Count())); break;
      }
      if (carousel.UndoPosition() != before) states.push_back(StateOf(carousel));
    }
    // The starting state has no step, hence the one extra. A change recorded as two steps, or as
    // none, breaks this count before the walk back begins.
    ASSERT_EQ(carousel.History().DoneSteps() + 1, states.size());
    CellPoint cursor;
    // With three states, the two undos are compared with states[1] and then states[0].
    for (std::size_t n = states.size() - 1; n > 0; --n) {
      ASSERT_GE(carousel.Undo(cursor), 0);
      ASSERT_EQ(StateOf(carousel), states[n - 1]) << "seed " << seed << ", undo to state " << n - 1;
    }
    EXPECT_FALSE(carousel.IsModified());
    EXPECT_EQ(carousel.Undo(cursor), -1);
    for (std::size_t n = 1; n < states.size(); ++n) {
      ASSERT_GE(carousel.Redo(cursor), 0);
      ASSERT_EQ(StateOf(carousel), states[n]) << "seed " << seed << ", redo to state " << n;
    }
    EXPECT_FALSE(carousel.CanRedo());
  }
}

TEST(NumberedSubcodesTest, KeepsTheFilesSubcodesAndNumbersOnlyTheOthers) {
  struct Case {
    std::vector<int> own;
    std::vector<int> numbered;
  };
  // In own, -1 means no subcode. Numbers already in the file are set aside before others are given
  // out: in {-1, 7, -1} the first subpage gets 8, not 1, and the last gets 9. In {4, 4, 4} the
  // repeats become 5 and 6.
  const Case cases[] = {
      {{5}, {5}},                 // a single page keeps its subcode
      {{-1}, {0}},                // a single page without one is subpage 0
      {{-1, -1, -1}, {1, 2, 3}},  // a carousel without any is numbered from 1
      {{1, 2, 3}, {1, 2, 3}},     // as before
      {{0, 1, 2}, {0, 1, 2}},     // numbered from 0, as DRCS and object pages are
      {{3, 1, 2}, {3, 1, 2}},     // in the file's order
      {{1, -1, 2}, {1, 3, 2}},    // one inserted here: after the highest in use
      {{4, 4, 4}, {4, 5, 6}},     // shared: the first keeps it
      {{0, 0}, {0, 1}},
      {{-1, 7, -1}, {8, 7, 9}},
      {{2147483647, -1}, {2147483647, 0}},  // no room above: the lowest free number
  };
  for (const Case& c : cases) {
    TTXCarousel carousel;
    for (std::size_t n = 0; n < c.own.size(); ++n) {
      // A new carousel already has its first subpage, so only the later ones are appended.
      TTXPage& page = n == 0 ? carousel.First() : carousel.AppendSubPage();
      page.SetSubCode(c.own[n]);
    }
    EXPECT_EQ(NumberedSubcodes(carousel), c.numbered) << "subcodes " << ::testing::PrintToString(c.own);
    for (std::size_t n = 0; n < c.own.size(); ++n) {
      EXPECT_EQ(carousel.SubPage(static_cast<int>(n)).GetSubCode(), c.own[n]) << "numbering changes nothing";
    }
  }
}

}  // namespace
