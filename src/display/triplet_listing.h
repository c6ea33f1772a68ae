// SPDX-License-Identifier: GPL-3.0-or-later
// A subpage's X/26 triplets as the editor lists them: each in transmission
// order with where it is stored, what it holds, what it does in words
// ("row 5: active position column 12", "column 3: G2 character é",
// "invoke adaptive object 3 at 4,10", "termination marker"), the row
// address it is listed under, whether a receiver would refuse it or never
// read it, and the cell or row it acts on; and the page's objects.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "page/packet_triplets.h"
#include "page/triplet_list_edit.h"

class TTXPage;
struct TTXPacket;

// What a triplet is, for the controls that edit it.
enum class TripletKind : std::uint8_t {
  // Row address triplets (addresses 40-63).
  ActivePosition,     // a row and a column
  RowColour,          // full row colour, or the colour of row 0
  ScreenColour,       // full screen colour
  OriginModifier,     // rows and columns added to the next invocation's origin
  ObjectInvocation,   // active, adaptive or passive
  ObjectDefinition,   // active, adaptive or passive
  Termination,        // the end of the page's triplets or of an object
  ProgrammeDelivery,  // programme delivery control data, not shown
  DrcsMode,           // Level 3.5, not shown
  // Column triplets (addresses 0-39).
  ForegroundColour,   // colour 0-31
  BackgroundColour,   // colour 0-31
  Flash,              // mode and rate
  DisplayAttributes,  // size, conceal, invert, underline or separated mosaics
  Character,          // G0 with or without a diacritical mark, G2, G3, a G1 capital
  Mosaic,             // a G1 block mosaic
  CharacterSetDesignation,
  DrcsCharacter,  // Level 3.5, not shown
  FontStyle,      // Level 3.5, not shown
  Reserved,       // a mode with no meaning
};

// Where a triplet acts on the page.
struct TripletPlace {
  enum class Scope : std::uint8_t {
    None,    // nowhere the editor can show (an object not invoked, the end)
    Cell,    // the cell (row, column)
    Row,     // row `row`
    Rows,    // rows `row` to 24
    Screen,  // the whole screen
  };
  Scope scope = Scope::None;
  int row = -1;
  int column = -1;
};

struct TripletEntry {
  int packet = 0;  // designation code of its X/26 packet
  int index = 0;   // 0-12 within it
  Triplet triplet;
  TripletKind kind = TripletKind::Reserved;
  std::string words;  // UTF-8
  // A receiver refuses it: a reserved mode or data, a place off the page,
  // an invocation of an object that is not there.
  bool invalid = false;
  // A receiver never reads it (it lies after the end of the page's triplets
  // and outside every object), or reads it for an object that nothing invokes.
  bool unused = false;
  // The entry of the row address triplet it is listed under (its own for
  // such a triplet); -1 for one before the first.
  int group = -1;
  // 0 for the page's own triplets and those after them; n for those of the
  // definition of object n (the objects numbered from 1 in their order).
  int object = 0;
  TripletPlace place;
  // What a character triplet shows; 0 for any other.
  char32_t character = 0;
};

struct ObjectListing {
  int number = 0;  // from 1
  ObjectKind kind = ObjectKind::Active;
  int definition = 0;  // the entry that defines it
  int end = 0;         // the entry after its last (its termination marker, another definition, the end)
  // The cells where the page's triplets invoke it, in their order.
  std::vector<CellPoint> origins;
};

struct TripletListing {
  std::vector<TripletEntry> entries;
  std::vector<ObjectListing> objects;
};

// The triplets of `page` (as page/page_triplets.h reads them), their
// characters in the sets that Level 2.5 shows (with the magazine packets of
// `magazine`, may be null).
TripletListing ListTriplets(const TTXPage& page, const std::vector<TTXPacket>* magazine);
