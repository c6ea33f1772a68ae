// SPDX-License-Identifier: GPL-3.0-or-later
// The header row's placeholders, filled on the display copy only.
#include "display/header_fill.h"

#include <gtest/gtest.h>

#include <string>

#include "page/teletext_codes.h"
#include "page/ttx_line.h"

namespace {

// Tuesday 5 March 2024, 07:08:09.
std::tm SampleTime() {
  std::tm time{};
  time.tm_year = 124;
  time.tm_mon = 2;
  time.tm_mday = 5;
  time.tm_wday = 2;
  time.tm_hour = 7;
  time.tm_min = 8;
  time.tm_sec = 9;
  return time;
}

// Fills a header whose text is `text`, padded with spaces to 40 cells.
std::string Fill(std::string text, int pageNumber = 0x10000) {
  text.resize(kColumns, ' ');
  FillHeaderCells(text.data(), pageNumber, SampleTime());
  return text;
}

std::string Padded(std::string text) {
  text.resize(kColumns, ' ');
  return text;
}

TEST(HeaderFillTest, TemplatesGetNumberDateAndClock) {
  EXPECT_EQ(Fill(std::string(kDefaultHeaderRow), 0x1AB00), "P1ab     wxMIV 1ab Tue 05 Mar \x03 07:08.09");
  EXPECT_EQ(Fill(std::string(kPlaceholderHeaderRow)), "P100    QUINEL 100 Tue 05 Mar \x03 07:08.09");
  EXPECT_EQ(Fill(std::string(kDefaultHeaderRow), 0x8FF99).substr(0, 4), "P8ff");
}

TEST(HeaderFillTest, EveryPlaceholderForm) {
  struct Case {
    const char* text;
    const char* filled;
  };
  // Columns 0-7 always become "P100" and four spaces.
  const Case cases[] = {
      {"XXXXXXXX mpp", "P100     100"},
      {"XXXXXXXX %%#", "P100     100"},
      {"XXXXXXXX %%\xA3", "P100     100"},
      {"XXXXXXXX dd", "P100     05"},
      {"XXXXXXXX %d", "P100     05"},
      {"XXXXXXXX DAY", "P100     Tue"},
      {"XXXXXXXX %%a", "P100     Tue"},
      {"XXXXXXXX MTH", "P100     Mar"},
      {"XXXXXXXX %%b", "P100     Mar"},
      {"XXXXXXXX uu", "P100     03"},
      {"XXXXXXXX %m", "P100     03"},
      {"XXXXXXXX yy", "P100     24"},
      {"XXXXXXXX %Y", "P100     24"},
      {"XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX hh nn ss", "P100    XXXXXXXXXXXXXXXXXXXXXXXXX 07 08 09"},
      {"XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX %H %M %S", "P100    XXXXXXXXXXXXXXXXXXXXXXXXX 07 08 09"},
      // The clock only from column 32, the month number only from column 9.
      {"XXXXXXXX hh nn ss", "P100     hh nn ss"},
      {"XXXXXXXXuu uu", "P100    uu uu"},
      {"XXXXXXXXXuu", "P100    X03"},
      // A later form is tried only when the first is absent.
      {"XXXXXXXX hh %H                     %H", "P100     hh %H                     %H"},
      {"XXXXXXXX                           %H", "P100                               07"},
      // Only the first occurrence of a form.
      {"XXXXXXXX dd dd mpp mpp", "P100     05 dd 100 mpp"},
  };
  for (const Case& c : cases) EXPECT_EQ(Fill(c.text), Padded(c.filled)) << c.text;
}

TEST(HeaderFillTest, SecondsInAWordBeforeTheClockLeaveTheClockUnfilled) {
  EXPECT_EQ(Fill("         Press mpp DAY dd MTH \x03 hh:nn.ss"),
            "P100     Press 100 Tue 05 Mar \x03 07:08.ss");
}

TEST(HeaderFillTest, FilledPageNumberIsNotTakenForAPlaceholder) {
  // Page 1DD: its number must not become the day of the month.
  EXPECT_EQ(Fill(std::string(kDefaultHeaderRow), 0x1DD00), "P1dd     wxMIV 1dd Tue 05 Mar \x03 07:08.09");
}

TEST(HeaderFillTest, FillsTheDisplayCopyOfTheRowInPlace) {
  TTXLine row("  mpp");
  row.SetCharAt(12, kEscape);  // an escape code stored as a cell stays a cell
  row.SetCharAt(13, 'd');
  row.SetCharAt(14, 'd');
  FillHeaderLine(row, 0x12300, SampleTime());
  EXPECT_EQ(row.Length(), kColumns);
  EXPECT_EQ(row.GetLine(), Padded("P123        \x1b"
                                  "05"));
}

}  // namespace
