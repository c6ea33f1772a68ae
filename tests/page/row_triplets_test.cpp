// SPDX-License-Identifier: GPL-3.0-or-later
// The X/26 triplets of a page go with its rows when a row command moves,
// copies or clears them: in the same undo step, with every other packet
// byte for byte as it was.
#include "page/row_triplets.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "diag_capture.h"
#include "display/packet_fixtures.h"
#include "display/page_enhancements.h"
#include "display/page_render_model.h"
#include "page/row_editing.h"
#include "page/teletext_codes.h"
#include "page/ttx_carousel.h"

namespace {

// A buffer of 16 is ample: a triplet's address has at most two digits and its mode and data two
// each, eight characters with the slashes.
std::string Named(int address, int mode, int data) {
  char text[16];
  std::snprintf(text, sizeof text, "%d/%02X/%02X", address, mode, data);
  return text;
}
std::string Named(const TestTriplet& t) { return Named(t.address, t.mode, t.data); }

// The page's X/26 triplets as a receiver reads them, up to the first
// termination marker.
std::vector<std::string> ReceivedTriplets(const TTXPage& page) {
  // Goes through the display's decoder, so a superseded copy of a packet does not count. A list
  // that fills X/26/0 without a marker runs on into X/26/1.
  PageEnhancements enhancements;
  DecodePageEnhancements(page.GetPackets(), nullptr, enhancements);
  std::vector<std::string> out;
  for (int d = 0; d < kDesignationCodes; ++d) {
    if (!enhancements.packets[d]) continue;
    for (const Triplet& t : enhancements.triplets[d]) {
      // The mode alone does not make a marker: with a column address the same number means
      // something else, so the address is checked too. Object definitions behind the marker are
      // not returned.
      if (t.address >= kFirstRowAddress && t.mode == kTerminationMarker) return out;
      out.push_back(Named(t.address, t.mode, t.data));
    }
  }
  return out;
}

std::vector<std::string> Names(std::initializer_list<TestTriplet> triplets) {
  std::vector<std::string> out;
  for (const TestTriplet& t : triplets) out.push_back(Named(t));
  return out;
}

// Every packet in stored order, with its row and raw cells. Unlike ReceivedTriplets this includes
// superseded copies, filling and X/28, so it shows any byte that changed.
std::vector<std::pair<int, std::string>> PacketBytes(const TTXPage& page) {
  std::vector<std::pair<int, std::string>> out;
  for (const TTXPacket& packet : page.GetPackets())
    out.emplace_back(packet.row, std::string(packet.line.Cells()));
  return out;
}

// Rows 1-24 say "rN"; X/26 places characters on rows 0, 3, 5 (which has a
// row colour too) and 24. An older X/26/0, which a receiver ignores for the
// later one, and an X/28 packet stand beside them.
constexpr TestTriplet kRow0{63, kAddressDisplayRow0, 0};
// These constants name a column and a character but no row. The row comes from the triplet before
// them in the list, which is why a command can move a row by changing that one address.
constexpr TestTriplet kOnRow0{3, kG2Character, 0x23};
constexpr TestTriplet kOnRow3{5, G0WithDiacritic(2), 0x65};
// Row 5 has two neighbouring columns, 7 and 8, so a test can delete one and watch the other move.
constexpr TestTriplet kOnRow5a{7, G0WithDiacritic(3), 0x61};
constexpr TestTriplet kOnRow5b{8, kG2Character, 0x24};
constexpr TestTriplet kOnRow24{9, G0WithDiacritic(2), 0x65};
constexpr TestTriplet Position(int row) { return {RowAddress(row), kSetActivePosition, 0}; }
// A full row colour sets the active position as well, so the characters of row 5 follow it without
// a Position(5).
constexpr TestTriplet RowColour(int row) { return {RowAddress(row), kFullRowColour, 0x02}; }

// The tests index the packets in this order: 0 is the older X/26/0, 1 the X/28 packet and 2 the
// X/26/0 in force. That last one has nine triplets and a marker.
std::unique_ptr<TTXCarousel> EnhancedPage() {
  auto carousel = std::make_unique<TTXCarousel>();
  TTXPage& page = carousel->First();
  page.SetRow(0, "HEADER");
  for (int row = 1; row < kDisplayRows; ++row)
    page.SetRow(static_cast<unsigned>(row), "r" + std::to_string(row));
  page.AddPacket(26, PacketCells(0, {Position(2), {1, kG2Character, 0x30}}));
  page.AddPacket(28, SettingsCells(0, TestSettings{0, 0, 0, {0x123, 0x456}, 3, 4, false, 1}));
  page.AddPacket(26, PacketCells(0, {kRow0, kOnRow0, Position(3), kOnRow3, RowColour(5), kOnRow5a, kOnRow5b,
                                     Position(24), kOnRow24, kTermination}));
  // Makes the page count as unmodified once it is set up, so that undoing a command can be checked
  // to bring that state back.
  carousel->ClearModified();
  return carousel;
}

enum class Command { Insert, Delete, Duplicate, Clear };

// The cursor is a local one at column 4, so where a command leaves it is not seen here; these
// tests look at the packets.
bool RunCommand(Command command, TTXPage& page, int row) {
  CellPoint cursor{4, row};
  switch (command) {
    case Command::Insert: return InsertRow(page, cursor);
    case Command::Delete: return DeleteRow(page, cursor);
    case Command::Duplicate: return DuplicateRow(page, cursor);
    case Command::Clear: return ClearPage(page, cursor);
  }
  return false;
}

// For each command, checks the triplets a receiver would get, then the raw packets, and last that
// undo and redo restore cells and packets byte for byte.
TEST(RowTripletsTest, TripletsFollowTheirRowsAndUndoBringsThePacketsBack) {
  DiagCapture diag;
  struct Case {
    const char* name;
    Command command;
    int row;
    std::vector<std::string> expected;
  };
  // Inserting at 3 turns Position(3) into 4 and the colour of row 5 into 6, and drops row 24
  // together with its position. Deleting row 3 drops its two triplets and moves 5 to 4 and 24 to
  // 23. Duplicating row 5 adds three triplets while row 24 loses two, so ten are left and still
  // fit one packet.
  const std::vector<Case> cases = {
      {"insert above row 3", Command::Insert, 3,
       Names({kRow0, kOnRow0, Position(4), kOnRow3, RowColour(6), kOnRow5a, kOnRow5b})},
      {"insert below the characters: row 24's go", Command::Insert, 10,
       Names({kRow0, kOnRow0, Position(3), kOnRow3, RowColour(5), kOnRow5a, kOnRow5b})},
      {"delete row 3", Command::Delete, 3,
       Names({kRow0, kOnRow0, RowColour(4), kOnRow5a, kOnRow5b, Position(23), kOnRow24})},
      {"delete a row without triplets", Command::Delete, 4,
       Names(
           {kRow0, kOnRow0, Position(3), kOnRow3, RowColour(4), kOnRow5a, kOnRow5b, Position(23), kOnRow24})},
      {"duplicate row 5", Command::Duplicate, 5,
       Names({kRow0, kOnRow0, Position(3), kOnRow3, RowColour(5), kOnRow5a, kOnRow5b, RowColour(6), kOnRow5a,
              kOnRow5b})},
      {"duplicate row 24's neighbour pushes row 24 off", Command::Duplicate, 23,
       Names({kRow0, kOnRow0, Position(3), kOnRow3, RowColour(5), kOnRow5a, kOnRow5b})},
      {"clear the page: row 0 stays", Command::Clear, 7, Names({kRow0, kOnRow0})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto carousel = EnhancedPage();
    TTXPage& page = carousel->First();
    const auto before = PacketBytes(page);
    const std::vector<std::string> cellsBefore = {std::string(page.FindRow(3)->Cells())};
    // Each case changes the page, so false here would mean that the command was refused.
    ASSERT_TRUE(RunCommand(c.command, page, c.row));
    EXPECT_EQ(ReceivedTriplets(page), c.expected);
    const auto after = PacketBytes(page);
    // No case needs another packet, and the three indices used below depend on that.
    ASSERT_EQ(after.size(), before.size());
    // The older X/26/0 and the X/28 packet keep every byte; X/26 stays 40 cells.
    EXPECT_EQ(after[0], before[0]);
    EXPECT_EQ(after[1], before[1]);
    // The cells of this packet are meant to differ, so only its length is compared: freed places
    // are filled, not cut off.
    EXPECT_EQ(after[2].second.size(), before[2].second.size());

    CellPoint cursor;
    carousel->Undo(cursor);
    EXPECT_EQ(PacketBytes(page), before);
    EXPECT_EQ(std::string(page.FindRow(3)->Cells()), cellsBefore[0]);
    // Had the triplets been recorded apart from the rows, a second step would remain here.
    EXPECT_FALSE(carousel->CanUndo());
    EXPECT_FALSE(page.IsModified());
    carousel->Redo(cursor);
    // Redo must reach the same bytes as the command did, with the filling after the last triplet.
    EXPECT_EQ(PacketBytes(page), after);
  }
}

// A space inserted or a character deleted moves the cells after it along
// the row: the triplets that act on those cells move with them, so that an
// accent stays on its letter.
TEST(RowTripletsTest, TripletsFollowTheirCellsAlongTheRow) {
  DiagCapture diag;
  // The triplets of EnhancedPage one column to the right or left; mode and data are the same,
  // since a move along the row changes the address alone.
  constexpr TestTriplet kOnRow5aRight{8, G0WithDiacritic(3), 0x61};
  constexpr TestTriplet kOnRow5bRight{9, kG2Character, 0x24};
  constexpr TestTriplet kOnRow5bLeft{7, kG2Character, 0x24};
  constexpr TestTriplet kOnRow0Right{4, kG2Character, 0x23};
  struct Case {
    const char* name;
    bool insert;
    CellPoint cursor;
    std::vector<std::string> expected;
  };
  // A space at column 4 of row 5 moves columns 7 and 8 to 8 and 9; a deletion there moves them to
  // 6 and 7. Deleting column 7 itself removes its triplet and brings 8 to 7. Positions and the row
  // colour name rows, so they stay, as do the triplets of other rows.
  const std::vector<Case> cases = {
      {"a space before row 5's characters",
       true,
       {4, 5},
       Names({kRow0, kOnRow0, Position(3), kOnRow3, RowColour(5), kOnRow5aRight, kOnRow5bRight, Position(24),
              kOnRow24})},
      {"a character deleted before them",
       false,
       {4, 5},
       Names({kRow0,
              kOnRow0,
              Position(3),
              kOnRow3,
              RowColour(5),
              {6, G0WithDiacritic(3), 0x61},
              kOnRow5bLeft,
              Position(24),
              kOnRow24})},
      {"the accented character deleted",
       false,
       {7, 5},
       Names({kRow0, kOnRow0, Position(3), kOnRow3, RowColour(5), kOnRow5bLeft, Position(24), kOnRow24})},
      {"a space on another row",
       true,
       {1, 3},
       Names({kRow0,
              kOnRow0,
              Position(3),
              {6, G0WithDiacritic(2), 0x65},
              RowColour(5),
              kOnRow5a,
              kOnRow5b,
              Position(24),
              kOnRow24})},
      {"a space in the header row",
       true,
       {2, 0},
       Names({kRow0, kOnRow0Right, Position(3), kOnRow3, RowColour(5), kOnRow5a, kOnRow5b, Position(24),
              kOnRow24})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto carousel = EnhancedPage();
    TTXPage& page = carousel->First();
    const auto before = PacketBytes(page);
    ASSERT_TRUE(c.insert ? InsertSpace(page, c.cursor, true) : DeleteCharacter(page, c.cursor, true));
    EXPECT_EQ(ReceivedTriplets(page), c.expected);
    // Counts the steps directly; the undo below then has to restore the packets along with the
    // cells.
    EXPECT_EQ(carousel->History().DoneSteps(), 1u) << "cells and triplets in one step";
    CellPoint cursor;
    carousel->Undo(cursor);
    EXPECT_EQ(PacketBytes(page), before);
  }
}

// "Café" on an enhanced page: the é is an e with an acute accent from X/26.
TEST(RowTripletsTest, AnAccentStaysOnItsLetterAtLevelOneAndAHalf) {
  DiagCapture diag;
  TTXCarousel carousel;
  TTXPage& page = carousel.First();
  page.SetRow(2, "Cafe");
  // The triplet at column 3 gives the letter e with its accent, over the plain e that the row has
  // there.
  page.AddPacket(26, PacketCells(0, {Position(2), {3, G0WithDiacritic(2), 0x65}, kTermination}));
  // Decides the whole page afresh at each call and reads the first six cells of row 2. It holds
  // the page by reference, so it sees every edit made between the calls.
  auto shown = [&page] {
    RenderView view;
    // Level 1.5 is the level at which X/26 characters are shown; at Level 1 the plain e would
    // appear.
    view.level = PresentationLevel::Level15;
    auto decided = std::make_unique<DecidedPage>();
    DecidePage(page, view, *decided);
    std::u32string text;
    for (int column = 0; column < 6; ++column) text += decided->cells[2][column].character;
    return text;
  };
  ASSERT_EQ(shown(), U"Caf\u00e9  ");
  // The space goes in at column 1, so the letter moves from column 3 to 4 and its triplet has to
  // follow.
  ASSERT_TRUE(InsertSpace(page, {1, 2}, true));
  EXPECT_EQ(shown(), U"C af\u00e9 ");
  // Two deletions at column 0 take the C and then the space, which brings the accented letter to
  // column 2.
  ASSERT_TRUE(DeleteCharacter(page, {0, 2}, true));
  ASSERT_TRUE(DeleteCharacter(page, {0, 2}, true));
  EXPECT_EQ(shown(), U"af\u00e9   ");
  // Pushed past column 39, a letter takes its accent with it.
  page.SetRow(2, std::string(39, '-') + "e");
  // Clears the packets of the first part, so that the next X/26/0 is the only one.
  page.ReplacePackets({});
  page.AddPacket(26, PacketCells(0, {Position(2), {39, G0WithDiacritic(2), 0x65}, kTermination}));
  ASSERT_TRUE(InsertSpace(page, {0, 2}, true));
  // Column 39 is the last. Moved on to 40 the address would be read as a row, so the triplet is
  // removed; the position stays, with nothing after it.
  EXPECT_EQ(ReceivedTriplets(page), Names({Position(2)}));
}

// Shows that a copied row may add an X/26 packet when no object definition stands in the way, and
// that undo takes the packet away again.
TEST(RowTripletsTest, AFullPageOfTripletsOverflowsIntoANewPacket) {
  DiagCapture diag;
  TTXCarousel carousel;
  TTXPage& page = carousel.First();
  for (int row = 1; row < kDisplayRows; ++row) page.SetRow(static_cast<unsigned>(row), "text");
  // Thirteen triplets fill X/26/0: no termination marker, no room left.
  page.AddPacket(26, PacketCells(0, {Position(1),
                                     {1, kG2Character, 0x21},
                                     {2, kG2Character, 0x22},
                                     Position(2),
                                     {3, kG2Character, 0x23},
                                     Position(3),
                                     {4, kG2Character, 0x24},
                                     Position(4),
                                     {5, kG2Character, 0x25},
                                     Position(5),
                                     {6, kG2Character, 0x26},
                                     Position(6),
                                     {7, kG2Character, 0x27}}));
  CellPoint cursor{0, 1};
  // Copies the three triplets of row 1, so 13 become 16. The first 13 end with Position(6) in
  // X/26/0, and the character of that row begins X/26/1: a row may be split between packets,
  // because the active position carries over.
  ASSERT_TRUE(DuplicateRow(page, cursor));
  EXPECT_EQ(ReceivedTriplets(page), Names({Position(1),
                                           {1, kG2Character, 0x21},
                                           {2, kG2Character, 0x22},
                                           Position(2),
                                           {1, kG2Character, 0x21},
                                           {2, kG2Character, 0x22},
                                           Position(3),
                                           {3, kG2Character, 0x23},
                                           Position(4),
                                           {4, kG2Character, 0x24},
                                           Position(5),
                                           {5, kG2Character, 0x25},
                                           Position(6),
                                           {6, kG2Character, 0x26},
                                           Position(7),
                                           {7, kG2Character, 0x27}}));
  ASSERT_EQ(page.GetPackets().size(), 2U);
  // The new packet takes the next designation code, which is what makes a receiver read it after
  // X/26/0.
  EXPECT_EQ(page.GetPackets()[1].Designation(), 1);
  carousel.Undo(cursor);
  EXPECT_EQ(page.GetPackets().size(), 1U);
}

// A carousel whose subpage has an object invoked at row 5 and defined in X/26/1.
std::unique_ptr<TTXCarousel> PageWithObject(bool fullPageTriplets) {
  // With fullPageTriplets X/26/0 has 13 triplets and no marker, so one more would push into
  // X/26/1. Otherwise it has five and then markers, which leaves room for copies.
  auto carousel = std::make_unique<TTXCarousel>();
  TTXPage* page = &carousel->First();
  for (int row = 1; row < kDisplayRows; ++row) page->SetRow(static_cast<unsigned>(row), "text");
  if (fullPageTriplets) {
    page->AddPacket(26, PacketCells(0, {{RowAddress(5), kSetActivePosition, 10},
                                        {40, kActiveObjectInvocation, 0x10},
                                        {2, kG2Character, 0x23},
                                        Position(7),
                                        {4, kG2Character, 0x24},
                                        Position(8),
                                        {4, kG2Character, 0x24},
                                        Position(9),
                                        {4, kG2Character, 0x24},
                                        Position(10),
                                        {4, kG2Character, 0x24},
                                        Position(11),
                                        {4, kG2Character, 0x24}}));
  } else {
    page->AddPacket(26, PacketCells(0, {{RowAddress(5), kSetActivePosition, 10},
                                        {40, kActiveObjectInvocation, 0x10},
                                        {2, kG2Character, 0x23},
                                        Position(7),
                                        {4, kG2Character, 0x24},
                                        kTermination}));
  }
  // The invocation's data 0x10 names packet 1, index 0, so this definition must stay the first
  // triplet of X/26/1. What follows belongs to the object: its Position(1) is counted from where
  // the object is invoked and is not row 1 of the page.
  page->AddPacket(26, PacketCells(1, {{40, kActiveObjectDefinition, 0x10},
                                      {0, kG0WithoutDiacritic, 0x2B},
                                      Position(1),
                                      {1, kG0WithoutDiacritic, 0x2D}}));
  carousel->ClearModified();
  return carousel;
}

// Row commands must neither move an object's definition nor lose the position it is invoked at.
// Each block takes a page of its own and runs one kind of command.
TEST(RowTripletsTest, ObjectsStayWhereTheTripletsBeforeThemPutThem) {
  DiagCapture diag;
  const TestTriplet invoke{40, kActiveObjectInvocation, 0x10};
  {
    SCOPED_TRACE("deleting the object's row keeps its position, not the row's characters");
    const auto carousel = PageWithObject(false);
    TTXPage* page = &carousel->First();
    const std::string definition(page->GetPackets()[1].line.Cells());
    ASSERT_TRUE(RunCommand(Command::Delete, *page, 5));
    // The character at column 2 goes with its row. The position at row 5, column 10 stays, because
    // the invocation after it would otherwise land elsewhere. Row 7 becomes 6.
    EXPECT_EQ(ReceivedTriplets(*page),
              Names({{RowAddress(5), kSetActivePosition, 10}, invoke, Position(6), {4, kG2Character, 0x24}}));
    EXPECT_EQ(std::string(page->GetPackets()[1].line.Cells()), definition);
  }
  {
    SCOPED_TRACE("inserting above moves the object with its row");
    const auto carousel = PageWithObject(false);
    TTXPage* page = &carousel->First();
    ASSERT_TRUE(RunCommand(Command::Insert, *page, 2));
    // Nothing is deleted here, so row 5 moves down complete: the position keeps column 10, and the
    // character after the invocation goes along.
    EXPECT_EQ(ReceivedTriplets(*page), Names({{RowAddress(6), kSetActivePosition, 10},
                                              invoke,
                                              {2, kG2Character, 0x23},
                                              Position(8),
                                              {4, kG2Character, 0x24}}));
  }
  {
    SCOPED_TRACE("a copied row goes after the object invoked on it, which stays");
    TTXPage page;
    for (int row = 1; row < kDisplayRows; ++row) page.SetRow(static_cast<unsigned>(row), "text");
    page.AddPacket(
        26, PacketCells(
                0, {{RowAddress(5), kSetActivePosition, 10}, invoke, Position(7), {4, kG2Character, 0x24}}));
    page.AddPacket(26, PacketCells(1, {{40, kActiveObjectDefinition, 0x10}, {0, kG0WithoutDiacritic, 0x2B}}));
    // The copy takes over the position, with its column, but not the invocation, so the object
    // appears once. It is placed behind the invocation, as the object depends on the position just
    // before it.
    ASSERT_TRUE(RunCommand(Command::Duplicate, page, 5));
    EXPECT_EQ(ReceivedTriplets(page), Names({{RowAddress(5), kSetActivePosition, 10},
                                             invoke,
                                             {RowAddress(6), kSetActivePosition, 10},
                                             Position(8),
                                             {4, kG2Character, 0x24}}));
  }
  {
    SCOPED_TRACE("a copy that would push the object definition along is refused");
    const auto carousel = PageWithObject(true);
    TTXPage* page = &carousel->First();
    const auto before = PacketBytes(*page);
    const std::string row7(page->FindRow(7)->Cells());
    // The copy of row 7 would need two more places in a packet that has none, and the definition
    // in X/26/1 would move away from the place its invocation names. The command refuses before
    // changing either cells or packets.
    EXPECT_FALSE(RunCommand(Command::Duplicate, *page, 7));
    EXPECT_EQ(PacketBytes(*page), before);
    EXPECT_EQ(std::string(page->FindRow(8)->Cells()), "text");
    EXPECT_FALSE(carousel->CanUndo());
    // Removing triplets frees room, which termination markers fill.
    ASSERT_TRUE(RunCommand(Command::Delete, *page, 7));
    // The two triplets of row 7 are gone, but their places are filled inside X/26/0, so X/26/1
    // does not move up.
    EXPECT_EQ(page->GetPackets()[1].line.Cells(), before[1].second);
    // 13 less 2. The count stops there because the filling ends the list before the definition.
    EXPECT_EQ(ReceivedTriplets(*page).size(), 11U);
  }
}

TEST(RowTripletsTest, CopiesTakeTheTerminationMarkersBeforeAnObjectDefinitionButTheLast) {
  DiagCapture diag;
  // X/26/0: five triplets of row 5, then those of row 9, then termination
  // markers up to X/26/1, which defines an object. Duplicating row 5 needs
  // five more triplets: with row 9's position and one character they fill
  // every marker but the last, with two characters they would take that one
  // too.
  struct Case {
    const char* name;
    int onRow9;  // column triplets on row 9
    bool copied;
  };
  const Case cases[] = {{"one marker stays before the definition", 1, true},
                        {"no marker would stay: refused", 2, false}};
  // Five triplets, the position and four characters, which a copy of the row has to repeat in
  // full.
  const std::vector<TestTriplet> row5 = {Position(5),
                                         {1, kG2Character, 0x21},
                                         {2, kG2Character, 0x22},
                                         {3, kG2Character, 0x23},
                                         {4, kG2Character, 0x24}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TTXCarousel carousel;
    TTXPage& page = carousel.First();
    for (int row = 1; row < kDisplayRows; ++row)
      page.SetRow(static_cast<unsigned>(row), "r" + std::to_string(row));
    // One character on row 9 makes 5 + 1 + 1 = 7 triplets and leaves 6 markers; the copy takes
    // five and one remains. Two characters make 8 and leave 5, and the copy would use them all.
    std::vector<TestTriplet> own = row5;
    own.push_back(Position(9));
    for (int i = 0; i < c.onRow9; ++i) own.push_back({10 + i, kG2Character, 0x30 + i});
    std::string cells(1, '@');  // designation code 0
    // Fills X/26/0 to its 13 places, so the number of markers is known exactly and the definition
    // starts the next packet.
    for (int t = 0; t < kTripletsPerPacket; ++t)
      AppendTriplet(cells,
                    t < static_cast<int>(own.size()) ? own[static_cast<std::size_t>(t)] : kTermination);
    page.AddPacket(26, cells);
    page.AddPacket(26, PacketCells(1, {{40, kActiveObjectDefinition, 0x10}, {0, kG0WithoutDiacritic, 0x2B}}));
    carousel.ClearModified();
    const auto before = PacketBytes(page);

    EXPECT_EQ(RunCommand(Command::Duplicate, page, 5), c.copied);
    EXPECT_EQ(page.GetPackets()[1].line.Cells(), before[1].second) << "the definition keeps its place";
    if (!c.copied) {
      // Refused means nothing at all has happened: the packets are the same and row 6 still has
      // its own text, not a copy of row 5.
      EXPECT_EQ(PacketBytes(page), before);
      EXPECT_EQ(std::string(page.FindRow(6)->Cells()), "r6");
      continue;
    }
    // The copy follows directly on row 5 with the position of row 6, and row 9 has become row 10.
    // That makes 12 triplets.
    const std::vector<std::string> expected = Names({Position(5),
                                                     {1, kG2Character, 0x21},
                                                     {2, kG2Character, 0x22},
                                                     {3, kG2Character, 0x23},
                                                     {4, kG2Character, 0x24},
                                                     Position(6),
                                                     {1, kG2Character, 0x21},
                                                     {2, kG2Character, 0x22},
                                                     {3, kG2Character, 0x23},
                                                     {4, kG2Character, 0x24},
                                                     Position(10),
                                                     {10, kG2Character, 0x30}});
    EXPECT_EQ(ReceivedTriplets(page), expected);
    // The 13th place has to be the marker, which keeps the page's own triplets apart from the
    // object's behind them.
    const Triplet last = PacketTriplet(page.GetPackets()[0].line.Cells(), kTripletsPerPacket - 1);
    EXPECT_EQ(Named(last.address, last.mode, last.data), Named(kTermination));
  }
}

TEST(RowTripletsTest, PagesWithoutAffectedTripletsKeepTheirPackets) {
  DiagCapture diag;
  const auto carousel = EnhancedPage();
  TTXPage& page = carousel->First();
  const auto before = PacketBytes(page);
  // Typing leaves the packets alone.
  CellPoint cursor{0, 10};
  // Typing replaces a character without moving any cells, so no triplet has to follow.
  page.SetCharAt('x', 0, cursor, cursor, false);
  EXPECT_EQ(PacketBytes(page), before);
  // A page without X/26: the commands only move cells.
  TTXPage plain;
  plain.SetRow(1, "one");
  plain.AddPacket(28, SettingsCells(0, TestSettings{}));
  const auto plainBefore = PacketBytes(plain);
  CellPoint at{0, 1};
  // Moves "one" to row 2, which leaves ClearPage something to clear and lets both commands succeed
  // on this page.
  ASSERT_TRUE(InsertRow(plain, at));
  ASSERT_TRUE(ClearPage(plain, at));
  // The X/28 packet is untouched, and no empty X/26 packet has been added.
  EXPECT_EQ(PacketBytes(plain), plainBefore);
}

TEST(RowTripletsTest, ClearingABlankPageWithTripletsIsOneUndoableStep) {
  DiagCapture diag;
  TTXCarousel carousel;
  TTXPage& page = carousel.First();
  // No row has any text, so the triplets are all there is to clear. They alone must make ClearPage
  // report a change.
  page.AddPacket(26, PacketCells(0, {Position(4), {2, kG2Character, 0x23}, kTermination}));
  carousel.ClearModified();
  const auto before = PacketBytes(page);
  CellPoint cursor{0, 1};
  ASSERT_TRUE(ClearPage(page, cursor));
  EXPECT_TRUE(ReceivedTriplets(page).empty());
  EXPECT_TRUE(page.IsModified());
  carousel.Undo(cursor);
  // The packet must come back byte for byte, and with it the unmodified state set by
  // ClearModified.
  EXPECT_EQ(PacketBytes(page), before);
  EXPECT_FALSE(page.IsModified());
}

}  // namespace
