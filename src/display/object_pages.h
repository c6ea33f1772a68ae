// SPDX-License-Identifier: GPL-3.0-or-later
// Objects kept on pages of their own: the public object page (POP) of a
// page and the global one (GPOP) of its service, which a page's X/26
// triplets invoke by source 2 and 3.
//
// An object page holds triplets in its packets 1-25 and X/26/0-15, each in
// the form page files give X/26 packets (a designation code, then 13
// triplets of three cells); its display rows 1-24 are those packets 1-24.
// Packets 1 and 2, and 3 and 4 where their designation code is odd, hold the
// pointer table: triplets 1-12 of each carry two 9-bit pointers. A pointer
// numbers a triplet of the object data: triplet t of packet p is
// (p - 3) x 13 + t for packets 3-25 (3 and 4 hold data only where their
// designation code is even), and 299 + d x 13 + t for X/26/d, up to 506.
#pragma once

class TTXCarousel;
class TTXPage;
struct Triplet;

// The pages of the service that the shown page's objects come from, as the
// caller found them (the stream the page came in, or files beside it); null
// where none is known, and those objects are not shown.
struct ServicePages {
  const TTXCarousel* publicObjects = nullptr;  // POP
  const TTXCarousel* globalObjects = nullptr;  // GPOP
  const TTXCarousel* normalDrcs = nullptr;     // the page's own DRCS page
  const TTXCarousel* globalDrcs = nullptr;     // GDRCS
};

constexpr int kObjectPagePointers = 507;  // triplets a pointer can name, 0-506

// The subpage of an object page whose subcode ends in `s1` (its last
// hexadecimal digit, as the invocation names it); a subpage without a
// subcode counts as the writers number it. Null when there is none.
const TTXPage* ObjectSubpage(const TTXCarousel& page, int s1);

// Pointer `half` (0: bits 0-8, 1: bits 9-17) of triplet `triplet` (1-12)
// of pointer packet `packet` (1-4); -1 where the page has no such pointer
// packet or the pointer lies beyond the data.
int ObjectPointer(const TTXPage& page, int packet, int triplet, int half);

// Triplet `pointer` of the page's object data; false where its packet is
// absent or holds pointers.
bool ObjectDataTriplet(const TTXPage& page, int pointer, Triplet& out);
