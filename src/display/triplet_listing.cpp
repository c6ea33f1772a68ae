// SPDX-License-Identifier: GPL-3.0-or-later
#include "display/triplet_listing.h"

#include <cstdio>
#include <map>
#include <utility>

#include "display/status_line.h"
#include "display/triplet_characters.h"
#include "page/page_triplets.h"
#include "page/teletext_codes.h"
#include "page/ttx_page.h"

namespace {

constexpr int kRow0Address = 63;
constexpr int kLastRow = kDisplayRows - 1;
constexpr int kOriginColumns = 72;  // origin modifiers and object columns reach past the page
constexpr int kReachThisRow = 0;
constexpr int kReachToTheLastRow = 3;
// The rate field has three bits, but rates 0-5 alone have names; 6 and 7 are refused as reserved.
constexpr int kFlashRates = 6;
constexpr int kModifiedCharacterSets = 0x08;
constexpr int kDrcsCharacter = 0x0D;
constexpr int kFontStyle = 0x0E;
constexpr int kPdcMinutes = 0x06;
constexpr int kFirstPdcRowMode = 0x08;
constexpr int kLastPdcRowMode = 0x0D;
constexpr int kDrcsMode = 0x18;
constexpr int kSourceShift = 3;
constexpr int kLocalSource = 1;

// Indexed by the number of the mark, 0-15, so the order must stay that of DiacriticalMark. The
// empty entry holds the place of "no mark".
const char* const kMarkNames[] = {
    "",          "grave",     "acute",      "circumflex", "tilde",     "macron",       "breve",  "dot above",
    "diaeresis", "dot below", "ring above", "cedilla",    "underline", "double acute", "ogonek", "caron"};

const char* KindName(ObjectKind kind) {
  switch (kind) {
    case ObjectKind::Active: return "active";
    case ObjectKind::Adaptive: return "adaptive";
    case ObjectKind::Passive: return "passive";
  }
  return "active";
}

std::string Hex(int value) {
  char text[8];
  std::snprintf(text, sizeof text, "0x%02X", static_cast<unsigned int>(value));
  return text;
}

std::string Number(int value) { return std::to_string(value); }

std::string Utf8(char32_t character) {
  std::string text;
  AppendUtf8(text, character);
  return text;
}

// Colours are 0-31: either of bits 5 and 6 makes the data reserved.
bool IsColourData(int data) { return (data & 0x60) == 0; }

// A position while walking. It may lie off the page, since offsets and objects add to it;
// CellPlace sorts that out when the position is handed on.
struct Cell {
  int row = 0;
  int column = 0;
};

// A position outside the shown rows and the 40 columns gives an empty place instead of a clipped
// one, so that an entry does not point at a cell it does not affect.
TripletPlace CellPlace(int row, int column) {
  if (row < 0 || row > kLastRow || column < 0 || column >= kColumns) return {};
  return {TripletPlace::Scope::Cell, row, column};
}

// Adds the reason to words that are already there, so the caller must set `words` first. The entry
// keeps its kind and stays in the list.
void Refuse(TripletEntry& entry, const std::string& why) {
  entry.invalid = true;
  entry.words += " (" + why + ")";
}

// The words and kind of a column triplet.
void DescribeColumnTriplet(const TripletCharacterSets& sets, TripletEntry& e) {
  const Triplet& t = e.triplet;
  const std::string at = "column " + Number(t.address) + ": ";
  // Looked up for all column triplets, before the mode is examined; it is 0 for those that place
  // no character, such as colours and mosaics.
  e.character = TripletCharacter(sets, t.mode, t.data);
  switch (t.mode) {
    case kForegroundColour:
    case kBackgroundColour:
      e.kind = t.mode == kForegroundColour ? TripletKind::ForegroundColour : TripletKind::BackgroundColour;
      e.words = at + (t.mode == kForegroundColour ? "foreground colour " : "background colour ");
      if (IsColourData(t.data)) {
        e.words += Number(t.data);
      } else {
        e.words += Hex(t.data);
        Refuse(e, "reserved data");
      }
      return;
    case kG1Character:
      // G1 data falls into three ranges: below 0x20 it is reserved, mosaic patterns are named by
      // their code, and what is left shows a capital letter.
      if (t.data < 0x20) {
        e.kind = TripletKind::Mosaic;
        e.words = at + "G1 character " + Hex(t.data);
        Refuse(e, "reserved data");
      } else if (IsMosaicPattern(t.data)) {
        e.kind = TripletKind::Mosaic;
        e.words = at + "mosaic " + Hex(t.data);
      } else {
        e.kind = TripletKind::Character;
        e.words = at + "G1 character " + Utf8(e.character);
      }
      return;
    case kAdditionalFlashFunctions: {
      e.kind = TripletKind::Flash;
      static const char* const kModes[] = {"steady", "normal flash", "flash in the inverted phase",
                                           "flash to the adjacent CLUT"};
      static const char* const kRates[] = {"slow",          "fast, phase 1",       "fast, phase 2",
                                           "fast, phase 3", "fast, phases rising", "fast, phases falling"};
      // Bits 0-1 hold the flash mode and bits 2-4 the rate: data 0x05 is mode 1 with rate 1,
      // "normal flash, fast, phase 1".
      const int rate = (t.data >> 2) & 7;
      e.words = at + kModes[t.data & 3];
      // Steady has no rate to tell, and the test on the rate also keeps the index inside kRates.
      if ((t.data & 3) != 0 && rate < kFlashRates) e.words += std::string(", ") + kRates[rate];
      if ((t.data & 0x60) != 0 || rate >= kFlashRates) Refuse(e, "reserved data");
      return;
    }
    case kDisplayAttributes: {
      e.kind = TripletKind::DisplayAttributes;
      static const struct {
        int bit;
        const char* name;
      } kBits[] = {{kDoubleHeightBit, "double height"},
                   {0x02, "boxed"},
                   {kConcealBit, "conceal"},
                   {kInvertBit, "invert"},
                   {kUnderlineBit, "underline"},
                   {kDoubleWidthBit, "double width"}};
      std::string names;
      // The attributes are independent bits, so several names may be joined; with none of them set
      // the words say "normal".
      for (const auto& bit : kBits) {
        if ((t.data & bit.bit) == 0) continue;
        names += (names.empty() ? "" : ", ") + std::string(bit.name);
      }
      e.words = at + "display attributes: " + (names.empty() ? std::string("normal") : names);
      // Bit 3 is refused after the names have been written, so the entry still tells which
      // attributes its other bits ask for.
      if ((t.data & 0x08) != 0) Refuse(e, "reserved data");
      return;
    }
    case kModifiedCharacterSets:
      e.kind = TripletKind::CharacterSetDesignation;
      e.words = at + "character sets " + Hex(t.data);
      return;
    case kDrcsCharacter:
      e.kind = TripletKind::DrcsCharacter;
      e.words = at + "DRCS character " + Hex(t.data);
      return;
    case kFontStyle:
      e.kind = TripletKind::FontStyle;
      e.words = at + "font style " + Hex(t.data);
      return;
    case kPdcMinutes:
      e.kind = TripletKind::ProgrammeDelivery;
      e.words = at + "programme delivery: minutes";
      return;
    case kG0Character:
    case kG2Character:
    case kG3CharacterLevel15:
    case kG3CharacterLevel25: {
      e.kind = TripletKind::Character;
      const char* set = t.mode == kG0Character ? "G0" : t.mode == kG2Character ? "G2" : "G3";
      e.words = at + set + " character ";
      if (t.data < 0x20) {
        e.words += Hex(t.data);
        Refuse(e, "reserved data");
      } else if (t.mode == kG0Character || t.mode == kG2Character) {
        e.words += Utf8(e.character);
      } else {
        e.words += Hex(t.data);
      }
      return;
    }
    default: break;
  }
  // The modes with a meaning of their own have returned above. What is left below the G0 run is
  // reserved, and from there on the mode itself carries the mark.
  if (t.mode < kG0WithoutDiacritic) {
    e.kind = TripletKind::Reserved;
    e.words = at + "reserved column mode " + Hex(t.mode);
    Refuse(e, "not a triplet receivers know");
    return;
  }
  e.kind = TripletKind::Character;
  // The distance into the run is the mark and indexes kMarkNames, so it must stay within 0-15.
  const int mark = t.mode - kG0WithoutDiacritic;
  if (t.data < 0x20) {
    e.words = at + "G0 character " + Hex(t.data);
    Refuse(e, "reserved data");
  } else if (mark == 0) {
    e.words = at + "G0 character " + Utf8(e.character);
  } else {
    // Shows the composed character and then its parts, the base being looked up again without its
    // mark: mark 2 on "e" at column 5 gives "column 5: é (e with acute)".
    e.words = at + Utf8(e.character) + " (" + Utf8(TripletCharacter(sets, kG0WithoutDiacritic, t.data)) +
              " with " + kMarkNames[mark] + ")";
  }
}

// Lists the triplets of one page. The constructor copies them into entries; Run then finds the
// objects, walks the page and walks the objects, filling in the entries in place. Positions in
// `m_Out.entries` serve as the identity of a triplet throughout, so no entry may be added or moved
// after construction.
class Lister {
 public:
  // The character sets are those of Level 2.5, whatever level the page is being viewed at.
  Lister(const TTXPage& page, const std::vector<TTXPacket>* magazine)
      : m_Sets(TripletCharacterSetsOf(page, magazine, PresentationLevel::Level25)) {
    const std::vector<StoredTriplet> stored = ReadPageTriplets(page.GetPackets());
    for (const StoredTriplet& s : stored) {
      TripletEntry entry;
      entry.packet = s.packet;
      entry.index = s.index;
      entry.triplet = s.triplet;
      m_Whole.push_back(s.whole);
      // Records where the triplet of this packet and index stands in the list, because invocations
      // name their object by packet and index.
      m_ByPlace[{s.packet, s.index}] = static_cast<int>(m_Out.entries.size());
      m_Out.entries.push_back(std::move(entry));
    }
  }

