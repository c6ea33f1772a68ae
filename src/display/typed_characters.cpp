// SPDX-License-Identifier: GPL-3.0-or-later
#include "display/typed_characters.h"

#include <algorithm>
#include <array>
#include <map>
#include <vector>

namespace {

using T = CharacterTable;

constexpr int kTableCount = static_cast<int>(T::NotImplemented) + 1;
constexpr int kFirstCode = 0x20;
constexpr int kBlockCode = 0x7F;
constexpr char32_t kBlackSquare = 0x25A0;
constexpr char32_t kNotSign = 0x00AC;

constexpr const char* kTableNames[kTableCount] = {
    "English",
    "French",
    "Swedish/Finnish/Hungarian",
    "Czech/Slovak",
    "German",
    "Portuguese/Spanish",
    "Italian",
    "Polish",
    "Turkish",
    "Serbian/Croatian/Slovenian",
    "Rumanian",
    "Lettish/Lithuanian",
    "Russian/Bulgarian",
    "Ukrainian",
    "Greek",
    "Hebrew",
    "Arabic",
    "basic Latin",
    nullptr,
    nullptr,
};

// What the Arabic set's codes are, as the teletext font draws them (the
// table shows them at private-use code points): the signs, then the letters
// of 0x40-0x7E as Unicode's presentation forms. The arrangement is the
// program's own (fonts/arabic_map.txt).
struct ArabicSign {
  int code;
  char32_t character;
};
constexpr ArabicSign kArabicSigns[] = {
    {0x23, 0xFEFB},  // lam with alef, isolated
    {0x26, 0xFEFC},  // lam with alef, final
    {0x27, 0x0640},  // tatweel
    {0x2C, 0x060C},  // comma
    {0x3B, 0x061B},  // semicolon
    {0x3F, 0x061F},  // question mark
};
constexpr int kFirstArabicLetterCode = 0x40;
constexpr char16_t kArabicLetters[0x7F - kFirstArabicLetterCode] = {
    // 0x40-0x63: the isolated forms, hamza to yeh
    0xFE80, 0xFE81, 0xFE83, 0xFE85, 0xFE87, 0xFE89, 0xFE8D, 0xFE8F, 0xFE93, 0xFE95, 0xFE99, 0xFE9D, 0xFEA1,
    0xFEA5, 0xFEA9, 0xFEAB, 0xFEAD, 0xFEAF, 0xFEB1, 0xFEB5, 0xFEB9, 0xFEBD, 0xFEC1, 0xFEC5, 0xFEC9, 0xFECD,
    0xFED1, 0xFED5, 0xFED9, 0xFEDD, 0xFEE1, 0xFEE5, 0xFEE9, 0xFEED, 0xFEEF, 0xFEF1,
    // 0x64-0x7A: the initial forms of the letters that join on both sides
    0xFE91, 0xFE97, 0xFE9B, 0xFE9F, 0xFEA3, 0xFEA7, 0xFEB3, 0xFEB7, 0xFEBB, 0xFEBF, 0xFEC3, 0xFEC7, 0xFECB,
    0xFECF, 0xFED3, 0xFED7, 0xFEDB, 0xFEDF, 0xFEE3, 0xFEE7, 0xFEEB, 0xFEF3, 0xFE8B,
    // 0x7B-0x7E: medial ain, ghain and heh, final yeh
    0xFECC, 0xFED0, 0xFEEC, 0xFEF2};

// The 36 letters of the isolated forms in Unicode's order, by how many
// presentation forms each has (isolated, final, initial, medial), which is
// how Unicode lays them out from U+FE80 on.
constexpr int kArabicLetterCount = 36;
constexpr int kArabicFormCounts[kArabicLetterCount] = {1, 2, 2, 2, 2, 4, 2, 4, 2, 4, 4, 4, 4, 4, 2, 2, 2, 2,
                                                       4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 2, 2, 4};
constexpr char32_t kFirstPresentationForm = 0xFE80;

// The letter's own code point: hamza to ghain, then feh to yeh.
constexpr char32_t ArabicLetter(int index) { return index < 26 ? 0x0621 + index : 0x0641 + (index - 26); }

using Codes = std::map<char32_t, int>;

// A character that stands for one the table shows at `code`; a character
// the table shows itself keeps its own code.
void AddAlias(Codes& codes, char32_t character, int code) {
  if (code >= 0) codes.emplace(character, code);
}

int CodeOf(const Codes& codes, char32_t character) {
  const auto found = codes.find(character);
  return found == codes.end() ? -1 : found->second;
}

void AddArabic(Codes& codes) {
  for (const ArabicSign& sign : kArabicSigns) codes.emplace(sign.character, sign.code);
  for (int code = kFirstArabicLetterCode; code < kBlockCode; ++code) {
    codes.emplace(kArabicLetters[code - kFirstArabicLetterCode], code);
  }
  char32_t forms = kFirstPresentationForm;
  for (int letter = 0; letter < kArabicLetterCount; ++letter) {
    const int isolated = CodeOf(codes, forms);
    AddAlias(codes, ArabicLetter(letter), isolated);
    if (kArabicFormCounts[letter] >= 2) AddAlias(codes, forms + 1, isolated);
    if (kArabicFormCounts[letter] == 4) AddAlias(codes, forms + 3, CodeOf(codes, forms + 2));
    forms += static_cast<char32_t>(kArabicFormCounts[letter]);
  }
}

struct CodeOfCharacter {
  char32_t character;
  int code;
  bool operator<(const CodeOfCharacter& other) const { return character < other.character; }
};
using InverseTable = std::vector<CodeOfCharacter>;

InverseTable BuildInverse(CharacterTable table) {
  if (table == T::Unavailable || table == T::NotImplemented) return {};
  Codes codes;
  if (table == T::Arabic) AddArabic(codes);
  for (int code = kFirstCode; code <= kBlockCode; ++code) codes.emplace(MapCharacterIn(code, table, 0), code);
  AddAlias(codes, kBlackSquare, kBlockCode);
  if (table == T::English) AddAlias(codes, kNotSign, kBlockCode);
  InverseTable inverse;
  inverse.reserve(codes.size());
  for (const auto& [character, code] : codes) inverse.push_back({character, code});
  return inverse;
}

const InverseTable& InverseOf(CharacterTable table) {
  static const std::array<InverseTable, kTableCount> inverses = [] {
    std::array<InverseTable, kTableCount> all;
    for (int i = 0; i < kTableCount; ++i) all[static_cast<std::size_t>(i)] = BuildInverse(static_cast<T>(i));
    return all;
  }();
  return inverses[static_cast<std::size_t>(table)];
}

}  // namespace

int CodeForCharacter(char32_t character, CharacterTable table) {
  const int index = static_cast<int>(table);
  if (index < 0 || index >= kTableCount) return -1;
  const InverseTable& inverse = InverseOf(table);
  const auto found = std::lower_bound(inverse.begin(), inverse.end(), CodeOfCharacter{character, 0});
  return found != inverse.end() && found->character == character ? found->code : -1;
}

const char* CharacterTableName(CharacterTable table) {
  const int index = static_cast<int>(table);
  return index >= 0 && index < kTableCount ? kTableNames[index] : nullptr;
}
