// SPDX-License-Identifier: GPL-3.0-or-later
#include "display/page_render_model.h"

#include <algorithm>
#include <string_view>

#include "display/character_sets.h"
#include "display/header_fill.h"
#include "display/supplementary_sets.h"
#include "display/triplet_characters.h"
#include "page/enhancement_settings.h"
#include "page/teletext_codes.h"
#include "page/ttx_line.h"
#include "page/ttx_page.h"

namespace {

constexpr std::uint8_t kSpaceCode = 0x20;
constexpr int kMaxAdaptiveSpans = 32;  // adaptive object attributes acting on one row at once

// The character sets a page's cells show: the G0 set of its national
// option, the second G0 set that ESC switches to, and the G2 set.
struct CharacterSets {
  int region = 0;
  int language = 0;
  CharacterTable table = CharacterTable::English;
  bool hasSecond = false;
  int secondRegion = 0;
  int secondLanguage = 0;
  CharacterTable secondTable = CharacterTable::English;
  G2Set g2 = G2Set::Latin;
  bool latin = true;  // the G0 set is a Latin one: composed characters start from plain Latin
};

CharacterSets SetsOf(const TTXPage& page, const PageEnhancements& enhancements, PresentationLevel level) {
  CharacterSets sets;
  sets.region = page.GetRegion();
  sets.language = page.GetLanguage();
  // The settings name the G0 and G2 sets; the page's own C12-C14 still
  // choose the national option. Level 1.5 reads them from the page's own
  // X/28/0 alone.
  sets.region = DefaultG0Region(sets.region, sets.language, enhancements, level);
  if (level >= PresentationLevel::Level25) {
    if (enhancements.secondG0 >= 0) {
      const int region = enhancements.secondG0 >> 3;
      const int language = LanguageOfDesignation(enhancements.secondG0);
      if (IsShownTable(SelectCharacterTable(region, language))) {
        sets.hasSecond = true;
        sets.secondRegion = region;
        sets.secondLanguage = language;
        sets.secondTable = SelectCharacterTable(region, language);
      }
    }
  }
  sets.table = SelectCharacterTable(sets.region, sets.language);
  sets.g2 = G2SetForRegion(sets.region, sets.language);
  sets.latin = IsLatinTable(sets.table);
  return sets;
}

// The colour CLUTs and row colours that Level 1 colour codes meet.
struct ColourContext {
  std::uint8_t foregroundClut = 0;
  std::uint8_t backgroundClut = 0;
  bool blackBackgroundSubstitution = false;
  std::uint8_t rowColour = kBlack;
};

// The attribute machine of one row, reset at the start of every row.
struct RowState {
  std::uint8_t foreground = kWhite;
  std::uint8_t background = kBlack;
  std::uint8_t spacingColour = 7;  // the colour number of the last colour code
  bool graphics = false;
  bool separated = false;
  bool hold = false;
  std::uint8_t held = kSpaceCode;
  bool heldSeparated = false;
  FlashMode flash = FlashMode::Steady;
  FlashRate flashRate = FlashRate::Slow;
  std::uint8_t flashRateCode = 0;  // 0-5 as the flash triplet gives it
  bool conceal = false;
  bool doubleHeight = false;
  bool doubleWidth = false;
  bool rowIsDouble = false;
  // Set by triplets (Level 2.5).
  bool underline = false;
  bool invert = false;
  bool tripletConceal = false;
  bool secondG0 = false;
  // Newsflash and subtitle pages: the picture shows outside the boxes.
  bool picture = false;
  bool boxed = false;          // between start box and end box codes
  bool tripletBoxed = false;   // boxed by a display attributes triplet (Level 2.5)
  std::uint8_t fontStyle = 0;  // Level 3.5: kProportionalBit, kBoldBit, kItalicBit

