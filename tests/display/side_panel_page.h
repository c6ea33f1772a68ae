// SPDX-License-Identifier: GPL-3.0-or-later
// A page file with side panels for tests: 4 columns on the left, 12 on the
// right, shown at Level 2.5. Row 1 holds red text on the page; in row 3 an
// active object at column 40 writes "PQ" white on blue, the blue reaching
// to the right panel's edge, and one at column 68 a green "L" at the left
// panel's edge.
#pragma once

#include <string>

#include "display/packet_fixtures.h"
#include "page/teletext_codes.h"

inline std::string SidePanelPacketLines() {
  TestSettings settings;
  settings.leftPanel = true;
  settings.rightPanel = true;
  settings.panelsAtLevel25 = true;
  settings.leftPanelColumns = 4;
  return "OL,28," + SettingsCells(0, settings) + "\r\nOL,26," +
         PacketCells(0, {{RowAddress(3), kSetActivePosition, 40},
                         {40, kActiveObjectInvocation, 0x10 | 0},
                         {RowAddress(3), kSetActivePosition, 68},
                         {40, kActiveObjectInvocation, 0x10 | 4},
                         kTermination}) +
         "\r\nOL,26," +
         PacketCells(1, {{40, kActiveObjectDefinition, 0x10 | 0},
                         {0, kBackgroundColour, 4},
                         {0, kG0WithoutDiacritic, 'P'},
                         {1, kG0WithoutDiacritic, 'Q'},
                         {40, kActiveObjectDefinition, 0x10 | 4},
                         {0, kForegroundColour, 2},
                         {0, kG0WithoutDiacritic, 'L'},
                         kTermination}) +
         "\r\n";
}

inline std::string SidePanelPageTti(const std::string& pageNumber = "15000") {
  // A header without a clock, so that pictures drawn a second apart agree.
  return "PN," + pageNumber + "\r\nSC,0000\r\nOL,0,XXXXXXXX header without a clock\r\nOL,1,\x1b" +
         "APage text\r\n" + SidePanelPacketLines();
}

// Shown columns of that page: 4 + 40 + 12.
constexpr int kSidePanelPageColumns = 56;
constexpr int kSidePanelPageLeft = 4;
