// SPDX-License-Identifier: GPL-3.0-or-later
// The national character sets: which character a cell code shows in a
// page's character-set region and language (the national option).
#pragma once

// The national tables. A region groups up to eight languages; each language
// of a region selects one of these tables.
enum class CharacterTable {
  English,
  French,
  SwedishFinnishHungarian,
  CzechSlovak,
  German,
  PortugueseSpanish,
  Italian,
  Polish,
  Turkish,
  SerbianCroatianSlovenian,
  Rumanian,
  LettishLithuanian,
  RussianBulgarian,
  Ukrainian,
  Greek,
  Hebrew,
  Arabic,
  Plain,           // nothing replaced but the block at 0x7F
  Unavailable,     // a language the region has no table for: every code shows "?"
  NotImplemented,  // a region this editor does not know
};

// The small filled square that code 0x7F shows in every table.
constexpr char16_t kBlockCharacter = 0xE65F;
// The Arabic set lies in the teletext font's private-use area from here on.
constexpr char16_t kArabicBase = 0xE5E0;

// The table of `language` (0-7) in `region`. NotImplemented for any region
// other than 0, 1, 2, 3, 4, 6, 8 and 10; Unavailable for a language outside 0-7.
CharacterTable SelectCharacterTable(int region, int language);

// Whether the table is one of the Latin alphabet (letters with diacritical
// marks are then made from plain Latin), and whether it shows characters at
// all (a known region and language).
bool IsLatinTable(CharacterTable table);
bool IsShownTable(CharacterTable table);

// The character that the cell `code` shows (only its low 7 bits count). An
// unimplemented region shows "?" and reports it to Diag() for every code.
char16_t MapCharacter(int code, int language, int region);
// The same for a table already selected (in `region`, which an
// unimplemented region's report names), for callers that map many codes.
char16_t MapCharacterIn(int code, CharacterTable table, int region);
