// SPDX-License-Identifier: GPL-3.0-or-later
// Typed characters as cell codes: the code at which a national character set
// shows a character that the keyboard, the input method or a pasted text
// gives, so that what is typed is what the page shows.
#pragma once

#include "display/character_sets.h"

// The code (0x20-0x7F) at which `table` shows `character`, or -1 when it
// shows it at none: the inverse of MapCharacterIn, built once per table.
// Some characters more stand for one that the table shows: the black square
// (U+25A0, as the status line shows the block) for the block at 0x7F, and so
// does the not sign of the UK keyboard in the English table. In the Arabic
// table a letter as Unicode writes it (U+0621-U+064A) or in any of its
// presentation forms gives the form that the set holds: its isolated form
// stands for the final one, its initial form for the medial one. The
// Unavailable and NotImplemented tables show no character: always -1.
int CodeForCharacter(char32_t character, CharacterTable table);

// The name of `table` for the user ("English", "Russian/Bulgarian"); null
// for the Unavailable and NotImplemented tables.
const char* CharacterTableName(CharacterTable table);
