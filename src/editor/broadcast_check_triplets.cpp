// SPDX-License-Identifier: GPL-3.0-or-later
// The check for broadcast of a subpage's X/26 triplets, walked as a
// receiver walks them: designation 0 to 15 (the last packet of each, as
// receivers keep it), triplets 1 to 13. The page's own triplets end at the
// first termination marker or object definition; an object's run to the
// next. What comes after an end and before the next definition is never
// reached. Triplets are named from 1, as object invocations name them.
#include <array>
#include <string>
#include <vector>

#include "editor/broadcast_check_parts.h"
#include "page/packet_triplets.h"
#include "page/teletext_codes.h"
#include "page/ttx_page.h"

namespace {

constexpr int kRowX26 = 26;
constexpr int kDesignations = 16;
constexpr int kAddressOfRow0 = 63;
constexpr int kOriginColumns = 72;  // an origin modifier moves an object 0 to 71 columns
constexpr int kObjectSourceLocal = 1;
constexpr int kObjectSourceIllegal = 0;

// Modes that the standard leaves reserved, which ask for nothing.
bool IsReservedRowMode(int mode) {
  switch (mode) {
    case 0x02:
    case 0x03:
    case 0x05:
    case 0x06:
    case 0x0E:
    case 0x0F:
    case 0x14: return true;
    default: return mode >= 0x19 && mode <= 0x1E;
  }
}
bool IsReservedColumnMode(int mode) { return (mode >= 0x04 && mode <= 0x06) || mode == 0x0A; }

// Row and column triplets share mode numbers with different meanings, so a mode means something
// only once the address group is known. The tests below all ask for the group first.
bool IsRowTriplet(const Triplet& t) { return t.address >= kFirstRowAddress; }
bool IsTermination(const Triplet& t) { return IsRowTriplet(t) && t.mode == kTerminationMarker; }
bool IsDefinition(const Triplet& t) { return IsRowTriplet(t) && IsObjectDefinition(t.mode); }
bool IsInvocation(const Triplet& t) { return IsRowTriplet(t) && IsObjectInvocation(t.mode); }
// Zero triplets are common padding, yet taken literally they set a black foreground at column 0,
// so NothingAskedBy does not catch them. Take needs this separate test to leave them out of the
// unreached ones.
bool IsZero(const Triplet& t) { return t.address == 0 && t.mode == 0 && t.data == 0; }

// Why a triplet asks for nothing, or null when it asks for something.
const char* NothingAskedBy(const Triplet& t) {
  if (IsRowTriplet(t)) {
    if (IsReservedRowMode(t.mode)) return "its mode is reserved";
    switch (t.mode) {
      // Colour data has five usable bits: 0x1F passes, while 0x20 and above has a bit left after
      // the shift and is reserved.
      case kFullScreenColour: return (t.data >> 5) != 0 ? "its colour data is reserved" : nullptr;
      case kAddressDisplayRow0:
        return t.address != kAddressOfRow0 ? "row 0 is addressed with 63 alone" : nullptr;
      case kOriginModifier: return t.data >= kOriginColumns ? "it moves an object beyond column 71" : nullptr;
      default: return nullptr;
    }
  }
  if (IsReservedColumnMode(t.mode)) return "its mode is reserved";
  switch (t.mode) {
    case kForegroundColour:
    case kBackgroundColour: return (t.data & 0x60) != 0 ? "its colour data is reserved" : nullptr;
    case kAdditionalFlashFunctions:
      // Two fields are tested: bits 5 and 6 must be clear, and the three bits from bit 2 may not
      // exceed 5. Data 0x14 gives 5 there and passes; 0x18 gives 6 and is reserved.
      return (t.data & 0x60) != 0 || ((t.data >> 2) & 7) > 5 ? "its flash data is reserved" : nullptr;
    case kG1Character:
    case kG3CharacterLevel15:
    case kG0Character:
    case kG3CharacterLevel25:
    case kG2Character: return t.data < 0x20 ? "its character code is below 0x20" : nullptr;
    default: break;
  }
  // Character modes from this one up are tested by range, the others by name in the switch. Row
  // triplets have returned by now, so a row mode with the same number cannot get here.
  if (t.mode >= kG0WithoutDiacritic && t.data < 0x20) return "its character code is below 0x20";
  return nullptr;
}

// The kind is a mode less the first mode of its group, 0 to 2, for definitions and invocations
// alike. That shared numbering is what lets CheckInvocation compare the two.
const char* KindName(int kind) {
  static const char* const kKinds[] = {"an active", "an adaptive", "a passive"};
  return kind >= 0 && kind < 3 ? kKinds[kind] : "an";
}

struct Position {
  int row = 0;
  int column = 0;
};

struct TripletPlace {
  int designation = 0;
  int index = 0;  // 0-12
};

std::string TripletName(const TripletPlace& place) {
  return "X/26/" + std::to_string(place.designation) + " triplet " + std::to_string(place.index);
}

// Walks the triplets of one subpage in the order a receiver takes them. The constructor gathers
// one packet for each designation; Run, meant to be called once, feeds their triplets to Take,
// which acts by state: page triplets move the active position and may invoke objects, object
// triplets are checked alone, and those after an end are gathered as unreached. State, active
// position and pending origin modifier carry over from one packet to the next. Definitions are
// collected on the way, so that those never invoked can be reported at the end. The page must
// outlive the walk, as its cells are held as views.
class TripletWalk {
 public:
  TripletWalk(const TTXPage& page, int subpage, BroadcastFindings& out) : m_Subpage(subpage), m_Out(out) {
    for (const TTXPacket& packet : page.GetPackets()) {
      // Receivers keep the last packet of each designation; one of spaces is not sent.
      if (packet.row != kRowX26 || packet.line.Length() == 0 || packet.line.IsBlank()) continue;
      m_Cells[static_cast<std::size_t>(packet.Designation())] = packet.line.Cells();
      m_Sent[static_cast<std::size_t>(packet.Designation())] = true;
    }
  }

