// SPDX-License-Identifier: GPL-3.0-or-later
#include "display/page_enhancements.h"

#include <algorithm>
#include <iterator>

#include "display/object_pages.h"
#include "display/side_panels.h"
#include "page/enhancement_settings.h"
#include "page/ttx_carousel.h"

namespace {

constexpr int kX26 = 26;
constexpr int kX28 = 28;
constexpr int kWhiteColour = 7;
constexpr int kBlackColour = 0;
// What a triplet that the packet's cells do not hold in full stands for.
constexpr Triplet kAbsentTriplet{63, kReservedRowMode, 0};

// Each entry holds red, green and blue in four bits each, red highest. Entries 16-31, CLUTs 2 and
// 3, are the ones a page's settings can replace.
constexpr ColourTable kDefaultColours = {
    0x000, 0xF00, 0x0F0, 0xFF0, 0x00F, 0xF0F, 0x0FF, 0xFFF,  // CLUT 0
    0x000, 0x700, 0x070, 0x770, 0x007, 0x707, 0x077, 0x777,  // CLUT 1
    0xF05, 0xF70, 0x0F7, 0xFFB, 0x0CA, 0x500, 0x652, 0xC77,  // CLUT 2
    0x333, 0xF77, 0x7F7, 0xFF7, 0x77F, 0xF7F, 0x7FF, 0xDDD,  // CLUT 3
};

// The CLUTs of the Level 1 foreground and background colours for each
// colour table remapping.
constexpr std::uint8_t kForegroundClut[8] = {0, 0, 0, 1, 1, 2, 2, 2};
// Read together with the table above by the same remapping number: 4 gives foreground CLUT 1 and
// background CLUT 2.
constexpr std::uint8_t kBackgroundClut[8] = {0, 1, 2, 1, 2, 1, 2, 3};

// When a packet is repeated the last one counts. The result points into the caller's vector, so it
// holds only while that vector is unchanged.
const TTXPacket* LastPacket(const std::vector<TTXPacket>* packets, int row, int designation) {
  if (packets == nullptr) return nullptr;
  const TTXPacket* found = nullptr;
  for (const TTXPacket& packet : *packets) {
    if (packet.row == row && packet.Designation() == designation) found = &packet;
  }
  return found;
}

void ApplySettings(const PageSettingsPacket& settings, bool coloursForClut2And3, PageEnhancements& out) {
  out.hasSettings = true;
  out.defaultG0G2 = settings.defaultG0G2;
  out.secondG0 = settings.secondG0;
  out.leftPanel = settings.leftPanel;
  out.rightPanel = settings.rightPanel;
  out.panelsAtLevel25 = settings.panelsAtLevel25;
  out.leftPanelColumns = settings.leftPanelColumns;
  if (coloursForClut2And3) {
    for (int i = 0; i < 16; ++i) out.colours[static_cast<std::size_t>(16 + i)] = settings.colours[i];
  }
  out.screenColour = settings.screenColour;
  out.rowColour = settings.rowColour;
  out.blackBackgroundSubstitution = settings.blackBackgroundSubstitution;
  out.foregroundClut = kForegroundClut[settings.remapping & 7];
  out.backgroundClut = kBackgroundClut[settings.remapping & 7];
}

bool IsRowAddress(const Triplet& t) { return t.address >= kFirstRowAddress; }

// The display row a page triplet's row address names.
int PageRowOf(const Triplet& t) { return RowOfAddress(t.address); }

// A colour is a number from 0 to 31; a triplet with either of the two bits above it set asks for
// no colour.
bool IsColour(const Triplet& t) { return (t.data & 0x60) == 0; }

bool DefinesObject(const Triplet& t) { return IsRowAddress(t) && IsObjectDefinition(t.mode); }

bool EndsTripletData(const Triplet& t) {
  return IsRowAddress(t) && (t.mode == kTerminationMarker || DefinesObject(t));
}

// The level of the feature a column triplet asks for, or -1 for one that
// asks for nothing that is shown.
int ColumnTripletLevel(const Triplet& t) {
  switch (t.mode) {
    case kG3CharacterLevel15:
    case kG2Character: return t.data >= 0x20 ? 15 : -1;
    case kForegroundColour:
    case kBackgroundColour: return IsColour(t) ? 25 : -1;
    case kG1Character:
    case kG0Character:
    case kG3CharacterLevel25: return t.data >= 0x20 ? 25 : -1;
    case kAdditionalFlashFunctions: return (t.data & 0x60) == 0 && ((t.data >> 2) & 7) <= 5 ? 25 : -1;
    case kDisplayAttributes:
    case kModifiedCharacterSets: return 25;
    case kDrcsCharacter: return (t.data & 0x3F) < 48 ? 25 : -1;
    case kFontStyle: return 35;
    default: break;
  }
  if (t.mode >= kG0WithoutDiacritic) return t.data >= 0x20 ? 15 : -1;
  return -1;
}

// The triplets in the order a receiver takes them: those of the page's
// X/26 packets from a designation code and triplet on, or those of an object
// page's data from a pointer on. Absent packets are passed over.
class TripletStream {
 public:
  static TripletStream Local(const PageEnhancements& page, int designation, int triplet) {
    TripletStream stream;
    stream.m_Local = &page;
    stream.m_Position = designation * kTripletsPerPacket + triplet;
    return stream;
  }
  static TripletStream OfObjectPage(const TTXPage& page, int pointer) {
    TripletStream stream;
    stream.m_ObjectPage = &page;
    stream.m_Position = pointer;
    return stream;
  }
  bool Next(Triplet& out) {
    if (m_ObjectPage != nullptr) {
      while (m_Position < kObjectPagePointers) {
        if (ObjectDataTriplet(*m_ObjectPage, m_Position++, out)) return true;
      }
      return false;
    }
    while (m_Position < kDesignationCodes * kTripletsPerPacket) {
      const int designation = m_Position / kTripletsPerPacket;
      if (!m_Local->packets[designation]) {
        m_Position = (designation + 1) * kTripletsPerPacket;
        continue;
      }
      out = m_Local->triplets[designation][m_Position++ % kTripletsPerPacket];
      return true;
    }
    return false;
  }

