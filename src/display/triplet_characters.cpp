// SPDX-License-Identifier: GPL-3.0-or-later
#include "display/triplet_characters.h"

#include <memory>

#include "page/teletext_codes.h"
#include "page/ttx_page.h"

namespace {

constexpr int kFirstCode = 0x20;
constexpr int kLastCode = 0x7F;

// The G0 code at which the sets show `character`, or -1.
int G0CodeOf(char32_t character, const TripletCharacterSets& sets) {
  // The scan goes upwards, so a character that a set shows at two codes gets the lower one.
  for (int code = kFirstCode; code <= kLastCode; ++code) {
    if (MapCharacterIn(code, sets.table, sets.region) == character) return code;
  }
  return -1;
}

// The letter a reader takes for a G2 character where the letter itself cannot be shown.
struct Nearest {
  char32_t character;
  char letter;
};
constexpr Nearest kNearestLetters[] = {
    {U'\u00DF', 's'}, {U'\u0141', 'L'}, {U'\u0142', 'l'}, {U'\u00D8', 'O'},  {U'\u00F8', 'o'},
    {U'\u00C6', 'A'}, {U'\u00E6', 'a'}, {U'\u0152', 'O'}, {U'\u0153', 'o'},  {U'\u0110', 'D'},
    {U'\u0111', 'd'}, {U'\u00F0', 'd'}, {U'\u0126', 'H'}, {U'\u0127', 'h'},  {U'\u0131', 'i'},
    {U'\u0132', 'I'}, {U'\u0133', 'i'}, {U'\u013F', 'L'}, {U'\u0140', 'l'},  {U'\u0149', 'n'},
    {U'\u0138', 'k'}, {U'\u00DE', 'T'}, {U'\u00FE', 't'}, {U'\u0166', 'T'},  {U'\u0167', 't'},
    {U'\u014A', 'N'}, {U'\u014B', 'n'}, {U'\u00AA', 'a'}, {U'\u00BA', 'o'},  {U'\u00A1', '!'},
    {U'\u00BF', '?'}, {U'\u00AB', '<'}, {U'\u00BB', '>'}, {U'\u2018', '\''}, {U'\u2019', '\''},
    {U'\u201C', '"'}, {U'\u201D', '"'}, {U'\u00D7', 'x'}, {U'\u00F7', '/'},  {U'\u00B7', '.'},
    {U'\u00B5', 'u'}, {U'\u00B9', '1'}, {U'\u00B2', '2'}, {U'\u00B3', '3'},  {U'\u2015', '-'},
    {U'\u00A2', 'c'}, {U'\u00A5', 'Y'}, {U'\u00A3', '#'}, {U'\u00A9', 'C'},  {U'\u00AE', 'R'},
};

// Gives a space both for a character without an entry in the table and for one whose nearest
// letter the page's set lacks, so the result can be stored in a row as it is.
int NearestLevel1Code(char32_t character, const TripletCharacterSets& sets) {
  for (const Nearest& nearest : kNearestLetters) {
    if (nearest.character != character) continue;
    const int code = G0CodeOf(static_cast<char32_t>(nearest.letter), sets);
    return code >= 0 ? code : kSpace;
  }
  return kSpace;
}

// The character of G0 code `code` that a diacritical mark goes on.
char32_t MarkBase(int code, const TripletCharacterSets& sets) {
  // In the Latin sets the base comes from the plain table, so a national option that replaces some
  // codes does not change which letter a mark goes on.
  return sets.latin ? MapCharacterIn(code, CharacterTable::Plain, 0)
                    : MapCharacterIn(code, sets.table, sets.region);
}

}  // namespace

