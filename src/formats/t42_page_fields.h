// SPDX-License-Identifier: GPL-3.0-or-later
// How the fields of a page header and of its link packet (X/27/0) stand for
// the page's properties in the editor: subcode, page status and fastext links.
#pragma once

#include <array>
#include <cstdint>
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

// The region (the high four bits of the default G0 designation) that the
// first triplet of an X/28/0, X/28/4, M/29/0 or M/29/4 packet gives, in the
// packet's TTI cells; -1 when the packet carries none the editor draws.
int RegionFromDesignationPacket(int row, std::string_view cells);
