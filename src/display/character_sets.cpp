// SPDX-License-Identifier: GPL-3.0-or-later
#include "display/character_sets.h"

#include "page/diagnostics.h"

namespace {

using T = CharacterTable;

// Turns a cell code into the character it shows, in two steps. The region and language first
// select a table, through one small routine for each supported region; the code is then cut to
// seven bits and handed to the mapping for that table's script. The Latin tables share one
// replacement array, Cyrillic has an array of its own, and Greek, Hebrew and Arabic letters are
// computed by offset. Nothing is kept between calls, so a caller with many codes can select the
// table once and reuse it.
constexpr char16_t kUnknown = u'?';

// Each region routine picks the table of a national option within its group.
CharacterTable Region0Table(int language) {
  switch (language) {
    case 0: return T::English;
    case 1: return T::French;
    case 2: return T::SwedishFinnishHungarian;
    case 3: return T::CzechSlovak;
    case 4: return T::German;
    case 5: return T::PortugueseSpanish;
    case 6: return T::Italian;
    case 7: return T::Plain;
    default: return T::Unavailable;
  }
}

CharacterTable Region1Table(int language) {
  switch (language) {
    case 0: return T::Polish;
    case 1: return T::French;
    case 2: return T::SwedishFinnishHungarian;
    case 3: return T::CzechSlovak;
    case 4: return T::German;
    case 5: return T::Plain;
    case 6: return T::Italian;
    case 7: return T::Plain;
    default: return T::Unavailable;
  }
}

CharacterTable Region2Table(int language) {
  switch (language) {
    case 0: return T::English;
    case 1: return T::French;
    case 2: return T::SwedishFinnishHungarian;
    case 3: return T::Turkish;
    case 4: return T::German;
    case 5: return T::PortugueseSpanish;
    case 6: return T::Italian;
    case 7: return T::Plain;
    default: return T::Unavailable;
  }
}

CharacterTable Region3Table(int language) {
  switch (language) {
    case 5: return T::SerbianCroatianSlovenian;
    case 7: return T::Rumanian;
    default: return T::Unavailable;
  }
}

CharacterTable Region4Table(int language) {
  switch (language) {
    case 0: return T::SerbianCroatianSlovenian;
    case 1: return T::RussianBulgarian;
    case 2: return T::CzechSlovak;  // Estonian has no table of its own
    case 3: return T::CzechSlovak;
    case 4: return T::German;
    case 5: return T::Ukrainian;
    case 6: return T::LettishLithuanian;
    default: return T::Unavailable;
  }
}

CharacterTable Region6Table(int language) {
  switch (language) {
    case 3: return T::Turkish;
    case 7: return T::Greek;
    default: return T::Unavailable;
  }
}

CharacterTable Region8Table(int language) {
  switch (language) {
    case 0: return T::English;
    case 1: return T::French;
    case 7: return T::Arabic;
    // Languages 2 to 6 land here and get the plain table; only a number outside 0-7 counts as
    // unavailable. So language 3 gives Plain and language 8 gives Unavailable.
    default: return language >= 0 && language < 8 ? T::Plain : T::Unavailable;
  }
}

CharacterTable Region10Table(int language) {
  switch (language) {
    case 5: return T::Hebrew;
    case 7: return T::Arabic;
    default: return language >= 0 && language < 8 ? T::Plain : T::Unavailable;
  }
}

// The thirteen positions that a Latin national table replaces.
int NationalPosition(int code) {
  switch (code) {
    case 0x23: return 0;
    case 0x24: return 1;
    case 0x40: return 2;
    case 0x5B: return 3;
    case 0x5C: return 4;
    case 0x5D: return 5;
    case 0x5E: return 6;
    case 0x5F: return 7;
    case 0x60: return 8;
    case 0x7B: return 9;
    case 0x7C: return 10;
    case 0x7D: return 11;
    case 0x7E: return 12;
    // -1 marks a code that no Latin table replaces.
    default: return -1;
  }
}

// In the order of CharacterTable, English to LettishLithuanian.
constexpr int kLatinTableCount = 12;
// The row is the enum value and the column is the result of NationalPosition, so reordering any of
// the three without the others shows wrong letters. Code 0x5B in German reads row 4, column 3,
// which is 0x00C4.
constexpr char16_t kLatinTables[kLatinTableCount][13] = {
    // 0x23    0x24    0x40    0x5B    0x5C    0x5D    0x5E    0x5F    0x60    0x7B    0x7C    0x7D    0x7E
    {0x00A3, 0x0024, 0x0040, 0x2190, 0x00BD, 0x2192, 0x2191, 0x0023, 0x2014, 0x00BC, 0x2016, 0x00BE, 0x00F7},
    {0x00E9, 0x00EF, 0x00E0, 0x00EB, 0x00EA, 0x00F9, 0x00EE, 0x0023, 0x00E8, 0x00E2, 0x00F4, 0x00FB, 0x00E7},
    {0x0023, 0x00A4, 0x00C9, 0x00C4, 0x00D6, 0x00C5, 0x00DC, 0x005F, 0x00E9, 0x00E4, 0x00F6, 0x00E5, 0x00FC},
    {0x0023, 0x016F, 0x010D, 0x0165, 0x017E, 0x00FD, 0x00ED, 0x0159, 0x00E9, 0x00E1, 0x011B, 0x00FA, 0x0161},
    {0x0023, 0x0024, 0x00A7, 0x00C4, 0x00D6, 0x00DC, 0x005E, 0x005F, 0x00B0, 0x00E4, 0x00F6, 0x00FC, 0x00DF},
    {0x00E7, 0x0024, 0x00A1, 0x00E1, 0x00E9, 0x00ED, 0x00F3, 0x00FA, 0x00BF, 0x00FC, 0x00F1, 0x00E8, 0x00E0},
    {0x00A3, 0x0024, 0x00E9, 0x00B0, 0x00E7, 0x2192, 0x2191, 0x0023, 0x00F9, 0x00E0, 0x00F2, 0x00E8, 0x00EC},
    {0x0023, 0x0144, 0x0105, 0x01B5, 0x015A, 0x0141, 0x0107, 0x00F3, 0x0119, 0x017C, 0x015B, 0x0142, 0x017A},
    {0x0167, 0x011F, 0x0130, 0x015E, 0x00D6, 0x00C7, 0x00DC, 0x011E, 0x0131, 0x015F, 0x00F6, 0x00E7, 0x00FC},
    {0x0023, 0x00CB, 0x010C, 0x0106, 0x017D, 0x0110, 0x0160, 0x00EB, 0x010D, 0x0107, 0x017E, 0x0111, 0x0161},
    {0x0023, 0x00A4, 0x0162, 0x00C2, 0x015E, 0x0102, 0x00CE, 0x0131, 0x0163, 0x00E2, 0x015F, 0x0103, 0x00EE},
    {0x0023, 0x0024, 0x0160, 0x0117, 0x0229, 0x017D, 0x010D, 0x016B, 0x0161, 0x0105, 0x0173, 0x017E, 0x012F},
};

// Russian/Bulgarian, codes 0x40 to 0x7E.
constexpr char16_t kCyrillic[63] = {
    0x042E, 0x0410, 0x0411, 0x0426, 0x0414, 0x0415, 0x0424, 0x0413,  // 0x40
    0x0425, 0x0418, 0x0419, 0x041A, 0x041B, 0x041C, 0x041D, 0x041E,  // 0x48
    0x041F, 0x042F, 0x0420, 0x0421, 0x0422, 0x0423, 0x0416, 0x0412,  // 0x50
    0x042C, 0x042A, 0x0417, 0x0428, 0x042D, 0x0429, 0x0427, 0x042B,  // 0x58
    0x044E, 0x0430, 0x0431, 0x0446, 0x0434, 0x0435, 0x0444, 0x0433,  // 0x60
    0x0445, 0x0438, 0x0439, 0x043A, 0x043B, 0x043C, 0x043D, 0x043E,  // 0x68
    0x043F, 0x044F, 0x0440, 0x0441, 0x0442, 0x0443, 0x0436, 0x0432,  // 0x70
    0x044C, 0x044A, 0x0437, 0x0448, 0x044D, 0x0449, 0x0447,          // 0x78
};

// `code` is 0x00-0x7F.
char16_t MapLatin(int code, CharacterTable table) {
  const int position = NationalPosition(code);
  const int index = static_cast<int>(table);
  // The index test keeps tables after LettishLithuanian from reading past the array. They show the
  // code itself, as does a code outside the thirteen positions.
  if (position >= 0 && index < kLatinTableCount) return kLatinTables[index][position];
  return static_cast<char16_t>(code);
}

char16_t MapCyrillic(int code, bool ukrainian) {
  // This leaves 0x40-0x7E for the lookup at the end, so its index stays within 0-62.
  if (code < 0x40 || code > 0x7E) return static_cast<char16_t>(code);
  if (ukrainian) {
    // Ukrainian differs from the Russian table in these five codes only; the rest fall through to
    // the shared array.
    switch (code) {
      case 0x59: return 0x0406;
      case 0x5C: return 0x0404;
      case 0x5F: return 0x0407;
      case 0x79: return 0x0456;
      case 0x7C: return 0x0454;
      default: break;  // 0x6E and 0x70 stay as in the Russian table
    }
  }
  return kCyrillic[code - 0x40];
}

char16_t MapGreek(int code) {
  // The three exceptions come before the offset rule. For 0x52 the order matters: the offset would
  // give 0x03A2, which Unicode leaves unassigned.
  if (code == 0x3C) return 0x00AB;
  if (code == 0x3E) return 0x00BB;
  if (code == 0x52) return 0x0374;
  // The offset lines the codes up with the Greek block: 0x41 becomes 0x0391, capital alpha.
  if (code >= 0x40 && code <= 0x7E) return static_cast<char16_t>(0x0350 + code);
  return static_cast<char16_t>(code);
}

char16_t MapHebrew(int code) {
  // The 27 codes 0x60-0x7A cover the Hebrew letters with their final forms, from alef at 0x05D0 to
  // tav at 0x05EA.
  if (code >= 0x60 && code <= 0x7A) return static_cast<char16_t>(0x05D0 + (code - 0x60));
  if (code == 0x7B) return 0x20AA;
  // Everything else follows the English table, so 0x23 shows the pound sign here too.
  return MapLatin(code, T::English);
}

char16_t MapArabic(int code) {
  switch (code) {
    // The two angle brackets change places; the other codes listed below show themselves.
    case 0x3C: return u'>';
    case 0x3E: return u'<';
    case 0x20:
    case 0x21:
    case 0x22:
    case 0x24:
    case 0x25:
    case 0x28:
    case 0x29:
    case 0x2A:
    case 0x2B:
    case 0x3D: return static_cast<char16_t>(code);
    default:
      if (code >= 0x2D && code <= 0x3A) return static_cast<char16_t>(code);
      // What remains, including codes below 0x20, moves into the private-use area: 0x41 becomes
      // 0xE621, and 0x7F becomes 0xE65F, the value of kBlockCharacter.
      return static_cast<char16_t>(kArabicBase + code);
  }
}

}  // namespace

