// SPDX-License-Identifier: GPL-3.0-or-later
// Subpage insertion and deletion, the clipboard text of a selection and the
// properties dialog's fields, on real carousels.
#include <gtest/gtest.h>

#include <memory>

#include "diag_capture.h"
#include "page/carousel_edit.h"
#include "page/page_properties.h"
#include "page/selection_text.h"
#include "page/teletext_codes.h"

namespace {

std::unique_ptr<TTXPage> Carousel(int count) {
  auto root = std::make_unique<TTXPage>();
  root->SetRow(1, "subpage 0");
  TTXPage* last = root.get();
  for (int i = 1; i < count; ++i) {
    last = InsertSubPageAfter(*last);
    last->SetRow(1, "subpage " + std::to_string(i));
  }
  root->ClearModified();
  return root;
}

std::string Row1(const TTXPage* page) { return std::string(page->FindRow(1)->Cells()); }

TEST(CarouselEditTest, InsertAtFirstMiddleAndLast) {
  for (unsigned int at : {0u, 1u, 2u}) {
    auto root = Carousel(3);
    TTXPage* inserted = InsertSubPageAfter(*root->GetPage(at));
    EXPECT_EQ(root->GetPageCount(), 4);
    EXPECT_EQ(root->GetPage(at + 1), inserted);
    EXPECT_EQ(inserted->GetPageNumber(), 0x1FF00);
    EXPECT_TRUE(root->IsModified());
    EXPECT_EQ(Row1(root->GetPage(at)), "subpage " + std::to_string(at));
    if (at < 2) {
      EXPECT_EQ(Row1(root->GetPage(at + 2)), "subpage " + std::to_string(at + 1));
    }
  }
}

TEST(CarouselEditTest, DeleteFirstKeepsTheCarouselProperties) {
  DiagCapture diag;
  auto root = Carousel(2);
  root->SetPageNumber(0x1A500);
  root->SetFastextLink(0, 0x123);
  root->SetDescription("carousel");
  root->ClearModified();
  TTXPage* shown = DeleteSubPage(root, root.get());
  ASSERT_EQ(shown, root.get());
  EXPECT_EQ(root->GetPageCount(), 1);
  EXPECT_EQ(Row1(root.get()), "subpage 1");
  EXPECT_EQ(root->GetPageNumber(), 0x1A500);
  EXPECT_EQ(root->GetFastextLink(0), 0x123);
  EXPECT_EQ(root->GetDescription(), "carousel");
  EXPECT_TRUE(root->IsModified());
}

TEST(CarouselEditTest, DeleteMiddleAndLastShowTheSubpageBefore) {
  for (unsigned int at : {1u, 2u}) {
    DiagCapture diag;
    auto root = Carousel(3);
    TTXPage* shown = DeleteSubPage(root, root->GetPage(at));
    EXPECT_EQ(shown, root->GetPage(at - 1));
    EXPECT_EQ(root->GetPageCount(), 2);
    EXPECT_TRUE(diag.Contains("Hurrah, found parent object\n"));
    EXPECT_TRUE(root->IsModified());
  }
}

TEST(CarouselEditTest, TheLastSubpageAndStrangersAreNotDeleted) {
  DiagCapture diag;
  auto single = Carousel(1);
  EXPECT_EQ(DeleteSubPage(single, single.get()), nullptr);
  EXPECT_NE(single, nullptr);
  EXPECT_FALSE(single->IsModified());

  auto root = Carousel(2);
  TTXPage stranger;
  EXPECT_EQ(DeleteSubPage(root, &stranger), nullptr);
  EXPECT_TRUE(diag.Contains("Boo. Can not locate. Your code does not work\n"));
  EXPECT_EQ(root->GetPageCount(), 2);
}

// Types `code` at the first cell of row 1, through the undo log.
void Edit(TTXPage* page, int code) {
  CellPoint cursor{0, 1};
  CellPoint subPixel{0, 0};
  page->SetCharAt(code, 0, cursor, subPixel, true);
}

TEST(CarouselEditTest, ARemovedSubpageComesBackWhereItStood) {
  for (unsigned int at : {0u, 1u, 2u}) {
    SCOPED_TRACE(at);
    DiagCapture diag;
    auto root = Carousel(3);
    root->SetDescription("carousel");
    root->KeepHeadLine("XH,the file's head");
    root->GetPage(1)->SetDescription("its own");
    TTXPage* page = root->GetPage(at);
    TTXPage* shown = nullptr;
    RemovedSubPage removed = RemoveSubPage(root, page, shown);
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(removed.index, static_cast<int>(at));
    EXPECT_EQ(root->GetPageCount(), 2);
    EXPECT_EQ(root->GetDescription(), "carousel");
    EXPECT_EQ(root->GetKeptHeadLines().size(), 1u);
    root->ClearModified();

    EXPECT_EQ(RestoreSubPage(root, std::move(removed)), page);
    EXPECT_EQ(root->GetPageCount(), 3);
    EXPECT_EQ(root->GetPage(at), page);
    for (unsigned int i = 0; i < 3; ++i) EXPECT_EQ(Row1(root->GetPage(i)), "subpage " + std::to_string(i));
    EXPECT_EQ(root->GetDescription(), "carousel");
    EXPECT_EQ(root->GetPage(1)->GetDescription(), "its own");
    EXPECT_EQ(root->GetKeptHeadLines(), std::vector<std::string>{"XH,the file's head"});
    EXPECT_TRUE(root->GetPage(1)->GetKeptHeadLines().empty());
    EXPECT_TRUE(root->IsModified());
  }
}

TEST(CarouselEditTest, ARemovedSubpageLeavesTheUnsavedChangesItHad) {
  DiagCapture diag;
  auto root = Carousel(3);
  Edit(root->GetPage(1), 'X');  // unsaved, then removed and saved without it
  TTXPage* shown = nullptr;
  RemovedSubPage removed = RemoveSubPage(root, root->GetPage(1), shown);
  root->ClearModified();
  // An edit of another subpage and its undo bring the carousel back to its file.
  Edit(root.get(), 'Y');
  EXPECT_TRUE(root->IsModified());
  CellPoint cursor{0, 0};
  root->Undo(cursor);
  EXPECT_FALSE(root->IsModified());

  // Put back, it is a change again until the next save; the same holds after it.
  RestoreSubPage(root, std::move(removed));
  EXPECT_TRUE(root->IsModified());
  root->ClearModified();
  Edit(root->GetPage(1), 'Z');
  root->GetPage(1)->Undo(cursor);
  EXPECT_FALSE(root->IsModified());

  // Removed, saved without it and then let go for good: the same.
  Edit(root->GetPage(2), 'W');
  removed = RemoveSubPage(root, root->GetPage(2), shown);
  root->ClearModified();
  removed = RemovedSubPage();
  Edit(root.get(), 'V');
  root->Undo(cursor);
  EXPECT_FALSE(root->IsModified());
}

TEST(SelectionTextTest, RectanglesOfCells) {
  TTXPage page;
  const std::wstring all = SelectionText(page, {0, 0}, {40, 25});
  EXPECT_EQ(all.size(), 1025u);
  EXPECT_EQ(all.substr(0, 41), std::wstring(40, L' ') + L'\u00FF');

  page.SetRow(1, "abcdef");
  page.GetRow(1)->SetCharAt(4, kDoubleHeight);
  page.GetRow(1)->SetCharAt(5, kAlphaWhite);
  EXPECT_EQ(SelectionText(page, {5, 2}, {3, 1}), std::wstring(L"d\u008D\u00FF"));
  EXPECT_EQ(SelectionText(page, {3, 1}, {6, 2}), std::wstring(L"d\u008D\u0007\u00FF"));
  EXPECT_EQ(SelectionText(page, {7, 7}, {7, 7}), L"");
  page.GetRow(1)->SetCharAt(3, kAlphaBlack);
  EXPECT_EQ(SelectionText(page, {3, 1}, {4, 2}), std::wstring(L"\u0080\u00FF"));
  EXPECT_EQ(page.FindRow(5), nullptr);  // reading did not create rows
}

TEST(PagePropertiesTest, FieldsFromTheCarousel) {
  auto root = Carousel(2);
  root->SetPageNumber(0x1000F);
  root->SetFastextLink(0, 0x8FF);
  root->SetFastextLink(5, 0x1AB);
  root->SetPageStatus(0xC102);
  root->SetTimedMode('C');
  root->GetSubPage()->SetCycleTime(20);
  const PageProperties p = ReadPageProperties(*root, *root->GetSubPage());
  EXPECT_EQ(p.pageNumber, "1000f");
  EXPECT_EQ(p.cycleTime, "20");
  EXPECT_TRUE(p.cycled);
  EXPECT_TRUE(p.erasePage);
  EXPECT_TRUE(p.subtitle);
  EXPECT_TRUE(p.transmitPage);
  EXPECT_FALSE(p.newsflash);
  EXPECT_EQ(p.links[0], "8ff");
  EXPECT_EQ(p.links[4], "1ab");
}

TEST(PagePropertiesTest, WritingBack) {
  DiagCapture diag;
  auto root = Carousel(2);
  root->SetPageNumber(0x10000);
  root->SetLanguage(2);
  root->ClearModified();
  TTXPage* second = root->GetSubPage();

  PageProperties p = ReadPageProperties(*root, *second);
  EXPECT_FALSE(WritePageProperties(p, *root, *second));  // nothing changed
  EXPECT_FALSE(root->IsModified());

  p.subtitle = true;
  p.cycled = true;
  p.cycleTime = "15";
  root->SetFastextLink(1, 0x234);
  root->SetFastextLink(3, 0x345);
  second->SetFastextLink(3, 0x456);
  p.links = {"8A5", "900", "", "zz", "1ff"};
  EXPECT_TRUE(WritePageProperties(p, *root, *second));
  EXPECT_TRUE(root->IsModified());
  EXPECT_EQ(root->GetPageStatus(), 0x8102u);
  EXPECT_EQ(root->GetTimedMode(), 'C');
  EXPECT_EQ(second->GetCycleTime(), 15);
  EXPECT_EQ(root->GetCycleTime(), 8);
  // A link that cannot be one keeps the first subpage's value, in every subpage.
  for (const TTXPage* page : {static_cast<const TTXPage*>(root.get()), static_cast<const TTXPage*>(second)}) {
    EXPECT_EQ(page->GetFastextLink(0), 0x8A5);
    EXPECT_EQ(page->GetFastextLink(1), 0x234);
    EXPECT_EQ(page->GetFastextLink(2), 0x8FF);  // empty: no link
    EXPECT_EQ(page->GetFastextLink(3), 0x345);
    EXPECT_EQ(page->GetFastextLink(4), 0x8FF);
    EXPECT_EQ(page->GetFastextLink(5), 0x1FF);
  }
  // A cycle time that cannot be one keeps the shown subpage's.
  for (const char* cycleTime : {"0", "", "ten", "-3"}) {
    p.cycleTime = cycleTime;
    WritePageProperties(p, *root, *second);
    EXPECT_EQ(second->GetCycleTime(), 15) << '"' << cycleTime << '"';
  }

  p.pageNumber = "101";  // a page: its subpage 00
  WritePageProperties(p, *root, *second);
  EXPECT_EQ(root->GetPageNumber(), 0x10100);
  p.pageNumber = "1ff00";
  WritePageProperties(p, *root, *second);
  EXPECT_EQ(root->GetPageNumber(), 0x1FF00);
  p.pageNumber = "1000";  // no page number: the page keeps its own
  WritePageProperties(p, *root, *second);
  EXPECT_EQ(root->GetPageNumber(), 0x1FF00);
  EXPECT_FALSE(diag.Contains("out of range"));
}

TEST(PagePropertiesTest, PageNumberText) {
  const struct {
    const char* text;
    int number;  // -1: refused
  } cases[] = {
      {"100", 0x10000},   {"101", 0x10100},   {"8ff", 0x8FF00},   {"1AB", 0x1AB00}, {" 250 ", 0x25000},
      {"10105", 0x10105}, {"8ff99", 0x8FF99}, {"1ff00", 0x1FF00}, {"", -1},         {"  ", -1},
      {"0ff", -1},        {"900", -1},        {"1000", -1},       {"101050", -1},   {"8ffa0", -1},
      {"0ffff", -1},      {"10g", -1},        {"1 1", -1},        {"0x101", -1},    {"-101", -1},
  };
  for (const auto& c : cases) {
    int number = 7;
    const bool read = ParsePageNumberText(c.text, number);
    EXPECT_EQ(read, c.number >= 0) << '"' << c.text << '"';
    EXPECT_EQ(number, read ? c.number : 7) << '"' << c.text << '"';
  }
}

TEST(PagePropertiesTest, CycleTimeAndLinkText) {
  const struct {
    const char* text;
    int cycleTime;  // -1: refused
    int link;       // -1: refused
  } cases[] = {
      {"8", 8, -1},
      {" 15 ", 15, -1},
      {"100", 100, 0x100},
      {"250", 250, 0x250},
      {"2147483647", 2147483647, -1},
      {"2147483648", -1, -1},
      {"0", -1, -1},
      {"000", -1, -1},
      {"-5", -1, -1},
      {"+5", -1, -1},
      {"5s", -1, -1},
      {"1 0", -1, -1},
      {"", -1, 0x8FF},
      {"   ", -1, 0x8FF},
      {"8ff", -1, 0x8FF},
      {"8FF", -1, 0x8FF},
      {"1ab", -1, 0x1AB},
      {" 8a5 ", -1, 0x8A5},
      {"0ff", -1, -1},
      {"900", 900, -1},
      {"fff", -1, -1},
      {"10", 10, -1},
      {"1000", 1000, -1},
      {"10000", 10000, -1},
      {"1g0", -1, -1},
      {"0x1", -1, -1},
  };
  for (const auto& c : cases) {
    int cycleTime = 7;
    int link = 7;
    const bool readCycleTime = ParseCycleTimeText(c.text, cycleTime);
    const bool readLink = ParseFastextLinkText(c.text, link);
    EXPECT_EQ(readCycleTime, c.cycleTime >= 0) << '"' << c.text << '"';
    EXPECT_EQ(cycleTime, readCycleTime ? c.cycleTime : 7) << '"' << c.text << '"';
    EXPECT_EQ(readLink, c.link >= 0) << '"' << c.text << '"';
    EXPECT_EQ(link, readLink ? c.link : 7) << '"' << c.text << '"';
  }
}

TEST(PagePropertiesTest, DifferingLinksAreUnifiedAndMarkTheChange) {
  auto root = Carousel(2);
  root->GetSubPage()->SetFastextLink(1, 0x300);
  root->ClearModified();
  const PageProperties p = ReadPageProperties(*root, *root);
  EXPECT_TRUE(WritePageProperties(p, *root, *root));
  EXPECT_EQ(root->GetSubPage()->GetFastextLink(1), 0x8FF);
}

}  // namespace
