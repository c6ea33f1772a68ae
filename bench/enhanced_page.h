// SPDX-License-Identifier: GPL-3.0-or-later
// The enhancement packets of a busy Level 2.5 page, for the benchmarks: a
// colour table of its own with remapped colour codes (X/28/0), and 104
// triplets (X/26/0-7) of row colours, colours, flash, display attributes and
// characters, which invoke an adaptive and a passive object defined on the
// page.
#pragma once

#include <string>
#include <vector>

#include "display/packet_fixtures.h"
#include "display/page_enhancements.h"
#include "page/page_geometry.h"
#include "page/teletext_codes.h"

// The packets as (row, cells) pairs.
inline std::vector<std::pair<int, std::string>> BusyEnhancementPackets() {
  std::vector<std::pair<int, std::string>> packets;
  TestSettings settings;
  settings.colours = {0xF05, 0x226, 0x0F7, 0xFFB, 0x0CA, 0x500, 0x652, 0xC77,
                      0x333, 0xF77, 0x7F7, 0xFC4, 0x77F, 0xF7F, 0x7FF, 0xDDD};
  settings.remapping = 2;
  settings.rowColour = 16;
  settings.secondG0 = 0x37;
  packets.emplace_back(28, SettingsCells(0, settings));

  // Six packets of page triplets: on each of rows 1-24 a row colour or a
  // set position, a colour, a flash mode and a character, as busy pages do.
  std::vector<TestTriplet> page;
  for (int row = 1; row < kDisplayRows; ++row) {
    page.push_back(row % 3 == 0 ? TestTriplet{RowAddress(row), kFullRowColour, 16 + row % 8}
                                : TestTriplet{RowAddress(row), kSetActivePosition, 0});
    page.push_back({row % 40, kForegroundColour, (row * 5) % 32});
    if (row % 2 == 0) page.push_back({(row + 7) % 40, kAdditionalFlashFunctions, row % 4 == 0 ? 0x01 : 0x03});
    if (row % 4 == 1)
      page.push_back({(row + 11) % 40, kDisplayAttributes, row % 8 == 1 ? kUnderlineBit : kInvertBit});
    page.push_back({(row + 3) % 40, G0WithDiacritic(2), 0x61 + row % 26});
  }
  page.resize(6 * 13 - 3, {RowAddress(24), kSetActivePosition, 0});
  page.push_back({RowAddress(20), kSetActivePosition, 5});
  page.push_back({40, kAdaptiveObjectInvocation, 0x60 | 0});  // the adaptive object of X/26/6
  page.push_back({40, kPassiveObjectInvocation, 0x70 | 0});   // the passive object of X/26/7
  for (int d = 0; d < 6; ++d) {
    std::string cells(1, static_cast<char>(0x40 | d));
    for (int i = 0; i < 13; ++i) AppendTriplet(cells, page[static_cast<std::size_t>(d * 13 + i)]);
    packets.emplace_back(26, cells);
  }
  packets.emplace_back(26, PacketCells(6, {{40, kAdaptiveObjectDefinition, 0x60 | 0},
                                           {0, kBackgroundColour, 20},
                                           {0, kG2Character, 0x41 + 2},
                                           {1, kG2Character, 0x23},
                                           {2, kForegroundColour, 18},
                                           {3, kG0WithoutDiacritic, 0x2A},
                                           {41, kSetActivePosition, 0},
                                           {0, kG3CharacterLevel25, 0x21},
                                           {1, kG3CharacterLevel25, 0x22},
                                           {2, kG3CharacterLevel25, 0x23},
                                           {3, kG3CharacterLevel25, 0x24},
                                           {42, kSetActivePosition, 0},
                                           {3, kG1Character, 0x7F}}));
  packets.emplace_back(26, PacketCells(7, {{40, kPassiveObjectDefinition, 0x70 | 0},
                                           {0, kBackgroundColour, 4},
                                           {0, kG0WithoutDiacritic, 0x2B},
                                           {1, kG0WithoutDiacritic, 0x2D},
                                           {2, kG0WithoutDiacritic, 0x2B},
                                           {41, kSetActivePosition, 0},
                                           {0, kG0WithoutDiacritic, 0x7C},
                                           {1, kDisplayAttributes, kDoubleWidthBit},
                                           {1, kG0WithoutDiacritic, 0x58},
                                           {42, kSetActivePosition, 0},
                                           {0, kG0WithoutDiacritic, 0x2B},
                                           {1, kG0WithoutDiacritic, 0x2D},
                                           {2, kG0WithoutDiacritic, 0x2B}}));
  return packets;
}
