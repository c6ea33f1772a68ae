// SPDX-License-Identifier: GPL-3.0-or-later
// How the fields of a page header and of its link packet (X/27/0) stand for
// the page's properties in the editor: subcode, page status and fastext links.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "page/page_geometry.h"

// The subcode of a header (four nibbles, 13 bits) as the editor keeps it.
// The editor's subcodes are decimal ("SC,0012" in a TTI file, the twelfth
// subpage), and a carousel's subcodes are sent with one decimal digit in each
// nibble, so a subcode of decimal digits reads as those digits. One with a
// hexadecimal digit keeps its value, as "SC,3F7F" reads.
int SubcodeFromStream(unsigned int subcode);
// The header subcode of the editor's subcode; false when it has no place in
// a header's 13 bits (a negative one counts as 0).
bool SubcodeForStream(int subcode, unsigned int& streamSubcode);
// How many subcodes of decimal digits a header can hold (0000 to 3979): the
// tens digit has three bits, the thousands two.
constexpr int kDecimalSubcodeCount = 4 * 10 * 8 * 10;

// The editor's page status word (TTI "PS") and a header's control bits C4 to
// C14 (bits 4-14 of `control`). The word keeps C4 in bit 14 and C5 to C14 in
// bits 0 to 9, so that the national option C12-C14 is bits 7 to 9 with C12 the
// lowest; bit 15 marks a page for transmission and is set for every page
// received. The other bits have no place in a header.
unsigned int PageStatusFromControl(unsigned int control);
unsigned int ControlFromPageStatus(unsigned int status);

// X/27/0: six links of six Hamming 8/4 nibbles each (page units and tens, the
// subcode with the magazine bits inside), a link control nibble and a check
// word over the page. Links are the editor's mpp values; a link to page FF
// (or none) is kNoLink.
constexpr int kLinkNibbles = 6;
using LinkNibbles = std::array<int, kLinkNibbles>;
// The page a link leads to, from its nibbles and the magazine of the page that
// holds the link (the link gives its magazine relative to that one).
int LinkFromNibbles(const LinkNibbles& nibbles, int magazine);
LinkNibbles NibblesForLink(int link, int magazine);

// The check word of X/27/0 over the page as sent: the 24 characters of header
// columns 8 to 31 and the 40 of each of rows 1 to 25 (spaces for rows not
// sent), each as its 8 bits with odd parity, highest bit first, through the
// polynomial x^16 + x^12 + x^9 + x^7 + 1 from a zero register.
class PageCheckWord {
 public:
  void Add(std::string_view cells, std::size_t count);
  std::uint16_t Value() const { return m_Value; }

 private:
  std::uint16_t m_Value = 0;
};

// A stream names a page's character-set region only in the default G0
// designation of the first triplet of X/28/0 and X/28/4 (of a plain page of
// text) and of M/29/0 and M/29/4, as its high four bits; the header's
// C12-C14 give the national option alone.
// True when the packet (row 28 or 29, its TTI cells) has that designation.
bool HoldsRegion(int row, std::string_view cells);
// The region in the designation of a packet that holds one, 0 to 15.
int HeldRegion(std::string_view cells);
// Puts `region` (0 to 15) into the designation of a packet that holds one;
// the national option beside it stays.
void PutRegion(std::string& cells, int region);
// The regions whose character sets the editor draws.
bool IsDrawnRegion(int region);

// The packets that a page's region is read from: the TTI cells of its own
// X/28/0 and X/28/4 and of its magazine's M/29/0 and M/29/4, each the copy
// that a receiver keeps (empty when there is none).
struct RegionPackets {
  std::string_view x280;
  std::string_view x284;
  std::string_view m290;
  std::string_view m294;
};
// The region a page reads with: from its own packets when one of them holds
// a region (X/28/0 before X/28/4), from its magazine's only when none does
// (M/29/0 before M/29/4). -1 when that gives no region the editor draws: the
// page then has the default region, 0.
int RegionOfPage(const RegionPackets& packets);