 private:
  TripletStream() = default;
  const PageEnhancements* m_Local = nullptr;
  const TTXPage* m_ObjectPage = nullptr;
  int m_Position = 0;
};

struct Position {
  int row = 0;
  int column = 0;
};

// Who a run of triplets belongs to: the page itself, or an object of a
// type; as the invocation's mode gives it (mode & 3), an object invokes only
// objects of a higher type.
constexpr int kPageTriplets = 0;
constexpr int kActiveObject = 1;
constexpr int kAdaptiveObject = 2;
constexpr int kPassiveObject = 3;
// Object pages as invocations name them (address bits 3-4).
constexpr int kLocalSource = 1;
constexpr int kPublicSource = 2;
// Inside an object, set active position gives columns up to 71 from its
// origin, for side panels.
constexpr int kObjectColumns = kAddressedColumns;

EffectLayer LayerOf(int type) {
  return type == kAdaptiveObject  ? EffectLayer::Adaptive
         : type == kPassiveObject ? EffectLayer::Passive
                                  : EffectLayer::Page;
}

// What the triplets walked so far ask of the characters after them.
struct CharacterContext {
  int designation = -1;        // modified G0 and G2 sets; -1: the page's
  int drcsTables[2] = {0, 0};  // the DRCS subpages (S1) of global and normal DRCS characters
};

class Layout {
 public:
  Layout(const PageEnhancements& page, PresentationLevel level, const ServicePages* service,
         EnhancementLayout& out)
      : m_Page(page),
        m_Service(service),
        m_Level25(level >= PresentationLevel::Level25),
        m_Level35(level >= PresentationLevel::Level35),
        m_Panels(DecideSidePanels(page, level)),
        m_Out(out) {}

