// SPDX-License-Identifier: GPL-3.0-or-later
// The side panels beside the page's 40 columns: which a page's settings
// give it at each level, and what its triplets show in them.
#include "display/side_panels.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "diag_capture.h"
#include "display/drcs_page_fixtures.h"
#include "display/drcs_pages.h"
#include "display/packet_fixtures.h"
#include "display/page_render_model.h"
#include "formats/page_readers.h"
#include "page/teletext_codes.h"
#include "page/ttx_carousel.h"
#include "page/ttx_page.h"

namespace {

TestSettings Panels(bool left, bool right, int leftColumns, bool atLevel25 = true) {
  TestSettings settings;
  settings.leftPanel = left;
  settings.rightPanel = right;
  settings.leftPanelColumns = leftColumns;
  settings.panelsAtLevel25 = atLevel25;
  return settings;
}

struct PanelCase {
  const char* name;
  std::optional<TestSettings> page;      // the page's X/28/0
  std::optional<TestSettings> magazine;  // the file head's M/29/0
  PresentationLevel level;
  int left;
  int right;
};

TEST(SidePanelsTest, TheSettingsDecideThePanelsAtEachLevel) {
  TestSettings notFormat1 = Panels(false, false, 0);
  notFormat1.pageFunction = 2;
  const PanelCase cases[] = {
      {"left only", Panels(true, false, 4), {}, PresentationLevel::Level25, 4, 0},
      {"right only: the rest of 16", Panels(false, true, 4), {}, PresentationLevel::Level25, 0, 12},
      {"right only, all 16", Panels(false, true, 0), {}, PresentationLevel::Level25, 0, 16},
      {"both, 4 on the left", Panels(true, true, 4), {}, PresentationLevel::Level25, 4, 12},
      {"both, 12 on the left", Panels(true, true, 12), {}, PresentationLevel::Level35, 12, 4},
      {"an enabled left panel of 0 columns has 16",
       Panels(true, true, 0),
       {},
       PresentationLevel::Level25,
       16,
       0},
      {"none enabled", Panels(false, false, 6), {}, PresentationLevel::Level35, 0, 0},
      {"Level 3.5 alone: not at 2.5", Panels(true, true, 4, false), {}, PresentationLevel::Level25, 0, 0},
      {"Level 3.5 alone: shown at 3.5", Panels(true, true, 4, false), {}, PresentationLevel::Level35, 4, 12},
      {"Level 1.5 shows no panels", Panels(true, true, 4), {}, PresentationLevel::Level15, 0, 0},
      {"Level 1 shows no panels", Panels(true, true, 4), {}, PresentationLevel::Level1, 0, 0},
      {"the magazine's where the page says nothing",
       {},
       Panels(true, true, 4),
       PresentationLevel::Level25,
       4,
       12},
      {"the page's settings before the magazine's", Panels(false, true, 10), Panels(true, true, 4),
       PresentationLevel::Level25, 0, 6},
      {"a page without panels over a magazine with them", Panels(false, false, 0), Panels(true, true, 4),
       PresentationLevel::Level25, 0, 0},
      {"an X/28/0 of another format leaves it to the magazine", notFormat1, Panels(true, false, 3),
       PresentationLevel::Level25, 3, 0},
  };
  for (const PanelCase& c : cases) {
    TTXCarousel carousel;
    TTXPage& page = carousel.First();
    page.SetRow(1, "\x01red text");
    if (c.page) page.AddPacket(28, SettingsCells(0, *c.page));
    if (c.magazine) carousel.AddHeadPacket(SettingsCells(0, *c.magazine));
    RenderView view;
    view.level = c.level;
    view.magazinePackets = &carousel.GetHeadPackets();
    auto decided = std::make_unique<DecidedPage>();
    DecidePage(page, view, *decided);
    EXPECT_EQ(decided->panels.left, c.left) << c.name;
    EXPECT_EQ(decided->panels.right, c.right) << c.name;
    EXPECT_EQ(decided->panels.ShownColumns(), c.left + kColumns + c.right) << c.name;
    // The page's own columns stay where they were, shown after the left panel.
    EXPECT_EQ(decided->ShownCell(1, c.left + 1).character, U'r') << c.name;
    EXPECT_EQ(decided->ShownCell(1, c.left + 1).foreground, 1) << c.name;
  }
}

TEST(SidePanelsTest, ShownAndAddressedColumnsMapBothWays) {
  // The right panel continues the row after column 39, the left one ends
  // with column 71 just before column 0.
  const SidePanels panels{4, 12};
  const struct {
    int shown;
    int addressed;
  } columns[] = {{0, 68}, {3, 71}, {4, 0}, {43, 39}, {44, 40}, {55, 51}};
  for (const auto& c : columns) {
    EXPECT_EQ(panels.AddressedColumn(c.shown), c.addressed) << c.shown;
    EXPECT_EQ(panels.ShownColumn(c.addressed), c.shown) << c.addressed;
  }
  for (int hidden : {52, 60, 67, 72, -1}) EXPECT_EQ(panels.ShownColumn(hidden), -1) << hidden;
  const SidePanels wide{16, 0};
  EXPECT_EQ(wide.AddressedColumn(0), 56);
  EXPECT_EQ(wide.ShownColumn(40), -1);
}

class SidePanelContentTest : public ::testing::Test {
 protected:
  void SetUp() override {
    view.cursor = {0, 0};
    page.SetRow(3,
                "\x01\x1d"
                "red on red");  // the row's codes stay on the page
    // Active objects placed by the page's triplets at columns 40 and 68.
    page.AddPacket(26, PacketCells(0, {{RowAddress(3), kSetActivePosition, 40},
                                       {40, kActiveObjectInvocation, 0x10 | 0},
                                       {RowAddress(3), kSetActivePosition, 68},
                                       {40, kActiveObjectInvocation, 0x10 | 7},
                                       {RowAddress(5), kSetActivePosition, 0},
                                       {RowAddress(0) + 0, kOriginModifier, 40},  // origin: column 40
                                       {40, kActiveObjectInvocation, 0x10 | 11},
                                       kTermination}));
    page.AddPacket(26, PacketCells(1, {{40, kActiveObjectDefinition, 0x10 | 0},
                                       {0, kG0WithoutDiacritic, 'P'},
                                       {1, kForegroundColour, 2},
                                       {1, kG0WithoutDiacritic, 'Q'},
                                       {2, kBackgroundColour, 4},
                                       {11, kG0WithoutDiacritic, 'Y'},  // column 51, the last shown
                                       {12, kG0WithoutDiacritic, 'Z'},  // column 52: not shown
                                       {40, kActiveObjectDefinition, 0x10 | 7},
                                       {0, kG0WithoutDiacritic, 'L'},  // column 68
                                       {3, kG0WithoutDiacritic, 'M'},  // column 71
                                       {4, kG0WithoutDiacritic, 'N'},  // column 72: off the row
                                       {40, kActiveObjectDefinition, 0x10 | 11},
                                       {5, kG2Character, 0x23}}));  // row 5, column 45: a pound sign
  }
  const DecidedPage& Decide(const TestSettings& settings, PresentationLevel level) {
    page.AddPacket(28, SettingsCells(0, settings));
    view.level = level;
    DecidePage(page, view, *decided);
    return *decided;
  }
  std::u32string Shown(int row) const {
    std::u32string text;
    for (int c = 0; c < decided->panels.ShownColumns(); ++c) text += decided->ShownCell(row, c).character;
    return text;
  }