  // A held mosaic lasts only while the row stays in one mode and one size,
  // as a receiver shows it.
  void SetGraphics(bool on) {
    if (graphics != on) held = kSpaceCode;
    graphics = on;
  }
  void SetSize(bool height, bool width) {
    if (doubleHeight != height || doubleWidth != width) held = kSpaceCode;
    doubleHeight = height;
    doubleWidth = width;
  }
};

// The parts a pattern lights: its sextant bits 0x01-0x10 parts 0-4, 0x40 part 5.
std::uint8_t SextantsOf(std::uint8_t pattern) {
  return static_cast<std::uint8_t>((pattern & 0x1F) | ((pattern & 0x40) >> 1));
}

struct RowContext {
  PresentationLevel level;
  const CharacterSets* sets;
  ColourContext colours;
  bool reveal;
  bool showControlCodes;
  // The effects the packets placed on the row's cells (Levels 1.5 and 2.5).
  const EnhancementLayout* layout;
  int row;
  bool picture;  // a newsflash or subtitle page: the picture shows outside its boxes
};

// The black background of the Level 1 codes, or the row colour in its place.
std::uint8_t BlackBackground(const ColourContext& colours) {
  return colours.blackBackgroundSubstitution ? colours.rowColour
                                             : static_cast<std::uint8_t>(colours.backgroundClut * 8);
}

inline void ApplySetAt(unsigned char code, const RowContext& context, RowState& state) {
  switch (code) {
    case kSteady: state.flash = FlashMode::Steady; break;
    case kNormalSize: state.SetSize(false, false); break;
    case kConceal: state.conceal = true; break;
    case kContiguousMosaics: state.separated = false; break;
    case kSeparatedMosaics: state.separated = true; break;
    case kBlackBackground: state.background = BlackBackground(context.colours); break;
    case kNewBackground:
      state.background = static_cast<std::uint8_t>(context.colours.backgroundClut * 8 + state.spacingColour);
      break;
    case kHoldMosaics: state.hold = true; break;
    default: break;
  }
}

inline void ApplySetAfter(unsigned char code, const RowContext& context, RowState& state) {
  if (IsAlphaColour(code) || IsMosaicColour(code)) {
    state.spacingColour = static_cast<std::uint8_t>(code & 7);
    state.foreground = static_cast<std::uint8_t>(context.colours.foregroundClut * 8 + (code & 7));
    state.SetGraphics(IsMosaicColour(code));
    state.conceal = false;
    return;
  }
  const bool level25 = context.level >= PresentationLevel::Level25;
  switch (code) {
    case kFlash:
      state.flash = FlashMode::Normal;
      state.flashRate = FlashRate::Slow;
      state.flashRateCode = 0;
      break;
    case kDoubleHeight:
      state.SetSize(true, false);
      state.rowIsDouble = true;
      break;
    // Double width and double size are Level 2.5 codes.
    case kDoubleWidth:
      if (level25) state.SetSize(false, true);
      break;
    case kDoubleSize:
      if (level25) {
        state.SetSize(true, true);
        state.rowIsDouble = true;
      }
      break;
    case kReleaseMosaics: state.hold = false; break;
    default: break;
  }
}

void ApplyAttributeEffect(EffectKind kind, std::uint16_t value, RowState& state) {
  switch (kind) {
    case EffectKind::Foreground: state.foreground = static_cast<std::uint8_t>(value & 0x1F); break;
    case EffectKind::Background: state.background = static_cast<std::uint8_t>(value & 0x1F); break;
    case EffectKind::Flash:
      state.flash = static_cast<FlashMode>(value & 3);
      state.flashRateCode = static_cast<std::uint8_t>((value >> 2) & 7);
      // Rising and falling phases go from character to character, from phase 1.
      state.flashRate = state.flashRateCode == 0   ? FlashRate::Slow
                        : state.flashRateCode <= 3 ? static_cast<FlashRate>(state.flashRateCode)
                                                   : FlashRate::FastPhase1;
      break;
    case EffectKind::DisplayAttributes:
      state.SetSize((value & kDoubleHeightBit) != 0, (value & kDoubleWidthBit) != 0);
      state.underline = (value & kUnderlineBit) != 0;
      state.invert = (value & kInvertBit) != 0;
      state.tripletConceal = (value & kConcealBit) != 0;
      state.tripletBoxed = (value & kBoxingBit) != 0;
      break;
    default: break;
  }
}

// The marker of a spacing attribute and its ink; 0 for the codes without one.
char16_t MarkerOf(unsigned char code, std::uint8_t foregroundClut, std::uint8_t& colour) {
  colour = kWhite;
  if ((code >= kAlphaRed && code <= kAlphaWhite) || (code >= kMosaicRed && code <= kMosaicWhite)) {
    colour = static_cast<std::uint8_t>(foregroundClut * 8 + (code & 7));
    return IsAlphaColour(code) ? u'\u03B1' : u'\uE6F6';
  }
  switch (code) {
    case kFlash: return u'\uEFC6';
    case kSteady: return u'\uEFC9';
    case kEndBox: return u'\uEF57';
    case kStartBox: return u'\uEF56';
    case kNormalSize: return u'\uEF5E';
    case kDoubleHeight: return u'\uEF5D';
    case kMosaicBlack: return u'\u00AC';
    case kConceal: return u'?';
    case kContiguousMosaics: return u'c';
    case kSeparatedMosaics: return u's';
    case kBlackBackground: return u'b';
    case kNewBackground: return u'n';
    case kHoldMosaics: return u'h';
    case kReleaseMosaics: return u'r';
    default: return 0;
  }
}

// The sets of a page after a triplet that modified them to those of
// `designation`; the page's own where that names no set this editor shows.
CharacterSets ModifiedSets(const CharacterSets& sets, int designation) {
  const int region = designation >> 3;
  const int language = LanguageOfDesignation(designation);
  const CharacterTable table = SelectCharacterTable(region, language);
  if (!IsShownTable(table)) return sets;
  CharacterSets modified = sets;
  modified.region = region;
  modified.language = language;
  modified.table = table;
  modified.g2 = G2SetForRegion(region, language);
  modified.latin = IsLatinTable(table);
  return modified;
}

// What a character effect shows in a cell: its shape, character or mosaic.
void ShowCharacterEffect(const Effect& effect, const CharacterSets& pageSets, bool separated,
                         DecidedCell& cell) {
  const int code = effect.value & 0x7F;
  const CharacterSets sets =
      effect.designation == kNoDesignation ? pageSets : ModifiedSets(pageSets, effect.designation);
  const CellShape levelOne = cell.shape;
  cell.shape = CellShape::Text;
  switch (effect.kind) {
    case EffectKind::G0Character: {
      const int mark = (effect.value >> 8) & 0x0F;
      // Without a national option: plain Latin, or the page's own non-Latin set.
      const char32_t base = sets.latin ? MapCharacterIn(code, CharacterTable::Plain, 0)
                                       : MapCharacterIn(code, sets.table, sets.region);
      cell.character = WithDiacritic(base, mark);
      break;
    }
    case EffectKind::G2Character: cell.character = G2Character(sets.g2, code); break;
    case EffectKind::G3Character: cell.character = G3Character(code); break;
    case EffectKind::G1Character:
      if (IsMosaicPattern(static_cast<std::uint8_t>(code))) {
        cell.shape = CellShape::Mosaic;
        cell.sextants = SextantsOf(static_cast<std::uint8_t>(code));
        cell.separated = separated;
      } else {
        cell.character = MapCharacterIn(code, sets.table, sets.region);
      }
      break;
    case EffectKind::DrcsCharacter:
      // The cell keeps what Level 1 shows, for a character that no DRCS page holds.
      cell.shape = CellShape::Drcs;
      cell.drcs.fallback = levelOne == CellShape::Mosaic ? CellShape::Mosaic : CellShape::Text;
      cell.drcs.lookup = DrcsLookup::NoPage;
      cell.drcs.normal = (effect.value & kNormalDrcsBit) != 0;
      cell.drcs.subpage = static_cast<std::uint8_t>((effect.value >> 8) & 0x0F);
      cell.drcs.character = static_cast<std::uint8_t>(effect.value & 0x3F);
      break;
    default: break;
  }
}

// The attributes of a cell from a row state.
void TakeAttributes(const RowState& state, DecidedCell& cell) {
  cell.foreground = state.invert ? state.background : state.foreground;
  cell.background = state.invert ? state.foreground : state.background;
  cell.flash = state.flash;
  cell.flashRate = state.flashRate;
  cell.underline = state.underline;
  cell.height = state.doubleHeight ? CellHeight::DoubleTop : CellHeight::Normal;
  cell.transparent = state.picture && !state.boxed && !state.tripletBoxed;
}

struct AdaptiveSpan {
  EffectKind kind;
  std::uint16_t value;
  int until;
};

struct RowResult {
  bool isDouble = false;     // a double height or double size code: the row below is not drawn
  bool coversBelow = false;  // a cell made double height by a triplet covers the one below
  bool hasFlash = false;
  bool hasFastFlash = false;
};

bool ShowsInk(const DecidedCell& cell) {
  if (cell.shape == CellShape::Mosaic) return cell.sextants != 0;
  if (cell.shape == CellShape::Drcs) return true;
  return cell.shape == CellShape::Text && cell.character != U' ';
}

// The effects the packets placed on one cell, gathered: attributes of the
// page (and its active objects) change the row from here on; an adaptive
// object's act up to its last character in the row; a passive object's
// character comes with its own.
struct CellEffects {
  const Effect* pageCharacter = nullptr;
  const Effect* objectCharacter = nullptr;
  bool passive = false;
  RowState* passiveState = nullptr;  // filled with a passive character's attributes
  bool picture = false;              // the row's picture flag, for a passive character's fresh state
};

class AdaptiveSpans {
 public:
  void Add(const Effect& effect) {
    if (m_Count < kMaxAdaptiveSpans) m_Spans[m_Count++] = {effect.kind, effect.value, effect.until};
  }
  bool Any() const { return m_Count > 0; }
  // `state` with the attributes that act on `column`; spans that ended are dropped.
  void Apply(int column, RowState& state) {
    int kept = 0;
    for (int i = 0; i < m_Count; ++i) {
      if (m_Spans[i].until < column) continue;
      ApplyAttributeEffect(m_Spans[i].kind, m_Spans[i].value, state);
      m_Spans[kept++] = m_Spans[i];
    }
    m_Count = kept;
  }