  void Run() {
    for (int d = 0; d < kDesignations; ++d) {
      // A missing designation is stepped over without ending anything: the state and active
      // position continue into the next packet that is present.
      if (!m_Sent[static_cast<std::size_t>(d)]) continue;
      const int held = HeldTriplets(d);
      for (int i = 0; i < kTripletsPerPacket; ++i) {
        const TripletPlace place{d, i};
        if (i >= held) {
          // A shortfall matters only while the receiver is still reading page or object triplets.
          // After a termination marker the absent ones would not be reached, so a short packet is
          // then in order.
          if (m_State != State::Ended) ReportCutShort(d, held);
          break;
        }
        Take(PacketTriplet(m_Cells[static_cast<std::size_t>(d)], i), place);
      }
      // Unreached triplets are reported packet by packet, because the finding names one
      // designation and a range within it. Without this call a range could run across two packets
      // under the name of the first.
      FlushUnreached();
    }
    // Catches an origin modifier that was the very last page triplet, when neither a termination
    // marker nor a definition followed to end the page's part.
    EndPageTriplets();
    // This has to wait for the end of the walk. Entries that FindDefinition adds are marked
    // invoked at once by its caller, so those left unmarked were met by Take alone.
    for (const Definition& definition : m_Definitions) {
      if (definition.invoked) continue;
      AddBroadcastFinding(m_Out, FindingSeverity::Warning, m_Subpage, kRowX26, -1, -1, "object-unused",
                          TripletName(definition.place) + " defines " + KindName(definition.kind) +
                              " object that nothing on the page invokes: its triplets do nothing");
    }
  }

 private:
  // The walk starts in Page and never returns to it. A termination marker leads to Ended and a
  // definition to Object, from either of which a later definition starts a new object.
  enum class State { Page, Object, Ended };
  struct Definition {
    TripletPlace place;
    int kind = 0;
    bool invoked = false;
  };

  // Triplets that the packet's cells hold whole: the designation code, then three cells each.
  int HeldTriplets(int designation) const {
    const std::size_t cells = m_Cells[static_cast<std::size_t>(designation)].size();
    // The test comes before the subtraction because the count is unsigned and would wrap on an
    // empty packet. A full packet of 40 cells gives 39 / 3 = 13 triplets; one of 20 cells gives 19
    // / 3 = 6, the odd cell being dropped.
    if (cells < 1 + kCellsPerTriplet) return 0;
    const int whole = static_cast<int>((cells - 1) / kCellsPerTriplet);
    return whole < kTripletsPerPacket ? whole : kTripletsPerPacket;
  }

