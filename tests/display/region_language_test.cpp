// SPDX-License-Identifier: GPL-3.0-or-later
#include "display/region_language.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Region 6 names two of its menu slots, 3 and 7, and the rest must read as unused. Regions 5 and
// -1 have no label table and give a null pointer.
TEST(RegionLanguageTest, LabelsByRegion) {
  const LanguageLabels* greek = LanguageLabelsForRegion(6);
  ASSERT_NE(greek, nullptr);
  for (int i = 0; i < kMenuItemCount; ++i) {
    // Held as a std::string, so the comparison is by content and not by pointer.
    const std::string label = (*greek)[static_cast<std::size_t>(i)];
    EXPECT_EQ(label, i == 3 ? "Turkish" : i == 7 ? "Greek" : kUnusedLanguage) << i;
  }
  EXPECT_STREQ((*LanguageLabelsForRegion(0))[5], "Portuguese/Spanish");
  EXPECT_STREQ(StartupLanguageLabels()[5], "Spanish/Portuguese");
  EXPECT_STREQ((*LanguageLabelsForRegion(4))[2], "Estonian");
  EXPECT_STREQ((*LanguageLabelsForRegion(10))[5], "Hebrew");
  EXPECT_EQ(LanguageLabelsForRegion(5), nullptr);
  EXPECT_EQ(LanguageLabelsForRegion(-1), nullptr);
}

// Lookups differ on failure: an unknown region gives -1, while a position outside the menu, such
// as 8 or -3, falls back to region 0.
TEST(RegionLanguageTest, MenuPositions) {
  EXPECT_EQ(RegionMenuPosition(6), 5);
  EXPECT_EQ(RegionMenuPosition(10), 7);
  EXPECT_EQ(RegionMenuPosition(5), -1);
  EXPECT_EQ(RegionAtMenuPosition(5), 6);
  EXPECT_EQ(RegionAtMenuPosition(0), 0);
  EXPECT_EQ(RegionAtMenuPosition(8), 0);
  EXPECT_EQ(RegionAtMenuPosition(-3), 0);
}

}  // namespace
