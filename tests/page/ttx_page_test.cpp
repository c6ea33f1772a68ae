// SPDX-License-Identifier: GPL-3.0-or-later
#include "page/ttx_page.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "diag_capture.h"
#include "page/ttx_carousel.h"

namespace {

TEST(TTXPageTest, NewPageHasTheDefaults) {
  TTXCarousel carousel;
  EXPECT_EQ(carousel.Count(), 1);
  EXPECT_EQ(carousel.GetPageNumber(), 0x1FF00);
  EXPECT_EQ(carousel.GetDestination(), "inserter");
  EXPECT_EQ(carousel.GetDescription(), "Description goes here");
  EXPECT_EQ(carousel.GetFilename(), "");
  EXPECT_FALSE(carousel.IsLoaded());
  EXPECT_FALSE(carousel.IsModified());
  EXPECT_EQ(carousel.GetLastEvent(), nullptr);
  // The carousel's subpage and a subpage in no carousel start alike.
  TTXPage alone;
  for (const TTXPage* page :
       {static_cast<const TTXPage*>(&carousel.First()), static_cast<const TTXPage*>(&alone)}) {
    for (unsigned int i = 0; i < 6; ++i) EXPECT_EQ(page->GetFastextLink(i), 0x8FF);
    EXPECT_EQ(page->GetCycleTime(), 8);
    EXPECT_EQ(page->GetTimedMode(), 'T');
    EXPECT_EQ(page->GetSubCode(), -1);
    EXPECT_EQ(page->GetPageStatus(), 0x8000u);
    EXPECT_EQ(page->GetRegion(), 0);
    EXPECT_EQ(page->GetLanguage(), 0);
    EXPECT_FALSE(page->IsModified());
    for (unsigned int row = 0; row < 28; ++row) EXPECT_EQ(page->FindRow(row), nullptr);
  }
  EXPECT_EQ(carousel.First().Carousel(), &carousel);
  EXPECT_EQ(alone.Carousel(), nullptr);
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
    DiagCapture diag;
    TTXCarousel carousel;
    carousel.SetPageNumber(c.given);
    EXPECT_EQ(carousel.GetPageNumber(), c.stored) << std::hex << c.given;
    EXPECT_EQ(diag.Contains("Page number is out of range: " + std::to_string(c.given) + "\n"), c.message);
    EXPECT_TRUE(carousel.IsModified());
  }
  TTXCarousel carousel;
  carousel.SetPageNumber(0x1FF00);  // the number already stored
  EXPECT_FALSE(carousel.IsModified());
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

// A carousel of `count` subpages, built as a reader builds one.
std::unique_ptr<TTXCarousel> MakeCarousel(int count) {
  auto carousel = std::make_unique<TTXCarousel>();
  for (int i = 1; i < count; ++i) carousel->AppendSubPage();
  return carousel;
}

TEST(TTXPageTest, SubPagesByPositionAndCount) {
  auto carousel = MakeCarousel(3);
  const TTXPage* third = &carousel->SubPage(2);
  EXPECT_EQ(&carousel->SubPage(0), &carousel->First());
  EXPECT_NE(&carousel->SubPage(1), third);
  EXPECT_EQ(&carousel->SubPage(7), third);
  EXPECT_EQ(&carousel->SubPage(-1), &carousel->First());
  EXPECT_EQ(carousel->Count(), 3);
  EXPECT_EQ(carousel->IndexOf(*third), 2);
  TTXPage stranger;
  EXPECT_EQ(carousel->IndexOf(stranger), -1);
  // Counting leaves the subcodes as they are; the writers number them.
  for (int n = 0; n < 3; ++n) EXPECT_EQ(carousel->SubPage(n).GetSubCode(), -1) << n;
  EXPECT_EQ(NumberedSubcodes(*carousel), (std::vector<int>{1, 2, 3}));
}

TEST(TTXPageTest, LongCarouselIsDestroyedWithoutDeepRecursion) {
  auto carousel = MakeCarousel(200000);
  EXPECT_EQ(carousel->Count(), 200000);
  carousel.reset();  // must not overflow the stack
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

TEST(TTXPageTest, TheWholePagesFieldsAreTheCarouselsAndTheRestEachSubpagesOwn) {
  auto carousel = MakeCarousel(2);
  TTXPage& first = carousel->First();
  carousel->SetPageNumber(0x1A503);
  carousel->SetDestination("north");
  carousel->SetFilename("/pages/P1A5.tti");
  carousel->SetShortFilename("P1A5.tti");
  carousel->SetDescription("Weather");
  first.SetFastextLink(0, 0x200);
  first.SetCycleTime(12);
  first.SetTimedMode('C');
  first.SetSubCode(4);
  first.SetPageStatus(0xC000);
  first.SetRegion(4);
  first.SetRow(4, "rows stay");
  EXPECT_TRUE(carousel->IsModified());  // the file name changed

  EXPECT_EQ(carousel->GetPageNumber(), 0x1A503);
  EXPECT_EQ(carousel->GetDestination(), "north");
  EXPECT_EQ(carousel->GetFilename(), "/pages/P1A5.tti");
  EXPECT_EQ(carousel->GetShortFilename(), "P1A5.tti");
  EXPECT_EQ(carousel->GetDescription(), "Weather");
  // The other subpage keeps its own fields and rows.
  const TTXPage& second = carousel->SubPage(1);
  EXPECT_EQ(second.GetFastextLink(0), 0x8FF);
  EXPECT_EQ(second.GetCycleTime(), 8);
  EXPECT_EQ(second.GetTimedMode(), 'T');
  EXPECT_EQ(second.GetSubCode(), -1);
  EXPECT_EQ(second.GetPageStatus(), 0x8000u);
  EXPECT_EQ(second.GetRegion(), 0);
  EXPECT_EQ(second.FindRow(4), nullptr);
  // A subpage back to its defaults leaves the whole page's fields.
  first.SetDefaults();
  EXPECT_EQ(first.GetCycleTime(), 8);
  EXPECT_EQ(first.FindRow(4), nullptr);
  EXPECT_EQ(carousel->GetPageNumber(), 0x1A503);
  EXPECT_EQ(carousel->GetDescription(), "Weather");

  // The same names again change nothing.
  carousel->ClearModified();
  carousel->SetFilename("/pages/P1A5.tti");
  carousel->SetShortFilename("P1A5.tti");
  EXPECT_FALSE(carousel->IsModified());
  carousel->SetShortFilename("other.tti");
  EXPECT_TRUE(carousel->IsModified());
}

TEST(TTXPageTest, ModifiedFlagBelongsToOneCarousel) {
  auto first = MakeCarousel(2);
  auto other = MakeCarousel(2);
  first->SubPage(1).SetModified();
  EXPECT_TRUE(first->IsModified());
  EXPECT_TRUE(first->First().IsModified());
  EXPECT_TRUE(first->SubPage(1).IsModified());
  EXPECT_FALSE(other->IsModified());
  EXPECT_FALSE(other->SubPage(1).IsModified());

  other->ClearModified();
  EXPECT_TRUE(first->IsModified());

  // A subpage inserted into a carousel is a change of it, and of every subpage.
  TTXPage& inserted = other->InsertSubPage(2);
  EXPECT_TRUE(other->IsModified());
  EXPECT_TRUE(inserted.IsModified());
  EXPECT_TRUE(other->First().IsModified());
  other->ClearModified();
  EXPECT_FALSE(other->SubPage(2).IsModified());

  // A subpage in no carousel has nobody to tell.
  TTXPage alone;
  alone.SetModified();
  EXPECT_FALSE(alone.IsModified());
}

}  // namespace
