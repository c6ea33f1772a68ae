// SPDX-License-Identifier: GPL-3.0-or-later
#include "display/header_fill.h"

#include <algorithm>
#include <string_view>
#include <vector>

#include "page/ttx_line.h"

namespace {

enum class HeaderField { PageNumber, Day, Weekday, MonthName, Hour, Minute, MonthNumber, Second, Year };

struct Placeholder {
  std::string_view forms[3];
  int formCount;
  int afterColumn;  // found at a column above this one, or left alone
  HeaderField field;
};

// In the order they are filled; the first form found decides.
constexpr Placeholder kPlaceholders[] = {
    {{"mpp", "%%#", "%%\xA3"}, 3, 0, HeaderField::PageNumber},
    {{"dd", "%d"}, 2, 0, HeaderField::Day},
    {{"DAY", "%%a"}, 2, 0, HeaderField::Weekday},
    {{"MTH", "%%b"}, 2, 0, HeaderField::MonthName},
    {{"hh", "%H"}, 2, 31, HeaderField::Hour},
    {{"nn", "%M"}, 2, 31, HeaderField::Minute},
    {{"uu", "%m"}, 2, 8, HeaderField::MonthNumber},
    {{"ss", "%S"}, 2, 31, HeaderField::Second},
    {{"yy", "%Y"}, 2, 0, HeaderField::Year},
};

constexpr const char* kWeekdays[7] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
constexpr const char* kMonths[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                     "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

constexpr int kNotFound = -1;

int Wrap(int value, int range) { return ((value % range) + range) % range; }

// The magazine and page number in lowercase hexadecimal without leading
// zeros, left in three cells (a valid page always has three digits).
void WritePageNumber(char* at, int pageNumber) {
  static const char kDigits[] = "0123456789abcdef";
  const unsigned int mpp = (static_cast<unsigned int>(pageNumber) >> 8) & 0xFFF;
  char digits[3];
  int count = 0;
  for (int shift = 8; shift >= 0; shift -= 4) {
    const unsigned int digit = (mpp >> shift) & 0xF;
    if (digit != 0 || count > 0 || shift == 0) digits[count++] = kDigits[digit];
  }
  for (int i = 0; i < 3; ++i) at[i] = i < count ? digits[i] : kSpace;
}

void WriteTwoDigits(char* at, int value) {
  value = Wrap(value, 100);
  at[0] = static_cast<char>('0' + value / 10);
  at[1] = static_cast<char>('0' + value % 10);
}

void WriteName(char* at, const char* name) {
  for (int i = 0; i < 3; ++i) at[i] = name[i];
}

void WriteField(char* at, HeaderField field, int pageNumber, const std::tm& time) {
  switch (field) {
    case HeaderField::PageNumber: WritePageNumber(at, pageNumber); break;
    case HeaderField::Day: WriteTwoDigits(at, time.tm_mday); break;
    case HeaderField::Weekday: WriteName(at, kWeekdays[Wrap(time.tm_wday, 7)]); break;
    case HeaderField::MonthName: WriteName(at, kMonths[Wrap(time.tm_mon, 12)]); break;
    case HeaderField::Hour: WriteTwoDigits(at, time.tm_hour); break;
    case HeaderField::Minute: WriteTwoDigits(at, time.tm_min); break;
    case HeaderField::MonthNumber: WriteTwoDigits(at, time.tm_mon + 1); break;
    case HeaderField::Second: WriteTwoDigits(at, time.tm_sec); break;
    case HeaderField::Year: WriteTwoDigits(at, time.tm_year + 1900); break;
  }
}

// The first column from `from` on where `form` stands, cells already filled in not counting:
// a filled page number such as "1dd" must not be taken for a placeholder.
int FindForm(const char cells[kColumns], const bool filled[kColumns], std::string_view form, int from = 0) {
  const int length = static_cast<int>(form.size());
  for (int start = from; start + length <= kColumns; ++start) {
    bool match = true;
    for (int i = 0; i < length && match; ++i) {
      match = !filled[start + i] && cells[start + i] == form[static_cast<std::size_t>(i)];
    }
    if (match) return start;
  }
  return kNotFound;
}

// Fills the placeholders of `cells` in place; each one that its first
// occurrence keeps from being filled, while a later one stands where it
// would be, goes to `unfilled` when given.
void FillPlaceholders(char cells[kColumns], int pageNumber, const std::tm& localTime,
                      std::vector<UnfilledPlaceholder>* unfilled) {
  bool filled[kColumns] = {};
  for (int column = 0; column < 8; ++column) cells[column] = kSpace;
  cells[0] = 'P';
  WritePageNumber(cells + 1, pageNumber);
  for (int column = 0; column < 4; ++column) filled[column] = true;

  for (const Placeholder& placeholder : kPlaceholders) {
    for (int f = 0; f < placeholder.formCount; ++f) {
      const std::string_view form = placeholder.forms[f];
      const int column = FindForm(cells, filled, form);
      // A later form is tried only when this one is absent or stands at column 0.
      if (column == kNotFound || column == 0) continue;
      if (column > placeholder.afterColumn) {
        WriteField(cells + column, placeholder.field, pageNumber, localTime);
        for (std::size_t i = 0; i < form.size(); ++i) filled[column + static_cast<int>(i)] = true;
      } else if (unfilled != nullptr) {
        // The same form where it would be filled, as the fill would find it.
        const int length = static_cast<int>(form.size());
        const int from = std::max(column + length, placeholder.afterColumn + 1);
        const int later = from < kColumns ? FindForm(cells, filled, form, from) : kNotFound;
        if (later != kNotFound) unfilled->push_back({column, later, length, placeholder.afterColumn + 1});
      }
      break;
    }
  }
}

}  // namespace

void FillHeaderCells(char cells[kColumns], int pageNumber, const std::tm& localTime) {
  FillPlaceholders(cells, pageNumber, localTime, nullptr);
}

std::vector<UnfilledPlaceholder> UnfilledPlaceholders(std::string_view header) {
  char cells[kColumns];
  for (int column = 0; column < kColumns; ++column) {
    const auto at = static_cast<std::size_t>(column);
    cells[column] = at < header.size() ? header[at] : kSpace;
  }
  std::vector<UnfilledPlaceholder> unfilled;
  FillPlaceholders(cells, kFirstPageNumber, std::tm{}, &unfilled);
  return unfilled;
}

void FillHeaderLine(TTXLine& row, int pageNumber, const std::tm& localTime) {
  if (row.Length() < kColumns) row.GetLine();
  char cells[kColumns];
  const std::string_view stored = row.Cells();
  for (int column = 0; column < kColumns; ++column) cells[column] = stored[static_cast<std::size_t>(column)];
  FillHeaderCells(cells, pageNumber, localTime);
  // Cell by cell rather than through the row-text decoder, which would take
  // an escape code (0x1B) in the header for the prefix of the next cell.
  for (int column = 0; column < kColumns; ++column) row.SetCharAt(column, cells[column]);
}
