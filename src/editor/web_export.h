// SPDX-License-Identifier: GPL-3.0-or-later
// The online teletext editors that carry a page in their address: the one
// that Export opens, and the addresses that Paste takes for a page address.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "formats/hash_codec.h"
#include "page/page_geometry.h"

class TTXCarousel;
class TTXPage;

// The address of the editor that Export opens (scheme and host, no fragment).
const char* ExportBaseAddress();
// Its name, as the menu shows it.
const char* ExportEditorName();

// Text fragments that mark a text as the address of an online editor, in the
// order in which they are tried.
constexpr int kOnlineEditorFragmentCount = 4;
const std::array<const char*, kOnlineEditorFragmentCount>& OnlineEditorFragments();
// True when `text` contains any of them (with case, anywhere in the text).
bool IsOnlineEditorAddress(const std::string& text);

// Cells of rows 0 to 24 of subpage `subpage` (low 7 bits; absent rows and
// missing cells are spaces), with the header mark "P" + the carousel's
// magazine and page in three lowercase hexadecimal digits + four spaces in
// cells 0 to 7.
std::array<char, kHashCells> ExportCells(const TTXCarousel& carousel, int subpage);

// The number after "#" that tells the online editor which character set to
// show: 0 English, 1 German, 2 Swedish/Finnish/Hungarian, 3 Italian,
// 4 French, 5 plain, 6 Hebrew, 7 Cyrillic, English for any other table; plus
// 8 when `cells` hold a black foreground code, which the editor otherwise
// does not show.
int HashCharacterSetNumber(const TTXPage& page, const std::array<char, kHashCells>& cells);

// The other way: gives `page` a region and language whose table the number
// (its low three bits) stands for. A subpage whose own region and language
// stand for it keeps them; otherwise it keeps its region with a language of
// that region that does, or its language with the first region (in menu
// order) where that language does, or takes the first such pair.
void ApplyHashCharacterSet(TTXPage& page, int number);

// Decodes the address in `text` into subpage `subpage` of `carousel`
// (DecodeHashString) and gives the subpage the character set that the number
// after "#" names. False when the text holds no page, which is then unchanged.
bool DecodeAddress(TTXCarousel& carousel, int subpage, const std::string& text);

// The editor's address carrying subpage `subpage` of `carousel`.
std::string ExportAddress(const TTXCarousel& carousel, int subpage);