  void Take(const Triplet& t, const TripletPlace& place) {
    if (IsTermination(t) || IsDefinition(t)) {
      FlushUnreached();
      // Must come before the state changes, as EndPageTriplets acts only while it is still Page.
      EndPageTriplets();
      m_State = State::Ended;
      if (IsDefinition(t)) {
        m_State = State::Object;
        // An earlier invocation may have entered this definition already. A second entry would
        // never be marked invoked and would be reported as unused.
        if (KnownDefinition(place) == nullptr) {
          m_Definitions.push_back({place, t.mode - kActiveObjectDefinition, false});
        }
      }
      return;
    }
    switch (m_State) {
      case State::Ended:
        // Padding (zero bits, reserved modes) is expected here; anything that asks for something is lost.
        if (!IsZero(t) && NothingAskedBy(t) == nullptr) NoteUnreached(place);
        return;
      case State::Object:
        // Inside an object only its own positions count; no cell of the page is known.
        if (const char* why = NothingAskedBy(t)) ReportNothing(place, why, kRowX26, -1);
        return;
      case State::Page: TakePageTriplet(t, place); return;
    }
  }

  void TakePageTriplet(const Triplet& t, const TripletPlace& place) {
    // An origin modifier serves only the triplet right after it. Any other triplet, a second
    // modifier included, makes the pending one useless; the second then becomes the pending one
    // below.
    if (m_HasOrigin && !IsInvocation(t)) ReportUnusedOrigin();
    if (!IsRowTriplet(t)) {
      // The address of a column triplet is the column itself, and it moves the active position
      // even when the mode asks for nothing, so later findings point at the right cell.
      m_Active.column = t.address;
      if (const char* why = NothingAskedBy(t)) ReportNothing(place, why, m_Active.row, m_Active.column);
      return;
    }
    const int row = RowOfAddress(t.address);
    switch (t.mode) {
      // Data of 40 or more names no column, so column 0 is taken: data 12 gives column 12, data 45
      // gives column 0.
      case kSetActivePosition: m_Active = {row, t.data < kColumns ? t.data : 0}; break;
      case kFullRowColour: m_Active = {row, 0}; break;
      case kAddressDisplayRow0:
        if (t.address == kAddressOfRow0) m_Active = {0, 0};
        break;
      case kOriginModifier:
        // A modifier out of range is not remembered. NothingAskedBy reports it below, and keeping
        // it as well would add a second finding for the same triplet.
        if (t.data < kOriginColumns) {
          m_HasOrigin = true;
          m_Origin = place;
        }
        break;
      default:
        if (IsInvocation(t)) CheckInvocation(t, place);
        break;
    }
    if (const char* why = NothingAskedBy(t)) ReportNothing(place, why, kRowX26, -1);
  }

  void CheckInvocation(const Triplet& t, const TripletPlace& place) {
    // The invocation uses up the origin modifier whatever its source, so this precedes the early
    // returns. Otherwise the next triplet would report the modifier as unused.
    m_HasOrigin = false;
    // Bits 3 and 4 of the address give the source. Address 0x29 gives 5 & 3 = 1, an object of this
    // page; 2 and 3 lie outside it and are left unchecked.
    const int source = (t.address >> 3) & 3;
    if (source == kObjectSourceIllegal) {
      ReportNothing(place, "it names object source 0, which holds no objects", m_Active.row, m_Active.column);
      return;
    }
    // Objects of other pages cannot be looked at from here.
    if (source != kObjectSourceLocal) return;
    const int kind = t.mode - kActiveObjectInvocation;
    // The designation is spread over two fields: its low three bits are bits 4 to 6 of the data,
    // its top bit is bit 0 of the address. Data 0x35 with address 0x29 gives 3 | 8 = 11.
    const int designation = ((t.data >> 4) & 7) | ((t.address & 1) << 3);
    const int index = t.data & 0x0F;
    const std::string named = "triplet " + std::to_string(index) + " of X/26/" + std::to_string(designation);
    // The pointer leads into m_Definitions and holds only until the next entry is added, so it
    // must not be kept beyond this call.
    Definition* definition = FindDefinition(designation, index);
    if (definition == nullptr) {
      AddBroadcastFinding(m_Out, FindingSeverity::Error, m_Subpage, m_Active.row, m_Active.column,
                          m_Active.column, "object-undefined",
                          TripletName(place) + " invokes " + KindName(kind) + " object at " + named +
                              ", which defines no object: receivers show nothing there");
      return;
    }
    // Set before the kinds are compared: an object invoked as the wrong kind is reported for that
    // alone, not as unused too.
    definition->invoked = true;
    if (definition->kind != kind) {
      AddBroadcastFinding(m_Out, FindingSeverity::Warning, m_Subpage, m_Active.row, m_Active.column,
                          m_Active.column, "object-kind-differs",
                          TripletName(place) + " invokes " + KindName(kind) + " object at " + named +
                              ", which defines " + KindName(definition->kind) + " one");
    }
  }

