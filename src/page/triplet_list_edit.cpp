// SPDX-License-Identifier: GPL-3.0-or-later
#include "page/triplet_list_edit.h"

#include <algorithm>
#include <map>
#include <utility>

#include "page/page_geometry.h"
#include "page/page_triplets.h"
#include "page/teletext_codes.h"

namespace {

constexpr int kLocalObjects = 1;  // the source bits of an invocation of this page's objects
constexpr int kRow0Address = 63;
constexpr int kLastBodyRow = kDisplayRows - 1;
// Data bits of a full row colour beyond the colour: how far it reaches.
constexpr int kReachBits = 0x60;
constexpr int kToTheLastRow = 0x60;

Triplet Make(int address, int mode, int data) {
  return Triplet{static_cast<std::uint8_t>(address), static_cast<std::uint8_t>(mode),
                 static_cast<std::uint8_t>(data)};
}

// An origin modifier counts along with the invocation itself, because both depend on the active
// position that the triplets before them leave behind.
bool IsAnchor(const Triplet& t) {
  return IsRowAddressTriplet(t) && (t.mode == kOriginModifier || IsObjectInvocation(t.mode));
}

// A row colour triplet of `row`: full row colour, or address display row 0.
bool IsRowColourOf(const Triplet& t, int row) {
  if (!IsRowAddressTriplet(t)) return false;
  if (row == 0) return t.mode == kAddressDisplayRow0 && t.address == kRow0Address;
  return t.mode == kFullRowColour && RowOfAddress(t.address) == row;
}

}  // namespace

// The enumerator's value is the offset from the first mode, so ObjectKindOfMode turns this back
// only while Active, Adaptive and Passive are 0, 1 and 2.
int InvocationMode(ObjectKind kind) { return kActiveObjectInvocation + static_cast<int>(kind); }

int DefinitionMode(ObjectKind kind) { return kActiveObjectDefinition + static_cast<int>(kind); }

// Takes definition and invocation modes alike: 0x16 is a definition, offset 1, so Adaptive; 0x13
// is an invocation, offset 2, so Passive. A mode that is neither comes out as Active, so callers
// check the mode first if that matters.
ObjectKind ObjectKindOfMode(int mode) {
  const int type = IsObjectDefinition(mode) ? mode - kActiveObjectDefinition : mode - kActiveObjectInvocation;
  return type == 1 ? ObjectKind::Adaptive : type == 2 ? ObjectKind::Passive : ObjectKind::Active;
}

bool IsRowAddressTriplet(const Triplet& t) { return t.address >= kFirstRowAddress; }

bool IsTerminationTriplet(const Triplet& t) { return IsRowAddressTriplet(t) && t.mode == kTerminationMarker; }

bool IsObjectDefinitionTriplet(const Triplet& t) {
  return IsRowAddressTriplet(t) && IsObjectDefinition(t.mode);
}

// Bits 3 and 4 of the address hold the source. Among row addresses, 40 to 47 give 1 (40 >> 3 is 5,
// and 5 & 3 is 1); 48 and above give 2 or 3 and are not this page's objects.
bool IsLocalObjectInvocation(const Triplet& t) {
  return IsRowAddressTriplet(t) && IsObjectInvocation(t.mode) && ((t.address >> 3) & 3) == kLocalObjects;
}

ObjectPlace PlaceNamedBy(const Triplet& t) {
  // The data holds the designation code's low three bits and the number
  // (0 to 12) of the triplet that defines the object, as the definition
  // repeats it; the address's lowest bit the code's fourth bit.
  return ObjectPlace{((t.data >> 4) & 7) | ((t.address & 1) << 3), t.data & 0x0F};
}

// The inverse of PlaceNamedBy. Packet 10, index 5 sets the address's lowest bit to 1 and the data
// to 0x25. The other address bits stay, so an invocation keeps its source.
Triplet NamingPlace(Triplet t, ObjectPlace place) {
  t.address = static_cast<std::uint8_t>((t.address & ~1) | ((place.packet >> 3) & 1));
  t.data = static_cast<std::uint8_t>(((place.packet & 7) << 4) | (place.index & 0x0F));
  return t;
}

// `row` is written only when the result is true. Invocations, origin modifiers and other
// row-address modes leave the active position alone, and so does address display row 0 at an
// address other than 63.
bool MovesActivePosition(const Triplet& t, int& row) {
  if (!IsRowAddressTriplet(t)) return false;
  switch (t.mode) {
    case kSetActivePosition:
    case kFullRowColour: row = RowOfAddress(t.address); return true;
    case kAddressDisplayRow0:
      if (t.address != kRow0Address) return false;
      row = 0;
      return true;
    default: return false;
  }
}

