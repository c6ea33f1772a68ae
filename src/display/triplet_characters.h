// SPDX-License-Identifier: GPL-3.0-or-later
// The characters of a subpage's X/26 triplets: the sets they are shown in,
// what a character triplet shows, and how a letter that the page's G0 set
// lacks is written for receivers of every level.
#pragma once

#include <vector>

#include "display/character_sets.h"
#include "display/page_enhancements.h"
#include "display/supplementary_sets.h"

class TTXPage;
struct TTXPacket;

struct TripletCharacterSets {
  CharacterTable table = CharacterTable::English;  // the G0 set
  int region = 0;
  G2Set g2 = G2Set::Latin;
  // Characters with diacritical marks are made from plain Latin in the
  // Latin sets, from the set's own letters in the others.
  bool latin = true;
};

// The region whose G0 and G2 sets a page of region `region` and national
// option `language` shows at `level`: the one that the settings name at
// Level 2.5 and above, and at Level 1.5 where the page's own X/28/0 names
// it, when that region has a table for the language; else `region`.
int DefaultG0Region(int region, int language, const PageEnhancements& enhancements, PresentationLevel level);

// The sets that `page` shows at `level`, as the drawing takes them: those of
// its region and national option, or of the region that its X/28 packet, or
// else the magazine's M/29 packet of `magazine` (may be null), names.
TripletCharacterSets TripletCharacterSetsOf(const TTXPage& page, const std::vector<TTXPacket>* magazine,
                                            PresentationLevel level);

// The character that a column triplet of `mode` and `data` places: its G0
// character with or without a diacritical mark, its G2 or G3 character, the
// capital of a G1 triplet at 0x40-0x5F. 0 for a mosaic, for any other
// mode and for a code below 0x20.
char32_t TripletCharacter(const TripletCharacterSets& sets, int mode, int data);

// How a character that the G0 set cannot show is written: `code` in the row,
// the nearest letter of the G0 set (a space when it has none), for receivers
// of Level 1, and a character triplet of `mode` and `data` that shows the
// character itself from Level 1.5 on.
struct EnhancedLetter {
  int code = 0x20;
  int mode = 0;
  int data = 0;
};

// The way to write `character`: a G0 letter with one of the diacritical
// marks, or else a character of the G2 set. False when the G0 set shows the
// character itself (typing writes it as it is), or when neither can.
bool PlanEnhancedLetter(char32_t character, const TripletCharacterSets& sets, EnhancedLetter& out);
