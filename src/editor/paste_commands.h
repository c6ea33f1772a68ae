// SPDX-License-Identifier: GPL-3.0-or-later
// Paste into a subpage: a text typed into its cells, or the page inside an
// online editor's address. Both are recorded in the undo history cell by cell.
#pragma once

#include <string>
#include <string_view>

#include "page/page_geometry.h"

class TTXCarousel;
class TTXPage;

// Paste of a text that is no editor address: the characters go into the
// cells from `cursor` on, each as its low seven bits; U+00FF starts the next
// row at the cursor's column, characters past column 39 are dropped and rows
// past 24 are never touched. Every changed cell goes into the undo history, as a
// typed key would, and marks the carousel changed. An absent header row is
// created when a character lands in it.
void TypeTextIntoPage(TTXPage& page, std::wstring_view text, CellPoint cursor);

// Paste of an editor address: decodes it into rows 0 to 24, the metadata and
// the character set of subpage `subpage` of `carousel` (DecodeAddress) and
// records every cell that changed in the undo history, so that Undo takes
// the page back cell by cell. A text without a usable fragment changes nothing.
void DecodeAddressIntoPage(TTXCarousel& carousel, int subpage, const std::string& text);