  // The order of the passes matters: objects must be known before the page is walked, because its
  // invocations add their origins to them, and the origins must be complete before the objects are
  // walked, because these take their places from them. Call it once, since the result is moved
  // out.
  TripletListing Run() {
    const int count = static_cast<int>(m_Out.entries.size());
    int pageEnd = count;
    for (int i = 0; i < count; ++i) {
      // The first termination marker or object definition ends the page's own triplets. Without
      // either, `pageEnd` stays at the count and the whole list belongs to the page.
      if (EndsTriplets(i)) {
        pageEnd = i;
        break;
      }
    }
    FindObjects();
    WalkPage(pageEnd);
    for (const ObjectListing& object : m_Out.objects) WalkObject(object);
    // After the page's end, outside every object, nothing is read.
    for (int i = pageEnd + 1; i < count; ++i) {
      TripletEntry& e = m_Out.entries[static_cast<std::size_t>(i)];
      // Object numbers start at 1, so 0 marks a triplet that FindObjects gave to no object.
      if (e.object == 0) {
        Describe(i, false, {});
        e.unused = true;
      }
    }
    for (int i = 0; i < count; ++i) {
      // Comes last because it replaces the words that the walks wrote: the bits of a triplet cut
      // short say nothing reliable about its meaning.
      if (!m_Whole[static_cast<std::size_t>(i)]) {
        TripletEntry& e = m_Out.entries[static_cast<std::size_t>(i)];
        e.words = "not held in full by its packet, which is cut short";
        e.invalid = true;
      }
    }
    return std::move(m_Out);
  }