 private:
  AdaptiveSpan m_Spans[kMaxAdaptiveSpans];
  int m_Count = 0;
};

void GatherEffects(const EnhancementLayout& layout, int cellIndex, RowState& state, AdaptiveSpans& spans,
                   int& flashCharacters, CellEffects& out) {
  for (int i = layout.cellStart[cellIndex]; i < layout.cellStart[cellIndex + 1]; ++i) {
    const Effect& effect = layout.effects[layout.order[i]];
    if (effect.kind == EffectKind::FontStyle) {
      state.fontStyle = static_cast<std::uint8_t>(effect.value);
      continue;
    }
    const bool isAttribute = IsAttributeEffect(effect.kind);
    switch (effect.layer) {
      case EffectLayer::Page:
        if (isAttribute) {
          ApplyAttributeEffect(effect.kind, effect.value, state);
          if (effect.kind == EffectKind::Flash) flashCharacters = 0;
        } else {
          out.pageCharacter = &effect;
        }
        break;
      case EffectLayer::Adaptive:
        if (isAttribute) {
          spans.Add(effect);
        } else if (!out.passive) {
          out.objectCharacter = &effect;
        }
        break;
      case EffectLayer::Passive:
        if (isAttribute) {
          // Each passive character comes after the four attributes it shows.
          if (effect.kind == EffectKind::Foreground) {
            *out.passiveState = RowState{};
            out.passiveState->picture = out.picture;
          }
          ApplyAttributeEffect(effect.kind, effect.value, *out.passiveState);
        } else {
          out.objectCharacter = &effect;
          out.passive = true;
        }
        break;
    }
  }
}

// Runs `count` cells of a row, addressed columns `firstColumn` onwards,
// through the attribute machine, with the effects the packets placed on
// them when `kEnhanced` (Levels 1.5 and 2.5): the page's 40, or a side
// panel's, which starts afresh as a row does.
template <bool kEnhanced>
RowResult DecideRow(const char* codes, int count, int firstColumn, const RowContext& context,
                    DecidedCell* cells) {
  RowState state;
  state.foreground = static_cast<std::uint8_t>(context.colours.foregroundClut * 8 + kWhite);
  // A row starts on the black background of Level 1; the full row colour
  // takes its place only where black backgrounds are substituted.
  state.background = BlackBackground(context.colours);
  state.picture = context.picture;
  const CharacterSets& sets = *context.sets;
  AdaptiveSpans spans;
  int flashCharacters = 0;  // characters since the last flash triplet, for rising and falling phases
  RowResult result;
  bool rightHalf = false;  // this cell shows the right half of the one before
  RowState passiveState;
  RowState adapted;

  for (int i = 0; i < count; ++i) {
    const int column = firstColumn + i;
    const auto byte = static_cast<unsigned char>(codes[i]);
    DecidedCell& cell = cells[i];
    cell = DecidedCell{};
    cell.code = static_cast<std::uint8_t>(byte & 0x7F);

    // ESC is no attribute of the row's machine: it switches the G0 set at
    // Level 2.5, and its cell shows a space.
    const bool attribute = IsSpacingAttribute(byte) && byte != kEscape;
    const bool escape = kEnhanced && (byte & 0x7F) == kEscape && context.level >= PresentationLevel::Level25;
    char32_t text = U' ';
    std::uint8_t pattern = kSpaceCode;
    if (!attribute && !escape) {
      text = kEnhanced && state.secondG0 ? MapCharacterIn(byte, sets.secondTable, sets.secondRegion)
                                         : MapCharacterIn(byte, sets.table, sets.region);
      pattern = static_cast<std::uint8_t>(byte & 0x7F);
      if (state.graphics && IsMosaicPattern(pattern)) {
        state.held = pattern;
        state.heldSeparated = state.separated;
      }
    }

    if (attribute) ApplySetAt(byte, context, state);

    CellEffects effects;
    effects.passiveState = &passiveState;
    effects.picture = context.picture;
    if constexpr (kEnhanced)
      GatherEffects(*context.layout, LayoutCellIndex(context.row, column), state, spans, flashCharacters,
                    effects);

    const bool hidden = (state.conceal || state.tripletConceal) && !context.reveal;
    if (hidden) {
      text = U' ';
      pattern = kSpaceCode;
      state.held = kSpaceCode;
    }

    // Adaptive attributes act on this cell without changing the row.
    const bool adaptive = kEnhanced && spans.Any();
    if (adaptive) {
      adapted = state;
      spans.Apply(column, adapted);
    }
    const RowState& shown = adaptive ? adapted : state;

    if (kEnhanced && rightHalf) {
      // The cell holds the right half of the double-width cell before it;
      // its own code still sets attributes.
      cell = cells[i - 1];
      cell.width = CellWidth::DoubleRight;
      cell.code = static_cast<std::uint8_t>(byte & 0x7F);
      cell.marker = 0;
      rightHalf = false;
    } else {
      TakeAttributes(shown, cell);
      cell.character = text;
      cell.concealed = hidden;
      // Hold puts the held mosaic in place of the spaces that attribute cells
      // (the escape code among them) show in graphics mode. Capitals 0x40-0x5F
      // blast through as text, held or not.
      const bool fromHold = state.hold && IsSpacingAttribute(byte);
      if (state.graphics && (fromHold || IsMosaicPattern(pattern))) {
        const std::uint8_t drawn = fromHold ? state.held : pattern;
        cell.shape = CellShape::Mosaic;
        cell.sextants = SextantsOf(drawn);
        // A held space has no form of its own: it takes the row's present one.
        cell.separated =
            fromHold && state.held != kSpaceCode ? state.heldSeparated : state.separated || shown.underline;
        cell.underline = false;
      } else {
        cell.shape = CellShape::Text;
      }
      if constexpr (kEnhanced) {
        const Effect* placed =
            effects.objectCharacter != nullptr ? effects.objectCharacter : effects.pageCharacter;
        const RowState& own = effects.passive ? passiveState : shown;
        if (placed != nullptr) {
          if (effects.passive) TakeAttributes(own, cell);
          ShowCharacterEffect(*placed, sets, state.separated || own.underline, cell);
          if (cell.shape == CellShape::Mosaic) cell.underline = false;
          const bool concealed = effects.passive ? own.tripletConceal : state.conceal || state.tripletConceal;
          if (concealed && !context.reveal) {
            // A concealed DRCS character is a space as well.
            if (cell.shape == CellShape::Drcs) cell.shape = CellShape::Text;
            cell.character = U' ';
            cell.sextants = 0;
          }
        }
        if (state.flashRateCode >= 4 && cell.flash != FlashMode::Steady && ShowsInk(cell)) {
          // Rising (4) or falling (5) phases, character by character.
          const int step = flashCharacters % 3;
          const int phase = state.flashRateCode == 4 ? step : (3 - step) % 3;
          cell.flashRate = static_cast<FlashRate>(1 + phase);
          ++flashCharacters;
        }
        cell.bold = (state.fontStyle & kBoldBit) != 0;
        cell.italic = (state.fontStyle & kItalicBit) != 0;
        cell.proportional = (state.fontStyle & kProportionalBit) != 0;
        // A double-width cell takes the next one too, unless it is the last.
        if (own.doubleWidth && i + 1 < count) {
          cell.width = CellWidth::DoubleLeft;
          rightHalf = true;
        }
        if (own.doubleHeight) cell.height = CellHeight::DoubleTop;
      }
    }

    if (cell.flash != FlashMode::Steady && ShowsInk(cell)) {
      result.hasFlash = true;
      result.hasFastFlash = result.hasFastFlash || cell.flashRate != FlashRate::Slow;
    }
    if (kEnhanced && cell.height == CellHeight::DoubleTop) result.coversBelow = true;

    if (attribute && context.showControlCodes && cell.width != CellWidth::DoubleRight) {
      cell.marker = MarkerOf(byte, context.colours.foregroundClut, cell.markerColour);
    }

    if (attribute) ApplySetAfter(byte, context, state);
    // A box starts (or ends) between two start (or end) box codes.
    const bool paired = i + 1 < count && codes[i + 1] == static_cast<char>(byte);
    if (byte == kStartBox && paired) state.boxed = true;
    if (byte == kEndBox && paired) state.boxed = state.tripletBoxed = false;
    if (escape && sets.hasSecond) state.secondG0 = !state.secondG0;
  }
  result.isDouble = state.rowIsDouble;
  return result;
}

void ClearRow(DecidedCell* cells, int count, std::uint8_t background, bool picture) {
  for (int column = 0; column < count; ++column) {
    cells[column] = DecidedCell{};
    cells[column].background = background;
    cells[column].transparent = picture;
  }
}

// The first 40 cells of `cells`, padded with spaces.
void PadCells(std::string_view cells, char out[kColumns]) {
  const std::size_t stored = std::min<std::size_t>(cells.size(), kColumns);
  std::copy_n(cells.begin(), stored, out);
  std::fill(out + stored, out + kColumns, kSpace);
}

// The cells of the row below that double-height cells of a row without a
// double height code cover: those alone show the lower halves, the rest of
// the row shows its own cells.
void CoverCellsBelow(const DecidedCell* above, DecidedCell* cells, int count) {
  for (int column = 0; column < count; ++column) {
    if (above[column].height != CellHeight::DoubleTop) continue;
    cells[column] = above[column];
    cells[column].height = CellHeight::DoubleBottom;
    cells[column].marker = 0;
  }
}

// The cells of a row under a double-height row: the lower halves of its
// double cells, and under its normal-height cells their backgrounds.
void FillRowUnderDouble(const DecidedCell* above, DecidedCell* cells, int count) {
  for (int column = 0; column < count; ++column) {
    DecidedCell& cell = cells[column];
    if (above[column].height == CellHeight::DoubleTop) {
      cell = above[column];
      cell.height = CellHeight::DoubleBottom;
      cell.marker = 0;
    } else {
      cell = DecidedCell{};
      cell.background = above[column].background;
      cell.transparent = above[column].transparent;
    }
  }
}

// The cells of both side panels of a row: what the triplets placed in the
// addressed columns they show, from the attributes a row starts with.
RowResult DecidePanelsOfRow(const SidePanels& panels, const RowContext& context, DecidedCell* cells) {
  static constexpr char kSpaces[kSidePanelColumns + 1] = "                ";
  RowResult result;
  const RowResult left =
      DecideRow<true>(kSpaces, panels.left, kAddressedColumns - panels.left, context, cells);
  const RowResult right = DecideRow<true>(kSpaces, panels.right, kColumns, context, cells + panels.left);
  result.coversBelow = left.coversBelow || right.coversBelow;
  result.hasFlash = left.hasFlash || right.hasFlash;
  result.hasFastFlash = left.hasFastFlash || right.hasFastFlash;
  return result;
}

// The pixels of DRCS reference `drcs`: those of a cell before it with the
// same reference, or decoded into the page's table. Found, or why not.
DrcsLookup PixelsOf(DrcsReference& drcs, int count, const TTXPage& page, const RenderView& view,
                    DecidedPage& out, DrcsColours& colours, bool& coloured) {
  for (int i = 0; i < count; ++i) {
    const DecidedCell& other = out.cells[i / kColumns][i % kColumns];
    const DrcsReference& o = other.drcs;
    if (other.shape == CellShape::Drcs && o.normal == drcs.normal && o.subpage == drcs.subpage &&
        o.character == drcs.character) {
      drcs.pixels = o.pixels;
      return o.lookup;
    }
  }
  const TTXCarousel* source = drcs.normal ? view.service.normalDrcs : view.service.globalDrcs;
  if (source == nullptr) return DrcsLookup::NoPage;
  if (out.drcsPixelsCount >= DecidedPage::kMaxDrcsPixels) return DrcsLookup::NoCharacter;
  DrcsPixels& pixels = out.drcsPixels[out.drcsPixelsCount];
  const DrcsLookup lookup = FindDrcsCharacter(source, drcs.subpage, drcs.character, pixels);
  if (lookup != DrcsLookup::Found) return lookup;
  if (!pixels.TwoTone()) {
    // Level 2.5 knows the characters of one bit a pixel only.
    if (view.level < PresentationLevel::Level35) return DrcsLookup::Level35;
    if (!coloured) colours = DrcsColoursOf(page.GetPackets(), view.magazinePackets);
    coloured = true;
    ColourDrcsPixels(colours, drcs.normal, pixels);
  }
  drcs.pixels = static_cast<std::uint8_t>(out.drcsPixelsCount++);
  return lookup;
}

// Finds the pixels of every DRCS cell in the pages of the service, each
// character decoded once.
void FindDrcsCharacters(const TTXPage& page, const RenderView& view, DecidedPage& out) {
  out.drcsPixelsCount = 0;
  DrcsColours colours{};
  bool coloured = false;
  for (int i = 0; i < kDisplayRows * kColumns; ++i) {
    DecidedCell& cell = out.cells[i / kColumns][i % kColumns];
    if (cell.shape != CellShape::Drcs) continue;
    cell.drcs.lookup = PixelsOf(cell.drcs, i, page, view, out, colours, coloured);
  }
  // The side panels' characters, found among the page's or decoded anew.
  const int panelColumns = out.panels.left + out.panels.right;
  for (int row = 0; row < kDisplayRows; ++row) {
    for (int column = 0; column < panelColumns; ++column) {
      DecidedCell& cell = out.panelCells[row][column];
      if (cell.shape != CellShape::Drcs) continue;
      cell.drcs.lookup = PixelsOf(cell.drcs, kDisplayRows * kColumns, page, view, out, colours, coloured);
    }
  }
}

}  // namespace