// A negative `defaultG0G2` means that no set is named. Below Level 1.5 the page's own region is
// returned whatever the settings hold.
int DefaultG0Region(int region, int language, const PageEnhancements& enhancements, PresentationLevel level) {
  const bool named = level >= PresentationLevel::Level25 ||
                     (level == PresentationLevel::Level15 && enhancements.fromPageX280);
  if (!named || enhancements.defaultG0G2 < 0) return region;
  // The low three bits are dropped and the rest is the region: 37 gives region 4. The national
  // option comes from `language` instead.
  const int designated = enhancements.defaultG0G2 >> 3;
  return IsShownTable(SelectCharacterTable(designated, language)) ? designated : region;
}

TripletCharacterSets TripletCharacterSetsOf(const TTXPage& page, const std::vector<TTXPacket>* magazine,
                                            PresentationLevel level) {
  TripletCharacterSets sets;
  sets.region = page.GetRegion();
  const int language = page.GetLanguage();
  if (level >= PresentationLevel::Level15) {
    // The settings name the G0 set; the page's own C12-C14 still choose
    // its national option.
    const auto enhancements = std::make_unique<PageEnhancements>();
    DecodePageEnhancements(page.GetPackets(), magazine, *enhancements);
    sets.region = DefaultG0Region(sets.region, language, *enhancements, level);
  }
  // The table, the G2 set and the Latin flag all follow from the final region, so these lines have
  // to come after the settings have had their say.
  sets.table = SelectCharacterTable(sets.region, language);
  sets.g2 = G2SetForRegion(sets.region, language);
  sets.latin = IsLatinTable(sets.table);
  return sets;
}

// A result of 0 means that there is no character to show, and callers must treat it so. The modes
// with a case of their own are handled first; the rest must lie in the run of G0 modes, whose
// distance from the first is the number of the mark.
char32_t TripletCharacter(const TripletCharacterSets& sets, int mode, int data) {
  const int code = data & 0x7F;
  if (code < kFirstCode || !IsShownTable(sets.table)) return 0;
  switch (mode) {
    case kG0Character: return MarkBase(code, sets);
    case kG2Character: return G2Character(sets.g2, code);
    case kG3CharacterLevel15:
    case kG3CharacterLevel25: return G3Character(code);
    case kG1Character: return IsMosaicPattern(code) ? 0 : MapCharacterIn(code, sets.table, sets.region);
    default: break;
  }
  if (mode < kG0WithoutDiacritic || mode > G0WithDiacritic(kMarkCount)) return 0;
  const int mark = mode - kG0WithoutDiacritic;
  // Without a mark, 0x2A is the commercial at, which a national option may
  // have taken from its place in the set.
  if (mark == 0 && code == 0x2A) return U'@';
  return WithDiacritic(MarkBase(code, sets), mark);
}

// Marks are tried before the G2 set, so a letter that can be composed keeps its base letter in the
// row for Level 1. When the result is false, `out` is left as it was.
bool PlanEnhancedLetter(char32_t character, const TripletCharacterSets& sets, EnhancedLetter& out) {
  if (!IsShownTable(sets.table) || character < U' ' || G0CodeOf(character, sets) >= 0) return false;
  for (int mark = 1; mark <= kMarkCount; ++mark) {
    for (int code = kFirstCode + 1; code < kLastCode; ++code) {
      const char32_t base = MarkBase(code, sets);
      if (WithDiacritic(base, mark) != character) continue;
      const int level1 = G0CodeOf(base, sets);
      // For an é that the set lacks, the search stops at mark 2 and code 0x65: the row gets the
      // code of "e" and the triplet the acute mode with data 0x65. If the national option has
      // displaced the base letter, the row gets a space while the triplet still names the base.
      out = EnhancedLetter{level1 >= 0 ? level1 : kSpace, G0WithDiacritic(mark), code};
      return true;
    }
  }
  // This search includes 0x7F, which the search for marked letters leaves out.
  for (int code = kFirstCode + 1; code <= kLastCode; ++code) {
    if (G2Character(sets.g2, code) != character) continue;
    out = EnhancedLetter{NearestLevel1Code(character, sets), kG2Character, code};
    return true;
  }
  return false;
}