 private:
  const Triplet& At(int i) const { return m_Out.entries[static_cast<std::size_t>(i)].triplet; }
  bool Whole(int i) const { return m_Whole[static_cast<std::size_t>(i)]; }
  // A triplet that is cut short does not end anything, even if the bits it has look like a marker.
  bool EndsTriplets(int i) const {
    return Whole(i) && (IsTerminationTriplet(At(i)) || IsObjectDefinitionTriplet(At(i)));
  }

  // Numbers the definitions from 1 in the order they are stored and gives each triplet of an
  // object that number. `end` is the position of the triplet that stopped the object, or the count
  // of entries when nothing did.
  void FindObjects() {
    const int count = static_cast<int>(m_Out.entries.size());
    for (int i = 0; i < count; ++i) {
      if (!Whole(i) || !IsObjectDefinitionTriplet(At(i))) continue;
      ObjectListing object;
      object.number = static_cast<int>(m_Out.objects.size()) + 1;
      object.kind = ObjectKindOfMode(At(i).mode);
      object.definition = i;
      object.end = i + 1;
      while (object.end < count && !EndsTriplets(object.end)) ++object.end;
      // A termination marker belongs to the object it ends, but a following definition belongs to
      // the next one. With a definition at 10 and a stop at 14, the object has 10-14 if 14 is a
      // marker and 10-13 if it is a definition.
      const int last =
          object.end < count && IsTerminationTriplet(At(object.end)) ? object.end : object.end - 1;
      for (int j = i; j <= last; ++j) m_Out.entries[static_cast<std::size_t>(j)].object = object.number;
      m_Out.objects.push_back(object);
    }
  }

