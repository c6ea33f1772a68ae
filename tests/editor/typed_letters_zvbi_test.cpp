// SPDX-License-Identifier: GPL-3.0-or-later
// A second opinion on typing: every character of every national set that
// the editor offers, typed into a session on a page of that set, is sent to
// libzvbi as broadcast packets, which must show the same characters.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "diag_capture.h"
#include "display/character_sets.h"
#include "display/region_language.h"
#include "display/zvbi_reference.h"
#include "editor/editor_session.h"
#include "page/ttx_carousel.h"
#include "page/ttx_page.h"

namespace {

constexpr int kFirstCode = 0x20;
constexpr int kLastCode = 0x7E;  // 0x7F is the block, a private-use glyph in either program

// Where the editor's sets and libzvbi's differ, so that libzvbi cannot
// judge: the codes of a region and language (all of them when none is named).
struct KnownDifference {
  int region;
  int language;
  std::vector<int> codes;
};
const KnownDifference kKnownDifferences[] = {
    // The editor's Serbian/Croatian of region 4 is in Latin letters, libzvbi's in Cyrillic.
    {4, 0, {}},
    // Estonian has no table of its own in the editor: it shows Czech/Slovak.
    {4, 2, {}},
    // libzvbi shows the look-alikes Ð ð for Đ đ, and Ǎ Í ǎ for Ă Î ă.
    {3, 5, {0x5D, 0x7D}},
    {3, 7, {0x5D, 0x5E, 0x7D}},
    // The editor's Cyrillic tables replace 0x40-0x7E only, and show Й й at 0x4A and 0x6A.
    {4, 1, {0x26, 0x4A, 0x6A}},
    {4, 5, {0x26, 0x4A, 0x6A}},
    // Signs: Turkish 0x23 (a private-use glyph in libzvbi), Hebrew 0x23 (# there).
    {2, 3, {0x23}},
    {6, 3, {0x23}},
    {10, 5, {0x23}},
    // The Arabic arrangement is the editor's own: its signs are private-use
    // glyphs, its brackets are not mirrored, and 0x5F is a letter.
    {8, 7, {0x23, 0x28, 0x29, 0x2C, 0x3B, 0x3F, 0x5F}},
    {10, 7, {0x23, 0x28, 0x29, 0x2C, 0x3B, 0x3F, 0x5F}},
};

bool IsKnownDifference(int region, int language, int code) {
  for (const KnownDifference& known : kKnownDifferences) {
    if (known.region != region || known.language != language) continue;
    return known.codes.empty() ||
           std::find(known.codes.begin(), known.codes.end(), code) != known.codes.end();
  }
  return false;
}

TEST(TypedLettersZvbiTest, EveryCharacterTypedShowsAsItselfInLibzvbi) {
  DiagCapture diag;
  TempFolder folder;
  int compared = 0;
  for (const int region : kMenuRegions) {
    const LanguageLabels& labels = *LanguageLabelsForRegion(region);
    for (int language = 0; language < kMenuItemCount; ++language) {
      if (std::string(labels[static_cast<std::size_t>(language)]) == kUnusedLanguage) continue;
      char tti[96];
      std::snprintf(tti, sizeof tti, "PN,10000\nPS,%X\nRE,%X\nOL,0,HEADER\n",
                    0x8000U | (unsigned(language) << 7), unsigned(region));
      EditorSession session;
      session.Start(folder.Write("page.tti", tti), false);
      // Row after row from column 1: column 0 is a space, so that no
      // character takes a spacing attribute's place.
      for (int code = kFirstCode; code <= kLastCode; ++code) {
        const int index = code - kFirstCode;
        if (index % 38 == 0) {
          session.PressAt(1, static_cast<unsigned>(1 + index / 38));
          session.EndDrag();
        }
        session.TypeCharacter(MapCharacter(code, language, region));
      }
      ASSERT_EQ(session.TakeNotice(), "") << labels[static_cast<std::size_t>(language)];
      const ReferencePage reference = FormatWithZvbi(session.Current(), 0x10000, nullptr, 0);
      ASSERT_TRUE(reference.formatted);
      for (int code = kFirstCode; code <= kLastCode; ++code) {
        const int index = code - kFirstCode;
        const char32_t typed = MapCharacter(code, language, region);
        if (IsKnownDifference(region, language, code)) continue;
        const char32_t shown = reference.cells[1 + index / 38][1 + index % 38].unicode;
        EXPECT_EQ(shown, typed) << labels[static_cast<std::size_t>(language)] << " (region " << region
                                << ", language " << language << ") code 0x" << std::hex << code;
        ++compared;
      }
    }
  }
  // The 36 sets that the Language menus offer, but for two sets and 28 codes.
  EXPECT_EQ(compared, 34 * (kLastCode - kFirstCode + 1) - 28);
}

}  // namespace
