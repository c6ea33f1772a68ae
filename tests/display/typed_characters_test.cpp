// SPDX-License-Identifier: GPL-3.0-or-later
#include "display/typed_characters.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

namespace {

using T = CharacterTable;

constexpr int kTableCount = static_cast<int>(T::NotImplemented) + 1;

bool ShowsCharacters(T table) { return table != T::Unavailable && table != T::NotImplemented; }

// Every character that a table shows types the code that shows it, and no
// other: no two codes of one table show the same character.
TEST(TypedCharactersTest, EveryCharacterOfEveryTableTypesItsOwnCode) {
  for (int index = 0; index < kTableCount; ++index) {
    const T table = static_cast<T>(index);
    if (!ShowsCharacters(table)) continue;
    for (int code = 0x20; code <= 0x7F; ++code) {
      const char16_t shown = MapCharacterIn(code, table, 0);
      EXPECT_EQ(CodeForCharacter(shown, table), code)
          << CharacterTableName(table) << " code 0x" << std::hex << code << " U+" << int{shown};
    }
  }
}

TEST(TypedCharactersTest, CharactersThatATableDoesNotShowHaveNoCode) {
  const struct {
    T table;
    char32_t character;
  } cases[] = {
      {T::English, U'\u00E9'},  // é
      {T::English, U'_'},       // 0x5F shows #
      {T::French, U'\u00A3'},   // £
      {T::French, U'\u00C9'},   // É: only the small letter
      {T::German, U'\u00E9'},   // é
      {T::RussianBulgarian, U'A'},
      {T::RussianBulgarian, U'\u0456'},  // і: Ukrainian only
      {T::Greek, U'a'},
      {T::Hebrew, U'a'},
      {T::Arabic, U'a'},
      {T::Arabic, U'?'},       // 0x3F is the Arabic question mark
      {T::Arabic, U'\u0661'},  // Arabic-Indic digits are G2's
      {T::Arabic, U'\uFEF7'},  // lam-alef with hamza: G2 as well
      {T::Plain, U'\u00A3'},
      {T::Unavailable, U' '},
      {T::NotImplemented, U'A'},
      {T::French, U'\u00AC'},  // the not sign types the block only in English
  };
  for (const auto& c : cases) {
    EXPECT_EQ(CodeForCharacter(c.character, c.table), -1)
        << static_cast<int>(c.table) << " U+" << std::hex << static_cast<unsigned>(c.character);
  }
}

TEST(TypedCharactersTest, KeyboardCharactersForTheBlockAndArabicLetters) {
  const struct {
    T table;
    char32_t character;
    int code;
  } cases[] = {
      {T::English, U'\u25A0', 0x7F},  // the black square, as the status line shows the block
      {T::Greek, U'\u25A0', 0x7F},
      {T::Arabic, U'\u25A0', 0x7F},
      {T::English, U'\u00AC', 0x7F},  // the UK keyboard's not sign
      // Arabic letters as the keyboard types them take their isolated form.
      {T::Arabic, U'\u0621', 0x40},  // hamza
      {T::Arabic, U'\u0627', 0x46},  // alef
      {T::Arabic, U'\u0628', 0x47},  // beh
      {T::Arabic, U'\u063A', 0x59},  // ghain
      {T::Arabic, U'\u0641', 0x5A},  // feh
      {T::Arabic, U'\u064A', 0x63},  // yeh
      {T::Arabic, U'\u0640', 0x27},  // tatweel
      {T::Arabic, U'\u060C', 0x2C},  // comma
      // Presentation forms: final as isolated, medial as initial, where the
      // set has no form of its own.
      {T::Arabic, U'\uFE90', 0x47},  // beh final
      {T::Arabic, U'\uFE92', 0x64},  // beh medial
      {T::Arabic, U'\uFE8A', 0x45},  // yeh with hamza final
      {T::Arabic, U'\uFE8C', 0x7A},  // yeh with hamza medial
      {T::Arabic, U'\uFECC', 0x7B},  // ain medial
      {T::Arabic, U'\uFEF2', 0x7E},  // yeh final
      {T::Arabic, U'\uFEFC', 0x26},  // lam-alef final
      {T::Arabic, U'1', 0x31},
      {T::Arabic, U'<', 0x3E},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(CodeForCharacter(c.character, c.table), c.code)
        << static_cast<int>(c.table) << " U+" << std::hex << static_cast<unsigned>(c.character);
  }
}

// The Arabic codes mean what the teletext font draws for them: every line
// of the font's map, the code at U+E5E0 plus the code and the character
// whose glyph it shows.
TEST(TypedCharactersTest, ArabicCodesAreTheLettersThatTheFontDraws) {
  std::ifstream map(WXMIV_FONTS_DIR "/arabic_map.txt");
  ASSERT_TRUE(map.is_open());
  int lines = 0;
  for (std::string line; std::getline(map, line);) {
    if (line.empty() || line[0] == ';') continue;
    std::istringstream fields(line);
    std::string cell;
    std::string shown;
    fields >> cell >> shown;
    ASSERT_EQ(cell.substr(0, 2), "U+") << line;
    const int code = std::stoi(cell.substr(2), nullptr, 16) - 0xE5E0;
    const auto character = static_cast<char32_t>(std::stoul(shown.substr(2), nullptr, 16));
    if (code < 0x20) continue;  // control codes, shown as spaces
    EXPECT_EQ(CodeForCharacter(character, T::Arabic), code) << line;
    ++lines;
  }
  EXPECT_EQ(lines, 0x5F);
}

TEST(TypedCharactersTest, TablesThatShowCharactersHaveNames) {
  for (int index = 0; index < kTableCount; ++index) {
    const T table = static_cast<T>(index);
    EXPECT_EQ(CharacterTableName(table) != nullptr, ShowsCharacters(table)) << index;
  }
  EXPECT_STREQ(CharacterTableName(T::RussianBulgarian), "Russian/Bulgarian");
}

}  // namespace