  TTXCarousel carousel;
  TTXPage& page = carousel.First();
  RenderView view;
  std::unique_ptr<DecidedPage> decided = std::make_unique<DecidedPage>();
};

TEST_F(SidePanelContentTest, TripletsInColumns40To71FillThePanels) {
  TestSettings settings = Panels(true, true, 4);
  const DecidedPage& page = Decide(settings, PresentationLevel::Level25);
  ASSERT_EQ(page.panels.left, 4);
  ASSERT_EQ(page.panels.right, 12);
  EXPECT_EQ(Shown(3),
            U"L  M"
            U"  red on red                            "
            U"PQ         Y");
  // Row 5: the origin modifier took the object to column 40 onwards.
  EXPECT_EQ(page.ShownCell(5, 4 + 45).character, U'\u00A3');
  // The object's attributes act in its panel from their cell on; the
  // row's own codes stay on the page, so the panel starts white on black.
  const DecidedCell& p = page.ShownCell(3, 44);
  EXPECT_EQ(p.foreground, kWhite);
  EXPECT_EQ(p.background, kBlack);
  const DecidedCell& q = page.ShownCell(3, 45);
  EXPECT_EQ(q.foreground, 2);
  EXPECT_EQ(q.background, kBlack);
  const DecidedCell& y = page.ShownCell(3, 55);
  EXPECT_EQ(y.foreground, 2);
  EXPECT_EQ(y.background, 4);
  // The left panel's cells, written or not, and the page's first, red on red.
  EXPECT_EQ(page.ShownCell(3, 0).foreground, kWhite);
  EXPECT_EQ(page.ShownCell(3, 1).background, kBlack);
  EXPECT_EQ(page.ShownCell(3, 1).shape, CellShape::Text);
  EXPECT_EQ(page.ShownCell(3, 6).background, 1);
  EXPECT_EQ(page.ShownCell(3, 6).foreground, 1);
}

TEST_F(SidePanelContentTest, UnwrittenPanelCellsShowTheBackgroundARowStartsWith) {
  // With black backgrounds substituted, a row starts on its row colour; the
  // panels' empty cells show it as the page's spaces do.
  TestSettings settings = Panels(true, true, 4);
  settings.rowColour = 12;
  settings.screenColour = 20;
  settings.blackBackgroundSubstitution = true;
  const DecidedPage& page = Decide(settings, PresentationLevel::Level25);
  EXPECT_EQ(page.ShownCell(10, 0).background, 12);
  EXPECT_EQ(page.ShownCell(10, 55).background, 12);
  EXPECT_EQ(page.ShownCell(10, 20).background, 12);
  EXPECT_EQ(page.ShownCell(10, 0).shape, CellShape::Text);
  EXPECT_EQ(page.ShownCell(10, 0).character, U' ');
}

TEST_F(SidePanelContentTest, UnderADoubleHeightRowThePanelsShowWhatReachesDown) {
  // Row 3 holds a double height code: row 4 is not drawn, beside the page
  // too, where the panels' cells show the backgrounds of row 3's.
  page.SetRow(3,
              "\x0d"
              "tall");
  page.SetRow(4, "hidden");
  const DecidedPage& decided = Decide(Panels(true, true, 4), PresentationLevel::Level25);
  ASSERT_EQ(decided.rows[4].kind, RowKind::UnderDouble);
  EXPECT_EQ(decided.ShownCell(3, 46).background, 4);
  EXPECT_EQ(decided.ShownCell(4, 46).background, 4) << "the blue of the object's background";
  EXPECT_EQ(decided.ShownCell(4, 44).character, U' ') << "P is not double height";
  EXPECT_EQ(decided.ShownCell(4, 44).background, kBlack);
  EXPECT_EQ(decided.ShownCell(4, 0).character, U' ');
  EXPECT_EQ(decided.ShownCell(4, 5).height, CellHeight::DoubleBottom) << "the lower half of the page's t";
}

TEST_F(SidePanelContentTest, WithoutPanelsTheSameTripletsLeaveTheRowAlone) {
  // The same page at Level 1.5, or at 2.5 with the panels for 3.5 alone:
  // 40 columns, nothing of the objects on them.
  for (PresentationLevel level : {PresentationLevel::Level15, PresentationLevel::Level25}) {
    const DecidedPage& page = Decide(Panels(true, true, 4, false), level);
    EXPECT_FALSE(page.panels.Any());
    EXPECT_EQ(Shown(3), U"  red on red                            ");
    EXPECT_EQ(page.ShownCell(5, 5).character, U' ');
    EXPECT_EQ(page.ShownCell(3, 0).foreground, kWhite);
  }
}

}  // namespace