  // The object that the invocation at `i` invokes, or null.
  ObjectListing* InvokedObject(int i) {
    // Goes from the named place to the entry there, and from the entry to the object defined at
    // it. A place without a triplet and a triplet that defines nothing both give null. The pointer
    // leads into `m_Out.objects`, which no longer grows once FindObjects is done.
    const ObjectPlace place = PlaceNamedBy(At(i));
    const auto found = m_ByPlace.find({place.packet, place.index});
    if (found == m_ByPlace.end()) return nullptr;
    for (ObjectListing& object : m_Out.objects) {
      if (object.definition == found->second) return &object;
    }
    return nullptr;
  }

  // Follows the active position through the page's triplets as a receiver would, up to and
  // including the one that ends them. `offset` holds an origin modifier for the triplet right
  // after it, and `group` the row triplet that later entries are listed under, -1 before the
  // first.
  void WalkPage(int pageEnd) {
    const int count = static_cast<int>(m_Out.entries.size());
    Cell active;
    Cell offset;
    bool haveOffset = false;
    int group = -1;
    for (int i = 0; i <= pageEnd && i < count; ++i) {
      TripletEntry& e = m_Out.entries[static_cast<std::size_t>(i)];
      const Triplet& t = e.triplet;
      if (!IsRowAddressTriplet(t)) {
        // A column triplet changes the column and leaves the row, so it applies to the row set
        // last. It also uses up a pending origin modifier.
        active.column = t.address;
        Describe(i, false, CellPlace(active.row, active.column));
        e.group = group;
        haveOffset = false;
        continue;
      }
      // With the active position at row 5, column 10, a modifier of 2 rows and 3 columns puts the
      // origin at row 7, column 13. The active position itself does not move.
      Cell origin = active;
      if (haveOffset) origin = {active.row + offset.row, active.column + offset.column};
      int row = 0;
      if (MovesActivePosition(t, row)) {
        // Only a set active position triplet brings a column; other triplets that move the
        // position start at column 0, and so does a column beyond the page.
        active = {row, t.mode == kSetActivePosition && t.data < kColumns ? t.data : 0};
      }
      if (t.mode == kOriginModifier && t.data < kOriginColumns) {
        offset = {t.address - kFirstRowAddress, t.data};
      }
      TripletPlace place;
      if (t.mode == kSetActivePosition) place = CellPlace(active.row, active.column);
      if (t.mode == kOriginModifier)
        place = CellPlace(active.row + t.address - kFirstRowAddress, active.column + t.data);
      if (IsObjectInvocation(t.mode)) {
        place = CellPlace(origin.row, origin.column);
        if (IsLocalObjectInvocation(t)) {
          // Origins are stored as x then y, so the column goes first. Repeated invocations of one
          // object add an origin each, even where the origin lies off the page.
          if (ObjectListing* object = InvokedObject(i))
            object->origins.push_back({origin.column, origin.row});
        }
      }
      Describe(i, false, place);
      // Origin modifiers and invocations do not open a group: they stay under the row triplet
      // before them.
      if (t.mode != kOriginModifier && !IsObjectInvocation(t.mode)) group = i;
      e.group = group;
      // Set anew after each row triplet, so a modifier reaches the next triplet alone and one with
      // too large a column has no effect.
      haveOffset = t.mode == kOriginModifier && t.data < kOriginColumns;
    }
  }