// Turns places in packets into links between items, so that later edits may shift triplets freely;
// WriteTo turns the links back into places. Every item is made before a link is resolved, because
// an invocation may name a definition that comes later in the list.
TripletListEdit::TripletListEdit(const std::vector<TTXPacket>& packets) {
  const std::vector<StoredTriplet> stored = ReadPageTriplets(packets);
  std::map<std::pair<int, int>, std::size_t> byPlace;
  for (const StoredTriplet& s : stored) {
    byPlace[{s.packet, s.index}] = m_Items.size();
    m_Items.push_back(NewItem(s.triplet));
  }
  for (std::size_t i = 0; i < stored.size(); ++i) {
    Item& item = m_Items[i];
    // A triplet not held in full has no bytes that can be relied on to name a place, so it neither
    // links nor is linked to.
    if (!stored[i].whole) continue;
    const ObjectPlace named = PlaceNamedBy(item.triplet);
    if (IsObjectDefinitionTriplet(item.triplet)) {
      // A definition that names some other place is left unmarked, and WriteTo then keeps its
      // bytes as they are.
      item.namesItself = named.packet == stored[i].packet && named.index == stored[i].index;
    } else if (IsLocalObjectInvocation(item.triplet)) {
      const auto found = byPlace.find({named.packet, named.index});
      if (found != byPlace.end() && stored[found->second].whole &&
          IsObjectDefinitionTriplet(m_Items[found->second].triplet)) {
        // The id is kept, not the index: an index would point at another triplet after the first
        // insertion or removal ahead of it.
        item.target = m_Items[found->second].id;
      }
    }
  }
}

std::vector<Triplet> TripletListEdit::Triplets() const {
  std::vector<Triplet> out;
  out.reserve(m_Items.size());
  for (const Item& item : m_Items) out.push_back(item.triplet);
  return out;
}

void TripletListEdit::Insert(int index, const Triplet& triplet) {
  index = std::clamp(index, 0, Count());
  m_Items.insert(m_Items.begin() + index, NewItem(triplet));
}

// The item keeps its id, so invocations linked to it still follow it. Its own link and self-naming
// are dropped, so WriteTo stores the new triplet's bytes as given until Link or NameItself is
// called.
void TripletListEdit::Replace(int index, const Triplet& triplet) {
  if (index < 0 || index >= Count()) return;
  Item& item = m_Items[static_cast<std::size_t>(index)];
  item.triplet = triplet;
  item.target = -1;
  item.namesItself = false;
}

void TripletListEdit::Erase(int first, int count) {
  first = std::clamp(first, 0, Count());
  count = std::clamp(count, 0, Count() - first);
  m_Items.erase(m_Items.begin() + first, m_Items.begin() + first + count);
}

// `to` is a gap in the list as it stands before the move. With A B C D E, Move(1, 2, 5) gives A D
// E B C, so the block ends up at `to` minus `count`. A gap within or at the edge of the block
// changes nothing.
void TripletListEdit::Move(int first, int count, int to) {
  first = std::clamp(first, 0, Count());
  count = std::clamp(count, 0, Count() - first);
  to = std::clamp(to, 0, Count());
  if (count == 0 || (to >= first && to <= first + count)) return;
  const auto begin = m_Items.begin();
  if (to < first) {
    std::rotate(begin + to, begin + first, begin + first + count);
  } else {
    std::rotate(begin + first, begin + first + count, begin + to);
  }
}

void TripletListEdit::Copy(int first, int count, int to) {
  first = std::clamp(first, 0, Count());
  count = std::clamp(count, 0, Count() - first);
  to = std::clamp(to, 0, Count());
  // Copied out first, since a vector cannot insert a range of its own elements. The copies get
  // fresh ids but keep their targets: a copied invocation still names the original definition,
  // even when that definition was copied with it.
  std::vector<Item> copies(m_Items.begin() + first, m_Items.begin() + first + count);
  for (Item& copy : copies) copy.id = m_NextId++;
  m_Items.insert(m_Items.begin() + to, copies.begin(), copies.end());
}

void TripletListEdit::Link(int invocation, int definition) {
  if (invocation < 0 || invocation >= Count() || definition < 0 || definition >= Count()) return;
  m_Items[static_cast<std::size_t>(invocation)].target = m_Items[static_cast<std::size_t>(definition)].id;
}