  void Run() {
    // Screen and row colours belong to Level 2.5.
    m_Out.screenColour = m_Level25 ? m_Page.screenColour : 0;
    for (std::uint8_t& colour : m_Out.rowColours) colour = m_Level25 ? m_Page.rowColour : 0;
    m_Out.count = 0;
    Walk(TripletStream::Local(m_Page, 0, 0), kPageTriplets, Position{});
    SortByCell();
  }

 private:
  // Places what a run of triplets asks for: the page's own, with rows and
  // columns of the page, or an object's, counted from its origin.
  void Walk(TripletStream stream, int type, Position origin) {
    const bool page = type == kPageTriplets;
    const EffectLayer layer = LayerOf(type);
    const int first = m_Out.count;
    CharacterContext characters;
    // A passive object's attributes, as its next character shows them.
    int passive[4] = {kWhiteColour, kBlackColour, 0, 0};
    Position active;
    Position originOffset;
    bool haveOrigin = false;
    Triplet t;
    while (stream.Next(t)) {
      if (!IsRowAddress(t)) {
        active.column = t.address;
        haveOrigin = false;
        if (t.mode == kModifiedCharacterSets) {
          if (m_Level25) characters.designation = t.data;
          continue;
        }
        PlaceColumnTriplet(t, {origin.row + active.row, origin.column + active.column}, layer, characters,
                           passive);
        continue;
      }
      if (EndsTripletData(t)) break;
      const bool modifiesOrigin = t.mode == kOriginModifier;
      switch (t.mode) {
        case kSetActivePosition:
          // Inside an object, rows 40-63 count 0-23 from its origin. The
          // page's own columns 40-71 are those of the side panels, which
          // Level 2.5 has.
          if (page) {
            const int columns = m_Level25 ? kAddressedColumns : kColumns;
            active = {PageRowOf(t), t.data < columns ? t.data : 0};
          } else {
            active = {t.address - kFirstRowAddress, t.data < kObjectColumns ? t.data : 0};
          }
          break;
        case kFullScreenColour:
          if (m_Level25 && page && IsColour(t)) m_Out.screenColour = t.data & 0x1F;
          break;
        case kFullRowColour:
          if (!page) break;
          active = {PageRowOf(t), 0};
          if (m_Level25) SetRowColour(active.row, t.data);
          break;
        case kAddressDisplayRow0:
          if (!page || t.address != 63) break;
          active = {0, 0};
          if (m_Level25) SetRowColour(0, t.data);
          break;
        case kOriginModifier:
          if (t.data < kObjectColumns) {
            originOffset = {t.address - kFirstRowAddress, t.data};
            haveOrigin = true;
          }
          break;
        case kDrcsMode:
          // Level 3.5 names the DRCS subpages; Level 2.5 takes subpage 0.
          if (m_Level35) characters.drcsTables[(t.data >> 6) & 1] = t.data & 0x0F;
          break;
        default:
          if (m_Level25 && IsObjectInvocation(t.mode)) {
            Position at{origin.row + active.row, origin.column + active.column};
            if (haveOrigin) {
              at.row += originOffset.row;
              at.column += originOffset.column;
            }
            Invoke(t, type, at);
          }
          break;
      }
      if (!modifiesOrigin) haveOrigin = false;
    }
    if (layer == EffectLayer::Adaptive) SetAdaptiveSpans(first);
  }

