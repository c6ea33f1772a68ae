// SPDX-License-Identifier: GPL-3.0-or-later
// The X/26 triplets as the editor lists them: their words, kinds, marks,
// groups and places, the page's objects; and how a letter that the G0 set
// lacks is written through a triplet.
#include "display/triplet_listing.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "display/packet_fixtures.h"
#include "display/triplet_characters.h"
#include "page/teletext_codes.h"
#include "page/ttx_page.h"

namespace {

// Row 5 of the page's own triplets shows what column triplets can be; a
// passive object, defined in X/26/1, is placed through a row colour's
// active position and an origin modifier; an object that nothing invokes
// follows a triplet after the first one's end.
void FillPage(TTXPage& page) {
  // These are exactly 13 triplets, as many as one X/26 packet holds, so the invocation is entry 12
  // and X/26/1 starts at entry 13; the indexes in the test below rest on that. The row colour
  // moves the active position to row 7, and the origin modifier shifts the invocation after it by
  // 2 rows and 5 columns, which puts the object's origin at 9,5.
  page.AddPacket(26, PacketCells(0, {{RowAddress(5), kSetActivePosition, 12},
                                     {12, kForegroundColour, 18},
                                     {13, kG2Character, 0x23},
                                     {14, G0WithDiacritic(2), 'e'},
                                     {15, kBackgroundColour, 0x40},
                                     {16, kG1Character, 0x7F},
                                     {17, kG1Character, 'A'},
                                     {18, kAdditionalFlashFunctions, 0x05},
                                     {19, kDisplayAttributes, kDoubleHeightBit | kConcealBit},
                                     {20, 0x04, 0},
                                     {RowAddress(7), kFullRowColour, 0x60 | 3},
                                     {RowAddress(2), kOriginModifier, 5},
                                     {40, kPassiveObjectInvocation, 0x10 | 0}}));
  // An object is addressed by where its definition stands: 0x10 | n means triplet n of X/26/1. The
  // passive definition is triplet 0 and the active one triplet 6, so inserting or removing a
  // triplet before the active one means changing its number too. Address 41 is row 1 counted from
  // the object's origin, not row 1 of the page.
  page.AddPacket(26, PacketCells(1, {{40, kPassiveObjectDefinition, 0x10 | 0},
                                     {2, kG0WithoutDiacritic, 'B'},
                                     {41, kSetActivePosition, 1},
                                     {1, kG2Character, 0x7B},
                                     kTermination,
                                     {3, kG2Character, 0x24},
                                     {40, kActiveObjectDefinition, 0x10 | 6},
                                     {0, kG2Character, 0x24}}));
}

TEST(TripletListingTest, EveryTripletIsDescribedWithItsPlaceAndMarks) {
  TTXPage page;
  FillPage(page);
  const TripletListing listing = ListTriplets(page, nullptr);
  using Scope = TripletPlace::Scope;
  // The group is the index of the entry a triplet hangs on: the last one that set an active
  // position, or the definition it follows. Entries 1 to 9 hang on the row address at 0, and the
  // row colour at 10 heads the origin modifier and the invocation. A triplet left over after a
  // termination marker has group -1. Objects count from 1, with 0 for triplets outside any object.
  struct Expected {
    const char* words;
    TripletKind kind;
    int group;
    int object;
    Scope scope;
    // Row and column are places on the page with the object's origin added, while the words keep
    // the triplet's own numbers. The object's B says column 2 and lies at 9,7, from origin 9,5;
    // after the active position in object row 1 the next character lies at 10,6. A value of -1
    // means there is no such coordinate, as for the column of a row colour.
    int row;
    int column;
    bool invalid;
    // Unused is kept apart from invalid: these triplets are well formed, but they follow the
    // termination marker without belonging to an object, or belong to an object that nothing
    // invokes. Having no origin, they have no place on the page either.
    bool unused;
  };
  const Expected expected[] = {
      {"row 5: active position column 12", TripletKind::ActivePosition, 0, 0, Scope::Cell, 5, 12, false,
       false},
      {"column 12: foreground colour 18", TripletKind::ForegroundColour, 0, 0, Scope::Cell, 5, 12, false,
       false},
      {"column 13: G2 character £", TripletKind::Character, 0, 0, Scope::Cell, 5, 13, false, false},
      {"column 14: é (e with acute)", TripletKind::Character, 0, 0, Scope::Cell, 5, 14, false, false},
      {"column 15: background colour 0x40 (reserved data)", TripletKind::BackgroundColour, 0, 0, Scope::Cell,
       5, 15, true, false},
      {"column 16: mosaic 0x7F", TripletKind::Mosaic, 0, 0, Scope::Cell, 5, 16, false, false},
      {"column 17: G1 character A", TripletKind::Character, 0, 0, Scope::Cell, 5, 17, false, false},
      {"column 18: normal flash, fast, phase 1", TripletKind::Flash, 0, 0, Scope::Cell, 5, 18, false, false},
      {"column 19: display attributes: double height, conceal", TripletKind::DisplayAttributes, 0, 0,
       Scope::Cell, 5, 19, false, false},
      {"column 20: reserved column mode 0x04 (not a triplet receivers know)", TripletKind::Reserved, 0, 0,
       Scope::Cell, 5, 20, true, false},
      {"rows 7 to 24: row colour 3", TripletKind::RowColour, 10, 0, Scope::Rows, 7, -1, false, false},
      {"origin modifier: 2 rows, 5 columns further", TripletKind::OriginModifier, 10, 0, Scope::Cell, 9, 5,
       false, false},
      {"invoke passive object 1 at 9,5", TripletKind::ObjectInvocation, 10, 0, Scope::Cell, 9, 5, false,
       false},
      {"define passive object 1", TripletKind::ObjectDefinition, 13, 1, Scope::Cell, 9, 5, false, false},
      {"column 2: G0 character B", TripletKind::Character, 13, 1, Scope::Cell, 9, 7, false, false},
      {"object row 1: active position column 1", TripletKind::ActivePosition, 15, 1, Scope::Cell, 10, 6,
       false, false},
      {"column 1: G2 character ß", TripletKind::Character, 15, 1, Scope::Cell, 10, 6, false, false},
      {"termination marker", TripletKind::Termination, 17, 1, Scope::None, -1, -1, false, false},
      {"column 3: G2 character $", TripletKind::Character, -1, 0, Scope::None, -1, -1, false, true},
      {"define active object 2", TripletKind::ObjectDefinition, 19, 2, Scope::None, -1, -1, false, true},
      {"column 0: G2 character $", TripletKind::Character, 19, 2, Scope::None, -1, -1, false, true},
  };
  // This has to stop the test on a mismatch, because the loop reads the listing with the table's
  // indexes.
  ASSERT_EQ(listing.entries.size(), std::size(expected));
  for (std::size_t i = 0; i < std::size(expected); ++i) {
    const TripletEntry& entry = listing.entries[i];
    const Expected& e = expected[i];
    SCOPED_TRACE(e.words);
    EXPECT_EQ(entry.words, e.words);
    EXPECT_EQ(entry.kind, e.kind);
    EXPECT_EQ(entry.group, e.group);
    EXPECT_EQ(entry.object, e.object);
    EXPECT_EQ(entry.place.scope, e.scope);
    EXPECT_EQ(entry.place.row, e.row);
    EXPECT_EQ(entry.place.column, e.column);
    EXPECT_EQ(entry.invalid, e.invalid);
    EXPECT_EQ(entry.unused, e.unused);
    // An entry's number splits into packet and triplet at 13 per packet: entry 13 is triplet 0 of
    // the second packet, and entry 20 is its triplet 7.
    EXPECT_EQ(entry.packet, i < 13 ? 0 : 1);
    EXPECT_EQ(entry.index, static_cast<int>(i % 13));
  }
  EXPECT_EQ(listing.entries[2].character, U'£');
  EXPECT_EQ(listing.entries[5].character, 0U) << "a mosaic is no character";

  ASSERT_EQ(listing.objects.size(), 2u);
  EXPECT_EQ(listing.objects[0].kind, ObjectKind::Passive);
  EXPECT_EQ(listing.objects[0].definition, 13);
  // The end is the index of the termination marker that closes the object, although that entry
  // still counts as part of object 1 in the table above.
  EXPECT_EQ(listing.objects[0].end, 17);
  ASSERT_EQ(listing.objects[0].origins.size(), 1u);
  // An origin holds x as the column and y as the row, the other way round from the "9,5" in the
  // words.
  EXPECT_EQ(listing.objects[0].origins[0].x, 5);
  EXPECT_EQ(listing.objects[0].origins[0].y, 9);
  EXPECT_EQ(listing.objects[1].number, 2);
  EXPECT_EQ(listing.objects[1].kind, ObjectKind::Active);
  // No marker closes the second object, so its end is the number of entries, 21, one past the last
  // index. Code that looks up the entry at an object's end must allow for this.
  EXPECT_EQ(listing.objects[1].end, 21);
  EXPECT_TRUE(listing.objects[1].origins.empty());
}

TEST(TripletListingTest, RefusedTripletsSayWhy) {
  TTXPage page;
  // Six cells are the designation code, the three cells of the first triplet and two of the
  // second. The first can therefore still be read and is refused for its column, while the other
  // twelve are refused for being incomplete.
  std::string cut = PacketCells(0, {{RowAddress(3), kSetActivePosition, 45}}).substr(0, 6);
  page.AddPacket(26, cut);
  // The adaptive definition is triplet 7 of this packet, the place 0x10 | 7 names, so the second
  // invocation does find an object, but one of another kind. The first invocation points to
  // X/26/3, which the page does not have.
  page.AddPacket(26, PacketCells(1, {{RowAddress(3), kSetActivePosition, 0},
                                     {40, kActiveObjectInvocation, 0x30 | 2},
                                     {40, kActiveObjectInvocation, 0x10 | 7},
                                     {48, kPassiveObjectInvocation, 0x11},
                                     {63, kAddressDisplayRow0, 0x21},
                                     {44, kAddressDisplayRow0, 3},
                                     {RowAddress(9), 0x1A, 0},
                                     {40, kAdaptiveObjectDefinition, 0x10 | 7}}));
  const TripletListing listing = ListTriplets(page, nullptr);
  // The cut packet still takes up its 13 entries, so the 8 triplets of X/26/1 begin at entry 13
  // whatever was lost before them.
  ASSERT_EQ(listing.entries.size(), 21u);
  EXPECT_EQ(listing.entries[0].words, "row 3: active position column 45 (off the page)");
  EXPECT_TRUE(listing.entries[0].invalid);
  for (std::size_t i = 1; i < 13; ++i) {
    EXPECT_EQ(listing.entries[i].words, "not held in full by its packet, which is cut short");
    EXPECT_TRUE(listing.entries[i].invalid);
  }
  // The flag tells whether the triplet itself is refused. The public object page's object lies
  // outside this page and is listed without a mark, and the adaptive definition stays valid
  // although the invocation pointing to it is refused.
  const std::vector<std::pair<std::string, bool>> after = {
      {"row 3: active position column 0", false},
      {"invoke active object at X/26/3 triplet 2 at 3,0 (no object is defined there)", true},
      {"invoke active object 1 at 3,0 (defined as adaptive)", true},
      {"invoke passive object 0x11 of the public object page", false},
      {"row 0: row colour 0x21 (reserved data)", true},
      {"address display row 0 at 44 (row 0 is addressed at 63)", true},
      {"row 9: reserved row mode 0x1A (not a triplet receivers know)", true},
      {"define adaptive object 1", false},
  };
  for (std::size_t i = 0; i < after.size(); ++i) {
    EXPECT_EQ(listing.entries[13 + i].words, after[i].first);
    EXPECT_EQ(listing.entries[13 + i].invalid, after[i].second) << after[i].first;
  }
}

TEST(TripletListingTest, CharactersAreNamedInTheSetsThePageShows) {
  // G2 0x60 is the ohm sign in the Latin set, C in the Greek one; the page's
  // X/28 names the Greek region with the page's own option 7.
  TTXPage page;
  page.SetLanguage(7);
  page.AddPacket(26, PacketCells(0, {{RowAddress(1), kSetActivePosition, 0},
                                     {1, kG2Character, 0x60},
                                     {2, kG0WithoutDiacritic, 0x2A},
                                     {3, kG0Character, 0x41}}));
  // The first listings are made before the page has an X/28, so they show the Latin names that the
  // same triplets lose further down.
  EXPECT_EQ(ListTriplets(page, nullptr).entries[1].words, "column 1: G2 character \u2126");
  EXPECT_EQ(ListTriplets(page, nullptr).entries[2].words, "column 2: G0 character @");
  TestSettings greek;
  // The region sits above the low three bits, which hold the national option. They are left at 0
  // here, and the page's own option 7 still counts.
  greek.defaultG0G2 = 6 << 3;
  page.AddPacket(28, SettingsCells(0, greek));
  const TripletListing listing = ListTriplets(page, nullptr);
  EXPECT_EQ(listing.entries[1].words, "column 1: G2 character C");
  // The expected letter is the Greek capital alpha, which looks like a Latin A but is another
  // character.
  EXPECT_EQ(listing.entries[3].words, "column 3: G0 character Α");

  // The magazine's M/29 counts where the page has no X/28.
  TTXPage other;
  other.SetLanguage(7);
  other.AddPacket(26, PacketCells(0, {{RowAddress(1), kSetActivePosition, 0}, {1, kG2Character, 0x60}}));
  TTXPacket m29;
  m29.row = 29;
  // The cells are the same as those of an X/28/0; only the row number 29 makes the packet the
  // magazine's.
  m29.line.SetCells(SettingsCells(0, greek));
  const std::vector<TTXPacket> magazine = {m29};
  EXPECT_EQ(ListTriplets(other, &magazine).entries[1].words, "column 1: G2 character C");
}

// Typing and the panel take the sets the drawing shows at each level: the
// page's own X/28/0 from Level 1.5, the magazine's M/29 from Level 2.5.
TEST(TripletListingTest, TheSetsAtEachLevelAreTheDrawingsSets) {
  TestSettings greek;
  greek.defaultG0G2 = 6 << 3;
  TTXPage own;
  own.SetLanguage(7);
  own.AddPacket(28, SettingsCells(0, greek));
  TTXPage bare;
  bare.SetLanguage(7);
  TTXPacket m29;
  m29.row = 29;
  m29.line.SetCells(SettingsCells(0, greek));
  const std::vector<TTXPacket> magazine = {m29};
  const struct {
    const char* name;
    // The cases refer to the two pages instead of copying them, so both must be declared before
    // the table and outlive it.
    const TTXPage& page;
    PresentationLevel level;
    int region;
  } cases[] = {
      {"own X/28 at Level 1", own, PresentationLevel::Level1, 0},
      {"own X/28 at Level 1.5", own, PresentationLevel::Level15, 6},
      {"own X/28 at Level 2.5", own, PresentationLevel::Level25, 6},
      {"own X/28 at Level 3.5", own, PresentationLevel::Level35, 6},
      {"M/29 alone at Level 1.5", bare, PresentationLevel::Level15, 0},
      {"M/29 alone at Level 3.5", bare, PresentationLevel::Level35, 6},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The magazine's packets are passed in each case, so region 0 for the bare page at Level 1.5
    // comes from the level and not from a missing M/29.
    const TripletCharacterSets sets = TripletCharacterSetsOf(c.page, &magazine, c.level);
    EXPECT_EQ(sets.region, c.region);
    EXPECT_EQ(sets.table, SelectCharacterTable(c.region, 7));
  }
}

TEST(TripletListingTest, LettersTheSetLacksAreWrittenWithTheirNearestLetter) {
  struct Case {
    const char* name;
    int region;
    int language;
    char32_t character;
    bool planned;
    // This is the code stored in the row, which shows where the triplet is not applied. It is the
    // nearest plain letter, or a space if there is none, as for the arrow. With a diacritic it
    // equals the triplet's data, but a G2 character has a code of its own: l stroke puts 'l' in
    // the row and 0x78 in the triplet.
    int code;  // in the row
    int mode;
    int data;
  };
  const Case cases[] = {
      {"e acute on an English page", 0, 0, U'é', true, 'e', G0WithDiacritic(2), 'e'},
      {"n tilde", 0, 0, U'ñ', true, 'n', G0WithDiacritic(4), 'n'},
      {"o double acute", 0, 0, U'ő', true, 'o', G0WithDiacritic(13), 'o'},
      {"capital N tilde", 0, 0, U'Ñ', true, 'N', G0WithDiacritic(4), 'N'},
      {"l stroke from G2", 0, 0, U'ł', true, 'l', kG2Character, 0x78},
      {"sharp s from G2", 0, 0, U'ß', true, 's', kG2Character, 0x7B},
      {"a sign from G2 without a letter near it", 0, 0, U'↓', true, ' ', kG2Character, 0x2F},
      {"e acute on a German page", 0, 4, U'é', true, 'e', G0WithDiacritic(2), 'e'},
      {"a diaeresis in the German set", 0, 4, U'ä', false, 0, 0, 0},
      {"e acute in the French set", 0, 1, U'é', false, 0, 0, 0},
      {"a plain letter", 0, 0, U'a', false, 0, 0, 0},
      {"the pound sign of the English set", 0, 0, U'£', false, 0, 0, 0},
      {"neither G2 nor a mark makes the euro sign", 0, 0, U'€', false, 0, 0, 0},
      {"no character set for the region", 5, 0, U'é', false, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TTXPage page;
    page.SetRegion(c.region);
    page.SetLanguage(c.language);
    EnhancedLetter letter;
    const TripletCharacterSets sets = TripletCharacterSetsOf(page, nullptr, PresentationLevel::Level15);
    ASSERT_EQ(PlanEnhancedLetter(c.character, sets, letter), c.planned);
    // Without a plan there is no letter to compare, and the zeros in those cases are only fillers.
    // A plan is refused both when the set already has the character and when no triplet can make
    // it.
    if (!c.planned) continue;
    EXPECT_EQ(letter.code, c.code);
    EXPECT_EQ(letter.mode, c.mode);
    EXPECT_EQ(letter.data, c.data);
    // Reading the planned triplet back through the same sets must give the character asked for, so
    // the mode and data are checked against the listing's side as well as against the table.
    EXPECT_EQ(TripletCharacter(sets, letter.mode, letter.data), c.character);
  }

  // A Cyrillic letter with a mark is made from the set's own letter.
  TTXPage russian;
  russian.SetRegion(4);
  russian.SetLanguage(1);
  const TripletCharacterSets sets = TripletCharacterSetsOf(russian, nullptr, PresentationLevel::Level15);
  EnhancedLetter letter;
  ASSERT_TRUE(PlanEnhancedLetter(U'\u04D2', sets, letter));  // A with diaeresis
  EXPECT_EQ(letter.mode, G0WithDiacritic(8));
  // The data is a code in the Cyrillic set, not a Latin letter, so it is mapped through the table
  // to show that it stands for U+0410, the letter without its mark. The row gets the same code.
  EXPECT_EQ(MapCharacterIn(letter.data, sets.table, sets.region), U'\u0410');
  EXPECT_EQ(letter.code, letter.data);
}

}  // namespace
