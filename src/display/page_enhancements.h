// SPDX-License-Identifier: GPL-3.0-or-later
// What a page's enhancement packets ask for, decoded without the toolkit.
//
// In a TTI file every byte of a packet after its designation code carries
// six bits (byte & 0x3F), three bytes one 18-bit triplet of address (6 bits),
// mode (5 bits) and data (7 bits), least significant six bits first.
//
// DecodePageEnhancements gathers a subpage's X/26 triplets, its X/28/0
// format 1 and X/28/4 page settings and the file head's M/29/0 and M/29/4
// magazine settings. LayOutEnhancements then walks the X/26 triplets as a
// receiver of Level 1.5, 2.5 or 3.5 does (active position, objects of the
// page and of its object pages) and places what they ask for on the cells
// of the page; the display decisions (page_render_model.h) apply it on top
// of the Level 1 page.
//
// Any bytes decode: a triplet with a reserved mode or data, a reference to
// an object that is not there, or an effect off the page is skipped.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "page/packet_triplets.h"
#include "page/page_geometry.h"
#include "page/teletext_codes.h"

class TTXCarousel;
class TTXPage;
struct ServicePages;
struct TTXPacket;

// The presentation levels the display offers.
enum class PresentationLevel : std::uint8_t { Level1, Level15, Level25, Level35 };
constexpr int kLevelCount = 4;

constexpr int kDesignationCodes = 16;

// The colour table of a page: four CLUTs of eight entries, each 12 bits of
// red, green and blue as receivers hold them (0xRGB).
constexpr int kColourTableSize = 32;
using ColourTable = std::array<std::uint16_t, kColourTableSize>;
// CLUT 0 the full-intensity colours, CLUT 1 the half-intensity ones (its
// entry 0 is transparent, shown black here), CLUTs 2 and 3 their defaults.
const ColourTable& DefaultColourTable();

// The fields that X/28/0 format 1, X/28/4, M/29/0 and M/29/4 share.
struct PageSettingsPacket {
  std::uint8_t pageFunction = 0;  // X/28/0: 0 for a basic page (format 1)
  std::uint8_t defaultG0G2 = 0;   // 7-bit character set designation
  std::uint8_t secondG0 = 0;
  std::uint16_t colours[16] = {};  // 0xRGB; CLUTs 2 and 3 (X/28/0, M/29/0) or 0 and 1 (X/28/4, M/29/4)
  std::uint8_t screenColour = 0;   // 0-31
  std::uint8_t rowColour = 0;      // 0-31
  bool blackBackgroundSubstitution = false;
  std::uint8_t remapping = 0;  // 0-7: which CLUTs the Level 1 colour codes take
  // The side panels asked for: enabled, shown at Level 2.5 too (else at
  // Level 3.5 alone), and the left one's columns (side_panels.h decides them).
  bool leftPanel = false;
  bool rightPanel = false;
  bool panelsAtLevel25 = false;
  std::uint8_t leftPanelColumns = 0;
};
void DecodePageSettingsPacket(std::string_view cells, PageSettingsPacket& out);

struct PageEnhancements {
  // Settings after X/28 and M/29.
  ColourTable colours = DefaultColourTable();
  std::uint8_t screenColour = 0;
  std::uint8_t rowColour = 0;
  bool blackBackgroundSubstitution = false;
  std::uint8_t foregroundClut = 0;  // 0-3
  std::uint8_t backgroundClut = 0;
  bool hasSettings = false;   // X/28/0 format 1, X/28/4, M/29/0 or M/29/4 gave the settings
  bool fromPageX280 = false;  // the page's own X/28/0 format 1 did, which Level 1.5 reads too
  // Level 3.5: the colours of CLUTs 0 and 1 from X/28/4, else M/29/4.
  bool hasClut01 = false;
  std::uint16_t clut01[16] = {};
  int defaultG0G2 = -1;  // designation code; -1: the page's own region
  int secondG0 = -1;     // designation code of the set ESC switches to; -1: none
  // The side panels of the packet that gave the settings.
  bool leftPanel = false;
  bool rightPanel = false;
  bool panelsAtLevel25 = false;
  std::uint8_t leftPanelColumns = 0;
  // The X/26 triplets by designation code; packets[d] says whether X/26/d came.
  Triplet triplets[kDesignationCodes][kTripletsPerPacket];
  bool packets[kDesignationCodes] = {};
};

// Decodes the packets of a subpage; `magazine` holds the file head's M/29
// packets (or is null). The last packet of one row and designation counts.
void DecodePageEnhancements(const std::vector<TTXPacket>& packets, const std::vector<TTXPacket>* magazine,
                            PageEnhancements& out);