void DecidePage(const TTXPage& page, const RenderView& view, DecidedPage& out) {
  out.greyOutlines = view.showControlCodes;
  out.hasFlash = false;
  out.hasFastFlash = false;
  out.level = view.level;

  // What the packets ask for, at the chosen level.
  PageEnhancements& enhancements = out.enhancements;
  const bool enhanced = view.level != PresentationLevel::Level1;
  if (enhanced) {
    DecodePageEnhancements(page.GetPackets(), view.magazinePackets, enhancements);
    LayOutEnhancements(enhancements, view.level, &view.service, out.layout);
  }
  out.panels = enhanced ? DecideSidePanels(enhancements, view.level) : SidePanels{};
  const int panelColumns = out.panels.left + out.panels.right;
  const bool level25 = view.level >= PresentationLevel::Level25;
  const ColourTable& table = level25 ? enhancements.colours : DefaultColourTable();
  for (int i = 0; i < kPaletteSize; ++i) out.palette[i] = ColourOf(table[static_cast<std::size_t>(i)]);
  if (view.level >= PresentationLevel::Level35 && enhancements.hasClut01) {
    // Entry 0 of CLUT 1 stays transparent, whatever the packet gives it.
    for (int i = 0; i < 16; ++i) {
      if (i != kTransparentEntry) out.palette[i] = ColourOf(enhancements.clut01[i]);
    }
  }
  // CLUT 1 entry 0 is transparent: the editor shows it black.
  out.screenColour = enhanced ? out.layout.screenColour : kBlack;
  const CharacterSets sets = SetsOf(page, enhancements, view.level);
  ColourContext colours;
  if (level25) {
    colours.foregroundClut = enhancements.foregroundClut;
    colours.backgroundClut = enhancements.backgroundClut;
    colours.blackBackgroundSubstitution = enhancements.blackBackgroundSubstitution;
  }

  // Receivers show the picture around the boxes of newsflash (C5) and
  // subtitle (C6) pages, status bits 0x0001 and 0x0002 of a page file.
  const bool picture = (page.GetPageStatus() & (kNewsflashBit | kSubtitleBit)) != 0;
  const int firstRow = view.showHeader ? 0 : 1;
  bool coversBelow = false;  // the row before has double-height cells from triplets
  bool panelsCoverBelow = false;
  int row = 0;
  for (; row < kDisplayRows; ++row) {
    DecidedCell* cells = out.cells[row];
    DecidedCell* panelCells = out.panelCells[row];
    out.rows[row] = DecidedRow{};
    colours.rowColour = enhanced ? out.layout.rowColours[row] : kBlack;
    char padded[kColumns];
    const char* codes = nullptr;
    if (row < firstRow) {
      codes = nullptr;
    } else if (row == 0 && view.cursor.y > 0) {
      // The header shows the filled-in copy; the page keeps its placeholders.
      const TTXLine* stored = page.FindRow(0);
      const std::string_view cells = stored != nullptr ? stored->Cells() : kPlaceholderHeaderRow;
      PadCells(cells, padded);
      FillHeaderCells(padded, view.pageNumber, view.localTime);
      codes = padded;
    } else if (const TTXLine* line = page.FindRow(static_cast<unsigned int>(row));
               line != nullptr || row > 0) {
      // An absent row shows spaces, a short one ends in them; an absent
      // header row under the cursor is not drawn.
      if (line != nullptr && line->Length() >= kColumns) {
        codes = line->Cells().data();
      } else {
        PadCells(line != nullptr ? line->Cells() : std::string_view(), padded);
        codes = padded;
      }
    }

    if (codes == nullptr) {
      ClearRow(cells, kColumns, colours.rowColour, picture);
      ClearRow(panelCells, panelColumns, colours.rowColour, picture);
      coversBelow = panelsCoverBelow = false;
      continue;
    }

    const RowContext context{
        view.level, &sets,  colours, view.reveal, view.showControlCodes, enhanced ? &out.layout : nullptr,
        row,        picture};
    const RowResult decided = enhanced ? DecideRow<true>(codes, kColumns, 0, context, cells)
                                       : DecideRow<false>(codes, kColumns, 0, context, cells);
    out.hasFlash = out.hasFlash || decided.hasFlash;
    out.hasFastFlash = out.hasFastFlash || decided.hasFastFlash;
    RowResult panelsDecided;
    if (panelColumns > 0) {
      panelsDecided = DecidePanelsOfRow(out.panels, context, panelCells);
      out.hasFlash = out.hasFlash || panelsDecided.hasFlash;
      out.hasFastFlash = out.hasFastFlash || panelsDecided.hasFastFlash;
      if (panelsCoverBelow) CoverCellsBelow(out.panelCells[row - 1], panelCells, panelColumns);
    }
    out.rows[row].kind = RowKind::Drawn;
    out.rows[row].holdsDouble = decided.isDouble;
    if (coversBelow) CoverCellsBelow(out.cells[row - 1], cells, kColumns);
    coversBelow = !decided.isDouble && decided.coversBelow;
    panelsCoverBelow = !decided.isDouble && panelsDecided.coversBelow;
    if (decided.isDouble && row + 1 < kDisplayRows) {
      ++row;
      out.rows[row] = DecidedRow{RowKind::UnderDouble, false};
      FillRowUnderDouble(cells, out.cells[row], kColumns);
      FillRowUnderDouble(panelCells, out.panelCells[row], panelColumns);
    }
  }

  out.drcsPixelsCount = 0;
  if (enhanced) FindDrcsCharacters(page, view, out);

  DecidedCursor& cursor = out.cursor;
  cursor.visible = view.blinkPhase;
  cursor.alpha = view.cursorIsAlpha;
  cursor.cell = view.cursor;
  cursor.subPixel = view.subPixel;
  const TTXLine* cursorRow = page.FindRow(static_cast<unsigned int>(view.cursor.y));
  cursor.doubleHeight = cursorRow != nullptr && cursorRow->IsDoubleHeight(view.cursor.x);

  // The end corner is exclusive; a start below or right of the end takes its
  // own cell in, so the frame runs along the outer edges either way.
  DecidedSelection& selection = out.selection;
  selection.x0 = view.selectStart.x;
  selection.y0 = view.selectStart.y;
  selection.x1 = view.selectEnd.x;
  selection.y1 = view.selectEnd.y;
  if (selection.x0 > selection.x1) ++selection.x0;
  if (selection.y0 > selection.y1) ++selection.y0;
}

