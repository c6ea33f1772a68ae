// SPDX-License-Identifier: GPL-3.0-or-later
#include "display/page_enhancements.h"

#include "page/ttx_carousel.h"

namespace {

constexpr int kX26 = 26;
constexpr int kX28 = 28;
constexpr int kBitsPerTriplet = 18;
constexpr int kWhiteColour = 7;
constexpr int kBlackColour = 0;
// What a triplet that the packet's cells do not hold in full stands for.
constexpr Triplet kAbsentTriplet{63, kReservedRowMode, 0};

constexpr ColourTable kDefaultColours = {
    0x000, 0xF00, 0x0F0, 0xFF0, 0x00F, 0xF0F, 0x0FF, 0xFFF,  // CLUT 0
    0x000, 0x700, 0x070, 0x770, 0x007, 0x707, 0x077, 0x777,  // CLUT 1
    0xF05, 0xF70, 0x0F7, 0xFFB, 0x0CA, 0x500, 0x652, 0xC77,  // CLUT 2
    0x333, 0xF77, 0x7F7, 0xFF7, 0x77F, 0xF7F, 0x7FF, 0xDDD,  // CLUT 3
};

// The CLUTs of the Level 1 foreground and background colours for each
// colour table remapping.
constexpr std::uint8_t kForegroundClut[8] = {0, 0, 0, 1, 1, 2, 2, 2};
constexpr std::uint8_t kBackgroundClut[8] = {0, 1, 2, 1, 2, 1, 2, 3};

// The bits of a packet's 13 triplets as one stream, the first triplet's
// least significant bit first.
class TripletBits {
 public:
  explicit TripletBits(std::string_view cells) : m_Cells(cells) {}
  unsigned int Take(int count) {
    unsigned int value = 0;
    for (int i = 0; i < count; ++i, ++m_Position) {
      const int triplet = m_Position / kBitsPerTriplet;
      if (triplet >= kTripletsPerPacket) break;
      if (triplet != m_Triplet) {
        m_Triplet = triplet;
        m_Value = PacketTripletBits(m_Cells, triplet);
      }
      value |= ((m_Value >> (m_Position % kBitsPerTriplet)) & 1U) << i;
    }
    return value;
  }

 private:
  std::string_view m_Cells;
  int m_Position = 0;
  int m_Triplet = -1;
  std::uint32_t m_Value = 0;
};

// A colour entry of the stream: red in its first four bits, then green, then blue.
std::uint16_t ColourEntry(unsigned int bits) {
  const unsigned int red = bits & 0x0F;
  const unsigned int green = (bits >> 4) & 0x0F;
  const unsigned int blue = (bits >> 8) & 0x0F;
  return static_cast<std::uint16_t>((red << 8) | (green << 4) | blue);
}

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
    case kDisplayAttributes: return 25;
    default: break;
  }
  if (t.mode >= kG0WithoutDiacritic) return t.data >= 0x20 ? 15 : -1;
  return -1;
}

// Walks the triplets in the order a receiver takes them.
class TripletCursor {
 public:
  TripletCursor(const PageEnhancements& page, int designation, int triplet)
      : m_Page(page), m_Designation(designation), m_Triplet(triplet) {}
  bool Next(Triplet& out) {
    while (m_Designation < kDesignationCodes) {
      if (m_Page.packets[m_Designation] && m_Triplet < kTripletsPerPacket) {
        out = m_Page.triplets[m_Designation][m_Triplet++];
        return true;
      }
      ++m_Designation;
      m_Triplet = 0;
    }
    return false;
  }

 private:
  const PageEnhancements& m_Page;
  int m_Designation;
  int m_Triplet;
};

struct Position {
  int row = 0;
  int column = 0;
};

class Layout {
 public:
  Layout(const PageEnhancements& page, PresentationLevel level, EnhancementLayout& out)
      : m_Page(page), m_Level25(level == PresentationLevel::Level25), m_Out(out) {}