// The highest level whose features the packets use: Level 3.5 for the
// colours of CLUTs 0 and 1 or font styles; Level 2.5 for page or magazine
// settings, colours, attributes, mosaics or objects; Level 1.5 for
// characters from G0 with diacritics, G2 or G3; Level 1 otherwise.
PresentationLevel HighestLevelUsed(const PageEnhancements& enhancements);
// The highest level that any subpage of the carousel uses, with the
// magazine packets of the file's head: the level a page opens at.
PresentationLevel CarouselLevel(const TTXCarousel& carousel);

// The level's name as menus and command lines give it: "1", "1.5", "2.5", "3.5".
const char* LevelName(PresentationLevel level);
// The level of such a name; false for any other text.
bool LevelFromName(std::string_view name, PresentationLevel& level);

// What one triplet asks of one cell.
enum class EffectKind : std::uint8_t {
  Foreground,         // value: colour 0-31
  Background,         // value: colour 0-31
  Flash,              // value: mode (bits 0-1) and rate (bits 2-4)
  DisplayAttributes,  // value: the display attributes bits (boxing 0x02 is not shown)
  G0Character,        // value: code 0x20-0x7F of the G0 set without national option, diacritical mark
                      // 0-15 in bits 8-11
  G2Character,        // value: code 0x20-0x7F
  G3Character,        // value: code 0x20-0x7F
  G1Character,        // value: code 0x20-0x7F (a mosaic, or a capital for 0x40-0x5F)
  DrcsCharacter,      // value: the triplet's data (kNormalDrcsBit, character 0-47), the DRCS
                      // subpage (S1) in bits 8-11
  FontStyle,          // value: kProportionalBit, kBoldBit, kItalicBit; to the end of the row
};

constexpr bool IsAttributeEffect(EffectKind kind) { return kind <= EffectKind::DisplayAttributes; }
constexpr bool IsCharacterEffect(EffectKind kind) {
  return kind >= EffectKind::G0Character && kind <= EffectKind::DrcsCharacter;
}

// No modified character set: a character effect shows in the page's sets.
constexpr std::uint8_t kNoDesignation = 0xFF;

// Who placed an effect. The page's own triplets and its active objects act
// on the page from their cell to the end of the row. An adaptive object's
// characters take the page's attributes, and its attributes act on the page
// from their cell to its last character in that row. A passive object's
// characters show its attributes alone: each of them is placed after the
// four attributes it shows (white on black, steady, plain at first), which
// the object's attribute triplets change for all its later characters.
enum class EffectLayer : std::uint8_t { Page, Adaptive, Passive };

struct Effect {
  std::uint8_t row = 0;
  std::uint8_t column = 0;
  EffectKind kind = EffectKind::Foreground;
  EffectLayer layer = EffectLayer::Page;
  std::uint8_t until = 0;  // an adaptive object's attribute: the last column it acts on
  // A G0 or G2 character after a triplet that modified the sets: the
  // designation code of the set it shows in.
  std::uint8_t designation = kNoDesignation;
  std::uint16_t value = 0;
};

// Effects beyond this many on one page are dropped.
constexpr int kMaxEffects = 2048;

// Triplets address the columns of a row 0-71: 0-39 are the page's, 40-71
// those of the side panels (side_panels.h says which of them show; effects
// in columns that do not show are not placed).
constexpr int kAddressedColumns = 72;
constexpr int kPanelAddressColumns = kAddressedColumns - kColumns;
// The index of cell (row, column) of the layout's cellStart: the page's 40
// columns of every row first, as row * 40 + column, then the 32 columns of
// the side panels of every row.
constexpr int LayoutCellIndex(int row, int column) {
  return column < kColumns ? row * kColumns + column
                           : kDisplayRows * kColumns + row * kPanelAddressColumns + column - kColumns;
}
constexpr int kLayoutCells = kDisplayRows * kAddressedColumns;

struct EnhancementLayout {
  std::uint8_t screenColour = 0;
  std::uint8_t rowColours[kDisplayRows] = {};
  // The effects in the order the triplets placed them.
  int count = 0;
  Effect effects[kMaxEffects];
  // Their indices in cell order (row by row, column by column, the page's
  // cells before the panels'), each cell's in placement order: those of cell
  // (r, c) are order[cellStart[i]] up to order[cellStart[i + 1]] for
  // i = LayoutCellIndex(r, c), which is r * 40 + c on the page.
  std::uint16_t order[kMaxEffects];
  std::uint16_t cellStart[kLayoutCells + 1] = {};
};

// Places the triplets of `enhancements` as a receiver of `level` does.
// Level 1 places nothing; Level 1.5 only the characters of its triplets.
// Objects of the public and global object pages come from `service` (may
// be null: then only the page's own objects show).
void LayOutEnhancements(const PageEnhancements& enhancements, PresentationLevel level,
                        const ServicePages* service, EnhancementLayout& out);
