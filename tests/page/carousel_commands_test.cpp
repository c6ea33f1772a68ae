// SPDX-License-Identifier: GPL-3.0-or-later
// Subpage insertion and deletion as steps of the carousel's history, the
// clipboard text of a selection and the properties dialog's fields, on real
// carousels.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "diag_capture.h"
#include "page/page_properties.h"
#include "page/selection_text.h"
#include "page/teletext_codes.h"
#include "page/ttx_carousel.h"

namespace {

// A carousel of `count` subpages whose row 1 says "subpage N", as read from
// its file.
std::unique_ptr<TTXCarousel> Carousel(int count) {
  auto carousel = std::make_unique<TTXCarousel>();
  carousel->First().SetRow(1, "subpage 0");
  // Neither AppendSubPage nor SetRow leaves a step in the history, so the tests start with nothing
  // to undo.
  for (int i = 1; i < count; ++i) carousel->AppendSubPage().SetRow(1, "subpage " + std::to_string(i));
  carousel->ClearModified();
  return carousel;
}

// The row must exist, since FindRow returns null for a row that was never set; Rows1 below copes
// with that case.
std::string Row1(const TTXPage& page) { return std::string(page.FindRow(1)->Cells()); }

// Row 1 of every subpage, without its trailing spaces.
std::vector<std::string> Rows1(const TTXCarousel& carousel) {
  std::vector<std::string> rows;
  for (int n = 0; n < carousel.Count(); ++n) {
    const TTXLine* line = carousel.SubPage(n).FindRow(1);
    std::string cells = line != nullptr ? std::string(line->Cells()) : "";
    // For a row of nothing but spaces find_last_not_of returns npos, and npos + 1 wraps to 0,
    // which gives an empty string.
    rows.push_back(cells.substr(0, cells.find_last_not_of(' ') + 1));
  }
  return rows;
}

TEST(CarouselEditTest, InsertAtFirstMiddleAndLast) {
  for (int at : {0, 1, 2}) {
    SCOPED_TRACE(at);
    auto carousel = Carousel(3);
    carousel->SetPageNumber(0x1A500);
    // Setting the page number marked the carousel as changed. Without this second clearing, the
    // undo below could not bring it back to unmodified.
    carousel->ClearModified();
    // After the subpage at `at`, as the Edit menu's command inserts.
    TTXPage& inserted = carousel->InsertSubPage(at + 1);
    EXPECT_EQ(carousel->Count(), 4);
    EXPECT_EQ(&carousel->SubPage(at + 1), &inserted);
    EXPECT_EQ(inserted.FindRow(1), nullptr);
    // Not numbered until it is written: then after the highest in use.
    EXPECT_EQ(inserted.GetSubCode(), -1);
    // No subpage has a subcode of its own here, so the numbers follow the order: the inserted one
    // at index 1 would be written as 2.
    EXPECT_EQ(NumberedSubcodes(*carousel), (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(carousel->GetPageNumber(), 0x1A500);
    EXPECT_TRUE(carousel->IsModified());
    EXPECT_EQ(Row1(carousel->SubPage(at)), "subpage " + std::to_string(at));
    // With `at` 2 the new subpage is the last, so none was moved up behind it.
    if (at < 2) {
      EXPECT_EQ(Row1(carousel->SubPage(at + 2)), "subpage " + std::to_string(at + 1));
    }
    // Undo takes it out again and shows the subpage it came after; Redo brings it back.
    CellPoint cursor{5, 5};
    // Undo and Redo return the index of the subpage to show, not a success flag. Insertion at
    // index 1 undone gives 0, and redone gives 1.
    EXPECT_EQ(carousel->Undo(cursor), at);
    EXPECT_EQ(carousel->Count(), 3);
    EXPECT_EQ(Rows1(*carousel), (std::vector<std::string>{"subpage 0", "subpage 1", "subpage 2"}));
    EXPECT_FALSE(carousel->IsModified());
    EXPECT_EQ(carousel->Redo(cursor), at + 1);
    // Redo puts back the same object and not a copy, so the reference taken before the undo still
    // holds.
    EXPECT_EQ(&carousel->SubPage(at + 1), &inserted);
    EXPECT_EQ(carousel->Count(), 4);
    EXPECT_TRUE(carousel->IsModified());
    // A step that inserts or removes a subpage leaves the cursor where it was; both calls were
    // given {5, 5}.
    EXPECT_EQ(cursor.x, 5);
    EXPECT_EQ(cursor.y, 5);
  }
}

TEST(CarouselEditTest, DeleteFirstKeepsTheCarouselProperties) {
  DiagCapture diag;
  auto carousel = Carousel(2);
  carousel->SetPageNumber(0x1A500);
  carousel->SetDescription("carousel");
  // The kept line and the packet belong to the carousel and not to its first subpage, so they must
  // outlive the deletion of that subpage.
  carousel->KeepHeadLine("XH,the file's head");
  carousel->AddHeadPacket("magazine packet");
  carousel->First().SetFastextLink(0, 0x123);
  carousel->SubPage(1).SetFastextLink(0, 0x456);
  // The first subpage has no subcode and link 0x123, the second has subcode 2 and link 0x456. The
  // differing values show below whose properties the remaining subpage carries.
  carousel->SubPage(1).SetSubCode(2);
  carousel->ClearModified();
  ASSERT_TRUE(carousel->DeleteSubPage(0));
  EXPECT_EQ(carousel->Count(), 1);
  EXPECT_EQ(Row1(carousel->First()), "subpage 1");
  EXPECT_EQ(carousel->GetPageNumber(), 0x1A500);
  EXPECT_EQ(carousel->GetDescription(), "carousel");
  EXPECT_EQ(carousel->GetKeptHeadLines(), std::vector<std::string>{"XH,the file's head"});
  EXPECT_EQ(carousel->GetHeadPackets().size(), 1u);
  // What each subpage holds of its own stays its own: the subpage that is
  // now the first is not given the deleted one's links or subcode.
  EXPECT_EQ(carousel->First().GetFastextLink(0), 0x456);
  EXPECT_EQ(carousel->First().GetSubCode(), 2);
  EXPECT_TRUE(carousel->IsModified());
}

TEST(CarouselEditTest, DeleteMiddleAndLastShowTheSubpageBefore) {
  for (int at : {1, 2}) {
    SCOPED_TRACE(at);
    DiagCapture diag;
    auto carousel = Carousel(3);
    const TTXPage* before = &carousel->SubPage(at - 1);
    ASSERT_TRUE(carousel->DeleteSubPage(at));
    EXPECT_EQ(carousel->Count(), 2);
    // The address is compared, so the subpage before the gap must stay the same object, neither
    // copied nor moved.
    EXPECT_EQ(&carousel->SubPage(at - 1), before);
    EXPECT_TRUE(carousel->IsModified());
    // Redone, the deletion shows the subpage before it again.
    CellPoint cursor{0, 0};
    // The undone deletion shows the subpage that came back, at its old index; the redone one has
    // nothing there to show and goes to `at` - 1.
    EXPECT_EQ(carousel->Undo(cursor), at);
    EXPECT_EQ(carousel->Redo(cursor), at - 1);
    EXPECT_EQ(carousel->Count(), 2);
  }
}

TEST(CarouselEditTest, TheLastSubpageAndStrangersAreNotDeleted) {
  DiagCapture diag;
  auto single = Carousel(1);
  // A carousel keeps at least one subpage. The refusal must also leave the flag and the history
  // alone, or Undo would offer a step that changed nothing.
  EXPECT_FALSE(single->DeleteSubPage(0));
  EXPECT_EQ(single->Count(), 1);
  EXPECT_FALSE(single->IsModified());
  EXPECT_FALSE(single->CanUndo());

  auto carousel = Carousel(2);
  TTXPage stranger;
  // IndexOf gives -1 for a page that is not in the carousel, so this passes a negative index; the
  // next call passes one past the last.
  EXPECT_FALSE(carousel->DeleteSubPage(carousel->IndexOf(stranger)));
  EXPECT_FALSE(carousel->DeleteSubPage(2));
  EXPECT_EQ(carousel->Count(), 2);
  EXPECT_FALSE(carousel->IsModified());
  EXPECT_FALSE(carousel->CanUndo());
}

// Types `code` at the first cell of row 1, through the carousel's history.
void Edit(TTXPage& page, int code) {
  // x is the column and y the row, so this is the first cell of row 1: typing 'X' turns "subpage
  // 1" into "Xubpage 1".
  CellPoint cursor{0, 1};
  CellPoint subPixel{0, 0};
  page.SetCharAt(code, 0, cursor, subPixel, true);
}

TEST(CarouselEditTest, ADeletedSubpageComesBackWhereItStood) {
  for (int at : {0, 1, 2}) {
    SCOPED_TRACE(at);
    DiagCapture diag;
    auto carousel = Carousel(3);
    carousel->SetDescription("carousel");
    carousel->KeepHeadLine("XH,the file's head");
    // Subpage 1 gets a line and a cycle time of its own. With `at` 1 they leave with the deleted
    // subpage and must return with it; in the other rounds they must stay untouched.
    carousel->SubPage(1).KeepLine("PF,its own");
    carousel->SubPage(1).SetCycleTime(20);
    TTXPage* page = &carousel->SubPage(at);
    ASSERT_TRUE(carousel->DeleteSubPage(at));
    EXPECT_EQ(carousel->Count(), 2);
    // The pointer is still usable here because the history keeps the deleted subpage alive for
    // Undo.
    EXPECT_EQ(carousel->IndexOf(*page), -1);
    EXPECT_EQ(carousel->GetDescription(), "carousel");
    EXPECT_EQ(carousel->GetKeptHeadLines().size(), 1u);
    // This makes the carousel without the subpage the saved state. From here the undo is a change,
    // and the redo leads back to what was saved.
    carousel->ClearModified();

    CellPoint cursor{0, 0};
    EXPECT_EQ(carousel->Undo(cursor), at);
    EXPECT_EQ(carousel->Count(), 3);
    EXPECT_EQ(&carousel->SubPage(at), page);
    EXPECT_EQ(Rows1(*carousel), (std::vector<std::string>{"subpage 0", "subpage 1", "subpage 2"}));
    EXPECT_EQ(carousel->GetDescription(), "carousel");
    EXPECT_EQ(carousel->SubPage(1).GetKeptLines(), std::vector<std::string>{"PF,its own"});
    EXPECT_EQ(carousel->SubPage(1).GetCycleTime(), 20);
    EXPECT_EQ(carousel->GetKeptHeadLines(), std::vector<std::string>{"XH,the file's head"});
    EXPECT_TRUE(carousel->IsModified());
    // Deleted again by Redo: the carousel matches its file once more.
    carousel->Redo(cursor);
    EXPECT_EQ(carousel->Count(), 2);
    EXPECT_FALSE(carousel->IsModified());
    EXPECT_EQ(carousel->GetKeptHeadLines(), std::vector<std::string>{"XH,the file's head"});
  }
}

TEST(CarouselEditTest, ADeletedSubpageLeavesTheUnsavedChangesItHad) {
  DiagCapture diag;
  auto carousel = Carousel(3);
  Edit(carousel->SubPage(1), 'X');  // unsaved, then deleted and saved without it
  // The edit leaves together with its subpage. It must not keep the carousel marked as changed
  // once the remaining two are saved.
  ASSERT_TRUE(carousel->DeleteSubPage(1));
  carousel->ClearModified();
  // An edit of another subpage and its undo bring the carousel back to its file.
  Edit(carousel->First(), 'Y');
  EXPECT_TRUE(carousel->IsModified());
  CellPoint cursor{0, 0};
  carousel->Undo(cursor);
  EXPECT_FALSE(carousel->IsModified());

  // Put back, it is a change again until the next save; the same holds after it.
  carousel->Undo(cursor);
  EXPECT_EQ(Row1(carousel->SubPage(1)).substr(0, 9), "Xubpage 1");
  EXPECT_TRUE(carousel->IsModified());
  // The saved state now includes the 'X', so undoing the 'Z' typed next is enough to match the
  // file again.
  carousel->ClearModified();
  Edit(carousel->SubPage(1), 'Z');
  carousel->Undo(cursor);
  EXPECT_FALSE(carousel->IsModified());

  // Edited, deleted and saved without it: the same.
  Edit(carousel->SubPage(2), 'W');
  ASSERT_TRUE(carousel->DeleteSubPage(2));
  carousel->ClearModified();
  // Subpage 2 was changed and then deleted before the save, so its 'W' must not count when the 'V'
  // is undone.
  Edit(carousel->First(), 'V');
  carousel->Undo(cursor);
  EXPECT_FALSE(carousel->IsModified());
}

TEST(CarouselEditTest, InsertionsDeletionsAndEditsAreOneHistory) {
  DiagCapture diag;
  auto carousel = Carousel(2);
  Edit(carousel->First(), 'A');
  TTXPage& inserted = carousel->InsertSubPage(1);
  // SetRow leaves no step, so the history holds three: 'A', the insertion and 'B'. Typing 'B' goes
  // to index 2 because the insertion moved "subpage 1" up by one.
  inserted.SetRow(1, "new");
  Edit(carousel->SubPage(2), 'B');
  CellPoint cursor{0, 0};
  // Newest first, whichever subpage it changed: each Undo names the one to show.
  EXPECT_EQ(carousel->Undo(cursor), 2);
  EXPECT_EQ(Rows1(*carousel), (std::vector<std::string>{"Aubpage 0", "new", "subpage 1"}));
  // The insertion at index 1 is undone, and the subpage before it is shown.
  EXPECT_EQ(carousel->Undo(cursor), 0);
  EXPECT_EQ(carousel->Count(), 2);
  // This takes back the 'A' in the first subpage, so the index is again 0, though for another
  // reason than above.
  EXPECT_EQ(carousel->Undo(cursor), 0);
  EXPECT_EQ(Rows1(*carousel), (std::vector<std::string>{"subpage 0", "subpage 1"}));
  EXPECT_FALSE(carousel->IsModified());
  EXPECT_FALSE(carousel->CanUndo());
  // With nothing left to undo the result is -1, which cannot be mistaken for an index; Redo does
  // the same at its end.
  EXPECT_EQ(carousel->Undo(cursor), -1);
  // Redo brings the edit back before the insertion, and the subpage with the rows it had.
  EXPECT_EQ(carousel->Redo(cursor), 0);
  EXPECT_EQ(carousel->Count(), 2);
  EXPECT_EQ(carousel->Redo(cursor), 1);
  EXPECT_EQ(&carousel->SubPage(1), &inserted);
  EXPECT_EQ(carousel->Redo(cursor), 2);
  // "new" is back although it was not a step of its own: the subpage was kept whole while it was
  // out of the carousel.
  EXPECT_EQ(Rows1(*carousel), (std::vector<std::string>{"Aubpage 0", "new", "Bubpage 1"}));
  EXPECT_FALSE(carousel->CanRedo());
  EXPECT_EQ(carousel->Redo(cursor), -1);
  EXPECT_TRUE(carousel->IsModified());
}

TEST(SelectionTextTest, RectanglesOfCells) {
  TTXPage page;
  // The second corner lies outside the rectangle, so this takes columns 0 to 39 of rows 0 to 24.
  // Each row is 40 cells and the closing U+00FF: 41 * 25 = 1025.
  const std::wstring all = SelectionText(page, {0, 0}, {40, 25});
  EXPECT_EQ(all.size(), 1025u);
  EXPECT_EQ(all.substr(0, 41), std::wstring(40, L' ') + L'\u00FF');

  page.SetRow(1, "abcdef");
  page.GetRow(1)->SetCharAt(4, kDoubleHeight);
  page.GetRow(1)->SetCharAt(5, kAlphaWhite);
  // The corners may come in either order. These two cover columns 3 and 4 of row 1, the 'd' and
  // the double height.
  EXPECT_EQ(SelectionText(page, {5, 2}, {3, 1}), std::wstring(L"d\u008D\u00FF"));
  // Double height, 0x0D, is moved up by 0x80 to U+008D, while alpha white, 0x07, stays as it is.
  EXPECT_EQ(SelectionText(page, {3, 1}, {6, 2}), std::wstring(L"d\u008D\u0007\u00FF"));
  // Two equal corners enclose no cell and so no row either: not even the U+00FF is written.
  EXPECT_EQ(SelectionText(page, {7, 7}, {7, 7}), L"");
  page.GetRow(1)->SetCharAt(3, kAlphaBlack);
  // Alpha black has the code 0, which becomes U+0080, so the text holds no null character that
  // could end it early.
  EXPECT_EQ(SelectionText(page, {3, 1}, {4, 2}), std::wstring(L"\u0080\u00FF"));
  EXPECT_EQ(page.FindRow(5), nullptr);  // reading did not create rows
}

TEST(PagePropertiesTest, FieldsFromTheCarousel) {
  auto carousel = Carousel(2);
  TTXPage* root = &carousel->First();
  carousel->SetPageNumber(0x1000F);
  root->SetFastextLink(0, 0x8FF);
  root->SetFastextLink(5, 0x1AB);
  // The status is made of 0x8000 for transmit, 0x4000 for erase, 0x0100 from the language and
  // 0x0002 for subtitle. The newsflash bit, 0x0001, is clear.
  root->SetPageStatus(0xC102);
  root->SetTimedMode('C');
  carousel->SubPage(1).SetCycleTime(20);
  // The shown subpage is the second, and the cycle time comes from it. The status, the timed mode
  // and the links set on the first subpage must appear all the same.
  const PageProperties p = ReadPageProperties(*carousel, carousel->SubPage(1));
  EXPECT_EQ(p.pageNumber, "1000f");
  EXPECT_EQ(p.cycleTime, "20");
  EXPECT_TRUE(p.cycled);
  EXPECT_TRUE(p.erasePage);
  EXPECT_TRUE(p.subtitle);
  EXPECT_TRUE(p.transmitPage);
  EXPECT_FALSE(p.newsflash);
  EXPECT_EQ(p.links[0], "8ff");
  // The last two fields are crossed over: field 4 holds the stored link 5, and field 5 the stored
  // link 4.
  EXPECT_EQ(p.links[4], "1ab");
}

TEST(PagePropertiesTest, WritingBack) {
  DiagCapture diag;
  auto carousel = Carousel(2);
  TTXPage* root = &carousel->First();
  carousel->SetPageNumber(0x10000);
  root->SetLanguage(2);
  carousel->ClearModified();
  TTXPage* second = &carousel->SubPage(1);

  PageProperties p = ReadPageProperties(*carousel, *second);
  // The result says whether anything changed, so writing the fields back as read returns false and
  // leaves the flag clear.
  EXPECT_FALSE(WritePageProperties(p, *carousel, *second));  // nothing changed
  EXPECT_FALSE(carousel->IsModified());

  p.subtitle = true;
  p.cycled = true;
  p.cycleTime = "15";
  // The stored links are changed after the fields were read. When "900" and "zz" are refused
  // below, the values that remain then show which subpage they were taken from.
  root->SetFastextLink(1, 0x234);
  root->SetFastextLink(3, 0x345);
  second->SetFastextLink(3, 0x456);
  // Five texts are given. The fifth goes to the stored link 5, and the sixth field, which belongs
  // to link 4, ends as no link.
  p.links = {"8A5", "900", "", "zz", "1ff"};
  EXPECT_TRUE(WritePageProperties(p, *carousel, *second));
  EXPECT_TRUE(carousel->IsModified());
  // 0x8102 is the default 0x8000, the language 2 as 0x0100 and the subtitle bit 0x0002: writing
  // the properties keeps the language.
  EXPECT_EQ(root->GetPageStatus(), 0x8102u);
  EXPECT_EQ(root->GetTimedMode(), 'C');
  EXPECT_EQ(second->GetCycleTime(), 15);
  // The cycle time goes to the shown subpage alone, so the first keeps the default of 8, while the
  // timed mode is set on the first.
  EXPECT_EQ(root->GetCycleTime(), 8);
  // A link that cannot be one keeps the first subpage's value, in every subpage.
  for (const TTXPage* page : {static_cast<const TTXPage*>(root), static_cast<const TTXPage*>(second)}) {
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
    WritePageProperties(p, *carousel, *second);
    EXPECT_EQ(second->GetCycleTime(), 15) << '"' << cycleTime << '"';
  }

  p.pageNumber = "101";  // a page: its subpage 00
  WritePageProperties(p, *carousel, *second);
  EXPECT_EQ(carousel->GetPageNumber(), 0x10100);
  p.pageNumber = "1ff00";
  WritePageProperties(p, *carousel, *second);
  EXPECT_EQ(carousel->GetPageNumber(), 0x1FF00);
  p.pageNumber = "1000";  // no page number: the page keeps its own
  WritePageProperties(p, *carousel, *second);
  EXPECT_EQ(carousel->GetPageNumber(), 0x1FF00);
  EXPECT_FALSE(diag.Contains("out of range"));
}

TEST(PagePropertiesTest, PageNumberText) {
  // Three hex digits are a page and gain subpage 00, as "1AB" gives 0x1AB00. Five digits carry the
  // subpage, whose digits must be decimal: "8ff99" passes and "8ffa0" does not. The first digit
  // runs from 1 to 8. Spaces around the text are dropped, but one inside it refuses it.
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
    // 7 is the result of no case, so it shows whether a refused text left the output alone.
    int number = 7;
    const bool read = ParsePageNumberText(c.text, number);
    EXPECT_EQ(read, c.number >= 0) << '"' << c.text << '"';
    EXPECT_EQ(number, read ? c.number : 7) << '"' << c.text << '"';
  }
}

TEST(PagePropertiesTest, CycleTimeAndLinkText) {
  // Both parsers read each text. A cycle time is decimal, from 1 to 2147483647, the largest 32-bit
  // int; a link is three hex digits from 100 to 8ff. So "250" is 250 for one and 0x250 for the
  // other, and an empty text is refused as a time but means no link.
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

TEST(PagePropertiesTest, EveryControlBitAndLinkGoesBothWays) {
  auto carousel = Carousel(2);
  TTXPage* root = &carousel->First();
  // C9, C11 and the national option 3; C10 clear.
  root->SetPageStatus(0x8000 | 0x0010 | 0x0040 | 0x0180);
  // The link is set on both subpages because links that differ are made equal on writing, which
  // would count as a change in the first write below.
  for (int n = 0; n < carousel->Count(); ++n) carousel->SubPage(n).SetFastextLink(4, 0x234);
  carousel->ClearModified();
  PageProperties p = ReadPageProperties(*carousel, *root);
  EXPECT_TRUE(p.interruptedSequence);
  EXPECT_FALSE(p.inhibitDisplay);
  EXPECT_TRUE(p.magazineSerial);
  EXPECT_EQ(p.links[5], "234");  // the link without a key
  EXPECT_FALSE(WritePageProperties(p, *carousel, *root));

  p.interruptedSequence = false;
  p.inhibitDisplay = true;
  p.magazineSerial = false;
  p.links[5] = "345";
  EXPECT_TRUE(WritePageProperties(p, *carousel, *root));
  // 0x0010 and 0x0040 are cleared and 0x0020 is set, while 0x8000 and the language bits 0x0180
  // stay: the status goes from 0x81D0 to 0x81A0.
  EXPECT_EQ(root->GetPageStatus(), 0x8000u | 0x0020u | 0x0180u);
  EXPECT_EQ(root->GetLanguage(), 3);
  for (int n = 0; n < carousel->Count(); ++n) EXPECT_EQ(carousel->SubPage(n).GetFastextLink(4), 0x345) << n;
  EXPECT_TRUE(carousel->IsModified());
}

TEST(PagePropertiesTest, TheFirstFieldThatAReceiverCannotUseIsNamed) {
  auto carousel = Carousel(1);
  carousel->SetPageNumber(0x1FF00);  // a new page's: no page number yet
  carousel->First().SetCycleTime(0);
  carousel->First().SetFastextLink(2, 0x3FF);
  // The fields as filled are the reference. A field that still holds its filled text passes, even
  // where the same value typed anew would be refused, so a page that came with such values can
  // keep them.
  const PageProperties filled = ReadPageProperties(*carousel, carousel->First());
  using Field = RefusedField::Field;
  using Fault = RefusedField::Fault;
  const struct {
    const char* what;
    void (*change)(PageProperties&);
    // Empty when no field is refused. Otherwise it names one field, in the order page number,
    // cycle time, links by index; `link` is 0 for a field that is not a link.
    std::optional<RefusedField> refused;
  } cases[] = {
      {"every field as filled, page FF, cycle time 0 and link 3FF among them", [](PageProperties&) {},
       std::nullopt},
      {"a page", [](PageProperties& p) { p.pageNumber = "1a0"; }, std::nullopt},
      {"no page number", [](PageProperties& p) { p.pageNumber = "1000"; },
       RefusedField{Field::PageNumber, 0, Fault::NotAValue}},
      {"page FF typed", [](PageProperties& p) { p.pageNumber = "2ff"; },
       RefusedField{Field::PageNumber, 0, Fault::PageFF}},
      {"page FF with a subpage", [](PageProperties& p) { p.pageNumber = "8ff05"; },
       RefusedField{Field::PageNumber, 0, Fault::PageFF}},
      {"no cycle time", [](PageProperties& p) { p.cycleTime = "00"; },
       RefusedField{Field::CycleTime, 0, Fault::NotAValue}},
      {"a link of page FF", [](PageProperties& p) { p.links[1] = "1ff"; },
       RefusedField{Field::Link, 1, Fault::PageFF}},
      {"8FF, no link", [](PageProperties& p) { p.links[1] = "8FF"; }, std::nullopt},
      {"the fifth link of page FF", [](PageProperties& p) { p.links[5] = "7ff"; },
       RefusedField{Field::Link, 5, Fault::PageFF}},
      {"the index link not a page", [](PageProperties& p) { p.links[4] = "90"; },
       RefusedField{Field::Link, 4, Fault::NotAValue}},
      {"the first of two", [](PageProperties& p) { p.links[3] = "zzz", p.links[0] = "5ff"; },
       RefusedField{Field::Link, 0, Fault::PageFF}},
      {"the page number before the links", [](PageProperties& p) { p.links[0] = "5ff", p.pageNumber = ""; },
       RefusedField{Field::PageNumber, 0, Fault::NotAValue}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    PageProperties p = filled;
    c.change(p);
    const std::optional<RefusedField> refused = FirstRefusedField(p, filled);
    ASSERT_EQ(refused.has_value(), c.refused.has_value());
    // The assertion above made both sides agree, so past this line both hold a value and may be
    // dereferenced.
    if (!refused) continue;
    EXPECT_EQ(refused->field, c.refused->field);
    EXPECT_EQ(refused->link, c.refused->link);
    EXPECT_EQ(refused->fault, c.refused->fault);
  }
}

TEST(PagePropertiesTest, DifferingLinksAreUnifiedAndMarkTheChange) {
  auto carousel = Carousel(2);
  carousel->SubPage(1).SetFastextLink(1, 0x300);
  carousel->ClearModified();
  // The fields are read from the first subpage, whose link 1 is not set, so they say "8ff" and the
  // 0x300 of the second does not show.
  const PageProperties p = ReadPageProperties(*carousel, carousel->First());
  // No field was altered, yet the write returns true, because it replaces the second subpage's
  // 0x300 with the first one's 0x8FF.
  EXPECT_TRUE(WritePageProperties(p, *carousel, carousel->First()));
  EXPECT_TRUE(carousel->IsModified());
  EXPECT_EQ(carousel->SubPage(1).GetFastextLink(1), 0x8FF);
}

}  // namespace