  // An object: a local one is defined in the page's own X/26 packets, the
  // others on the public (POP) or global (GPOP) object page of the service.
  void Invoke(const Triplet& invocation, int invokingType, Position origin) {
    const int type = invocation.mode & 3;
    if (type <= invokingType) return;
    const int source = (invocation.address >> 3) & 3;
    if (source == kLocalSource) {
      if (invokingType == kPageTriplets) InvokeLocal(invocation, type, origin);
      return;
    }
    if (source < kPublicSource || m_Service == nullptr) return;
    const TTXCarousel* objects =
        source == kPublicSource ? m_Service->publicObjects : m_Service->globalObjects;
    if (objects == nullptr) return;
    const TTXPage* subpage = ObjectSubpage(*objects, invocation.data & 0x0F);
    if (subpage == nullptr) return;
    // The address's bits 0-1 name the pointer packet; data bits 5-6 the
    // triplet's group of three, one for each type; bit 4 its half.
    const int pointer = ObjectPointer(*subpage, (invocation.address & 3) + 1,
                                      ((invocation.data >> 5) & 3) * 3 + type, (invocation.data >> 4) & 1);
    Triplet definition;
    if (pointer < 0 || !ObjectDataTriplet(*subpage, pointer, definition)) return;
    // The definition repeats the invocation's data and pointer packet, for a check.
    if (!DefinesObject(definition) || definition.mode != kActiveObjectDefinition + type - kActiveObject ||
        definition.data != invocation.data || (definition.address & 3) != (invocation.address & 3)) {
      return;
    }
    Walk(TripletStream::OfObjectPage(*subpage, pointer + 1), type, origin);
  }

  // A local object: the invoking triplet names the packet (designation code)
  // and the triplet in it, 0 to 12 counted from the packet's first, that
  // defines the object; the object's triplets follow that definition, their
  // rows and columns counted from the origin. The invocation's data give
  // the place of the object's definition, not of the first triplet after
  // it; the definition repeats that place in its own data, so an object
  // defined by the first triplet of X/26/1 is invoked as triplet 0 of
  // designation 1. (libzvbi starts the object at the named triplet itself
  // and so shows nothing of objects numbered so.)
  void InvokeLocal(const Triplet& invocation, int type, Position origin) {
    const int designation = ((invocation.data >> 4) & 7) | ((invocation.address & 1) << 3);
    const int triplet = invocation.data & 0x0F;
    if (triplet >= kTripletsPerPacket || !m_Page.packets[designation]) return;
    const Triplet& definition = m_Page.triplets[designation][triplet];
    if (!DefinesObject(definition) || definition.mode != kActiveObjectDefinition + type - kActiveObject)
      return;
    Walk(TripletStream::Local(m_Page, designation, triplet + 1), type, origin);
  }

  void SetRowColour(int row, std::uint8_t data) {
    const int colour = data & 0x1F;
    // The upper bits tell how far the colour reaches: 0 for this row, 3 for this row and those
    // below, anything else for nothing. Data 0x67 sets colour 7 from `row` down.
    switch (data >> 5) {
      case 0: m_Out.rowColours[row] = static_cast<std::uint8_t>(colour); break;
      case 3:
        for (int r = row; r < kDisplayRows; ++r) m_Out.rowColours[r] = static_cast<std::uint8_t>(colour);
        break;
      default: break;
    }
  }

  Effect* Place(int row, int column, EffectKind kind, EffectLayer layer, int value) {
    if (row < 0 || row >= kDisplayRows || !Shown(column)) return nullptr;
    if (m_Out.count >= kMaxEffects) return nullptr;
    Effect& effect = m_Out.effects[m_Out.count++];
    effect.row = static_cast<std::uint8_t>(row);
    effect.column = static_cast<std::uint8_t>(column);
    effect.kind = kind;
    effect.layer = layer;
    effect.until = 0;
    effect.designation = kNoDesignation;
    effect.value = static_cast<std::uint16_t>(value);
    return &effect;
  }