  // Positions inside an object count from its origin, and the first invocation on the page
  // supplies that origin for the places listed. An object that the page does not invoke is still
  // described, but its entries get no place and are marked unused.
  void WalkObject(const ObjectListing& object) {
    const bool invoked = !object.origins.empty();
    const CellPoint origin = invoked ? object.origins.front() : CellPoint{};
    Cell at;
    int group = object.definition;
    const int count = static_cast<int>(m_Out.entries.size());
    for (int i = object.definition; i <= object.end && i < count; ++i) {
      TripletEntry& e = m_Out.entries[static_cast<std::size_t>(i)];
      // `end` may point at the definition of the next object, which carries another number and
      // must be left to its own walk.
      if (e.object != object.number) break;
      const Triplet& t = e.triplet;
      TripletPlace place;
      if (!IsRowAddressTriplet(t)) {
        at.column = t.address;
        // With the origin at row 5, column 10, a position of row 2 and a triplet for column 6 give
        // the cell at row 7, column 16.
        if (invoked) place = CellPlace(origin.y + at.row, origin.x + at.column);
      } else if (i == object.definition) {
        if (invoked) place = CellPlace(origin.y, origin.x);
      } else {
        // Inside an object, rows 40-63 count 0-23 from its origin.
        if (t.mode == kSetActivePosition)
          at = {t.address - kFirstRowAddress, t.data < kOriginColumns ? t.data : 0};
        if (invoked && t.mode == kSetActivePosition)
          place = CellPlace(origin.y + at.row, origin.x + at.column);
        group = i;
      }
      Describe(i, true, place);
      e.group = group;
      e.unused = !invoked;
    }
  }

  // The place is stored before the words are made, because the row descriptions may replace it by
  // a whole row or the screen, and an invocation quotes it.
  void Describe(int i, bool inObject, const TripletPlace& place) {
    TripletEntry& e = m_Out.entries[static_cast<std::size_t>(i)];
    e.place = place;
    if (!IsRowAddressTriplet(e.triplet)) {
      DescribeColumnTriplet(m_Sets, e);
      return;
    }
    DescribeRowTriplet(i, inObject, e);
  }

  void DescribeRowTriplet(int i, bool inObject, TripletEntry& e) {
    const Triplet& t = e.triplet;
    const int row = inObject ? t.address - kFirstRowAddress : RowOfAddress(t.address);
    const std::string rowName = inObject ? "object row " + Number(row) : "row " + Number(row);
    switch (t.mode) {
      case kSetActivePosition:
        e.kind = TripletKind::ActivePosition;
        e.words = rowName + ": active position column " + Number(t.data);
        // The limit differs: 40 columns on the page itself, but 72 inside an object, whose columns
        // count from an origin.
        if (t.data >= (inObject ? kOriginColumns : kColumns)) Refuse(e, "off the page");
        return;
      case kFullRowColour:
      case kAddressDisplayRow0: {
        e.kind = TripletKind::RowColour;
        const bool row0 = t.mode == kAddressDisplayRow0;
        const int shownRow = row0 ? 0 : row;
        // The data splits into two bits of reach and five of colour: 0x67 has reach 3 and colour
        // 7, so the colour holds from this row to row 24. Reach 0 means this row alone; 1 and 2
        // are reserved.
        const int reach = t.data >> 5;
        const std::string colour = Number(t.data & 0x1F);
        // The mode for display row 0 is accepted at address 63 alone. At any other address the
        // entry is refused and keeps the place it was given.
        if (row0 && t.address != kRow0Address) {
          e.words = "address display row 0 at " + Number(t.address);
          Refuse(e, "row 0 is addressed at 63");
        } else if (reach == kReachThisRow) {
          e.words = "row " + Number(shownRow) + ": row colour " + colour;
          if (!inObject) e.place = {TripletPlace::Scope::Row, shownRow, -1};
        } else if (reach == kReachToTheLastRow) {
          e.words = "rows " + Number(shownRow) + " to 24: row colour " + colour;
          if (!inObject) e.place = {TripletPlace::Scope::Rows, shownRow, -1};
        } else {
          e.words = "row " + Number(shownRow) + ": row colour " + Hex(t.data);
          Refuse(e, "reserved data");
        }
        return;
      }
      case kFullScreenColour:
        e.kind = TripletKind::ScreenColour;
        if (IsColourData(t.data)) {
          e.words = "screen colour " + Number(t.data);
          // Inside an object the entry keeps the place that WalkObject gave it, as with the row
          // colours above.
          if (!inObject) e.place = {TripletPlace::Scope::Screen, -1, -1};
        } else {
          e.words = "screen colour " + Hex(t.data);
          Refuse(e, "reserved data");
        }
        return;
      case kOriginModifier:
        e.kind = TripletKind::OriginModifier;
        // The address counts rows down from the first row address, so address 42 with data 3 reads
        // "2 rows, 3 columns further".
        e.words = "origin modifier: " + Number(t.address - kFirstRowAddress) + " rows, " + Number(t.data) +
                  " columns further";
        if (t.data >= kOriginColumns) Refuse(e, "off the page");
        return;
      case kTerminationMarker:
        e.kind = TripletKind::Termination;
        e.words = "termination marker";
        return;
      case kDrcsMode:
        e.kind = TripletKind::DrcsMode;
        e.words = "DRCS mode " + Hex(t.data);
        return;
      default: break;
    }
    if (IsObjectInvocation(t.mode)) {
      DescribeInvocation(i, e);
      return;
    }
    if (IsObjectDefinition(t.mode)) {
      e.kind = TripletKind::ObjectDefinition;
      // The number was assigned by FindObjects and is the one that invocations of this object
      // quote.
      e.words = std::string("define ") + KindName(ObjectKindOfMode(t.mode)) + " object " + Number(e.object);
      return;
    }
    if (t.mode >= kFirstPdcRowMode && t.mode <= kLastPdcRowMode) {
      e.kind = TripletKind::ProgrammeDelivery;
      e.words = "programme delivery: " + rowName;
      return;
    }
    // Reached by the row modes that none of the tests above took, so a new mode has to be handled
    // before this point.
    e.kind = TripletKind::Reserved;
    e.words = rowName + ": reserved row mode " + Hex(t.mode);
    Refuse(e, "not a triplet receivers know");
  }

