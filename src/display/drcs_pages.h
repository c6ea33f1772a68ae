// SPDX-License-Identifier: GPL-3.0-or-later
// The characters of DRCS downloading pages: the page's own (normal) DRCS
// page and the service's global one, which the page's X/26 triplets invoke.
//
// A DRCS page carries 48 pattern transfer units (PTUs) of 20 cells in its
// packets 1-24, two to a packet (cells 0-19 and 20-39), each cell six bits
// of pattern (bit 0x20 the leftmost) and bit 0x40 set. Its X/28/3 packet
// gives the mode of each PTU, four bits each after the page function: 0 a
// 12 x 10 character of one bit a pixel (two cells a row), 1 two bits and 2
// four bits a pixel (a PTU for each bit, lowest first, the following PTUs
// marked 14, "subsequent"), 3 a 6 x 5 character of four bits a pixel in one
// PTU (four cells a row, one for each bit, its pixels drawn two by two),
// 15 "no data". Without an X/28/3 packet every PTU is of mode 0. A
// character is numbered by its first PTU.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

class TTXCarousel;
class TTXPage;
struct TTXPacket;

constexpr int kDrcsCharacters = 48;
constexpr int kDrcsColumns = 12;
constexpr int kDrcsRows = 10;

enum class DrcsMode : std::uint8_t {
  OneBit = 0,         // 12 x 10, one bit a pixel: foreground and background
  TwoBits = 1,        // 12 x 10, four colours
  FourBits = 2,       // 12 x 10, sixteen colours
  LowResolution = 3,  // 6 x 5, sixteen colours
  Subsequent = 14,    // a further PTU of the character before
  NoData = 15,
};

// A character's pixels, row by row: in mode 0 each is 0 (the cell's
// background) or 1 (its foreground); in the other modes the pixel's value,
// 0-3 or 0-15, which the DRCS colour table turns into a palette entry
// (DrcsColours), or that entry once it has.
struct DrcsPixels {
  DrcsMode mode = DrcsMode::OneBit;
  std::uint8_t pixels[kDrcsRows][kDrcsColumns] = {};

  bool TwoTone() const { return mode == DrcsMode::OneBit; }
  bool operator==(const DrcsPixels& other) const;
  bool operator!=(const DrcsPixels& other) const { return !(*this == other); }
};

// Why a character was not found; Found when it was.
enum class DrcsLookup : std::uint8_t {
  Found,
  NoPage,       // no DRCS page of that set is known
  NoSubpage,    // the page has no subpage of the subcode the reference names
  NoCharacter,  // the PTU holds no data, continues another character, runs
                // past the last PTU or its cells are missing or not pattern cells
  Level35,      // a multicoloured character, which Level 2.5 does not show
};

// The modes of the 48 PTUs of `page`, from its X/28/3 packet.
void DrcsModes(const TTXPage& page, DrcsMode modes[kDrcsCharacters]);

// Character `character` (0-47) of the DRCS subpage `page`.
DrcsLookup DecodeDrcsCharacter(const TTXPage& page, int character, DrcsPixels& out);

// Character `character` of the subpage of `drcsPage` whose subcode ends in
// `s1` (as the DRCS mode triplet names it); `drcsPage` may be null.
DrcsLookup FindDrcsCharacter(const TTXCarousel* drcsPage, int s1, int character, DrcsPixels& out);

// The palette entries (0-31) of the pixel values of the multicoloured
// modes, for global and normal DRCS: the shown page's X/28/1, else its
// magazine's M/29/1, else entries 0-3 and 0-15.
struct DrcsColours {
  std::uint8_t fourColours[2][4];  // [0] global, [1] normal
  std::uint8_t sixteenColours[2][16];
};
DrcsColours DefaultDrcsColours();
// From the cells of an X/28/1 or M/29/1 packet.
DrcsColours ReadDrcsColours(std::string_view cells);
DrcsColours DrcsColoursOf(const std::vector<TTXPacket>& pagePackets,
                          const std::vector<TTXPacket>* magazinePackets);

// `pixels` with the values of a multicoloured character turned into
// palette entries for a character of the normal (`normal`) or global set.
void ColourDrcsPixels(const DrcsColours& colours, bool normal, DrcsPixels& pixels);

// How the lookup is told in words: "found", "no DRCS page", ...
const char* DrcsLookupName(DrcsLookup lookup);