// A DRCS character that an object places in a panel is looked up in the
// page's DRCS page as one on the page's own columns is.
TEST(SidePanelDrcsTest, ADrcsCharacterInAPanelTakesItsPixelsFromTheDrcsPage) {
  TempFolder folder;
  const DrcsPicture arrow = {
      "....##......", "...####.....", "..######....", ".########...", "##########..",
      "....##......", "....##......", "....##......", "....##......", "....##......",
  };
  const std::string drcsPath = folder.Write("drcs.tti", DrcsSubpageTti(0x1A0, 0, {{5, DrcsPlanePtu(arrow)}}));
  const std::unique_ptr<TTXCarousel> drcs = LoadPageFile(drcsPath, "drcs.tti");
  ASSERT_TRUE(drcs->IsLoaded());

  TTXCarousel carousel;
  TTXPage& page = carousel.First();
  page.AddPacket(28, SettingsCells(0, Panels(true, true, 4)));
  page.AddPacket(26, PacketCells(0, {{RowAddress(3), kSetActivePosition, 2},
                                     {2, kDrcsCharacter, kNormalDrcsBit | 5},  // on the page
                                     {RowAddress(3), kSetActivePosition, 40},
                                     {40, kActiveObjectInvocation, 0x10 | 0},
                                     kTermination}));
  page.AddPacket(26, PacketCells(1, {{40, kActiveObjectDefinition, 0x10 | 0},
                                     {3, kDrcsCharacter, kNormalDrcsBit | 5},  // column 43, the right panel
                                     {4, kDrcsCharacter, kNormalDrcsBit | 6},  // a character the page lacks
                                     kTermination}));
  RenderView view;
  view.level = PresentationLevel::Level25;
  view.service.normalDrcs = drcs.get();
  const auto decided = std::make_unique<DecidedPage>();
  DecidePage(page, view, *decided);
  const DecidedCell& onPage = decided->ShownCell(3, 4 + 2);
  const DecidedCell& inPanel = decided->ShownCell(3, 4 + 43);
  const DecidedCell& missing = decided->ShownCell(3, 4 + 44);
  ASSERT_EQ(onPage.shape, CellShape::Drcs);
  ASSERT_EQ(inPanel.shape, CellShape::Drcs);
  EXPECT_EQ(onPage.drcs.lookup, DrcsLookup::Found);
  EXPECT_EQ(inPanel.drcs.lookup, DrcsLookup::Found);
  EXPECT_TRUE(decided->drcsPixels[inPanel.drcs.pixels] == decided->drcsPixels[onPage.drcs.pixels]);
  EXPECT_EQ(missing.drcs.lookup, DrcsLookup::NoCharacter);
}
