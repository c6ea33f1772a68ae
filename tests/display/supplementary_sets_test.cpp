// SPDX-License-Identifier: GPL-3.0-or-later
// The supplementary sets of enhanced pages: G2, G3 and the G0 characters with
// diacritical marks.
#include "display/supplementary_sets.h"

#include <gtest/gtest.h>

namespace {

// The private code for a base character with a mark: a block of 0x60 codes for each mark, counted
// from 1, with the base's distance from space as the place in the block. For mark 2 and 'a' that
// is 0x60 + 0x41, so kComposedBase + 0xA1. The base must not lie below space, or the unsigned
// subtraction wraps.
constexpr char32_t Composed(char32_t base, int mark) {
  return kComposedBase + static_cast<char32_t>((mark - 1) * 0x60) + (base - U' ');
}

// Besides assigned characters, the cases cover the edges: 0xA3 gives the same pound sign as 0x23
// because bit 7 is ignored, and the control code 0x05 and unassigned positions such as Latin 0x59
// give a space.
TEST(SupplementarySetsTest, G2CharactersOfEachSet) {
  struct Case {
    G2Set set;
    int code;
    char32_t expected;
  };
  const Case cases[] = {
      {G2Set::Latin, 0x23, U'\u00A3'},  {G2Set::Latin, 0x24, U'$'},         {G2Set::Latin, 0x41, U'\u02CB'},
      {G2Set::Latin, 0x48, U'\u00A8'},  {G2Set::Latin, 0x4F, U'\u02C7'},    {G2Set::Latin, 0x56, U'\u20A0'},
      {G2Set::Latin, 0x59, U' '},       {G2Set::Latin, 0x5F, U'\u215E'},    {G2Set::Latin, 0x6F, U'\u0149'},
      {G2Set::Latin, 0x7F, U'\u25A0'},  {G2Set::Latin, 0xA3, U'\u00A3'},    {G2Set::Latin, 0x05, U' '},
      {G2Set::Cyrillic, 0x24, U' '},    {G2Set::Cyrillic, 0x59, U'\u0141'}, {G2Set::Cyrillic, 0x60, U'D'},
      {G2Set::Cyrillic, 0x7F, U'z'},    {G2Set::Greek, 0x21, U'a'},         {G2Set::Greek, 0x3F, U'x'},
      {G2Set::Greek, 0x50, U'?'},       {G2Set::Greek, 0x5B, U'\u038F'},    {G2Set::Greek, 0x6E, U'\u0386'},
      {G2Set::Greek, 0x7E, U'\u0388'},  {G2Set::Arabic, 0x30, U'\u0660'},   {G2Set::Arabic, 0x39, U'\u0669'},
      {G2Set::Arabic, 0x40, U'\u00E0'}, {G2Set::Arabic, 0x41, U'A'},        {G2Set::Arabic, 0x5B, U'\u00EB'},
      {G2Set::Arabic, 0x7E, U'\u00E7'}, {G2Set::Arabic, 0x21, U'\uFE8E'},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(G2Character(c.set, c.code), c.expected) << int(c.set) << " 0x" << std::hex << c.code;
  }
}

// Ties two functions together: code 0x40 + mark in a G2 set must equal a space carrying that mark.
// For mark 1 this is code 0x41, the Latin U+02CB of the test above.
TEST(SupplementarySetsTest, ColumnFourIsTheMarksAloneAsASpaceWithTheMarkShowsThem) {
  for (int mark = 1; mark <= kMarkCount; ++mark) {
    const char32_t alone = WithDiacritic(U' ', mark);
    EXPECT_NE(alone, U' ') << mark;
    for (G2Set set : {G2Set::Latin, G2Set::Cyrillic, G2Set::Greek}) {
      EXPECT_EQ(G2Character(set, 0x40 + mark), alone) << int(set) << " mark " << mark;
    }
  }
  // Without a spacing form to use, this mark falls back to the private code, here the first place
  // in its block since the base is a space.
  EXPECT_EQ(WithDiacritic(U' ', kDotBelow), Composed(U' ', kDotBelow)) << "no spacing dot below in Unicode";
  // 0x40 would be mark 0, which is no mark, so it is a plain space and the loop starts at 1.
  EXPECT_EQ(G2Character(G2Set::Latin, 0x40), U' ');
  EXPECT_EQ(G2Character(G2Set::Arabic, 0x48), U'H') << "the Arabic set has letters there";
}

// Same edge rules as for G2: 0xA0 reads as 0x20, while 0x1F, 0x5F and 0x7F give a space.
TEST(SupplementarySetsTest, G3SmoothMosaicsAndLineDrawing) {
  struct Case {
    int code;
    char32_t expected;
  };
  const Case cases[] = {
      {0x20, U'\U0001FB3C'}, {0x25, U'\u25E3'},     {0x2B, U'\U0001FB46'}, {0x2F, U'\u2592'},
      {0x3F, U'\u2588'},     {0x44, U'\U0001FBA4'}, {0x4F, U'\u25CB'},     {0x5A, U'\u253C'},
      {0x5F, U' '},          {0x60, U'\U0001FB52'}, {0x75, U'\u25E4'},     {0x7D, U'\U0001FB6F'},
      {0x7F, U' '},          {0x1F, U' '},          {0xA0, U'\U0001FB3C'},
  };
  for (const Case& c : cases) EXPECT_EQ(G3Character(c.code), c.expected) << std::hex << c.code;
}

// Three outcomes are possible. A pair with a Unicode letter of its own gives that letter, a basic
// Latin base without one gives the private code from Composed, and otherwise the base comes back
// unchanged. The last covers marks out of range, such as 16 and -1.
TEST(SupplementarySetsTest, DiacriticsComposeToUnicodeLettersOrPrivateCompositions) {
  struct Case {
    char32_t base;
    int mark;
    char32_t expected;
  };
  const Case cases[] = {
      {U'e', kAcute, U'\u00E9'},
      {U'E', kCircumflex, U'\u00CA'},
      {U'u', kDoubleAcute, U'\u0171'},
      {U'z', kCaron, U'\u017E'},
      {U'i', kAcute, U'\u00ED'},
      {U'a', kDotBelow, U'\u1EA1'},
      {U'g', kCedilla, U'\u0123'},
      {U'\u0438', kBreve, U'\u0439'},  // Cyrillic short i
      {U'\u0435', kDiaeresis, U'\u0451'},
      {U'\u03B1', kAcute, U'\u03AC'},  // Greek alpha with tonos
      {U'q', kAcute, Composed(U'q', kAcute)},
      {U'a', kUnderline, Composed(U'a', kUnderline)},
      {U'#', kTilde, Composed(U'#', kTilde)},
      {U'~', kCaron, Composed(U'~', kCaron)},
      {U'\u00E9', kGrave, U'\u00E9'},  // already marked
      {U'\u00A3', kGrave, U'\u00A3'},  // no composition outside basic Latin
      {U'e', kNoMark, U'e'},
      {U'e', 16, U'e'},
      {U'e', -1, U'e'},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(WithDiacritic(c.base, c.mark), c.expected)
        << std::hex << int(c.base) << " mark " << std::dec << c.mark;
  }
}

// Region and language decide together: in region 4, languages 1 and 5 select Cyrillic but 0 and 6
// Latin, and in region 6 language 7 selects Greek but 3 Latin. Regions 3, 5 and -1 come out as
// Latin.
TEST(SupplementarySetsTest, G2SetFollowsTheNationalSet) {
  struct Case {
    int region;
    int language;
    G2Set expected;
  };
  const Case cases[] = {
      {0, 0, G2Set::Latin},    {2, 3, G2Set::Latin},  {4, 0, G2Set::Latin},   {4, 1, G2Set::Cyrillic},
      {4, 5, G2Set::Cyrillic}, {4, 6, G2Set::Latin},  {6, 3, G2Set::Latin},   {6, 7, G2Set::Greek},
      {8, 0, G2Set::Arabic},   {8, 7, G2Set::Arabic}, {10, 5, G2Set::Arabic}, {10, 0, G2Set::Arabic},
      {3, 0, G2Set::Latin},    {5, 0, G2Set::Latin},  {-1, 9, G2Set::Latin},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(G2SetForRegion(c.region, c.language), c.expected) << c.region << "/" << c.language;
  }
}

}  // namespace
