// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/paste_commands.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "diag_capture.h"
#include "editor/web_export.h"
#include "page/ttx_carousel.h"

namespace {

// A carousel of one page with one row of text under a header row, saved as
// if just loaded.
std::unique_ptr<TTXCarousel> CleanPage() {
  // The page number and rows are set before ClearModified(), so the setup counts as neither a
  // change nor an undo step. Tests can then read IsModified() and UndoEntries() as the work of the
  // paste alone.
  auto carousel = std::make_unique<TTXCarousel>();
  carousel->SetPageNumber(0x10000);
  carousel->First().SetRow(0, "HEADER");
  carousel->First().SetRow(3, "0123456789");
  carousel->ClearModified();
  return carousel;
}

// The steps that Undo can take back.
int UndoEntries(const TTXCarousel& carousel) { return static_cast<int>(carousel.History().DoneSteps()); }

TEST(TypedPasteTest, CellsFromTheCursorRowByRow) {
  // Ends a row in the pasted text: what follows goes one row down, back at the cursor's column.
  // With the cursor at (5, 3), "AB" takes columns 5 and 6 of row 3 and "CD" the same columns of
  // row 4.
  const wchar_t kRowEnd = L'\u00FF';
  const struct {
    const char* what;
    std::wstring text;
    CellPoint cursor;
    int row;
    std::string expected;  // the whole row afterwards
  } cases[] = {
      {"first row", std::wstring(L"AB") + kRowEnd + L"CD", {5, 3}, 3, "01234AB789" + std::string(30, ' ')},
      {"next row at the cursor's column",
       std::wstring(L"AB") + kRowEnd + L"CD",
       {5, 3},
       4,
       "     CD" + std::string(33, ' ')},
      {"line breaks are cells", L"a\r\nb", {0, 5}, 5, "a\r\nb" + std::string(36, ' ')},
      {"low seven bits", L"\u00E9\u0141", {0, 6}, 6, "\x69\x41" + std::string(38, ' ')},
      {"dropped past column 39 until the next row",
       std::wstring(L"XYZ") + kRowEnd + L"Q",
       {38, 7},
       7,
       std::string(38, ' ') + "XY"},
      {"the next row starts at the cursor's column again",
       std::wstring(L"XYZ") + kRowEnd + L"Q",
       {38, 7},
       8,
       std::string(38, ' ') + "Q "},
      {"an absent header row is made", L"Hi", {2, 0}, 0, "  Hi" + std::string(36, ' ')},
  };
  DiagCapture diag;
  // Each case starts on a new page that holds row 3 alone, so the other rows checked here are made
  // by the paste. For the low seven bits, 0xE9 becomes 0x69 and 0x141 becomes 0x41.
  for (const auto& c : cases) {
    auto page = std::make_unique<TTXPage>();
    page->SetRow(3, "0123456789");
    TypeTextIntoPage(*page, c.text, c.cursor);
    ASSERT_NE(page->FindRow(static_cast<unsigned int>(c.row)), nullptr) << c.what;
    std::string row(page->FindRow(static_cast<unsigned int>(c.row))->Cells());
    // A stored row may be shorter than the display, so it is padded before the comparison with a
    // full row of 40.
    row.resize(kColumns, ' ');
    EXPECT_EQ(row, c.expected) << c.what;
  }
}

TEST(TypedPasteTest, RowsPastTheLastShownRowAreNeverTouched) {
  auto carousel = CleanPage();
  TTXPage* page = &carousel->First();
  DiagCapture diag;
  // Starts on row 24, so "B" would fall on row 25 and "C" on row 26. Both are dropped.
  TypeTextIntoPage(*page, std::wstring(L"A") + L'\u00FF' + L"B" + L'\u00FF' + L"C", {0, 24});
  EXPECT_EQ(page->FindRow(24)->Cells().substr(0, 2), "A ");
  // A null row shows that the rows below were not even made, which blank cells would not tell.
  for (unsigned int row = 25; row < kStoredRows; ++row) EXPECT_EQ(page->FindRow(row), nullptr) << row;
  EXPECT_EQ(UndoEntries(*carousel), 1);
}

TEST(TypedPasteTest, EveryChangedCellIsUndoneLikeAKey) {
  auto carousel = CleanPage();
  TTXPage* page = &carousel->First();
  DiagCapture diag;
  // "3" lands on a cell that already holds it: no entry for it.
  TypeTextIntoPage(*page, std::wstring(L"x3y") + L'\u00FF' + L"z", {2, 3});
  EXPECT_TRUE(page->IsModified());
  EXPECT_EQ(std::string(page->FindRow(3)->Cells()), "01x3y56789");
  // Three steps: "x" in column 2 and "y" in column 4 of row 3, and "z" in column 2 of row 4.
  EXPECT_EQ(UndoEntries(*carousel), 3);

  CellPoint cursor{0, 0};
  // The last cell written is taken back first, and the cursor goes to it: "z" at column 2, row 4.
  carousel->Undo(cursor);
  EXPECT_EQ(cursor.x, 2);
  EXPECT_EQ(cursor.y, 4);
  carousel->Undo(cursor);
  carousel->Undo(cursor);
  EXPECT_EQ(std::string(page->FindRow(3)->Cells()), "0123456789");
  // Row 4 was made by the paste and stays after Undo, with blanks in it.
  EXPECT_EQ(page->FindRow(4)->Cells().substr(0, 3), "   ");
  EXPECT_FALSE(page->IsModified());

  // Nothing that changes a cell leaves the carousel as it was.
  TypeTextIntoPage(*page, L"012", {0, 3});
  TypeTextIntoPage(*page, L"", {0, 3});
  EXPECT_FALSE(page->IsModified());
}

TEST(AddressPasteTest, DecodedCellsAreUndoneOneByOne) {
  TTXCarousel source;
  source.SetPageNumber(0x2CD00);
  source.First().SetRow(1, "Pasted page");
  source.First().SetRow(24, "\x01red");
  source.First().SetFastextLink(0, 0x200);
  // The address comes from the exporter, so this is a round trip: what ExportAddress() writes must
  // be what DecodeAddressIntoPage() reads.
  const std::string address = ExportAddress(source, 0);

  auto carousel = CleanPage();
  TTXPage* page = &carousel->First();
  DiagCapture diag;
  DecodeAddressIntoPage(*carousel, 0, address);
  EXPECT_TRUE(page->IsModified());
  EXPECT_EQ(page->FindRow(1)->Cells().substr(0, 11), "Pasted page");
  // The source has no row 3, and the decoded page replaces the whole target: the digits there
  // become spaces.
  EXPECT_EQ(page->FindRow(3)->Cells(), std::string(40, ' '));
  EXPECT_EQ(carousel->GetPageNumber(), 0x2CD00);
  EXPECT_EQ(page->GetFastextLink(0), 0x200);
  // Changed cells: "HEADER" becoming "P2cd  " (6), "Pasted page" over spaces (10, its
  // space is no change), the digits of row 3 gone (10) and row 24 (4); then
  // the page number and links.
  EXPECT_EQ(UndoEntries(*carousel), 6 + 10 + 10 + 4 + 1);
  // Taken from a second page of the same setup, since the paste has already changed the number of
  // this one.
  const int numberBefore = CleanPage()->GetPageNumber();

  CellPoint cursor{0, 0};
  while (carousel->CanUndo()) carousel->Undo(cursor);
  EXPECT_EQ(std::string(page->FindRow(0)->Cells()).substr(0, 8), "HEADER  ");
  EXPECT_EQ(std::string(page->FindRow(3)->Cells()).substr(0, 10), "0123456789");
  EXPECT_EQ(page->FindRow(1)->Cells(), std::string(40, ' '));
  EXPECT_EQ(page->FindRow(24)->Cells(), std::string(40, ' '));
  // The page number and links the address set go back with its cells.
  EXPECT_EQ(carousel->GetPageNumber(), numberBefore);
  EXPECT_EQ(page->GetFastextLink(0), kNoLink);
  EXPECT_FALSE(page->IsModified());
}

TEST(AddressPasteTest, TextWithoutAPageChangesNothing) {
  auto carousel = CleanPage();
  DiagCapture diag;
  // An address without a page, one with too little data for a page, and no text at all. They share
  // one carousel, so a change made by one text would also show in the checks of the next.
  for (const char* text : {"I made this on edit.tf yesterday", "https://edit.tf/#0:QIECBAg", ""}) {
    DecodeAddressIntoPage(*carousel, 0, text);
    EXPECT_FALSE(carousel->IsModified()) << text;
    // No event at all may be recorded, not even one that would leave the cells equal.
    EXPECT_EQ(carousel->GetLastEvent(), nullptr) << text;
    // Compared without padding: the row must still be six cells long, where a decoded page would
    // have filled it to 40.
    EXPECT_EQ(std::string(carousel->First().FindRow(0)->Cells()), "HEADER") << text;
  }
}

}  // namespace
