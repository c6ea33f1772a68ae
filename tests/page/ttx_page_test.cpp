// SPDX-License-Identifier: GPL-3.0-or-later
#include "page/ttx_page.h"

#include <gtest/gtest.h>

#include <memory>

#include "diag_capture.h"

namespace {

// Checks a page's stored properties, its rows and the chain of subpages that forms a carousel. A
// page starts with fixed defaults and no rows, and its setters clamp, mask or refuse values
// outside their range. Pages linked with SetSubPage are owned by the page before them and share
// one modified flag, while separate carousels do not affect each other. MakeCarousel builds the
// chains, and DiagCapture collects the messages that some calls write.
TEST(TTXPageTest, NewPageHasTheDefaults) {
  TTXPage page;
  EXPECT_EQ(page.GetPageNumber(), 0x1FF00);
  for (unsigned int i = 0; i < 6; ++i) EXPECT_EQ(page.GetFastextLink(i), 0x8FF);
  EXPECT_EQ(page.GetDestination(), "inserter");
  EXPECT_EQ(page.GetDescription(), "Description goes here");
  EXPECT_EQ(page.GetCycleTime(), 8);
  EXPECT_EQ(page.GetTimedMode(), 'T');
  EXPECT_EQ(page.GetSubCode(), -1);
  EXPECT_EQ(page.GetPageStatus(), 0x8000u);
  EXPECT_EQ(page.GetRegion(), 0);
  EXPECT_EQ(page.GetLanguage(), 0);
  EXPECT_EQ(page.GetFilename(), "");
  EXPECT_FALSE(page.IsLoaded());
  EXPECT_FALSE(page.IsModified());
  EXPECT_EQ(page.GetLastEvent(), nullptr);
  // FindRow only looks, so it can show that a row is absent. GetRow would create rows 1 to 27
  // while asking.
  for (unsigned int row = 0; row < 28; ++row) EXPECT_EQ(page.FindRow(row), nullptr);
}

TEST(TTXPageTest, PageNumberIsClampedToTheValidRange) {
  struct Case {
    int given;
    int stored;
    bool message;
  };
  const Case cases[] = {
      {0xFFFF, 0x10000, true},   {-5, 0x10000, true},       {0x8FF9A, 0x8FF99, true},
      {0x8FF99, 0x8FF99, false}, {0x10000, 0x10000, false}, {0x1A503, 0x1A503, false},
  };
  for (const Case& c : cases) {
    // A new capture for each case, so a message from an earlier case cannot satisfy a later check.
    DiagCapture diag;
    TTXPage page;
    page.SetPageNumber(c.given);
    EXPECT_EQ(page.GetPageNumber(), c.stored) << std::hex << c.given;
    // The message names the number as it was given, in decimal: 0xFFFF is reported as 65535
    // although 0x10000 is stored.
    EXPECT_EQ(diag.Contains("Page number is out of range: " + std::to_string(c.given) + "\n"), c.message);
    // Clamped or not, each stored number differs from the default 0x1FF00, so the page counts as
    // changed.
    EXPECT_TRUE(page.IsModified());
  }
  TTXPage page;
  page.SetPageNumber(0x1FF00);  // the number already stored
  EXPECT_FALSE(page.IsModified());
}

TEST(TTXPageTest, GetRowCreatesOnlyRowsOneToTwentySeven) {
  DiagCapture diag;
  TTXPage page;
  TTXLine* row5 = page.GetRow(5);
  ASSERT_NE(row5, nullptr);
  EXPECT_EQ(row5->Cells(), std::string(40, ' '));
  // Row 0 is not created on request. Callers have to expect null until SetRow has stored a header.
  EXPECT_EQ(page.GetRow(0), nullptr);
  EXPECT_TRUE(diag.Contains("[TTXPage::GetRow] returning NULL \n"));
  EXPECT_EQ(page.GetRow(28), nullptr);
  EXPECT_TRUE(diag.Contains("[TTXPage::GetRow]Invalid row requested: 28\n"));
  EXPECT_NE(page.GetRow(27), nullptr);
  page.SetRow(0, "Header");
  ASSERT_NE(page.GetRow(0), nullptr);
  EXPECT_EQ(page.GetRow(0)->Cells(), "Header");
  page.SetRow(28, "ignored");
  EXPECT_EQ(page.FindRow(28), nullptr);
  page.SetRow(5, "again");
  // Setting an existing row changes its text in place, so a pointer obtained earlier stays valid
  // and sees the new cells.
  EXPECT_EQ(page.GetRow(5), row5);
  EXPECT_EQ(row5->Cells(), "again");
}

// A carousel of `count` subpages linked behind a first page.
std::unique_ptr<TTXPage> MakeCarousel(int count) {
  auto root = std::make_unique<TTXPage>();
  TTXPage* last = root.get();
  for (int i = 1; i < count; ++i) {
    // The new page belongs to the one before it, and `last` only points at the end of the chain. A
    // count of 1 or less gives the first page alone.
    last->SetSubPage(std::make_unique<TTXPage>());
    last = last->GetSubPage();
  }
  return root;
}

TEST(TTXPageTest, ChainWalkAndCount) {
  auto root = MakeCarousel(3);
  TTXPage* third = root->GetSubPage()->GetSubPage();
  EXPECT_EQ(root->GetPage(0), root.get());
  EXPECT_EQ(root->GetPage(2), third);
  // An index past the end gives the last page, not null, so a result does not prove that the index
  // exists.
  EXPECT_EQ(root->GetPage(7), third);
  EXPECT_EQ(root->GetPageCount(), 3);
  // In a chain the subcode is the page's place, counted from 0. A lone new page reports -1.
  EXPECT_EQ(root->GetSubCode(), 0);
  EXPECT_EQ(root->GetSubPage()->GetSubCode(), 1);
  EXPECT_EQ(third->GetSubCode(), 2);
}

TEST(TTXPageTest, LongCarouselIsDestroyedWithoutDeepRecursion) {
  auto root = MakeCarousel(200000);
  EXPECT_EQ(root->GetPageCount(), 200000);
  root.reset();  // must not overflow the stack
}

TEST(TTXPageTest, LanguageLivesInBitsSevenToNineOfTheStatus) {
  TTXPage page;
  page.SetLanguage(3);
  // 3 shifted left by 7 is 0x180, added to the default 0x8000.
  EXPECT_EQ(page.GetPageStatus(), 0x8180u);
  EXPECT_EQ(page.GetLanguage(), 3);
  page.SetLanguage(12);  // only the low three bits count
  // 12 is 1100 in binary and its low three bits give 4. The fourth bit must not spill into bit 10,
  // which the mask 0x380 on the next check would reveal.
  EXPECT_EQ(page.GetLanguage(), 4);
  EXPECT_EQ(page.GetPageStatus() & ~0x380u, 0x8000u);
}

TEST(TTXPageTest, FastextLinks) {
  TTXPage page;
  page.SetFastextLink(2, 0x950);
  // 0x950 is refused and the earlier link stays, here the default. It is not clamped as a page
  // number would be.
  EXPECT_EQ(page.GetFastextLink(2), 0x8FF);
  page.SetFastextLink(2, 0x123);
  EXPECT_EQ(page.GetFastextLink(2), 0x123);
  page.SetFastextLink(6, 0x100);
  // A link index outside 0 to 5 is ignored when set and reads as 0, not as the default 0x8FF.
  EXPECT_EQ(page.GetFastextLink(6), 0);
}

TEST(TTXPageTest, AlphaModeOfAPage) {
  TTXPage page;
  page.SetRow(0, std::string(40, '\x11'));
  page.SetRow(25, std::string(40, '\x11'));
  // The escape and Q decode to 0x11, mosaic red, in column 0. It takes effect after its own cell,
  // so column 0 is still alpha and column 2 is not. Rows 0 and 25 are alpha even when filled with
  // that code, and so is a column past the end.
  page.SetRow(3, "\x1bQ   ");
  EXPECT_TRUE(page.IsAlphaMode(5, 0));
  EXPECT_TRUE(page.IsAlphaMode(5, 25));
  EXPECT_TRUE(page.IsAlphaMode(45, 3));
  EXPECT_TRUE(page.IsAlphaMode(5, 7));  // absent row
  EXPECT_FALSE(page.IsAlphaMode(2, 3));
  EXPECT_TRUE(page.IsAlphaMode(0, 3));
}

TEST(TTXPageTest, CopyMetaDataCopiesPropertiesButNotRows) {
  TTXPage source;
  source.SetPageNumber(0x1A503);
  source.SetFastextLink(0, 0x200);
  source.SetDestination("north");
  source.SetFilename("/pages/P1A5.tti");
  source.SetShortFilename("P1A5.tti");
  source.SetDescription("Weather");
  source.SetCycleTime(12);
  source.SetTimedMode('C');
  source.SetSubCode(4);
  source.SetPageStatus(0xC000);
  source.SetRegion(4);
  source.SetRow(4, "rows stay");

  TTXPage target;
  target.CopyMetaData(&source);
  EXPECT_EQ(target.GetPageNumber(), 0x1A503);
  EXPECT_EQ(target.GetFastextLink(0), 0x200);
  EXPECT_EQ(target.GetDestination(), "north");
  EXPECT_EQ(target.GetFilename(), "/pages/P1A5.tti");
  // The short file name is the one property set above that is not copied.
  EXPECT_EQ(target.GetShortFilename(), "");
  EXPECT_EQ(target.GetDescription(), "Weather");
  EXPECT_EQ(target.GetCycleTime(), 12);
  EXPECT_EQ(target.GetTimedMode(), 'C');
  EXPECT_EQ(target.GetSubCode(), 4);
  EXPECT_EQ(target.GetPageStatus(), 0xC000u);
  EXPECT_EQ(target.GetRegion(), 4);
  EXPECT_EQ(target.FindRow(4), nullptr);
  EXPECT_TRUE(target.IsModified());  // the file name changed
}

TEST(TTXPageTest, ModifiedFlagBelongsToOneCarousel) {
  auto first = MakeCarousel(2);
  auto other = MakeCarousel(2);
  first->GetSubPage()->SetPageNumber(0x20000);
  // The change was made in the second page, yet the first reports it too: the flag is shared along
  // the chain in both directions.
  EXPECT_TRUE(first->IsModified());
  EXPECT_TRUE(first->GetSubPage()->IsModified());
  EXPECT_FALSE(other->IsModified());
  EXPECT_FALSE(other->GetSubPage()->IsModified());

  other->ClearModified();
  EXPECT_TRUE(first->IsModified());

  // A changed page linked into a carousel brings its change along.
  auto changed = std::make_unique<TTXPage>();
  changed->SetPageNumber(0x30000);
  // The page was changed before it was linked. Linking must merge its state into the carousel, or
  // an unsaved change would be lost from view.
  other->GetSubPage()->SetSubPage(std::move(changed));
  EXPECT_TRUE(other->IsModified());
  EXPECT_TRUE(other->GetPage(2)->IsModified());
  other->ClearModified();
  EXPECT_FALSE(other->GetPage(2)->IsModified());
}

}  // namespace