CharacterTable SelectCharacterTable(int region, int language) {
  switch (region) {
    case 0: return Region0Table(language);
    case 1: return Region1Table(language);
    case 2: return Region2Table(language);
    case 3: return Region3Table(language);
    case 4: return Region4Table(language);
    case 6: return Region6Table(language);
    case 8: return Region8Table(language);
    case 10: return Region10Table(language);
    // The region alone decides this result; the language is not looked at.
    default: return T::NotImplemented;
  }
}

char16_t MapCharacter(int code, int language, int region) {
  // Language and region stand in the opposite order in the two signatures. Both are plain ints, so
  // the compiler would not notice a swap.
  return MapCharacterIn(code, SelectCharacterTable(region, language), region);
}

char16_t MapCharacterIn(int code, CharacterTable table, int region) {
  // The mapping routines rely on a code of 0-0x7F, so the mask comes first. 0xC1 shows the same as
  // 0x41.
  code &= 0x7F;
  // These tables are settled before the block test below, so that a table without characters shows
  // "?" for 0x7F as well.
  switch (table) {
    case T::NotImplemented: Diag() << "Sorry, region not implemented: " << region << "\n"; return kUnknown;
    case T::Unavailable: return kUnknown;
    case T::Arabic: return MapArabic(code);  // its 0x7F is the block as well
    default: break;
  }
  // Handled once for the remaining tables; the routines below need no case for 0x7F.
  if (code == 0x7F) return kBlockCharacter;
  switch (table) {
    case T::RussianBulgarian: return MapCyrillic(code, false);
    case T::Ukrainian: return MapCyrillic(code, true);
    case T::Greek: return MapGreek(code);
    case T::Hebrew: return MapHebrew(code);
    case T::Plain: return static_cast<char16_t>(code);
    // Only the twelve Latin national tables should arrive here. A new table without a case of its
    // own would also do so, and would show its codes unchanged.
    default: return MapLatin(code, table);
  }
}

bool IsLatinTable(CharacterTable table) {
  switch (table) {
    case CharacterTable::RussianBulgarian:
    case CharacterTable::Ukrainian:
    case CharacterTable::Greek:
    case CharacterTable::Hebrew:
    case CharacterTable::Arabic: return false;
    // Plain counts as Latin, but so do Unavailable and NotImplemented, so a true result does not
    // mean that the table shows characters; IsShownTable answers that. A new non-Latin table has
    // to be added to the list above.
    default: return true;
  }
}

bool IsShownTable(CharacterTable table) {
  return table != CharacterTable::NotImplemented && table != CharacterTable::Unavailable;
}
