// SPDX-License-Identifier: GPL-3.0-or-later
// The page address of the online teletext editors: the whole page travels in
// the fragment of the address, after "#", as 1167 characters of a 64-letter
// alphabet (7 bits of every cell of rows 0 to 24, packed into 6-bit groups),
// followed by the metadata fields PN, SC, PS and X270, and X26 and X28 for a
// page with enhancement packets.
//
// X26 and X28 carry the page's X/26 and X/28 packets (the copy a receiver
// keeps of each designation code, in the order of their codes): for each
// packet 40 letters of the same alphabet, the first its designation code
// (0-15), then one for the six data bits of each of its 39 cells, as a TTI
// file holds them (the triplets' lowest six bits first). So
// ":X26=A" followed by 39 letters is one X/26/0 packet. The decoder passes
// over keys it does not know, and an address without these two leaves the
// page's packets as they are.
#pragma once

#include <array>
#include <string>

class TTXCarousel;
class TTXPage;

// Cells of rows 0 to 24, row by row.
constexpr int kHashCells = 1000;
// Characters of the cell data: 7000 bits in 6-bit groups, the last one padded.
constexpr int kHashDataLength = 1167;

// The address: baseAddress + "/#" + (number mod 256, hexadecimal) + ":" + the
// cell data + the metadata of subpage `subpage` of `carousel` (the page
// number, the subcode the writers give it, its status and links). Only bits
// 0 to 6 of each cell are used.
std::string EncodeHashString(int number, const std::array<char, kHashCells>& cells,
                             const std::string& baseAddress, const TTXCarousel& carousel, int subpage);

// Reads the address fragment that starts at the first "#" of `text` into rows
// 0 to 24 and the metadata of subpage `subpage` of `carousel` (the page
// number into the carousel); X26 and X28 fields replace the packets of
// their row, where the first of them stood. Every cell keeps its code: ESC, 0x0A and 0x0D
// are cells like any other, in every column. The cell data is either the
// 1167 characters above (from 1120 on, 24 rows, is taken too: the rows it
// does not reach are left blank) or 1920 hexadecimal digits, two per cell of
// rows 0 to 23. A text without a usable fragment leaves the page untouched
// (false); a decoded page counts as changed (true).
bool DecodeHashString(TTXCarousel& carousel, int subpage, const char* text);

// Gives `page` the X/26 and X/28 packets of `decoded`, a page that
// DecodeHashString filled from nothing, for each of the two rows the
// address carried (as a change of the open undo step).
void TakeAddressPackets(const TTXPage& decoded, TTXPage& page);

// The number between the first "#" and the ":" after it (hexadecimal, as the
// encoder writes it), or -1 when there is none.
int DecodeHashNumber(const char* text);