  // What a column triplet asks for, or false for a triplet that asks for
  // nothing this level shows.
  bool ColumnEffect(const Triplet& t, EffectKind& kind, int& value) const {
    const int level = ColumnTripletLevel(t);
    if (level < 0 || (level == 25 && !m_Level25) || (level == 35 && !m_Level35)) return false;
    value = t.data;
    switch (t.mode) {
      case kForegroundColour: kind = EffectKind::Foreground; return true;
      case kBackgroundColour: kind = EffectKind::Background; return true;
      case kAdditionalFlashFunctions: kind = EffectKind::Flash; return true;
      case kDisplayAttributes: kind = EffectKind::DisplayAttributes; return true;
      case kG1Character: kind = EffectKind::G1Character; return true;
      case kG0Character: kind = EffectKind::G0Character; return true;
      case kG3CharacterLevel15:
      case kG3CharacterLevel25: kind = EffectKind::G3Character; return true;
      case kG2Character: kind = EffectKind::G2Character; return true;
      case kDrcsCharacter: kind = EffectKind::DrcsCharacter; return true;
      case kFontStyle: kind = EffectKind::FontStyle; return true;
      default: break;
    }
    if (t.mode < kG0WithoutDiacritic) return false;
    // G0 without a diacritical mark (mode 0x10) or with mark 1-15; at 0x2A
    // without a mark it is the commercial at, which a national option may
    // have taken from its place in the set.
    const int mark = t.mode - kG0WithoutDiacritic;
    kind = EffectKind::G0Character;
    value = (mark == 0 && t.data == 0x2A ? 0x40 : t.data) | (mark << 8);
    return true;
  }

  void PlaceColumnTriplet(const Triplet& t, Position at, EffectLayer layer,
                          const CharacterContext& characters, int passive[4]) {
    EffectKind kind;
    int value = 0;
    if (!ColumnEffect(t, kind, value)) return;
    if (kind == EffectKind::FontStyle) {
      // The style lasts to the end of its row and of as many rows below as
      // bits 4-6 count, whoever placed it.
      const int rows = (value >> 4) & 7;
      for (int r = 0; r <= rows; ++r) Place(at.row + r, at.column, kind, EffectLayer::Page, value & 7);
      return;
    }
    if (kind == EffectKind::DrcsCharacter) {
      value |= characters.drcsTables[(value & kNormalDrcsBit) != 0 ? 1 : 0] << 8;
    }
    const bool modifiable =
        kind == EffectKind::G0Character || kind == EffectKind::G2Character || kind == EffectKind::G1Character;
    const auto designation = static_cast<std::uint8_t>(
        modifiable && characters.designation >= 0 ? characters.designation : kNoDesignation);
    if (layer != EffectLayer::Passive) {
      if (Effect* placed = Place(at.row, at.column, kind, layer, value)) placed->designation = designation;
    } else if (IsAttributeEffect(kind)) {
      passive[static_cast<int>(kind)] = value;
    } else if (at.row >= 0 && at.row < kDisplayRows && Shown(at.column)) {
      for (int a = 0; a < 4; ++a) Place(at.row, at.column, static_cast<EffectKind>(a), layer, passive[a]);
      if (Effect* placed = Place(at.row, at.column, kind, layer, value)) placed->designation = designation;
    }
  }

  // An adaptive object's attribute acts up to its last character in the
  // row; one that no character follows acts on nothing and is dropped.
  void SetAdaptiveSpans(int first) {
    int last[kDisplayRows];
    for (int& column : last) column = -1;
    for (int i = first; i < m_Out.count; ++i) {
      const Effect& e = m_Out.effects[i];
      if (IsCharacterEffect(e.kind) && e.column > last[e.row]) last[e.row] = e.column;
    }
    int kept = first;
    for (int i = first; i < m_Out.count; ++i) {
      Effect e = m_Out.effects[i];
      if (e.layer == EffectLayer::Adaptive && IsAttributeEffect(e.kind)) {
        if (last[e.row] < e.column) continue;
        e.until = static_cast<std::uint8_t>(last[e.row]);
      }
      m_Out.effects[kept++] = e;
    }
    m_Out.count = kept;
  }