void TripletListEdit::NameItself(int definition) {
  if (definition >= 0 && definition < Count())
    m_Items[static_cast<std::size_t>(definition)].namesItself = true;
}

// Bounds the row and cell searches below. Row addresses inside an object definition count from the
// object's origin, so matching them as page rows would edit the wrong triplets.
int TripletListEdit::PageEnd() const {
  for (int i = 0; i < Count(); ++i) {
    if (IsTerminationTriplet(At(i)) || IsObjectDefinitionTriplet(At(i))) return i;
  }
  return Count();
}

// Places are worked out only here, from the final order: with 13 triplets to a packet, item 15 is
// number 2 in the packet whose designation is plan[1]. The names hold only if WritePageTriplets
// lays the list out by this same plan. A list that is too long leaves `packets` untouched.
bool TripletListEdit::WriteTo(std::vector<TTXPacket>& packets) const {
  if (Count() > kMaxPageTriplets) return false;
  const std::vector<int> plan = PlanTripletPackets(packets, Count());
  const auto placeOf = [&plan](std::size_t index) {
    return ObjectPlace{plan[index / kTripletsPerPacket], static_cast<int>(index % kTripletsPerPacket)};
  };
  std::map<int, std::size_t> indexOfId;
  for (std::size_t i = 0; i < m_Items.size(); ++i) indexOfId[m_Items[i].id] = i;
  std::vector<Triplet> triplets;
  triplets.reserve(m_Items.size());
  for (std::size_t i = 0; i < m_Items.size(); ++i) {
    const Item& item = m_Items[i];
    Triplet t = item.triplet;
    if (item.namesItself) t = NamingPlace(t, placeOf(i));
    const auto target = indexOfId.find(item.target);
    // An invocation whose definition went keeps the bytes it had.
    if (target != indexOfId.end()) t = NamingPlace(t, placeOf(target->second));
    triplets.push_back(t);
  }
  return WritePageTriplets(packets, triplets);
}

// Stops at the first placement on a lower row of the page, so with groups for rows 3, 7 and 5 a
// search for 5 gives -1 and `below` at the group of 7. `below` is a place to insert only when the
// result is -1.
int TripletListEdit::FirstGroupOf(int row, int& below) const {
  const int end = PageEnd();
  below = end;
  for (int i = 0; i < end; ++i) {
    int named = 0;
    if (!MovesActivePosition(At(i), named)) continue;
    if (named == row) return i;
    if (named > row) {
      below = i;
      return -1;
    }
  }
  return -1;
}

int TripletListEdit::GroupEnd(int start) const {
  const int end = PageEnd();
  for (int i = start + 1; i < end; ++i) {
    int named = 0;
    if (MovesActivePosition(At(i), named)) return i;
  }
  return end;
}

// Column triplets ahead of any placement count as acting on row 0, where the active position
// starts.
int TripletListEdit::FindAtCell(int row, int column, TripletTest same) const {
  int active = 0;
  const int end = PageEnd();
  for (int i = 0; i < end; ++i) {
    const Triplet& t = At(i);
    int named = 0;
    if (MovesActivePosition(t, named)) {
      active = named;
    } else if (!IsRowAddressTriplet(t) && active == row && t.address == column && same(t)) {
      return i;
    }
  }
  return -1;
}

int TripletListEdit::PlaceAtCell(int row, const Triplet& columnTriplet, TripletTest same) {
  if (row < 1 || row > kLastBodyRow || IsRowAddressTriplet(columnTriplet)) return -1;
  const int found = FindAtCell(row, columnTriplet.address, same);
  if (found >= 0) {
    Replace(found, columnTriplet);
    return found;
  }
  const int column = columnTriplet.address;
  int below = 0;
  const int start = FirstGroupOf(row, below);
  if (start >= 0) {
    const int end = GroupEnd(start);
    const Triplet& head = At(start);
    // Only set active position carries a column in its data; a full row colour's data is a colour,
    // so its group starts at column 0.
    int active = head.mode == kSetActivePosition && head.data < kColumns ? head.data : 0;
    int at = start + 1;
    for (int i = start + 1; i < end; ++i) {
      if (IsRowAddressTriplet(At(i))) continue;
      // Keeps columns ascending, and a triplet on an occupied column goes after those already
      // there. With columns 3, 10 and 20 in the group, column 12 goes in after 10, and `active` is
      // 10.
      if (At(i).address > column) break;
      at = i + 1;
      active = At(i).address;
    }
    // An object placed at the active position stays there: the triplet
    // goes after it, or, when the active position is already past its
    // column, into a group of its own before this one.
    int next = at;
    bool anchored = false;
    for (; next < end && IsRowAddressTriplet(At(next)); ++next) anchored = anchored || IsAnchor(At(next));
    if (!anchored || active == column) {
      Insert(at, columnTriplet);
      return at;
    }
    if (active < column) {
      Insert(next, columnTriplet);
      return next;
    }
    // Reached only when the head itself starts past the column, such as a head at 20 with an
    // object after it and a triplet for column 5. The head still follows the new group and sets 20
    // again for its object.
    below = start;
  }
  Insert(below, Make(AddressOfRow(row), kSetActivePosition, 0));
  Insert(below + 1, columnTriplet);
  return below + 1;
}