  void Run() {
    // Screen and row colours belong to Level 2.5.
    m_Out.screenColour = m_Level25 ? m_Page.screenColour : 0;
    for (std::uint8_t& colour : m_Out.rowColours) colour = m_Level25 ? m_Page.rowColour : 0;
    m_Out.count = 0;
    TripletCursor cursor(m_Page, 0, 0);
    Position active;
    Position originOffset;
    bool haveOrigin = false;
    Triplet t;
    while (cursor.Next(t)) {
      if (!IsRowAddress(t)) {
        active.column = t.address;
        PlaceColumnTriplet(t, active.row, active.column, EffectLayer::Page);
        haveOrigin = false;
        continue;
      }
      if (EndsTripletData(t)) break;
      const bool origin = t.mode == kOriginModifier;
      switch (t.mode) {
        case kSetActivePosition: active = {PageRowOf(t), t.data < kColumns ? t.data : 0}; break;
        case kFullScreenColour:
          if (m_Level25 && IsColour(t)) m_Out.screenColour = t.data & 0x1F;
          break;
        case kFullRowColour:
          active = {PageRowOf(t), 0};
          if (m_Level25) SetRowColour(active.row, t.data);
          break;
        case kAddressDisplayRow0:
          if (t.address != 63) break;
          active = {0, 0};
          if (m_Level25) SetRowColour(0, t.data);
          break;
        case kOriginModifier:
          if (t.data < 72) {
            originOffset = {t.address - kFirstRowAddress, t.data};
            haveOrigin = true;
          }
          break;
        default:
          if (m_Level25 && IsObjectInvocation(t.mode)) {
            Position origin = active;
            if (haveOrigin) {
              origin.row += originOffset.row;
              origin.column += originOffset.column;
            }
            Invoke(t, origin);
          }
          break;
      }
      if (!origin) haveOrigin = false;
    }
    SortByCell();
  }

 private:
  void SetRowColour(int row, std::uint8_t data) {
    const int colour = data & 0x1F;
    switch (data >> 5) {
      case 0: m_Out.rowColours[row] = static_cast<std::uint8_t>(colour); break;
      case 3:
        for (int r = row; r < kDisplayRows; ++r) m_Out.rowColours[r] = static_cast<std::uint8_t>(colour);
        break;
      default: break;
    }
  }

  Effect* Place(int row, int column, EffectKind kind, EffectLayer layer, int value) {
    if (row < 0 || row >= kDisplayRows || column < 0 || column >= kColumns) return nullptr;
    if (m_Out.count >= kMaxEffects) return nullptr;
    Effect& effect = m_Out.effects[m_Out.count++];
    effect.row = static_cast<std::uint8_t>(row);
    effect.column = static_cast<std::uint8_t>(column);
    effect.kind = kind;
    effect.layer = layer;
    effect.until = 0;
    effect.value = static_cast<std::uint16_t>(value);
    return &effect;
  }