  void SortByCell() {
    std::uint16_t* start = m_Out.cellStart;
    constexpr int kCells = kLayoutCells;
    for (int i = 0; i <= kCells; ++i) start[i] = 0;
    for (int i = 0; i < m_Out.count; ++i) {
      const Effect& e = m_Out.effects[i];
      ++start[LayoutCellIndex(e.row, e.column) + 1];
    }
    for (int i = 0; i < kCells; ++i) start[i + 1] = static_cast<std::uint16_t>(start[i + 1] + start[i]);
    std::uint16_t next[kCells];
    for (int i = 0; i < kCells; ++i) next[i] = start[i];
    for (int i = 0; i < m_Out.count; ++i) {
      const Effect& e = m_Out.effects[i];
      m_Out.order[next[LayoutCellIndex(e.row, e.column)]++] = static_cast<std::uint16_t>(i);
    }
  }

  // Column `column` shows: one of the page's 40, or of a side panel shown.
  bool Shown(int column) const {
    return (column >= 0 && column < kColumns) || m_Panels.ShownColumn(column) >= 0;
  }

  const PageEnhancements& m_Page;
  const ServicePages* m_Service;
  bool m_Level25;
  bool m_Level35;
  SidePanels m_Panels;
  EnhancementLayout& m_Out;
};

}  // namespace

const ColourTable& DefaultColourTable() { return kDefaultColours; }

void DecodePageSettingsPacket(std::string_view cells, PageSettingsPacket& out) {
  // The bits as the editor reads and writes them, the fields the drawing takes.
  const EnhancementSettings s = ReadEnhancementSettings(cells);
  out.pageFunction = s.pageFunction;
  out.defaultG0G2 = s.defaultG0G2;
  out.secondG0 = s.secondG0;
  out.leftPanel = s.leftPanel;
  out.rightPanel = s.rightPanel;
  out.panelsAtLevel25 = s.sidePanelsAtLevel25;
  out.leftPanelColumns = s.leftPanelColumns;
  std::copy(s.colours.begin(), s.colours.end(), std::begin(out.colours));
  out.screenColour = s.screenColour;
  out.rowColour = s.rowColour;
  out.blackBackgroundSubstitution = s.blackBackgroundSubstitution;
  out.remapping = s.remapping;
}

void DecodePageEnhancements(const std::vector<TTXPacket>& packets, const std::vector<TTXPacket>* magazine,
                            PageEnhancements& out) {
  out = PageEnhancements{};
  for (int designation = 0; designation < kDesignationCodes; ++designation) {
    const TTXPacket* packet = LastPacket(&packets, kX26, designation);
    out.packets[designation] = packet != nullptr;
    if (packet == nullptr) continue;
    const std::string_view cells = packet->line.Cells();
    for (int i = 0; i < kTripletsPerPacket; ++i) {
      const bool whole = cells.size() >= 4 + 3 * static_cast<std::size_t>(i);
      out.triplets[designation][i] = whole ? PacketTriplet(cells, i) : kAbsentTriplet;
    }
  }

  // The colours that X/28/4 and M/29/4 give are those of CLUTs 0 and 1,
  // which Level 3.5 redefines, the page's before the magazine's.
  PageSettingsPacket settings;
  const TTXPacket* clut01 = LastPacket(&packets, kX28, 4);
  if (clut01 == nullptr) clut01 = LastPacket(magazine, kMagazinePacketRow, 4);
  if (clut01 != nullptr) {
    DecodePageSettingsPacket(clut01->line.Cells(), settings);
    out.hasClut01 = true;
    for (int i = 0; i < 16; ++i) out.clut01[i] = settings.colours[i];
  }

  // The other settings come from the page's own packets first, then the
  // magazine's.
  if (const TTXPacket* x280 = LastPacket(&packets, kX28, 0)) {
    DecodePageSettingsPacket(x280->line.Cells(), settings);
    if (settings.pageFunction == 0) {
      ApplySettings(settings, true, out);
      out.fromPageX280 = true;
      return;
    }
  }
  if (const TTXPacket* x284 = LastPacket(&packets, kX28, 4)) {
    DecodePageSettingsPacket(x284->line.Cells(), settings);
    ApplySettings(settings, false, out);
    return;
  }
  if (const TTXPacket* m290 = LastPacket(magazine, kMagazinePacketRow, 0)) {
    DecodePageSettingsPacket(m290->line.Cells(), settings);
    ApplySettings(settings, true, out);
    return;
  }
  if (const TTXPacket* m294 = LastPacket(magazine, kMagazinePacketRow, 4)) {
    DecodePageSettingsPacket(m294->line.Cells(), settings);
    ApplySettings(settings, false, out);
  }
}