int TripletListEdit::SetRowColour(int row, int colour) {
  if (row < 0 || row > kLastBodyRow) return -1;
  int first = -1;
  const int end = PageEnd();
  for (int i = 0; i < end; ++i) {
    if (!IsRowColourOf(At(i), row)) continue;
    Triplet t = At(i);
    // Reserved reaches (which set no colour) become this row's alone.
    const int reach = (t.data & kReachBits) == kToTheLastRow ? kToTheLastRow : 0;
    // A colour of 5 turns 0x63 into 0x65, keeping the reach to the last row, but 0x23 into 0x05.
    // The loop goes on so that several colour triplets of the row end up alike.
    t.data = static_cast<std::uint8_t>(reach | (colour & 0x1F));
    m_Items[static_cast<std::size_t>(i)].triplet = t;
    if (first < 0) first = i;
  }
  if (first >= 0) return first;
  if (row == 0) {
    // The row 0 triplet moves the active position there, ahead of all others.
    Insert(0, Make(kRow0Address, kAddressDisplayRow0, colour & 0x1F));
    return 0;
  }
  int below = 0;
  const int start = FirstGroupOf(row, below);
  const int at = start >= 0 ? start : below;
  // Goes ahead of the row's existing placement, which still follows and sets its own column for
  // the triplets after it.
  Insert(at, Make(AddressOfRow(row), kFullRowColour, colour & 0x1F));
  return at;
}

bool TripletListEdit::RemoveRowColour(int row) {
  bool removed = false;
  // Runs backwards so that erasing a triplet does not shift those still to be looked at.
  for (int i = PageEnd() - 1; i >= 0; --i) {
    if (!IsRowColourOf(At(i), row)) continue;
    const int end = GroupEnd(i);
    if (end == i + 1) {
      Erase(i, 1);
    } else if (row > 0) {
      // The triplets after it act on its row: it still puts them there.
      m_Items[static_cast<std::size_t>(i)].triplet = Make(At(i).address, kSetActivePosition, 0);
    } else {
      continue;  // row 0 has no other way to be named
    }
    removed = true;
  }
  return removed;
}

int TripletListEdit::PlaceInvocation(int row, int column, const Triplet& invocation) {
  if (row < 1 || row > kLastBodyRow || column < 0 || column >= kColumns) return -1;
  // After every group of the row, before those of the rows below.
  const int end = PageEnd();
  // The last group of the row is found first because groups need not be in row order. The
  // invocation then gets a placement of its own, so neither its column nor the object disturbs the
  // groups already there.
  int lastOfRow = -1;
  for (int i = 0; i < end; ++i) {
    int named = 0;
    if (MovesActivePosition(At(i), named) && named == row) lastOfRow = i;
  }
  int at = end;
  for (int i = lastOfRow + 1; i < end; ++i) {
    int named = 0;
    if (MovesActivePosition(At(i), named) && named > row) {
      at = i;
      break;
    }
  }
  Insert(at, Make(AddressOfRow(row), kSetActivePosition, column));
  Insert(at + 1, invocation);
  return at + 1;
}

bool TripletListEdit::RemoveAtCell(int row, int column, TripletTest same) {
  bool removed = false;
  for (int at = FindAtCell(row, column, same); at >= 0;) {
    // An object after it, before the next column triplet, is placed at its column.
    int next = at + 1;
    bool anchored = false;
    for (; next < PageEnd() && IsRowAddressTriplet(At(next)); ++next) {
      int named = 0;
      if (MovesActivePosition(At(next), named)) break;
      anchored = anchored || IsAnchor(At(next));
    }
    // Ends the whole search: FindAtCell would return this same triplet again and the loop would
    // never finish. The result is still true if an earlier match was erased.
    if (anchored) break;
    Erase(at, 1);
    removed = true;
    at = FindAtCell(row, column, same);
  }
  return removed;
}