  // What a column triplet asks for, or false for a triplet that asks for
  // nothing this level shows.
  bool ColumnEffect(const Triplet& t, EffectKind& kind, int& value) const {
    const int level = ColumnTripletLevel(t);
    if (level < 0 || (level == 25 && !m_Level25)) return false;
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
      default: break;
    }
    // G0 without a diacritical mark (mode 0x10) or with mark 1-15; at 0x2A
    // without a mark it is the commercial at, which a national option may
    // have taken from its place in the set.
    const int mark = t.mode - kG0WithoutDiacritic;
    kind = EffectKind::G0Character;
    value = (mark == 0 && t.data == 0x2A ? 0x40 : t.data) | (mark << 8);
    return true;
  }

  void PlaceColumnTriplet(const Triplet& t, int row, int column, EffectLayer layer) {
    EffectKind kind;
    int value = 0;
    if (ColumnEffect(t, kind, value)) Place(row, column, kind, layer, value);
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
  void Invoke(const Triplet& invocation, Position origin) {
    const int source = (invocation.address >> 3) & 3;
    if (source != 1) return;  // objects of other pages are not shown
    const int designation = ((invocation.data >> 4) & 7) | ((invocation.address & 1) << 3);
    const int triplet = invocation.data & 0x0F;
    if (triplet >= kTripletsPerPacket || !m_Page.packets[designation]) return;
    const int type = invocation.mode - kActiveObjectInvocation;
    const Triplet& definition = m_Page.triplets[designation][triplet];
    if (!DefinesObject(definition) || definition.mode != kActiveObjectDefinition + type) return;
    const EffectLayer layer = type == 0   ? EffectLayer::Page
                              : type == 1 ? EffectLayer::Adaptive
                                          : EffectLayer::Passive;
    const int first = m_Out.count;

    // A passive object's attributes, as its next character shows them.
    int passive[4] = {kWhiteColour, kBlackColour, 0, 0};
    TripletCursor cursor(m_Page, designation, triplet + 1);
    Position at;
    Triplet t;
    while (cursor.Next(t)) {
      if (IsRowAddress(t)) {
        if (EndsTripletData(t)) break;
        // Inside an object, rows 40-63 count 0-23 from its origin.
        if (t.mode == kSetActivePosition) at = {t.address - kFirstRowAddress, t.data < 72 ? t.data : 0};
        continue;
      }
      at.column = t.address;
      EffectKind kind;
      int value = 0;
      if (!ColumnEffect(t, kind, value)) continue;
      const int row = origin.row + at.row;
      const int column = origin.column + at.column;
      if (layer != EffectLayer::Passive) {
        Place(row, column, kind, layer, value);
      } else if (IsAttributeEffect(kind)) {
        passive[static_cast<int>(kind)] = value;
      } else if (row < kDisplayRows && column < kColumns) {
        for (int a = 0; a < 4; ++a) Place(row, column, static_cast<EffectKind>(a), layer, passive[a]);
        Place(row, column, kind, layer, value);
      }
    }
    if (layer == EffectLayer::Adaptive) SetAdaptiveSpans(first);
  }

  // An adaptive object's attribute acts up to its last character in the
  // row; one that no character follows acts on nothing and is dropped.
  void SetAdaptiveSpans(int first) {
    int last[kDisplayRows];
    for (int& column : last) column = -1;
    for (int i = first; i < m_Out.count; ++i) {
      const Effect& e = m_Out.effects[i];
      if (!IsAttributeEffect(e.kind) && e.column > last[e.row]) last[e.row] = e.column;
    }
    int kept = first;
    for (int i = first; i < m_Out.count; ++i) {
      Effect e = m_Out.effects[i];
      if (IsAttributeEffect(e.kind)) {
        if (last[e.row] < e.column) continue;
        e.until = static_cast<std::uint8_t>(last[e.row]);
      }
      m_Out.effects[kept++] = e;
    }
    m_Out.count = kept;
  }

  void SortByCell() {
    std::uint16_t* start = m_Out.cellStart;
    constexpr int kCells = kDisplayRows * kColumns;
    for (int i = 0; i <= kCells; ++i) start[i] = 0;
    for (int i = 0; i < m_Out.count; ++i) {
      const Effect& e = m_Out.effects[i];
      ++start[e.row * kColumns + e.column + 1];
    }
    for (int i = 0; i < kCells; ++i) start[i + 1] = static_cast<std::uint16_t>(start[i + 1] + start[i]);
    std::uint16_t next[kCells];
    for (int i = 0; i < kCells; ++i) next[i] = start[i];
    for (int i = 0; i < m_Out.count; ++i) {
      const Effect& e = m_Out.effects[i];
      m_Out.order[next[e.row * kColumns + e.column]++] = static_cast<std::uint16_t>(i);
    }
  }

  const PageEnhancements& m_Page;
  bool m_Level25;
  EnhancementLayout& m_Out;
};

}  // namespace