const DecidedCell& DecidedPage::ShownCell(int row, int shown) const {
  if (shown < panels.left) return panelCells[row][shown];
  if (shown < panels.left + kColumns) return cells[row][shown - panels.left];
  return panelCells[row][shown - kColumns];
}

CellCharacterSet CharacterSetAt(const TTXPage& page, const RenderView& view, CellPoint cell) {
  // The packets as DecidePage reads them: above Level 1 they may name the sets.
  PageEnhancements enhancements;
  if (view.level != PresentationLevel::Level1) {
    DecodePageEnhancements(page.GetPackets(), view.magazinePackets, enhancements);
  }
  const CharacterSets sets = SetsOf(page, enhancements, view.level);
  bool second = false;
  if (sets.hasSecond && cell.y >= 0) {
    if (const TTXLine* line = page.FindRow(static_cast<unsigned int>(cell.y))) {
      const std::string_view cells = line->Cells();
      const int end = std::clamp(cell.x, 0, static_cast<int>(std::min<std::size_t>(cells.size(), kColumns)));
      for (int column = 0; column < end; ++column) {
        if ((cells[static_cast<std::size_t>(column)] & 0x7F) == kEscape) second = !second;
      }
    }
  }
  if (second) return {sets.secondTable, sets.secondRegion};
  return {sets.table, sets.region};
}