  // The definition at a triplet, found ahead of the walk: definitions follow
  // the page's own triplets.
  Definition* FindDefinition(int designation, int index) {
    // The invocation's data is not limited to triplets that exist: four bits reach 15, beyond the
    // 13 of a packet, and a packet cut short holds fewer still. Such a place counts as defining
    // nothing.
    if (designation < 0 || designation >= kDesignations || index < 0 || index >= kTripletsPerPacket ||
        !m_Sent[static_cast<std::size_t>(designation)] || index >= HeldTriplets(designation)) {
      return nullptr;
    }
    const Triplet t = PacketTriplet(m_Cells[static_cast<std::size_t>(designation)], index);
    if (!IsDefinition(t)) return nullptr;
    // One entry is kept for each place, so several invocations of the same object, and the walk
    // when it gets there, all share one invoked flag.
    if (Definition* known = KnownDefinition({designation, index})) return known;
    m_Definitions.push_back({{designation, index}, t.mode - kActiveObjectDefinition, false});
    return &m_Definitions.back();
  }

  Definition* KnownDefinition(const TripletPlace& place) {
    for (Definition& known : m_Definitions) {
      if (known.place.designation == place.designation && known.place.index == place.index) return &known;
    }
    return nullptr;
  }

  // Has no effect once the page's own triplets have ended, so Take may call it at every later
  // marker or definition, and Run once more at the end.
  void EndPageTriplets() {
    if (m_State == State::Page && m_HasOrigin) ReportUnusedOrigin();
  }

  void ReportUnusedOrigin() {
    // Cleared here so that each modifier is reported once; the callers rely on it and do not reset
    // the flag themselves.
    m_HasOrigin = false;
    ReportNothing(m_Origin, "no object invocation follows it", kRowX26, -1);
  }

  void ReportNothing(const TripletPlace& place, const char* why, int row, int column) {
    AddBroadcastFinding(m_Out, FindingSeverity::Warning, m_Subpage, row, column, column,
                        "triplet-does-nothing", TripletName(place) + " does nothing: " + why);
  }

  void ReportCutShort(int designation, int held) {
    AddBroadcastFinding(
        m_Out, FindingSeverity::Error, m_Subpage, kRowX26, -1, -1, "packet-cut-short",
        "X/26/" + std::to_string(designation) + " holds " + std::to_string(held) +
            " of its 13 triplets, and a receiver reaches the others: a stream sends them as zero bits, "
            "each a black foreground at column 0");
  }

  // Only the first and last places are kept. Noting 4, 6 and 9 gives the range 4 to 9, though the
  // zero or reserved triplets between them were not counted.
  void NoteUnreached(const TripletPlace& place) {
    if (m_UnreachedCount == 0) m_FirstUnreached = place;
    m_LastUnreached = place;
    ++m_UnreachedCount;
  }

  // The count decides between the wording for one triplet and that for a range, and setting it to
  // zero at the end lets NoteUnreached start a new range. With nothing noted the call does
  // nothing.
  void FlushUnreached() {
    if (m_UnreachedCount == 0) return;
    const std::string packet = "X/26/" + std::to_string(m_FirstUnreached.designation);
    const std::string which = m_UnreachedCount == 1
                                  ? TripletName(m_FirstUnreached) + " comes"
                                  : packet + " triplets " + std::to_string(m_FirstUnreached.index) + " to " +
                                        std::to_string(m_LastUnreached.index) + " come";
    AddBroadcastFinding(
        m_Out, FindingSeverity::Warning, m_Subpage, kRowX26, -1, -1, "triplet-unreached",
        which + " after a termination marker and " + (m_UnreachedCount == 1 ? "belongs" : "belong") +
            " to no object: receivers never reach " + (m_UnreachedCount == 1 ? "it" : "them"));
    m_UnreachedCount = 0;
  }

  int m_Subpage;
  BroadcastFindings& m_Out;
  std::array<std::string_view, kDesignations> m_Cells{};
  std::array<bool, kDesignations> m_Sent{};
  State m_State = State::Page;
  // Starts at row 0, column 0, so findings on column triplets that come before any row address are
  // placed in row 0.
  Position m_Active;
  bool m_HasOrigin = false;
  TripletPlace m_Origin;
  std::vector<Definition> m_Definitions;
  int m_UnreachedCount = 0;
  TripletPlace m_FirstUnreached;
  TripletPlace m_LastUnreached;
};

}  // namespace

void CheckBroadcastTriplets(const TTXPage& page, int subpage, BroadcastFindings& out) {
  TripletWalk(page, subpage, out).Run();
}
