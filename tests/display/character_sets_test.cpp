// SPDX-License-Identifier: GPL-3.0-or-later
#include "display/character_sets.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>

#include "diag_capture.h"

namespace {

using T = CharacterTable;

// Checks how a character code, a language and a region become the Unicode character shown.
// SelectCharacterTable picks a table from region and language, and MapCharacter answers with the
// character for a code in that table. The mapping is tested by a list of chosen positions and by a
// sweep over the Latin tables, the choice of table by a full grid of regions and languages. The
// tests keep apart two failures that both show a question mark: an unavailable combination stays
// silent, while an unimplemented region also writes a diagnostic line.
struct MappingCase {
  int region;
  int language;
  // May have bit 7 set: 0xA3 has to give the same pound sign as 0x23.
  int code;
  char16_t expected;
};

// The distinctive positions of every table, reached through a region and
// language that select it.
const MappingCase kMappingCases[] = {
    // English
    {0, 0, 0x23, 0x00A3},
    {0, 0, 0x24, u'$'},
    {0, 0, 0x5B, 0x2190},
    {0, 0, 0x5F, u'#'},
    {0, 0, 0x60, 0x2014},
    {0, 0, 0x7C, 0x2016},
    {0, 0, 0x7E, 0x00F7},
    {0, 0, 0x7F, 0xE65F},
    {0, 0, u'A', u'A'},
    {0, 0, 0x20, u' '},
    {0, 0, 0x05, 0x05},
    // French
    {0, 1, 0x23, 0x00E9},
    {0, 1, 0x40, 0x00E0},
    {0, 1, 0x5F, u'#'},
    {0, 1, 0x7E, 0x00E7},
    // Swedish/Finnish/Hungarian in regions 0, 1 and 2 alike
    {0, 2, 0x5C, 0x00D6},
    {0, 2, 0x7C, 0x00F6},
    {1, 2, 0x5C, 0x00D6},
    {1, 2, 0x7C, 0x00F6},
    {2, 2, 0x5C, 0x00D6},
    {2, 2, 0x7C, 0x00F6},
    {0, 2, 0x24, 0x00A4},
    {0, 2, 0x5F, u'_'},
    // Czech/Slovak, and Estonian (region 4, language 2) with the same table
    {0, 3, 0x24, 0x016F},
    {0, 3, 0x7E, 0x0161},
    {4, 2, 0x24, 0x016F},
    {4, 3, 0x5B, 0x0165},
    // German
    {0, 4, 0x40, 0x00A7},
    {0, 4, 0x5E, u'^'},
    {0, 4, 0x60, 0x00B0},
    {4, 4, 0x7E, 0x00DF},
    // Portuguese/Spanish
    {0, 5, 0x23, 0x00E7},
    {0, 5, 0x40, 0x00A1},
    {2, 5, 0x60, 0x00BF},
    {0, 5, 0x7C, 0x00F1},
    // Italian
    {0, 6, 0x40, 0x00E9},
    {0, 6, 0x5B, 0x00B0},
    {1, 6, 0x7E, 0x00EC},
    // Polish
    {1, 0, 0x24, 0x0144},
    {1, 0, 0x5B, 0x01B5},
    {1, 0, 0x7E, 0x017A},
    // Turkish
    {2, 3, 0x23, 0x0167},
    {2, 3, 0x40, 0x0130},
    {6, 3, 0x60, 0x0131},
    {6, 3, 0x5F, 0x011E},
    // Serbian/Croatian/Slovenian
    {4, 0, 0x24, 0x00CB},
    {3, 5, 0x5D, 0x0110},
    {4, 0, 0x7D, 0x0111},
    // Rumanian
    {3, 7, 0x40, 0x0162},
    {3, 7, 0x5F, 0x0131},
    {3, 7, 0x7E, 0x00EE},
    // Lettish/Lithuanian
    {4, 6, 0x40, 0x0160},
    {4, 6, 0x5C, 0x0229},
    {4, 6, 0x7E, 0x012F},
    {4, 6, 0x23, u'#'},
    // Russian/Bulgarian
    {4, 1, 0x40, 0x042E},
    {4, 1, 0x41, 0x0410},
    {4, 1, 0x59, 0x042A},
    {4, 1, 0x5F, 0x042B},
    {4, 1, 0x60, 0x044E},
    {4, 1, 0x6E, 0x043D},
    {4, 1, 0x70, 0x043F},
    {4, 1, 0x7E, 0x0447},
    {4, 1, 0x7F, 0xE65F},
    {4, 1, 0x23, u'#'},
    {4, 1, 0x30, u'0'},
    // Ukrainian: the Russian table with its own letters
    {4, 5, 0x59, 0x0406},
    {4, 5, 0x5C, 0x0404},
    {4, 5, 0x5F, 0x0407},
    {4, 5, 0x79, 0x0456},
    {4, 5, 0x7C, 0x0454},
    {4, 5, 0x6E, 0x043D},
    {4, 5, 0x70, 0x043F},
    {4, 5, 0x41, 0x0410},
    // Greek
    {6, 7, 0x3C, 0x00AB},
    {6, 7, 0x3E, 0x00BB},
    {6, 7, 0x40, 0x0390},
    {6, 7, 0x41, 0x0391},
    {6, 7, 0x52, 0x0374},
    {6, 7, 0x7E, 0x03CE},
    {6, 7, 0x7F, 0xE65F},
    {6, 7, 0x3D, u'='},
    // Hebrew: English with the letters at 0x60-0x7A and the sheqel sign
    {10, 5, 0x60, 0x05D0},
    {10, 5, 0x7A, 0x05EA},
    {10, 5, 0x7B, 0x20AA},
    {10, 5, 0x23, 0x00A3},
    {10, 5, 0x7C, 0x2016},
    {10, 5, 0x5B, 0x2190},
    // Arabic
    {8, 7, 0x30, u'0'},
    {8, 7, 0x3C, u'>'},
    {8, 7, 0x3E, u'<'},
    {8, 7, 0x41, 0xE621},
    {8, 7, 0x23, 0xE603},
    {8, 7, 0x3F, 0xE61F},
    {8, 7, 0x40, 0xE620},
    {8, 7, 0x7F, 0xE65F},
    {10, 7, 0x20, u' '},
    {10, 7, 0x2C, 0xE60C},
    {10, 7, 0x2D, u'-'},
    {10, 7, 0x3A, u':'},
    {10, 7, 0x3B, 0xE61B},
    {10, 7, 0x3D, u'='},
    {10, 7, 0x26, 0xE606},
    {10, 7, 0x00, 0xE5E0},
    // Plain
    {0, 7, 0x23, u'#'},
    {1, 5, 0x23, u'#'},
    {1, 5, 0x7F, 0xE65F},
    {8, 2, 0x60, u'`'},
    {10, 0, 0x7E, u'~'},
    // Unavailable: every code, the space and the block included
    {3, 0, 0x20, u'?'},
    {3, 0, 0x41, u'?'},
    {3, 0, 0x7F, u'?'},
    {4, 7, 0x23, u'?'},
    {6, 0, 0x41, u'?'},
    // Bit 7 is ignored
    {0, 0, 0xA3, 0x00A3},
    {4, 1, 0xC1, 0x0410},
    {0, 0, 0xFF, 0xE65F},
};

TEST(MapCharacterTest, MapsTheDistinctivePositionsOfEveryTable) {
  // Must exist before the first mapping, so that a line written by any case is caught.
  DiagCapture diag;
  for (const MappingCase& c : kMappingCases) {
    // Compared as integers, so that a failure prints code numbers, not characters.
    EXPECT_EQ(static_cast<int>(MapCharacter(c.code, c.language, c.region)), static_cast<int>(c.expected))
        << "region " << c.region << " language " << c.language << " code 0x" << std::hex << c.code;
  }
  // The unavailable combinations in the list, such as region 3 with language 0, have to give their
  // question mark without a diagnostic line.
  EXPECT_EQ(diag.Text(), "");
}

// A Latin table replaces nothing but the thirteen national positions and the block.
TEST(MapCharacterTest, LatinTablesKeepEveryOtherCode) {
  // These codes may differ from table to table and are passed over below; the cases above check
  // them. 0x7F is not among them because it becomes the block in every Latin table.
  const int nationalPositions[] = {0x23, 0x24, 0x40, 0x5B, 0x5C, 0x5D, 0x5E,
                                   0x5F, 0x60, 0x7B, 0x7C, 0x7D, 0x7E};
  for (int region : {0, 1, 2, 3, 4, 6}) {
    for (int language = 0; language < 8; ++language) {
      const T table = SelectCharacterTable(region, language);
      // Relies on the order of the enumerators: the Latin tables come up to LettishLithuanian, the
      // Cyrillic ones and Unavailable after it. A Latin table added behind it would be skipped
      // here without a failure.
      if (static_cast<int>(table) > static_cast<int>(T::LettishLithuanian)) continue;
      // Starts at 0, so the control codes below 0x20 have to come through unchanged too.
      for (int code = 0; code < 0x7F; ++code) {
        if (std::find(std::begin(nationalPositions), std::end(nationalPositions), code) !=
            std::end(nationalPositions)) {
          continue;
        }
        // An assertion, so the first wrong code ends the test instead of repeating the failure for
        // up to a hundred others.
        ASSERT_EQ(static_cast<int>(MapCharacter(code, language, region)), code)
            << "region " << region << " language " << language << " code 0x" << std::hex << code;
      }
      EXPECT_EQ(MapCharacter(0x7F, language, region), kBlockCharacter);
    }
  }
}

TEST(SelectCharacterTableTest, FollowsTheRegionAndLanguageTable) {
  // Region numbers have gaps, so the grid is indexed by position in this list: region 6 is row 5,
  // and its language 7 is expected[5][7], Greek.
  const int regions[] = {0, 1, 2, 3, 4, 6, 8, 10};
  const T N = T::Unavailable;
  const T P = T::Plain;
  // One row for each entry of regions, one column for each language from 0 to 7.
  const T expected[8][8] = {
      {T::English, T::French, T::SwedishFinnishHungarian, T::CzechSlovak, T::German, T::PortugueseSpanish,
       T::Italian, P},
      {T::Polish, T::French, T::SwedishFinnishHungarian, T::CzechSlovak, T::German, P, T::Italian, P},
      {T::English, T::French, T::SwedishFinnishHungarian, T::Turkish, T::German, T::PortugueseSpanish,
       T::Italian, P},
      {N, N, N, N, N, T::SerbianCroatianSlovenian, N, T::Rumanian},
      {T::SerbianCroatianSlovenian, T::RussianBulgarian, T::CzechSlovak, T::CzechSlovak, T::German,
       T::Ukrainian, T::LettishLithuanian, N},
      {N, N, N, T::Turkish, N, N, N, T::Greek},
      {T::English, T::French, P, P, P, P, P, T::Arabic},
      {P, P, P, P, P, T::Hebrew, P, T::Arabic},
  };
  for (int r = 0; r < 8; ++r) {
    for (int language = 0; language < 8; ++language) {
      EXPECT_EQ(SelectCharacterTable(regions[r], language), expected[r][language])
          << "region " << regions[r] << " language " << language;
    }
  }
  // Language 0 is valid in itself, so the region alone leads to NotImplemented, in the gaps
  // between known numbers as well as below and above them.
  for (int region : {-1, 5, 7, 9, 11, 12, 1000}) {
    EXPECT_EQ(SelectCharacterTable(region, 0), T::NotImplemented) << "region " << region;
  }
  // A known region with a language outside 0 to 7 is Unavailable, not NotImplemented, on either
  // side of the range.
  EXPECT_EQ(SelectCharacterTable(0, 8), T::Unavailable);
  EXPECT_EQ(SelectCharacterTable(8, -1), T::Unavailable);
}

TEST(MapCharacterTest, UnimplementedRegionShowsQuestionMarkAndSaysSoForEveryCode) {
  DiagCapture diag;
  // The region is judged before the code: even the space and the block, which are the same in all
  // Latin tables, turn into question marks.
  EXPECT_EQ(MapCharacter(0x41, 0, 5), u'?');
  EXPECT_EQ(MapCharacter(0x20, 3, 5), u'?');
  EXPECT_EQ(MapCharacter(0x7F, 0, -2), u'?');
  // One line for each call, in order; the second call for region 5 is reported again, not merged
  // with the first.
  EXPECT_EQ(diag.Text(),
            "Sorry, region not implemented: 5\n"
            "Sorry, region not implemented: 5\n"
            "Sorry, region not implemented: -2\n");
}

}  // namespace