  // Depends on FindObjects having run, and on Describe having stored the place, which becomes the
  // "at row,column" part of the words.
  void DescribeInvocation(int i, TripletEntry& e) {
    const Triplet& t = e.triplet;
    e.kind = TripletKind::ObjectInvocation;
    const ObjectKind kind = ObjectKindOfMode(t.mode);
    const std::string invoke = std::string("invoke ") + KindName(kind) + " object";
    // Bits 3-4 of the address name the source: address 40 gives 1, an object of this page, 48
    // gives 2 and 56 gives 3, the two kinds of public page. Source 0 is reserved.
    const int source = (t.address >> kSourceShift) & 3;
    if (source != kLocalSource) {
      // Indexed by source. The first two entries are unused: source 0 has its own words below, and
      // source 1 does not enter this branch.
      static const char* const kSources[] = {"", "", "of the public object page",
                                             "of the global public object page"};
      e.words = invoke + " " + Hex(t.data) + " " + (source == 0 ? "of no page" : kSources[source]);
      if (source == 0) Refuse(e, "reserved source");
      return;
    }
    const ObjectListing* object = InvokedObject(i);
    const std::string at = e.place.scope == TripletPlace::Scope::Cell
                               ? " at " + Number(e.place.row) + "," + Number(e.place.column)
                               : std::string();
    if (object == nullptr) {
      const ObjectPlace place = PlaceNamedBy(t);
      // With no object to number, the words give the packet and triplet that the invocation points
      // at, so that the broken reference can be found.
      e.words = invoke + " at X/26/" + Number(place.packet) + " triplet " + Number(place.index) + at;
      Refuse(e, "no object is defined there");
      return;
    }
    e.words = invoke + " " + Number(object->number) + at;
    // The mode of the invocation states a kind too. If it differs from that of the definition, the
    // entry is refused and the words name the kind that was defined.
    if (object->kind != kind) Refuse(e, std::string("defined as ") + KindName(object->kind));
  }

  TripletCharacterSets m_Sets;
  TripletListing m_Out;
  // Runs parallel to `m_Out.entries`: the same position, true when the packet holds the triplet in
  // full.
  std::vector<bool> m_Whole;
  // From packet and index within it to the position in `m_Out.entries`.
  std::map<std::pair<int, int>, int> m_ByPlace;
};

}  // namespace

// Makes a new Lister for each call, since Run gives its listing away. The page is only read.
TripletListing ListTriplets(const TTXPage& page, const std::vector<TTXPacket>* magazine) {
  return Lister(page, magazine).Run();
}
