// SPDX-License-Identifier: GPL-3.0-or-later
// A subpage's X/26 triplets as one list: read from the packets a receiver
// keeps, written back in order with termination markers after the last and
// packets added or dropped as the list grows or shrinks; edits that keep
// object invocations on their objects; and where the triplets that act on a
// cell or a row go among the page's own.
#include "page/page_triplets.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "display/packet_fixtures.h"
#include "display/page_enhancements.h"
#include "page/cell_triplets.h"
#include "page/enhancement_settings.h"
#include "page/teletext_codes.h"
#include "page/triplet_list_edit.h"
#include "page/ttx_carousel.h"
#include "page/ttx_page.h"

namespace {

// Named(5, 0x0F, 0x41) gives "5/0F/41": the address in decimal, mode and data as two hex digits.
// The tests compare triplets as this text, so a failed check prints them readably.
std::string Named(int address, int mode, int data) {
  char text[16];
  std::snprintf(text, sizeof text, "%d/%02X/%02X", address, mode, data);
  return text;
}
// A fixture's TestTriplet and a Triplet read back from packets come out as the same text, which is
// how expected and actual lists are compared across the two types.
std::string Named(const Triplet& t) { return Named(t.address, t.mode, t.data); }
std::string Named(const TestTriplet& t) { return Named(t.address, t.mode, t.data); }

std::vector<std::string> Names(std::initializer_list<TestTriplet> triplets) {
  std::vector<std::string> out;
  for (const TestTriplet& t : triplets) out.push_back(Named(t));
  return out;
}

// Keeps each triplet's values but drops its packet, index and whole flag; tests that care about
// those call ReadPageTriplets themselves. A triplet that is not held still takes its place in this
// text.
std::vector<std::string> Listed(const std::vector<TTXPacket>& packets) {
  std::vector<std::string> out;
  for (const StoredTriplet& s : ReadPageTriplets(packets)) out.push_back(Named(s.triplet));
  return out;
}

// Shows the list as it stands inside the edit, before WriteTo puts anything into packets.
std::vector<std::string> Listed(const TripletListEdit& edit) {
  std::vector<std::string> out;
  for (const Triplet& t : edit.Triplets()) out.push_back(Named(t));
  return out;
}

// The casts are needed: braces refuse an int that narrows to the one-byte fields of Triplet.
Triplet T(const TestTriplet& t) {
  return Triplet{static_cast<std::uint8_t>(t.address), static_cast<std::uint8_t>(t.mode),
                 static_cast<std::uint8_t>(t.data)};
}

// The cells go in as given, so the caller supplies the designation code as the first of them, as
// PacketCells and SettingsCells do. A shortened string makes a packet that was cut short.
TTXPacket Packet(int row, const std::string& cells) {
  TTXPacket packet;
  packet.row = static_cast<std::uint8_t>(row);
  packet.line.SetCells(cells);
  return packet;
}

// Rows and designation codes of the packets, in their order.
std::vector<std::string> Kinds(const std::vector<TTXPacket>& packets) {
  // An X/26 packet with designation code 5 becomes "26/5", so one list checks which packets are
  // there, their codes and their order.
  std::vector<std::string> out;
  for (const TTXPacket& p : packets)
    out.push_back(std::to_string(p.row) + "/" + std::to_string(p.Designation()));
  return out;
}

// The addresses run 0 to 39 and start again, so each is a column however long the list is; triplet
// 40 equals triplet 0. There are no positions or objects among them, so nothing has to be adjusted
// when they are written.
std::vector<Triplet> Characters(int count) {
  std::vector<Triplet> out;
  for (int i = 0; i < count; ++i)
    out.push_back(Triplet{static_cast<std::uint8_t>(i % 40), kG2Character, 0x41});
  return out;
}

// Sets the active position, the row that the column triplets after it act on. Without a column it
// points at column 0.
constexpr TestTriplet Position(int row, int column = 0) {
  return {RowAddress(row), kSetActivePosition, column};
}
constexpr TestTriplet Character(int column) { return {column, kG2Character, 0x41}; }
constexpr TestTriplet Colour(int column, int colour) { return {column, kForegroundColour, colour}; }

// The test PlaceAtCell is given for "same kind": a triplet on the target cell that passes it is
// replaced, others on that cell are left and the new one goes after them.
bool IsForeground(const Triplet& t) { return t.mode == kForegroundColour; }

// Checks reading. The packets stand in the order 1, 0, 28, 0, yet the list starts with X/26/0, and
// of the two copies of that code it takes the later one.
TEST(PageTripletsTest, TheListHoldsTheKeptPacketsInTheOrderOfTheirCodesWithoutTheirFilling) {
  const std::vector<TTXPacket> packets = {
      Packet(26, PacketCells(1, {Character(1), Character(2)})),
      Packet(26, PacketCells(0, {Character(9)})),  // an older copy, which receivers drop
      Packet(28, SettingsCells(0, TestSettings{})),
      Packet(26, PacketCells(0, {Position(3), Character(4), kTermination, Character(5)})),
  };
  const std::vector<StoredTriplet> list = ReadPageTriplets(packets);
  // X/26/0 counts with all its 13 triplets, since X/26/1 follows it, and X/26/1 adds its two
  // characters: 13 + 2 = 15. The filling after those two is left out because no triplet comes
  // after it.
  ASSERT_EQ(list.size(), 15u);
  // Position(3) is from the later X/26/0; the older copy would have given Character(9) here.
  EXPECT_EQ(Named(list[0].triplet), Named(Position(3)));
  EXPECT_EQ(Named(list[2].triplet), Named(kTermination)) << "a marker before other triplets is listed";
  EXPECT_EQ(Named(list[3].triplet), Named(Character(5)));
  // Entry 12 is the last triplet of X/26/0, part of its filling, and entry 13 the first of X/26/1.
  // The index starts again at 0 in each packet.
  EXPECT_EQ(list[12].packet, 0);
  EXPECT_EQ(Named(list[13].triplet), Named(Character(1)));
  EXPECT_EQ(list[13].packet, 1);
  EXPECT_EQ(list[13].index, 0);
  EXPECT_EQ(list[14].index, 1);
  for (const StoredTriplet& s : list) EXPECT_TRUE(s.whole);

  // A packet cut short: its missing triplets are listed, as not held, only
  // where others follow them.
  std::string cut = PacketCells(0, {Position(3), Character(4), Character(5)}).substr(0, 8);
  // Eight cells are the designation code, two triplets of three cells each and one cell of a
  // third. Nothing follows that broken third triplet, so the list ends after two.
  EXPECT_EQ(Listed({Packet(26, cut)}), Names({Position(3), Character(4)}));
  const std::vector<StoredTriplet> gap =
      ReadPageTriplets({Packet(26, cut), Packet(26, PacketCells(1, {Character(6)}))});
  // With X/26/1 behind it the short packet takes up its full 13 places again, so that Character(6)
  // stands at 13 and the size is 14. Place 2 is the first one whose cells are missing.
  ASSERT_EQ(gap.size(), 14u);
  EXPECT_TRUE(gap[1].whole);
  EXPECT_FALSE(gap[2].whole);
  // A missing triplet is listed with a row address and a reserved mode, so it cannot be taken for
  // a character or a position.
  EXPECT_EQ(Named(gap[2].triplet), Named(63, kReservedRowMode, 0));
  EXPECT_TRUE(ReadPageTriplets({Packet(26, PacketCells(0, {}))}).empty());
}

// Checks writing, one table row at a time: the packets before, how many triplets are written, and
// which packets must be there afterwards. Each result is also read back and decoded the way the
// display does it.
TEST(PageTripletsTest, WritingFillsPacketsInOrderAndAddsOrDropsThem) {
  // Used after the table, where the data value 7 must survive a write.
  const TestTriplet kMarker7{63, kTerminationMarker, 7};
  struct Case {
    const char* name;
    std::vector<TTXPacket> packets;
    // How many triplets from Characters are written in place of the page's list.
    int count;
    std::vector<std::string> kinds;  // of the packets afterwards
  };
  // The limits come from 13 triplets to a packet and one place for the marker: 12 triplets fit
  // X/26/0, 13 need a second packet. With codes 5 and 2 in use, 20 triplets fit both. Adding the
  // marker to 30 makes 31, more than the 26 places of two packets, so a third takes code 6, one
  // above the highest.
  const std::vector<Case> cases = {
      {"one packet is enough", {Packet(26, PacketCells(0, {Character(1)}))}, 12, {"26/0"}},
      {"a second packet after the first, before the others",
       {Packet(26, PacketCells(0, {Character(1)})), Packet(27, "@ab")},
       13,
       {"26/0", "26/1", "27/0"}},
      {"no X/26 yet: after the other packets",
       {Packet(28, SettingsCells(0, TestSettings{}))},
       3,
       {"28/0", "26/0"}},
      {"a packet not needed goes, with an older copy",
       {Packet(26, PacketCells(0, {})), Packet(26, PacketCells(1, {})), Packet(26, PacketCells(0, {}))},
       5,
       {"26/0"}},
      {"the codes in use are kept, gaps and all",
       {Packet(26, PacketCells(5, {})), Packet(26, PacketCells(2, {}))},
       20,
       {"26/5", "26/2"}},
      {"more packets take the codes above",
       {Packet(26, PacketCells(5, {})), Packet(26, PacketCells(2, {}))},
       30,
       {"26/5", "26/2", "26/6"}},
      {"no code above 15: renumbered from 0", {Packet(26, PacketCells(15, {}))}, 20, {"26/0", "26/1"}},
      {"no triplets: no X/26 packet",
       {Packet(26, PacketCells(0, {Character(1)})), Packet(27, "@ab")},
       0,
       {"27/0"}},
      {"the most there is room for", {}, kMaxPageTriplets, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A copy, because WritePageTriplets changes the vector it is given and the cases are const.
    std::vector<TTXPacket> packets = c.packets;
    const std::vector<Triplet> triplets = Characters(c.count);
    ASSERT_TRUE(WritePageTriplets(packets, triplets));
    // For the full list the number of packets is enough, one for each of the 16 designation codes;
    // its kinds entry in the table is left empty.
    if (c.count == kMaxPageTriplets) {
      EXPECT_EQ(packets.size(), 16u);
    } else {
      EXPECT_EQ(Kinds(packets), c.kinds);
    }
    // Read back, the list is what was written; every X/26 packet has its 40
    // cells, and a termination marker follows the last triplet.
    const std::vector<StoredTriplet> read = ReadPageTriplets(packets);
    // The sizes must agree before the loop below indexes both lists. Reading goes by designation
    // code, so in the case with codes 5 and 2 the first 13 triplets have to be in X/26/2 although
    // X/26/5 stands first in the vector.
    ASSERT_EQ(read.size(), triplets.size());
    for (std::size_t i = 0; i < read.size(); ++i) EXPECT_EQ(Named(read[i].triplet), Named(triplets[i]));
    // Decoding gives every place of each packet, filling included, which ReadPageTriplets leaves
    // out at the end. That makes the marker after the last triplet visible.
    PageEnhancements decoded;
    DecodePageEnhancements(packets, nullptr, decoded);
    int seen = 0;
    for (int d = 0; d < kDesignationCodes; ++d) {
      if (!decoded.packets[d]) continue;
      for (const Triplet& t : decoded.triplets[d]) {
        // The comparison uses the value before the increment, so it picks the triplet at index
        // count, the first after those written. For 13 triplets that is the first place of X/26/1.
        // Where no place is left over, or no packet, the condition is never met.
        if (seen++ == c.count) {
          EXPECT_EQ(Named(t), Named(kTermination));
        }
      }
    }
    for (const TTXPacket& p : packets) {
      if (p.row == 26) {
        // 40 cells are the designation code and 13 triplets of three cells, so a partly used
        // packet must be filled to its end.
        EXPECT_EQ(p.line.Length(), 40);
      }
    }
  }

  // The page's own termination marker fills the end.
  std::vector<TTXPacket> packets = {Packet(26, PacketCells(0, {Character(1), kMarker7, kMarker7}))};
  // The second character takes the place of the first marker, at index 1. The places from 2 on are
  // filling.
  ASSERT_TRUE(WritePageTriplets(packets, Characters(2)));
  const std::string cells(packets[0].line.Cells());
  // Index 12 is the last place of the packet, which the input gave no marker of its own with data
  // 7; the value has to come from the page's markers before it.
  EXPECT_EQ(PacketTriplet(cells, 12).data, 7);

  // One more than there is room for changes nothing.
  packets = {Packet(26, PacketCells(0, {Character(1)}))};
  // The write is refused as a whole: the vector must still hold its one character, not a list
  // shortened to fit.
  EXPECT_FALSE(WritePageTriplets(packets, Characters(kMaxPageTriplets + 1)));
  EXPECT_EQ(Listed(packets), Names({Character(1)}));
}

// X/26/0: the page's own triplets invoke the adaptive object that X/26/1
// defines at its first triplet, at row 2, column 5.
std::vector<TTXPacket> PageWithObject() {
  // An invocation names its definition by packet and index: 0x10 | 0 is packet 1, index 0. The
  // definition carries the same address and data to name its own place, so both have to change
  // when it moves. The object's character is at column 3, counted from where the object is
  // invoked.
  return {
      Packet(26, PacketCells(0, {Position(2, 5), {40, kAdaptiveObjectInvocation, 0x10 | 0}, kTermination})),
      Packet(26, PacketCells(1, {{40, kAdaptiveObjectDefinition, 0x10 | 0}, {3, kG2Character, 0x41}}))};
}

// Where the object's character is shown: the cell's row and column, or -1.
std::pair<int, int> ObjectCharacter(const std::vector<TTXPacket>& packets) {
  // Follows the display's path, decoding and then layout, so it proves that the invocation still
  // finds its definition and not merely that the bytes look right. Level 2.5 is used because
  // objects are not shown at Level 1.5.
  auto enhancements = std::make_unique<PageEnhancements>();
  DecodePageEnhancements(packets, nullptr, *enhancements);
  auto layout = std::make_unique<EnhancementLayout>();
  LayOutEnhancements(*enhancements, PresentationLevel::Level25, nullptr, *layout);
  // Takes the first G2 character on the adaptive layer, so characters of the page itself are
  // passed over. No match means that the object was not found or is not shown.
  for (int i = 0; i < layout->count; ++i) {
    const Effect& e = layout->effects[i];
    if (e.kind == EffectKind::G2Character && e.layer == EffectLayer::Adaptive) return {e.row, e.column};
  }
  return {-1, -1};
}

TEST(PageTripletsTest, InvocationsKeepTheirObjectsWhereverTheEditMovesThem) {
  // The starting point before any edit: row 2, and column 5 of the invocation plus 3 of the
  // character gives 8.
  ASSERT_EQ(ObjectCharacter(PageWithObject()), std::make_pair(2, 8));
  struct Case {
    const char* name;
    // A plain function pointer is enough because the lambdas in the table capture nothing.
    void (*edit)(TripletListEdit&);
    int invocationData;  // of the invocation afterwards (its address 40)
  };
  // The list has the position at 0, the invocation at 1, markers at 2 to 12, the definition at 13
  // and its character at 14. Insert moves the definition to 14, which is packet 1, index 1.
  // Erase(3, 10) takes ten markers out and Move(13, 2, 3) carries two triplets forward; both leave
  // the definition at 3 in packet 0. Copy(0, 2, 2) moves it to 15, packet 1, index 2.
  const Case cases[] = {
      {"a triplet before them pushes the definition on",
       [](TripletListEdit& e) { e.Insert(0, T(Position(1))); }, 0x10 | 1},
      {"the markers between them go: the definition comes into X/26/0",
       [](TripletListEdit& e) { e.Erase(3, 10); }, 0x00 | 3},
      {"the definition and its character moved before the markers",
       [](TripletListEdit& e) { e.Move(13, 2, 3); }, 0x00 | 3},
      {"the invocation copied: both invoke it", [](TripletListEdit& e) { e.Copy(0, 2, 2); }, 0x10 | 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<TTXPacket> packets = PageWithObject();
    TripletListEdit edit(packets);
    c.edit(edit);
    ASSERT_TRUE(edit.WriteTo(packets));
    // The same cell in every case: an edit may move the definition, but what is shown must not
    // change.
    EXPECT_EQ(ObjectCharacter(packets), std::make_pair(2, 8));
    // Looks at each triplet of the result, so after the copy both invocations must carry the new
    // place.
    for (const StoredTriplet& s : ReadPageTriplets(packets)) {
      if (s.triplet.mode == kAdaptiveObjectInvocation) {
        EXPECT_EQ(s.triplet.data, c.invocationData);
      }
      // The definition names its own place.
      if (s.triplet.mode == kAdaptiveObjectDefinition) {
        // PlaceNamedBy reads packet and index out of the triplet; they must match where the
        // triplet was really found.
        EXPECT_EQ(PlaceNamedBy(s.triplet).packet, s.packet);
        EXPECT_EQ(PlaceNamedBy(s.triplet).index, s.index);
      }
    }
  }

  // What an invocation's bytes say is kept where the author gave them: one
  // replaced, and one whose definition went.
  std::vector<TTXPacket> packets = PageWithObject();
  TripletListEdit replaced(packets);
  // A replaced triplet no longer follows the definition that the old one invoked. The insertion
  // then pushes that definition on, and the data 0x10 | 5 must stay.
  replaced.Replace(1, Triplet{40, kAdaptiveObjectInvocation, 0x10 | 5});
  replaced.Insert(0, T(Position(1)));
  ASSERT_TRUE(replaced.WriteTo(packets));
  // Index 2, because the insertion at 0 moved the invocation on from index 1.
  EXPECT_EQ(ReadPageTriplets(packets)[2].triplet.data, 0x10 | 5);
  packets = PageWithObject();
  TripletListEdit gone(packets);
  // Takes out the definition and its character, the two triplets from 13. The invocation left
  // behind has nothing to follow, so the next insertion leaves its data alone.
  gone.Erase(13, 2);
  gone.Insert(0, T(Position(1)));
  ASSERT_TRUE(gone.WriteTo(packets));
  EXPECT_EQ(ReadPageTriplets(packets)[2].triplet.data, 0x10 | 0);
}

// PlaceAtCell keeps the list ordered by row and then column, adds a position where the row has
// none, and must not shift an object that is invoked at the active position.
TEST(PageTripletsTest, TripletsOfACellGoInTheOrderOfRowsAndColumns) {
  // Names packet 1, index 1. No definition in these lists stands there, so the data stays the same
  // through every edit.
  const TestTriplet kInvocation{40, kPassiveObjectInvocation, 0x10 | 1};
  struct Case {
    const char* name;
    // An initializer_list does not own its triplets. They live as long as the cases array because
    // that array is initialised directly with braces; copied into a vector of cases, the lists
    // would outlive them.
    std::initializer_list<TestTriplet> before;
    int row;
    TestTriplet placed;
    std::initializer_list<TestTriplet> after;
  };
  // In the object cases, Position(5, 10) puts the active position at column 10. A colour at column
  // 12 goes after the invocation, since before it the object would move to 12. A colour at 10 may
  // stand before it. Column 4 may not, so it gets a Position(5) of its own ahead of the object's.
  const Case cases[] = {
      {"no triplets yet", {}, 5, Colour(10, 18), {Position(5), Colour(10, 18)}},
      {"between the columns around it",
       {Position(5), Character(3), Character(20)},
       5,
       Colour(10, 18),
       {Position(5), Character(3), Colour(10, 18), Character(20)}},
      {"after the triplets of its own column",
       {Position(5), Character(10)},
       5,
       Colour(10, 18),
       {Position(5), Character(10), Colour(10, 18)}},
      {"a row of its own before the rows below",
       {Position(3), Character(1), Position(7), Character(2)},
       5,
       Colour(10, 18),
       {Position(3), Character(1), Position(5), Colour(10, 18), Position(7), Character(2)}},
      {"a row of its own after the rows above",
       {Position(3), Character(1)},
       5,
       Colour(10, 18),
       {Position(3), Character(1), Position(5), Colour(10, 18)}},
      {"the same kind on the same cell is replaced",
       {Position(5), Colour(10, 3), Character(10)},
       5,
       Colour(10, 18),
       {Position(5), Colour(10, 18), Character(10)}},
      {"before the page's termination marker",
       {Position(5), kTermination, {40, kPassiveObjectDefinition, 0x10 | 3}},
       6,
       Colour(1, 18),
       {Position(5), Position(6), Colour(1, 18), kTermination, {40, kPassiveObjectDefinition, 0x10 | 3}}},
      // An object invoked at the active position stays there.
      {"after an object placed at an earlier column",
       {Position(5, 10), kInvocation},
       5,
       Colour(12, 18),
       {Position(5, 10), kInvocation, Colour(12, 18)}},
      {"before an object placed at the same column",
       {Position(5, 10), kInvocation},
       5,
       Colour(10, 18),
       {Position(5, 10), Colour(10, 18), kInvocation}},
      {"a group of its own before an object placed at a later column",
       {Position(5, 10), kInvocation},
       5,
       Colour(4, 18),
       {Position(5), Colour(4, 18), Position(5, 10), kInvocation}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<TTXPacket> packets = {Packet(26, PacketCells(0, c.before))};
    TripletListEdit edit(packets);
    // Any index from 0 up means the triplet was placed; the exact place is checked through the
    // list.
    EXPECT_GE(edit.PlaceAtCell(c.row, T(c.placed), IsForeground), 0);
    EXPECT_EQ(Listed(edit), Names(c.after));
  }
  std::vector<TTXPacket> packets;
  TripletListEdit edit(packets);
  EXPECT_EQ(edit.PlaceAtCell(0, T(Colour(1, 2)), IsForeground), -1)
      << "row 0 has no active position of its own";
  // Rows with an active position of their own are 1 to 24, so 25 is refused, and neither refusal
  // may leave a position behind in the list.
  EXPECT_EQ(edit.PlaceAtCell(25, T(Colour(1, 2)), IsForeground), -1);
  EXPECT_EQ(edit.Count(), 0);
}

// The calls build on one another, so the indices expected further down depend on the edits before
// them.
TEST(PageTripletsTest, RowColoursAndInvocationsGoWithTheirRows) {
  const TestTriplet kInvocation{40, kActiveObjectInvocation, 0x10 | 1};
  std::vector<TTXPacket> packets = {Packet(26, PacketCells(0, {Position(3), Character(1), Position(7)}))};
  TripletListEdit edit(packets);
  // The results are places in the list. Row 7's colour goes in front of Position(7), at 2; row 5's
  // then takes 2 and pushes it to 3. Row 0 has a triplet of its own kind and comes first, at 0.
  EXPECT_EQ(edit.SetRowColour(7, 20), 2);
  EXPECT_EQ(edit.SetRowColour(5, 17), 2);
  EXPECT_EQ(edit.SetRowColour(0, 9), 0);
  EXPECT_EQ(Listed(edit), Names({{63, kAddressDisplayRow0, 9},
                                 Position(3),
                                 Character(1),
                                 {RowAddress(5), kFullRowColour, 17},
                                 {RowAddress(7), kFullRowColour, 20},
                                 Position(7)}));
  // A colour already there takes the new one and keeps its reach.
  edit.Replace(4, Triplet{static_cast<std::uint8_t>(RowAddress(7)), kFullRowColour, 0x60 | 20});
  // The colour is the low five bits of the data: 0x60 | 20 becomes 0x60 | 4, and the upper bits
  // stay.
  EXPECT_EQ(edit.SetRowColour(7, 4), 4);
  EXPECT_EQ(Named(edit.At(4)), Named(RowAddress(7), kFullRowColour, 0x60 | 4));

  // Row 5 has its colour at 3. Its new position with column 12 goes to 4 and the invocation to 5,
  // ahead of row 7's colour.
  EXPECT_EQ(edit.PlaceInvocation(5, 12, T(kInvocation)), 5);
  EXPECT_EQ(Named(edit.At(4)), Named(Position(5, 12)));
  EXPECT_EQ(edit.PlaceInvocation(25, 0, T(kInvocation)), -1);

  // Taken away: alone it goes; with triplets after it, it still names their row.
  EXPECT_TRUE(edit.RemoveRowColour(5));
  EXPECT_TRUE(edit.RemoveRowColour(7));
  // The colour of row 7 has gone with the call before, so there is nothing to remove.
  EXPECT_FALSE(edit.RemoveRowColour(7));
  EXPECT_EQ(Listed(edit), Names({{63, kAddressDisplayRow0, 9},
                                 Position(3),
                                 Character(1),
                                 Position(5, 12),
                                 kInvocation,
                                 Position(7)}));
  std::vector<TTXPacket> coloured = {
      Packet(26, PacketCells(0, {{RowAddress(4), kFullRowColour, 2}, Character(6), Position(9)}))};
  TripletListEdit colouredEdit(coloured);
  // Character(6) has no other triplet to name its row. Dropping the colour outright would leave it
  // without row 4, so a position takes the colour's place.
  EXPECT_TRUE(colouredEdit.RemoveRowColour(4));
  EXPECT_EQ(Listed(colouredEdit), Names({Position(4), Character(6), Position(9)}));
}

// Column 4 of row 5 has a G2 character, a colour and an accented letter. Removal takes the two
// that place a character and leaves the colour.
TEST(PageTripletsTest, ACellLosesTheTripletsThatPlaceCharactersOnIt) {
  const TestTriplet kInvocation{40, kActiveObjectInvocation, 0x10 | 1};
  TTXCarousel carousel;
  TTXPage& page = carousel.First();
  page.AddPacket(26, PacketCells(0, {Position(5),
                                     Character(4),
                                     Colour(4, 18),
                                     {4, G0WithDiacritic(2), 'e'},
                                     Character(6),
                                     Position(7, 10),
                                     Character(10),
                                     kInvocation}));
  const std::vector<std::string> before = Listed(page.GetPackets());
  {
    // The step lasts until the closing brace, so both removals are undone together.
    const UndoStep step(page);
    EXPECT_TRUE(RemoveCharacterTripletsAt(page, {4, 5}));
  }
  EXPECT_EQ(Listed(page.GetPackets()),
            Names({Position(5), Colour(4, 18), Character(6), Position(7, 10), Character(10), kInvocation}));
  // The object after it is placed at its column: it stays.
  EXPECT_FALSE(RemoveCharacterTripletsAt(page, {10, 7}));
  // Nothing acts on column 5. The calls that return false must add no undo step, or the single
  // Undo below would not bring the first list back.
  EXPECT_FALSE(RemoveCharacterTripletsAt(page, {5, 5}));
  CellPoint cursor;
  carousel.Undo(cursor);
  EXPECT_EQ(Listed(page.GetPackets()), before);
}

// A round trip through the cells of one settings packet, followed by checks against the display's
// decoder and against the fixture's encoder, so that an error made alike in writing and reading is
// still found.
TEST(PageTripletsTest, SettingsPacketsHoldEveryField) {
  EnhancementSettings s;
  s.defaultG0G2 = static_cast<std::uint8_t>(DesignationOf(6, 7));
  s.secondG0 = static_cast<std::uint8_t>(DesignationOf(1, 3));
  s.leftPanel = true;
  s.sidePanelsAtLevel25 = true;
  s.leftPanelColumns = 13;
  // Gives neighbouring entries different values, such as 0x112 for entry 1 and 0xEFC for entry 14,
  // so that colours stored in the wrong order show up.
  for (int i = 0; i < kRedefinableColours; ++i)
    s.colours[static_cast<std::size_t>(i)] = static_cast<std::uint16_t>(0x111 * (i % 15) + i);
  // Screen and row colour differ, so swapping the two would fail the comparison.
  s.screenColour = 21;
  s.rowColour = 30;
  s.blackBackgroundSubstitution = true;
  s.remapping = 5;
  const std::string cells = EnhancementSettingsCells(0, s);
  ASSERT_EQ(cells.size(), 40u);
  // Compares the whole structure, including the side panel fields that the display check further
  // down does not look at.
  EXPECT_EQ(ReadEnhancementSettings(cells), s);
  EXPECT_EQ(RegionOfDesignation(s.defaultG0G2), 6);
  EXPECT_EQ(LanguageOfDesignation(s.defaultG0G2), 7);
  EXPECT_EQ(LanguageOfDesignation(s.secondG0), 3);
  // C12 (the page's language bit 0) is the designation's bit 2.
  EXPECT_EQ(DesignationOf(0, 1), 4);

  // The display reads the fields it shows from the same bits.
  PageSettingsPacket shown;
  // A second decoder reads the same cells, so the layout of the bits has to agree between the two
  // and not just within one.
  DecodePageSettingsPacket(cells, shown);
  EXPECT_EQ(shown.defaultG0G2, s.defaultG0G2);
  EXPECT_EQ(shown.secondG0, s.secondG0);
  for (int i = 0; i < kRedefinableColours; ++i)
    EXPECT_EQ(shown.colours[i], s.colours[static_cast<std::size_t>(i)]);
  EXPECT_EQ(shown.screenColour, s.screenColour);
  EXPECT_EQ(shown.rowColour, s.rowColour);
  EXPECT_TRUE(shown.blackBackgroundSubstitution);
  EXPECT_EQ(shown.remapping, s.remapping);

  // And packets made elsewhere read back as they were made.
  TestSettings made{0, 0x25, 0x11, {0xF00, 0x0A5}, 3, 9, false, 2};
  // Here the cells come from the fixture and not from EnhancementSettingsCells, so reading is
  // checked on its own.
  const EnhancementSettings read = ReadEnhancementSettings(SettingsCells(0, made));
  EXPECT_EQ(read.defaultG0G2, 0x25);
  EXPECT_EQ(read.secondG0, 0x11);
  EXPECT_EQ(read.colours[1], 0x0A5);
  EXPECT_EQ(read.rowColour, 9);
  EXPECT_EQ(read.remapping, 2);
  EXPECT_FALSE(read.leftPanel);
}

}  // namespace
