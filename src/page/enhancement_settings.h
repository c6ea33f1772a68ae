// SPDX-License-Identifier: GPL-3.0-or-later
// The settings of an enhanced page that an X/28/0 packet of format 1 gives
// its subpage, and an M/29/0 packet every page of its magazine without one:
// character sets, side panels, the redefinable colours of CLUTs 2 and 3, the
// default screen and row colours, black background colour substitution and
// the colour table remapping. Both packets hold them as one stream of 234
// bits in their 13 triplets, each field lowest bit first.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

constexpr int kRedefinableColours = 16;

struct EnhancementSettings {
  // X/28/0: the page function (0 a basic page) and coding (0 triplets), which
  // make it format 1; an M/29/0 keeps what it held there.
  std::uint8_t pageFunction = 0;
  std::uint8_t pageCoding = 0;
  // Character set designations: the region in bits 3 to 6, the national
  // option (C12 in bit 2, C14 in bit 0) below. The second G0 set is the one
  // that ESC switches to.
  std::uint8_t defaultG0G2 = 0;
  std::uint8_t secondG0 = 0;
  bool leftPanel = false;
  bool rightPanel = false;
  // The side panel status flag: the panels are shown at Level 2.5 as well
  // as 3.5 (false: at Level 3.5 only).
  bool sidePanelsAtLevel25 = false;
  // Columns of the left panel (0-15); the right one has the rest of 16.
  std::uint8_t leftPanelColumns = 0;
  // CLUT 2 then CLUT 3, as 12 bits of red, green and blue (0xRGB).
  std::array<std::uint16_t, kRedefinableColours> colours{};
  std::uint8_t screenColour = 0;  // 0-31
  std::uint8_t rowColour = 0;     // 0-31
  bool blackBackgroundSubstitution = false;
  std::uint8_t remapping = 0;  // 0-7: the CLUTs that the Level 1 colour codes take

  bool operator==(const EnhancementSettings& other) const;
  bool operator!=(const EnhancementSettings& other) const { return !(*this == other); }
};

// The settings in the cells of a packet (the designation code in cell 0,
// six bits in each cell after it; missing cells count as zero bits).
EnhancementSettings ReadEnhancementSettings(std::string_view cells);
// The 40 cells of a packet of `designation` that holds `settings`.
std::string EnhancementSettingsCells(int designation, const EnhancementSettings& settings);

// The designation of the character sets of `region` with national option
// `language` (0-7, as the page status holds it), and back.
int DesignationOf(int region, int language);
int RegionOfDesignation(int designation);
int LanguageOfDesignation(int designation);
