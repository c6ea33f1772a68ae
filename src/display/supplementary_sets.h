// SPDX-License-Identifier: GPL-3.0-or-later
// The characters that enhanced pages add to the national sets: the G2
// supplementary set of each national option (Latin, Cyrillic, Greek, Arabic),
// the G3 set of smooth mosaics and line drawing characters, and G0 characters
// carrying one of the fifteen diacritical marks of G2 column 4.
//
// Every function returns a Unicode code point that the teletext font carries.
// Some lie beyond U+FFFF (the smooth mosaics of the Symbols for Legacy
// Computing block), hence char32_t: never store the result in a char16_t.
// Where Unicode has the character, that is the code point; the rest are in
// the font's private-use area, all listed in fonts/README.md.
#pragma once

enum class G2Set { Latin, Cyrillic, Greek, Arabic };

// The diacritical marks by number, as X/26 triplets and G2 column 4 give them.
enum DiacriticalMark : int {
  kNoMark = 0,
  kGrave = 1,
  kAcute = 2,
  kCircumflex = 3,
  kTilde = 4,
  kMacron = 5,
  kBreve = 6,
  kDotAbove = 7,
  kDiaeresis = 8,
  kDotBelow = 9,
  kRingAbove = 10,
  kCedilla = 11,
  kUnderline = 12,
  kDoubleAcute = 13,
  kOgonek = 14,
  kCaron = 15,
};
constexpr int kMarkCount = 15;

// A G0 character of the basic Latin set (0x21-0x7E) with a mark for which
// Unicode has no precomposed letter is at kComposedBase + (mark - 1) * 0x60 +
// (character - 0x20); the dot below alone (G2 0x49) is the space's slot.
constexpr char32_t kComposedBase = 0xE800;

// The character of G2 code `code` (0x20-0x7F; only the low seven bits count,
// and codes below 0x20 show a space). Column 4 (0x41-0x4F) holds the marks
// as spacing characters; unused positions show a space.
char32_t G2Character(G2Set set, int code);

// The character of G3 code `code` (0x20-0x7F; only the low seven bits count,
// codes below 0x20 and unused positions show a space).
char32_t G3Character(int code);

// `base` (a G0 character as the national set shows it) with diacritical mark
// `mark` (1-15): the precomposed letter where Unicode has one, a private-use
// composition for the basic Latin characters 0x21-0x7E, and the spacing mark
// for a space. Mark 0, an unknown mark, or a base that carries no composition
// (one that has a mark already, or a sign outside basic Latin) give `base`.
char32_t WithDiacritic(char32_t base, int mark);

// The G2 set that goes with the G0 set of `language` (0-7) in `region`, as
// character_sets.h selects it: Cyrillic with the Cyrillic tables, Greek with
// Greek, and Arabic throughout regions 8 and 10 (their Hebrew and Arabic
// tables, and the Latin ones beside them); Latin everywhere else.
G2Set G2SetForRegion(int region, int language);
