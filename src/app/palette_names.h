// SPDX-License-Identifier: GPL-3.0-or-later
// The 32 colours of the page's palette as the enhancement controls name
// them: their number, their table and entry, and their red, green and blue.
#pragma once

#include <wx/arrstr.h>
#include <wx/colour.h>

#include <cstdint>

#include "display/page_enhancements.h"

class EditorSession;

// "18: CLUT 2 entry 2 (#F0F)", one for each colour of `colours`, in order.
wxArrayString PaletteColourNames(const ColourTable& colours);
// The palette that the session's shown subpage is drawn with: CLUTs 2 and 3
// as its X/28/0, or else the magazine's M/29/0, redefines them.
ColourTable PaletteOf(const EditorSession& session);
// A character set designation in words: its region and the national option's language.
wxString DesignationName(int designation);
// A 12-bit colour (0xRGB) as the toolkit's, and back to the nearest 12 bits.
wxColour ColourOf12Bits(std::uint16_t rgb);
std::uint16_t TwelveBitsOf(const wxColour& colour);
