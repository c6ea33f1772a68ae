// SPDX-License-Identifier: GPL-3.0-or-later
// A packet stream of magazine 1 whose page 100 shows DRCS characters and an
// object of the global object page, with the pages they come from: its DRCS
// page 1A0 (character 0 an arrow), the global DRCS page 1B0 (character 0 a
// block), the GPOP 1C0 (an object that writes "G"), and page 150, which says
// it is a DRCS page but has no character 0. With `table`, the magazine
// organisation table 1FE names 1A0, 1B0 and 1C0; without, the pages' own
// functions tell, and the lowest DRCS page, 150, is page 100's.
#pragma once

#include <string>
#include <vector>

#include "display/drcs_page_fixtures.h"
#include "display/object_page_fixtures.h"
#include "formats/t42_encoding.h"
#include "page/ttx_page.h"

// Page 100: row 2 yellow "abcdefgh"; DRCS characters at columns 1 (the
// normal set's 0), 2 (the global set's 0) and 3 (the normal set's 9, which
// no page holds); the GPOP's object at row 5, column 10.
inline const DrcsPicture kStreamArrow = {
    "....##......", "...####.....", "..######....", ".########...", "##########..",
    "....##......", "....##......", "....##......", "....##......", "....##......",
};
inline const DrcsPicture kStreamBlock = {
    "############", "############", "##........##", "##........##", "##........##",
    "##........##", "##........##", "##........##", "############", "############",
};

inline const TestObject kStreamObject{kActiveObjectDefinition, 0, 0, {{0, kG0WithoutDiacritic, 'G'}}};

inline void AppendPacket(std::string& stream, const T42Packet& packet) {
  stream.append(reinterpret_cast<const char*>(packet.data()), packet.size());
}

inline void AppendDrcsPage(std::string& stream, int number, int function, const std::string& ptu0) {
  AppendPacket(stream, HeaderPacket(1, number, 0, 0, std::string_view()));
  std::map<int, int> modes;
  if (!ptu0.empty()) modes[0] = 0;
  AppendPacket(stream, TripletPacket(1, 28, DrcsModesCells(modes, function)));
  std::string row(40, '@');
  if (!ptu0.empty()) row.replace(0, 20, ptu0);
  AppendPacket(stream, DisplayRowPacket(1, 1, row));
}

// A row of the magazine organisation table: 40 Hamming 8/4 bytes.
inline T42Packet TableRow(int row, const std::vector<int>& nibbles, int fill) {
  T42Packet packet{};
  SetPacketAddress(packet, 1, row);
  for (std::size_t i = 0; i < 40; ++i)
    packet[2 + i] = Hamming84(static_cast<unsigned int>(i < nibbles.size() ? nibbles[i] : fill));
  return packet;
}

inline std::string ServiceStream(bool table) {
  std::string stream;
  if (table) {
    AppendPacket(stream, HeaderPacket(1, 0xFE, 0, 0, std::string_view()));
    // Page 00: no POP link, DRCS link 1.
    AppendPacket(stream, TableRow(1, {0, 1}, 0));
    // Object page link 0, the GPOP: 1C0.
    AppendPacket(stream, TableRow(19, {1, 0xC, 0}, 0xF));
    // DRCS links: 0 the GDRCS 1B0, 1 the DRCS page 1A0.
    AppendPacket(stream, TableRow(21, {1, 0xB, 0, 0, 1, 0xA, 0, 0}, 0xF));
  }
  AppendDrcsPage(stream, 0x50, 5, std::string());
  AppendDrcsPage(stream, 0xA0, 5, DrcsPlanePtu(kStreamArrow));
  AppendDrcsPage(stream, 0xB0, 4, DrcsPlanePtu(kStreamBlock));

  TTXPage gpop;
  FillObjectPage(gpop, {kStreamObject});
  AppendPacket(stream, HeaderPacket(1, 0xC0, 0, 0, std::string_view()));
  TestSettings settings;
  settings.pageFunction = 2;
  AppendPacket(stream, TripletPacket(1, 28, SettingsCells(0, settings)));
  for (int row = 1; row < 25; ++row) {
    if (const TTXLine* line = gpop.FindRow(static_cast<unsigned int>(row)))
      AppendPacket(stream, TripletPacket(1, row, line->Cells()));
  }

  AppendPacket(stream, HeaderPacket(1, 0x00, 0, 0, "WXMIV 100"));
  AppendPacket(stream,
               TripletPacket(1, 26,
                             PacketCells(0, {{RowAddress(2), kSetActivePosition, 1},
                                             {1, kDrcsCharacter, kNormalDrcsBit | 0},
                                             {2, kDrcsCharacter, 0},
                                             {3, kDrcsCharacter, kNormalDrcsBit | 9},
                                             {RowAddress(5), kSetActivePosition, 10},
                                             {56, kActiveObjectInvocation, kStreamObject.InvocationData()},
                                             kTermination})));
  AppendPacket(stream, DisplayRowPacket(1, 2,
                                        "\x03"
                                        "abcdefgh"));
  // The next header ends page 100.
  AppendPacket(stream, HeaderPacket(1, 0xFF, 0, 0, std::string_view()));
  return stream;
}
