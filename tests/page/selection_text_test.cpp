// SPDX-License-Identifier: GPL-3.0-or-later
#include "page/selection_text.h"

#include <gtest/gtest.h>

#include <string>

#include "diag_capture.h"
#include "page/teletext_codes.h"
#include "page/ttx_carousel.h"

namespace {

// The editor's own cell text is pasted cell by cell, any other text as lines.
TEST(SelectionTextTest, CellTextIsToldApartFromTheTextOfOtherPrograms) {
  TTXPage page;
  page.SetRow(0, "HEADER");
  // Every code, end box (LF) and double height among them.
  std::string every;
  for (int code = 0; code < 0x80; ++code) every += static_cast<char>(code);
  page.SetRow(1, every.substr(0, 40));
  page.SetRow(2, every.substr(40, 40));
  page.SetRow(3, every.substr(80, 40));
  page.SetRow(4, every.substr(120));
  const wchar_t end = kClipboardRowEnd;
  const struct {
    const char* what;
    std::wstring text;
    bool cells;
  } cases[] = {
      {"a copy of the whole page", SelectionText(page, {0, 0}, {kColumns, kDisplayRows}), true},
      {"a copy of every code", SelectionText(page, {0, 1}, {kColumns, 5}), true},
      {"a copy of one cell", SelectionText(page, {2, 0}, {3, 1}), true},
      {"rows of other lengths, the last without its end", std::wstring(L"AB") + end + L"CD" + end + L"\u00E9",
       true},
      {"plain words", L"Hello world", false},
      {"lines", L"Hello\nworld\n", false},
      {"a line end of another system", std::wstring(L"Ha") + end + L"\r\nParis", false},
      {"a row longer than the page", std::wstring(41, L'x') + end, false},
      {"more rows than the page",
       [&] {
         std::wstring text;
         for (int row = 0; row < 26; ++row) text += std::wstring(L"r") + end;
         return text;
       }(),
       false},
      {"a character beyond Latin-1", std::wstring(L"\u0416") + end, false},
      {"nothing", L"", false},
  };
  for (const auto& c : cases) EXPECT_EQ(IsSelectionText(c.text), c.cells) << c.what;
}

TEST(SelectionTextTest, ClearingTheSelectionIsOneStepAndKeepsAHiddenHeader) {
  DiagCapture diag;
  TTXCarousel carousel;
  TTXPage& page = carousel.First();
  page.SetRow(0, "HEADER ROW");
  page.SetRow(1, "first row of text");
  page.SetRow(2, "short");
  carousel.ClearModified();
  // Columns 2 to 7 of rows 0 to 3, the corners given the other way round.
  const CellPoint cursor{4, 2};
  EXPECT_TRUE(ClearSelection(page, {8, 4}, {2, 0}, false, cursor));
  EXPECT_EQ(std::string(page.FindRow(0)->Cells()), "HEADER ROW");
  EXPECT_EQ(std::string(page.FindRow(1)->Cells()), "fi      w of text");
  EXPECT_EQ(std::string(page.FindRow(2)->Cells()), "sh   ");
  EXPECT_EQ(page.FindRow(3), nullptr) << "an absent row is spaces already";
  EXPECT_FALSE(ClearSelection(page, {2, 1}, {8, 4}, false, cursor)) << "nothing left to clear";
  EXPECT_TRUE(ClearSelection(page, {0, 0}, {3, 1}, true, cursor));
  EXPECT_EQ(std::string(page.FindRow(0)->Cells()), "   DER ROW");

  CellPoint undone{0, 0};
  carousel.Undo(undone);
  EXPECT_EQ(std::string(page.FindRow(0)->Cells()), "HEADER ROW");
  carousel.Undo(undone);
  EXPECT_EQ(std::string(page.FindRow(1)->Cells()), "first row of text");
  EXPECT_EQ(std::string(page.FindRow(2)->Cells()), "short");
  EXPECT_EQ(undone.x, cursor.x);
  EXPECT_EQ(undone.y, cursor.y);
  EXPECT_FALSE(carousel.IsModified());
}

}  // namespace
