// SPDX-License-Identifier: GPL-3.0-or-later
// Decoding enhancement packets and placing their triplets on the page.
#include "display/page_enhancements.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "display/packet_fixtures.h"
#include "page/teletext_codes.h"
#include "page/ttx_carousel.h"
#include "page/ttx_page.h"

namespace {

std::vector<TTXPacket> Packets(std::initializer_list<std::pair<int, std::string>> lines) {
  TTXPage page;
  for (const auto& [row, cells] : lines) page.AddPacket(static_cast<unsigned int>(row), cells);
  return page.GetPackets();
}

std::vector<TTXPacket> MagazinePackets(std::initializer_list<std::string> lines) {
  TTXCarousel carousel;
  for (const std::string& cells : lines) carousel.AddHeadPacket(cells);
  return carousel.GetHeadPackets();
}

struct Laid {
  PageEnhancements page;
  std::unique_ptr<EnhancementLayout> layout = std::make_unique<EnhancementLayout>();

  // The effects of one cell, in placement order.
  std::vector<Effect> At(int row, int column) const {
    std::vector<Effect> out;
    const int cell = row * kColumns + column;
    for (int i = layout->cellStart[cell]; i < layout->cellStart[cell + 1]; ++i) {
      out.push_back(layout->effects[layout->order[i]]);
    }
    return out;
  }
};

Laid LayOut(const std::vector<TTXPacket>& packets, PresentationLevel level,
            const std::vector<TTXPacket>* magazine = nullptr) {
  Laid laid;
  DecodePageEnhancements(packets, magazine, laid.page);
  LayOutEnhancements(laid.page, level, nullptr, *laid.layout);
  return laid;
}

TEST(PageEnhancementsTest, TripletsTakeSixBitsOfEveryByteLeastSignificantFirst) {
  // Bit 7 and bit 6 of a byte carry nothing: 0xC1, 0x41 and 0x01 all give 1.
  const std::string cells = std::string("\x40", 1) + "\xC1\x7F\x3F" + "\x41\x40\x40";
  const Triplet first = PacketTriplet(cells, 0);
  EXPECT_EQ(first.address, 1);
  EXPECT_EQ(first.mode, 0x1F);         // the low five bits of the second byte
  EXPECT_EQ(first.data, 0x01 | 0x7E);  // its sixth bit, then the third byte's six
  EXPECT_EQ(PacketTriplet(cells, 1).address, 1);
  const Triplet missing = PacketTriplet(cells, 5);
  EXPECT_EQ(missing.address + missing.mode + missing.data, 0);
}

TEST(PageEnhancementsTest, PageSettingsComeFromThePageBeforeTheMagazine) {
  TestSettings page;
  page.defaultG0G2 = 0x21;
  page.secondG0 = 0x10;
  page.colours = {0xF00, 0x123};
  page.screenColour = 17;
  page.rowColour = 9;
  page.blackBackgroundSubstitution = true;
  page.remapping = 5;
  TestSettings magazine;
  magazine.rowColour = 3;
  const std::vector<TTXPacket> head = MagazinePackets({SettingsCells(0, magazine)});

  PageEnhancements decoded;
  DecodePageEnhancements(Packets({{28, SettingsCells(0, page)}}), &head, decoded);
  EXPECT_TRUE(decoded.hasSettings);
  EXPECT_EQ(decoded.defaultG0G2, 0x21);
  EXPECT_EQ(decoded.secondG0, 0x10);
  EXPECT_EQ(decoded.colours[16], 0xF00);
  EXPECT_EQ(decoded.colours[17], 0x123);
  EXPECT_EQ(decoded.colours[18], 0x000);  // a settings packet redefines all sixteen
  EXPECT_EQ(decoded.colours[1], 0xF00);   // CLUT 0 stays
  EXPECT_EQ(decoded.screenColour, 17);
  EXPECT_EQ(decoded.rowColour, 9);
  EXPECT_TRUE(decoded.blackBackgroundSubstitution);
  EXPECT_EQ(decoded.foregroundClut, 2);
  EXPECT_EQ(decoded.backgroundClut, 1);

  // Without the page's own packet the magazine's counts.
  DecodePageEnhancements({}, &head, decoded);
  EXPECT_TRUE(decoded.hasSettings);
  EXPECT_EQ(decoded.rowColour, 3);
  EXPECT_EQ(decoded.colours[16], 0x000);
}

TEST(PageEnhancementsTest, SettingsPacketsTakeTurns) {
  TestSettings level35;
  level35.rowColour = 4;
  level35.colours = {0x0F0};
  TestSettings otherFunction;
  otherFunction.pageFunction = 2;  // not a basic page: another format
  otherFunction.rowColour = 5;
  TestSettings magazine;
  magazine.rowColour = 6;
  const std::vector<TTXPacket> head = MagazinePackets({SettingsCells(4, magazine)});

  PageEnhancements decoded;
  // X/28/4 settles the page when X/28/0 is not of format 1; its colours are
  // those of CLUTs 0 and 1, which are left alone.
  DecodePageEnhancements(Packets({{28, SettingsCells(0, otherFunction)}, {28, SettingsCells(4, level35)}}),
                         &head, decoded);
  EXPECT_EQ(decoded.rowColour, 4);
  EXPECT_EQ(decoded.colours, DefaultColourTable());
  // M/29/4 when the page has none.
  DecodePageEnhancements(Packets({{28, SettingsCells(0, otherFunction)}}), &head, decoded);
  EXPECT_EQ(decoded.rowColour, 6);
  // Nothing at all: the defaults.
  DecodePageEnhancements({}, nullptr, decoded);
  EXPECT_FALSE(decoded.hasSettings);
  EXPECT_EQ(decoded.defaultG0G2, -1);
  EXPECT_EQ(decoded.foregroundClut, 0);
}

// The colours of X/28/4 and M/29/4 are those of CLUTs 0 and 1, which Level
// 3.5 redefines, the page's packet before the magazine's, beside the other
// settings of X/28/0.
TEST(PageEnhancementsTest, Level35ColoursComeFromX284BeforeM294) {
  TestSettings page;
  page.colours = {0x111, 0x222};
  TestSettings magazine;
  magazine.colours = {0x333};
  TestSettings basic;
  basic.rowColour = 7;
  const std::vector<TTXPacket> head = MagazinePackets({SettingsCells(4, magazine)});
  PageEnhancements decoded;
  DecodePageEnhancements(Packets({{28, SettingsCells(0, basic)}, {28, SettingsCells(4, page)}}), &head,
                         decoded);
  EXPECT_TRUE(decoded.hasClut01);
  EXPECT_EQ(decoded.clut01[0], 0x111);
  EXPECT_EQ(decoded.clut01[1], 0x222);
  EXPECT_EQ(decoded.rowColour, 7) << "X/28/0 gives the other settings";
  DecodePageEnhancements(Packets({{28, SettingsCells(0, basic)}}), &head, decoded);
  EXPECT_EQ(decoded.clut01[0], 0x333);
  DecodePageEnhancements(Packets({{28, SettingsCells(0, basic)}}), nullptr, decoded);
  EXPECT_FALSE(decoded.hasClut01);
}

TEST(PageEnhancementsTest, RemappingGivesEachCombinationOfCluts) {
  const int foreground[8] = {0, 0, 0, 1, 1, 2, 2, 2};
  const int background[8] = {0, 1, 2, 1, 2, 1, 2, 3};
  for (int remapping = 0; remapping < 8; ++remapping) {
    TestSettings s;
    s.remapping = remapping;
    PageEnhancements decoded;
    DecodePageEnhancements(Packets({{28, SettingsCells(0, s)}}), nullptr, decoded);
    EXPECT_EQ(decoded.foregroundClut, foreground[remapping]) << remapping;
    EXPECT_EQ(decoded.backgroundClut, background[remapping]) << remapping;
  }
}

TEST(PageEnhancementsTest, HighestLevelUsed) {
  struct Case {
    const char* what;
    std::vector<TTXPacket> packets;
    PresentationLevel level;
  };
  const Case cases[] = {
      {"no packets", {}, PresentationLevel::Level1},
      {"only positions", Packets({{26, PacketCells(0, {{RowAddress(3), kSetActivePosition, 0}})}}),
       PresentationLevel::Level1},
      {"a G2 character",
       Packets({{26, PacketCells(0, {{RowAddress(3), kSetActivePosition, 0}, {5, kG2Character, 0x41}})}}),
       PresentationLevel::Level15},
      {"an accented letter", Packets({{26, PacketCells(0, {{5, G0WithDiacritic(2), 0x65}})}}),
       PresentationLevel::Level15},
      {"a reserved G2 code", Packets({{26, PacketCells(0, {{5, kG2Character, 0x10}})}}),
       PresentationLevel::Level1},
      {"a foreground colour", Packets({{26, PacketCells(0, {{5, kForegroundColour, 17}})}}),
       PresentationLevel::Level25},
      {"a reserved colour", Packets({{26, PacketCells(0, {{5, kForegroundColour, 0x40}})}}),
       PresentationLevel::Level1},
      {"a full row colour", Packets({{26, PacketCells(0, {{RowAddress(2), kFullRowColour, 4}})}}),
       PresentationLevel::Level25},
      {"an object",
       Packets({{26, PacketCells(2, {{40, kActiveObjectDefinition, 0x00}, {1, kG2Character, 0x41}})}}),
       PresentationLevel::Level25},
      {"page settings", Packets({{28, SettingsCells(0, {})}}), PresentationLevel::Level25},
      {"CLUTs 0 and 1 redefined", Packets({{28, SettingsCells(4, {})}}), PresentationLevel::Level35},
      {"a font style",
       Packets({{26, PacketCells(0, {{RowAddress(3), kSetActivePosition, 0}, {5, kFontStyle, 0x02}})}}),
       PresentationLevel::Level35},
      {"links only", Packets({{27, PacketCells(0, {{5, kForegroundColour, 17}})}}),
       PresentationLevel::Level1},
  };
  for (const Case& c : cases) {
    PageEnhancements decoded;
    DecodePageEnhancements(c.packets, nullptr, decoded);
    EXPECT_EQ(HighestLevelUsed(decoded), c.level) << c.what;
  }
}

TEST(PageEnhancementsTest, TripletsFollowTheActivePositionInDesignationOrder) {
  // X/26/1 comes after X/26/0 whatever the order of the lines; row address
  // 40 is row 24; a column triplet moves along the active row.
  const auto packets = Packets({
      {26, PacketCells(1, {{RowAddress(24), kSetActivePosition, 0},
                           {7, kG2Character, 0x42},
                           kTermination,
                           {9, kG2Character, 0x43}})},
      {26, PacketCells(0, {{RowAddress(2), kSetActivePosition, 0},
                           {3, G0WithDiacritic(1), 0x61},
                           {3, kG2Character, 0x41},
                           {RowAddress(5), kSetActivePosition, 12},
                           {0, kG0WithoutDiacritic, 0x2A},
                           {39, kG3CharacterLevel15, 0x20},
                           {RowAddress(9), kSetActivePosition, 0},
                           {4, kForegroundColour, 3},
                           {RowAddress(10), kSetActivePosition, 0},
                           {4, kG2Character, 0x1F},
                           {4, kG0WithoutDiacritic, 0x30},
                           {4, G0WithDiacritic(10), 0x41},
                           {RowAddress(11), kSetActivePosition, 0}})},
  });
  const Laid laid = LayOut(packets, PresentationLevel::Level15);
  const std::vector<Effect> cell = laid.At(2, 3);
  ASSERT_EQ(cell.size(), 2u);
  EXPECT_EQ(cell[0].kind, EffectKind::G0Character);
  EXPECT_EQ(cell[0].value, 0x61 | (1 << 8));
  EXPECT_EQ(cell[1].kind, EffectKind::G2Character);
  EXPECT_EQ(cell[1].value, 0x41);
  ASSERT_EQ(laid.At(5, 0).size(), 1u);
  EXPECT_EQ(laid.At(5, 0)[0].value, 0x40);  // 0x2A without a mark is the commercial at
  ASSERT_EQ(laid.At(5, 39).size(), 1u);
  EXPECT_EQ(laid.At(5, 39)[0].kind, EffectKind::G3Character);
  EXPECT_TRUE(laid.At(9, 4).empty()) << "colours belong to Level 2.5";
  ASSERT_EQ(laid.At(10, 4).size(), 2u) << "a G2 code below 0x20 is reserved";
  EXPECT_EQ(laid.At(10, 4)[1].value, 0x41 | (10 << 8));
  ASSERT_EQ(laid.At(24, 7).size(), 1u);
  EXPECT_TRUE(laid.At(24, 9).empty()) << "after the termination marker";
  EXPECT_EQ(laid.layout->count, 7);

  // Level 2.5 takes the colour as well; Level 1 nothing.
  EXPECT_EQ(LayOut(packets, PresentationLevel::Level25).At(9, 4).size(), 1u);
  EXPECT_EQ(LayOut(packets, PresentationLevel::Level1).layout->count, 0);
}

TEST(PageEnhancementsTest, RowAndScreenColours) {
  const auto packets =
      Packets({{26, PacketCells(0, {
                                       {RowAddress(1), kFullScreenColour, 20},      // full screen colour
                                       {RowAddress(3), kFullRowColour, 5},          // row 3 only
                                       {RowAddress(20), kFullRowColour, 0x60 | 6},  // rows 20-24
                                       {63, kAddressDisplayRow0, 4},                // row 0
                                       {2, kBackgroundColour, 1},
                                       {RowAddress(8), kFullRowColour, 0x20 | 7},  // reserved
                                   })}});
  TestSettings settings;
  settings.rowColour = 9;
  std::vector<TTXPacket> withSettings = packets;
  withSettings.push_back(Packets({{28, SettingsCells(0, settings)}})[0]);
  const Laid laid = LayOut(withSettings, PresentationLevel::Level25);
  EXPECT_EQ(laid.layout->screenColour, 20);
  const int expected[kDisplayRows] = {4, 9, 9, 5, 9, 9, 9, 9, 9, 9, 9, 9, 9,
                                      9, 9, 9, 9, 9, 9, 9, 6, 6, 6, 6, 6};
  for (int row = 0; row < kDisplayRows; ++row) EXPECT_EQ(laid.layout->rowColours[row], expected[row]) << row;
  // The address of row 0 moved the active position there.
  ASSERT_EQ(laid.At(0, 2).size(), 1u);
  EXPECT_EQ(laid.At(0, 2)[0].kind, EffectKind::Background);

  const Laid level15 = LayOut(withSettings, PresentationLevel::Level15);
  for (int row = 0; row < kDisplayRows; ++row) EXPECT_EQ(level15.layout->rowColours[row], 0) << row;
}

TEST(PageEnhancementsTest, LocalObjectsArePlacedAtTheirOrigin) {
  // X/26/0: the page's triplets invoke the objects that X/26/1 defines.
  // Invocation of a local object: address 40-47 (bit 0 the designation's
  // bit 3), data bits 4-6 the designation's low bits, bits 0-3 the number,
  // 0-12, of the triplet that defines the object.
  const auto packets = Packets({
      {26,
       PacketCells(0,
                   {
                       {RowAddress(4), kSetActivePosition, 10},    // active position row 4, column 10
                       {RowAddress(2), kOriginModifier, 5},        // origin two rows and five columns further
                       {40, kAdaptiveObjectInvocation, 0x10 | 0},  // adaptive object at X/26/1, first triplet
                       {RowAddress(6), kSetActivePosition, 5},
                       {40, kPassiveObjectInvocation, 0x10 | 5},   // passive object at X/26/1, sixth triplet
                       {40, kActiveObjectInvocation, 0x10 | 2},    // a triplet that defines nothing
                       {40, kActiveObjectInvocation, 0x10 | 5},    // a definition of another type
                       {48, kPassiveObjectInvocation, 0x10 | 5},   // an object of another page
                       {40, kPassiveObjectInvocation, 0x10 | 14},  // no such triplet
                       {RowAddress(1), kSetActivePosition, 0},
                       {1, kG2Character, 0x41},
                   })},
      {26,
       PacketCells(1,
                   {
                       {40, kAdaptiveObjectDefinition, 0x10 | 0},  // define adaptive
                       {0, kForegroundColour, 2},
                       {0, kG2Character, 0x42},
                       {41, kSetActivePosition, 3},  // one row down
                       {1, kG2Character, 0x43},
                       {40, kPassiveObjectDefinition, 0x10 | 5},  // define passive: ends the adaptive object
                       {RowAddress(2), kSetActivePosition, 0},    // inside an object: row offset 2
                       {39, kG2Character, 0x44},                  // off the page's 40 columns
                       {1, kForegroundColour, 3},
                       {2, kG2Character, 0x45},
                       kTermination,
                       {3, kG2Character, 0x46},
                   })},
  });
  const Laid laid = LayOut(packets, PresentationLevel::Level25);
  const std::vector<Effect> origin = laid.At(6, 15);
  ASSERT_EQ(origin.size(), 2u);
  EXPECT_EQ(origin[0].kind, EffectKind::Foreground);
  EXPECT_EQ(origin[0].layer, EffectLayer::Adaptive);
  EXPECT_EQ(origin[0].until, 15);  // its last character in the row
  EXPECT_EQ(origin[1].value, 0x42);
  ASSERT_EQ(laid.At(7, 16).size(), 1u);
  EXPECT_EQ(laid.At(7, 16)[0].value, 0x43);
  // The passive object sits at row 6, column 5 with its rows counted from
  // there; its character comes with the attributes it shows.
  const std::vector<Effect> passive = laid.At(8, 7);
  ASSERT_EQ(passive.size(), 5u);
  EXPECT_EQ(passive[0].kind, EffectKind::Foreground);
  EXPECT_EQ(passive[0].value, 3);
  EXPECT_EQ(passive[1].kind, EffectKind::Background);
  EXPECT_EQ(passive[1].value, 0);
  EXPECT_EQ(passive[4].kind, EffectKind::G2Character);
  EXPECT_EQ(passive[4].value, 0x45);
  for (const Effect& e : passive) EXPECT_EQ(e.layer, EffectLayer::Passive);
  EXPECT_EQ(laid.At(1, 1).size(), 1u) << "the page's own triplets go on after the invocations";
  // Nothing else: not the objects' definitions themselves, nor the refused invocations.
  EXPECT_EQ(laid.layout->count, 9);
}

TEST(PageEnhancementsTest, AnAdaptiveAttributeWithoutLaterCharactersIsDropped) {
  const auto packets = Packets({
      {26,
       PacketCells(0, {{RowAddress(2), kSetActivePosition, 0}, {40, kAdaptiveObjectInvocation, 0x10 | 0}})},
      {26, PacketCells(1, {{40, kAdaptiveObjectDefinition, 0x10 | 0},
                           {5, kG2Character, 0x41},
                           {9, kBackgroundColour, 4},
                           {41, kSetActivePosition, 0},
                           {12, kG2Character, 0x42}})},
  });
  const Laid laid = LayOut(packets, PresentationLevel::Level25);
  EXPECT_EQ(laid.layout->count, 2);
  EXPECT_TRUE(laid.At(2, 9).empty());
}

TEST(PageEnhancementsTest, AnObjectDefinitionEndsThePageTriplets) {
  const auto packets = Packets({{26, PacketCells(0, {{RowAddress(1), kSetActivePosition, 0},
                                                     {1, kG2Character, 0x41},
                                                     {40, kActiveObjectDefinition, 0x00},
                                                     {2, kG2Character, 0x42}})}});
  const Laid laid = LayOut(packets, PresentationLevel::Level25);
  EXPECT_EQ(laid.layout->count, 1);
}

TEST(PageEnhancementsTest, EffectsStopAtTheLimit) {
  // Fifteen packets that invoke, over and over, one object of twelve
  // characters: far more effects than a page holds.
  TTXPage page;
  page.AddPacket(26, PacketCells(15, {{41, kActiveObjectDefinition, 0x70},
                                      {0, kG2Character, 0x41},
                                      {1, kG2Character, 0x41},
                                      {2, kG2Character, 0x41},
                                      {3, kG2Character, 0x41},
                                      {4, kG2Character, 0x41},
                                      {5, kG2Character, 0x41},
                                      {6, kG2Character, 0x41},
                                      {7, kG2Character, 0x41},
                                      {8, kG2Character, 0x41},
                                      {9, kG2Character, 0x41},
                                      {10, kG2Character, 0x41},
                                      {11, kG2Character, 0x41}}));
  for (int d = 0; d < 15; ++d) {
    std::string cells(1, static_cast<char>(0x40 | d));
    // X/26/15, first triplet: designation bits 0-2 in the data, bit 3 in the address.
    for (int i = 0; i < 13; ++i) AppendTriplet(cells, {41, kActiveObjectInvocation, 0x70 | 0});
    page.AddPacket(26, cells);
  }
  const Laid laid = LayOut(page.GetPackets(), PresentationLevel::Level25);
  EXPECT_EQ(laid.layout->count, kMaxEffects);
  EXPECT_EQ(laid.layout->cellStart[kDisplayRows * kColumns], kMaxEffects);
}

}  // namespace
