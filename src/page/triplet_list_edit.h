// SPDX-License-Identifier: GPL-3.0-or-later
// A subpage's X/26 triplets (page/page_triplets.h) while a command edits
// them, and the places where triplets that act on a cell or a row go.
//
// An object invocation names the packet and triplet of its object's
// definition, so a command that moves triplets would leave it pointing at
// something else. The edit keeps every invocation that pointed at a
// definition pointing at it wherever it goes, and a definition that named
// its own place (as the editor writes them) naming its new one.
//
// The page's own triplets (those before its first termination marker or
// object definition) act on the page through the active position: a row
// address triplet that moves it (set active position, full row colour,
// address display row 0) names a row, and the column triplets after it act
// on cells of that row. The editor keeps them in the order of the rows and
// columns they act on, as receivers expect the active position to move.
#pragma once

#include <cstdint>
#include <vector>

#include "page/packet_triplets.h"
#include "page/page_geometry.h"
#include "page/ttx_packet.h"

// The three kinds of object: an active one acts on the page as the page's
// own triplets do, an adaptive one takes the page's attributes, a passive
// one shows only its own.
enum class ObjectKind : std::uint8_t { Active, Adaptive, Passive };
int InvocationMode(ObjectKind kind);
int DefinitionMode(ObjectKind kind);
// The kind that an invocation or definition mode names.
ObjectKind ObjectKindOfMode(int mode);

// A local object pointer: the X/26 packet (designation code) and the
// triplet in it (0-12) that an object's definition stands at.
struct ObjectPlace {
  int packet = 0;
  int index = 0;
};

bool IsRowAddressTriplet(const Triplet& t);
bool IsTerminationTriplet(const Triplet& t);
bool IsObjectDefinitionTriplet(const Triplet& t);
// An active, adaptive or passive invocation of an object of this page.
bool IsLocalObjectInvocation(const Triplet& t);
// The place an invocation or definition names.
ObjectPlace PlaceNamedBy(const Triplet& t);
// `t` naming `place` instead.
Triplet NamingPlace(Triplet t, ObjectPlace place);
// A row address triplet that moves the active position; `row` gets its row.
bool MovesActivePosition(const Triplet& t, int& row);

// Tells the triplets of a kind apart, such as those that place a character.
using TripletTest = bool (*)(const Triplet&);

class TripletListEdit {
 public:
  explicit TripletListEdit(const std::vector<TTXPacket>& packets);

  int Count() const { return static_cast<int>(m_Items.size()); }
  const Triplet& At(int index) const { return m_Items[static_cast<std::size_t>(index)].triplet; }
  std::vector<Triplet> Triplets() const;

  // Inserts before `index` (0 to Count()); a new invocation or definition
  // stands for what its bytes say until Link or NameItself.
  void Insert(int index, const Triplet& triplet);
  // Puts `triplet` in place of the one at `index`: its bytes count as they
  // are, whatever the old one pointed at.
  void Replace(int index, const Triplet& triplet);
  // The `count` triplets from `first`.
  void Erase(int first, int count);
  // Moves them to stand before the triplet that is now at `to` (0 to
  // Count(); `to` within the moved ones changes nothing).
  void Move(int first, int count, int to);
  // Copies them before the triplet now at `to`; a copied invocation invokes
  // the same object, a copied definition names its own place.
  void Copy(int first, int count, int to);
  // The invocation at `invocation` invokes the object defined at `definition`.
  void Link(int invocation, int definition);
  // The definition at `definition` names its own place.
  void NameItself(int definition);

  // The first triplet that is not the page's own (its first termination
  // marker or object definition), Count() when there is none.
  int PageEnd() const;

  // The triplets written into the X/26 packets of `packets`, which are those
  // the edit was made from, with every kept link brought up to date. False,
  // changing nothing, when they do not fit (kMaxPageTriplets).
  bool WriteTo(std::vector<TTXPacket>& packets) const;

  // Places `columnTriplet` (its address the column) among the page's own
  // triplets so that it acts on cell (row, column) of rows 1 to 24: in the
  // row's first group, after the triplets of the columns up to its own and
  // after any object placed there, or else in a new group of its row before
  // the groups of the rows below. A triplet of the same cell that `same`
  // accepts is replaced by it instead. The index where it went, or -1 for a
  // row outside 1 to 24.
  int PlaceAtCell(int row, const Triplet& columnTriplet, TripletTest same);
  // The row's colour (0-31) as a full row colour triplet, which keeps how
  // far a triplet already there reaches; -1 for a row outside 0 to 24.
  int SetRowColour(int row, int colour);
  // Takes the row's colour triplets away (the place they gave the triplets
  // after them stays). False when there was none.
  bool RemoveRowColour(int row);
  // Sets the active position to (row, column) and puts `invocation` after
  // it, before the groups of the rows below; rows 1 to 24. The index of the
  // invocation, or -1.
  int PlaceInvocation(int row, int column, const Triplet& invocation);
  // Takes away the page's column triplets that act on (row, column) and that
  // `same` accepts, but one that an object placed after it needs for its
  // column. False when none went.
  bool RemoveAtCell(int row, int column, TripletTest same);

 private:
  struct Item {
    Triplet triplet;
    int id = 0;
    int target = -1;  // the id of the definition an invocation invokes
    bool namesItself = false;
  };
  // The index of the page's triplet that begins the first group of `row`,
  // or -1; `below` gets the index of the first placement of a row below it
  // (or PageEnd()).
  int FirstGroupOf(int row, int& below) const;
  // The end of the group that begins at `start`: its next placement, or PageEnd().
  int GroupEnd(int start) const;
  // The index of the page's column triplet that acts on (row, column) and
  // that `same` accepts, or -1.
  int FindAtCell(int row, int column, TripletTest same) const;
  Item NewItem(const Triplet& triplet) { return Item{triplet, m_NextId++, -1, false}; }

  std::vector<Item> m_Items;
  int m_NextId = 0;
};
