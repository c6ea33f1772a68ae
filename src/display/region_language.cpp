// SPDX-License-Identifier: GPL-3.0-or-later
#include "display/region_language.h"

namespace {

// Supplies the text and region numbers behind the two submenus from constant tables that share one
// index, the menu position. A region number is first turned into its position, which then picks
// the row of labels.
constexpr const char* U = kUnusedLanguage;

constexpr LanguageLabels kStartup = {"English",      "French", "Swedish/Finnish/Hungarian",
                                     "Czech/Slovak", "German", "Spanish/Portuguese",
                                     "Italian",      U};

// Rows follow kMenuRegions, so both must be reordered together: region 6 is at position 5, the row
// with Turkish and Greek.
constexpr std::array<LanguageLabels, kMenuItemCount> kByRegion = {{
    {"English", "French", "Swedish/Finnish/Hungarian", "Czech/Slovak", "German", "Portuguese/Spanish",
     "Italian", U},
    {"Polish", "French", "Swedish/Finnish/Hungarian", "Czech/Slovak", "German", U, "Italian", U},
    {"English", "French", "Swedish/Finnish/Hungarian", "Turkish", "German", "Portuguese/Spanish", "Italian",
     U},
    {U, U, U, U, U, "Serbian/Croatian/Slovenian", U, "Rumanian"},
    {"Serbian/Croatian", "Russian/Bulgarian", "Estonian", "Czech/Slovak", "German", "Ukrainian",
     "Lettish/Lithuanian", U},
    {U, U, U, "Turkish", U, U, U, "Greek"},
    {"English", "French", U, U, U, U, U, "Arabic"},
    {U, U, U, U, U, "Hebrew", U, "Arabic"},
}};

}  // namespace

const LanguageLabels& StartupLanguageLabels() { return kStartup; }

const LanguageLabels* LanguageLabelsForRegion(int region) {
  const int position = RegionMenuPosition(region);
  // The test comes before the cast, which would turn -1 into a huge index; region 5 gives null.
  return position < 0 ? nullptr : &kByRegion[static_cast<std::size_t>(position)];
}

int RegionMenuPosition(int region) {
  for (int i = 0; i < kMenuItemCount; ++i) {
    if (kMenuRegions[static_cast<std::size_t>(i)] == region) return i;
  }
  return -1;
}

int RegionAtMenuPosition(int position) {
  // Position 0 needs no lookup, since its region is 0 too.
  return position >= 1 && position < kMenuItemCount ? kMenuRegions[static_cast<std::size_t>(position)] : 0;
}
