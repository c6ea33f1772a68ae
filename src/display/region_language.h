// SPDX-License-Identifier: GPL-3.0-or-later
// The Language and Region submenus: which regions they offer and what the
// eight Language items read in each region.
#pragma once

#include <array>

constexpr int kMenuItemCount = 8;
using LanguageLabels = std::array<const char*, kMenuItemCount>;

// The label of a Language item that the region does not use; such items are disabled.
constexpr const char* kUnusedLanguage = "Unused";

// The regions of the eight Region items, in menu order.
constexpr std::array<int, kMenuItemCount> kMenuRegions = {0, 1, 2, 3, 4, 6, 8, 10};

// The Language labels shown before the first region is selected.
const LanguageLabels& StartupLanguageLabels();
// The Language labels of `region`, or null for a region without a character set.
const LanguageLabels* LanguageLabelsForRegion(int region);
// The position of `region` among the Region items, or -1.
int RegionMenuPosition(int region);
// The region of the Region item at `position`; 0 for any position outside 1 to 7.
int RegionAtMenuPosition(int position);