PresentationLevel HighestLevelUsed(const PageEnhancements& enhancements) {
  if (enhancements.hasClut01) return PresentationLevel::Level35;
  bool level15 = false;
  bool level25 = enhancements.hasSettings;
  // Every triplet counts, those of object definitions too: a page that
  // defines objects is a Level 2.5 page.
  for (int d = 0; d < kDesignationCodes; ++d) {
    if (!enhancements.packets[d]) continue;
    for (const Triplet& t : enhancements.triplets[d]) {
      if (!IsRowAddress(t)) {
        const int level = ColumnTripletLevel(t);
        if (level == 35) return PresentationLevel::Level35;
        level25 = level25 || level == 25;
        level15 = level15 || level == 15;
        continue;
      }
      switch (t.mode) {
        case kFullScreenColour:
        case kFullRowColour:
          level25 = level25 || (t.data >> 5) == 0 || (t.mode == kFullRowColour && (t.data >> 5) == 3);
          break;
        case kAddressDisplayRow0: level25 = level25 || t.address == 63; break;
        default: level25 = level25 || IsObjectInvocation(t.mode) || IsObjectDefinition(t.mode); break;
      }
    }
  }
  return level25   ? PresentationLevel::Level25
         : level15 ? PresentationLevel::Level15
                   : PresentationLevel::Level1;
}

PresentationLevel CarouselLevel(const TTXCarousel& carousel) {
  PresentationLevel highest = PresentationLevel::Level1;
  PageEnhancements enhancements;
  for (int n = 0; n < carousel.Count(); ++n) {
    DecodePageEnhancements(carousel.SubPage(n).GetPackets(), &carousel.GetHeadPackets(), enhancements);
    const PresentationLevel level = HighestLevelUsed(enhancements);
    if (level > highest) highest = level;
    if (highest == PresentationLevel::Level35) break;
  }
  return highest;
}

const char* LevelName(PresentationLevel level) {
  switch (level) {
    case PresentationLevel::Level1: return "1";
    case PresentationLevel::Level15: return "1.5";
    case PresentationLevel::Level25: return "2.5";
    case PresentationLevel::Level35: return "3.5";
  }
  return "1";
}

bool LevelFromName(std::string_view name, PresentationLevel& level) {
  for (PresentationLevel candidate : {PresentationLevel::Level1, PresentationLevel::Level15,
                                      PresentationLevel::Level25, PresentationLevel::Level35}) {
    if (name == LevelName(candidate)) {
      level = candidate;
      return true;
    }
  }
  return false;
}

void LayOutEnhancements(const PageEnhancements& enhancements, PresentationLevel level,
                        const ServicePages* service, EnhancementLayout& out) {
  if (level == PresentationLevel::Level1) {
    out.count = 0;
    out.screenColour = 0;
    for (std::uint8_t& colour : out.rowColours) colour = 0;
    for (std::uint16_t& start : out.cellStart) start = 0;
    return;
  }
  Layout(enhancements, level, service, out).Run();
}