const ColourTable& DefaultColourTable() { return kDefaultColours; }

void DecodePageSettingsPacket(std::string_view cells, PageSettingsPacket& out) {
  TripletBits bits(cells);
  out.pageFunction = static_cast<std::uint8_t>(bits.Take(4));
  bits.Take(3);  // page coding
  out.defaultG0G2 = static_cast<std::uint8_t>(bits.Take(7));
  out.secondG0 = static_cast<std::uint8_t>(bits.Take(7));
  bits.Take(7);  // side panels
  for (std::uint16_t& colour : out.colours) colour = ColourEntry(bits.Take(12));
  out.screenColour = static_cast<std::uint8_t>(bits.Take(5));
  out.rowColour = static_cast<std::uint8_t>(bits.Take(5));
  out.blackBackgroundSubstitution = bits.Take(1) != 0;
  out.remapping = static_cast<std::uint8_t>(bits.Take(3));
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

  // The page's own settings come first, then the magazine's. The colours
  // that X/28/4 and M/29/4 give are those of CLUTs 0 and 1, which belong to
  // Level 3.5 and are not used.
  PageSettingsPacket settings;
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
  if (enhancements.hasSettings) return PresentationLevel::Level25;
  bool level15 = false;
  // Every triplet counts, those of object definitions too: a page that
  // defines objects is a Level 2.5 page.
  for (int d = 0; d < kDesignationCodes; ++d) {
    if (!enhancements.packets[d]) continue;
    for (const Triplet& t : enhancements.triplets[d]) {
      if (!IsRowAddress(t)) {
        const int level = ColumnTripletLevel(t);
        if (level == 25) return PresentationLevel::Level25;
        level15 = level15 || level == 15;
        continue;
      }
      switch (t.mode) {
        case kFullScreenColour:
        case kFullRowColour:
          if ((t.data >> 5) == 0 || (t.mode == kFullRowColour && (t.data >> 5) == 3)) {
            return PresentationLevel::Level25;
          }
          break;
        case kAddressDisplayRow0:
          if (t.address == 63) return PresentationLevel::Level25;
          break;
        default:
          if (IsObjectInvocation(t.mode) || IsObjectDefinition(t.mode)) return PresentationLevel::Level25;
          break;
      }
    }
  }
  return level15 ? PresentationLevel::Level15 : PresentationLevel::Level1;
}

PresentationLevel CarouselLevel(const TTXCarousel& carousel) {
  PresentationLevel highest = PresentationLevel::Level1;
  PageEnhancements enhancements;
  for (int n = 0; n < carousel.Count(); ++n) {
    DecodePageEnhancements(carousel.SubPage(n).GetPackets(), &carousel.GetHeadPackets(), enhancements);
    const PresentationLevel level = HighestLevelUsed(enhancements);
    if (level > highest) highest = level;
    if (highest == PresentationLevel::Level25) break;
  }
  return highest;
}

const char* LevelName(PresentationLevel level) {
  switch (level) {
    case PresentationLevel::Level1: return "1";
    case PresentationLevel::Level15: return "1.5";
    case PresentationLevel::Level25: return "2.5";
  }
  return "1";
}

bool LevelFromName(std::string_view name, PresentationLevel& level) {
  for (PresentationLevel candidate :
       {PresentationLevel::Level1, PresentationLevel::Level15, PresentationLevel::Level25}) {
    if (name == LevelName(candidate)) {
      level = candidate;
      return true;
    }
  }
  return false;
}

void LayOutEnhancements(const PageEnhancements& enhancements, PresentationLevel level,
                        EnhancementLayout& out) {
  if (level == PresentationLevel::Level1) {
    out.count = 0;
    out.screenColour = 0;
    for (std::uint8_t& colour : out.rowColours) colour = 0;
    for (std::uint16_t& start : out.cellStart) start = 0;
    return;
  }
  Layout(enhancements, level, out).Run();
}
