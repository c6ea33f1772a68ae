// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/plain_text_paste.h"

#include <algorithm>
#include <string>
#include <vector>

#include "display/typed_characters.h"
#include "page/ttx_page.h"

namespace {

using Codes = std::vector<char>;

// The lines of `text` as cell codes, the characters that have none counted.
std::vector<Codes> LinesOf(std::wstring_view text, CharacterTable table, int& notInSet) {
  // Starting with one open line gives text without a break, even empty text, exactly one line.
  // Blank lines between others stay as empty entries, so "a", a blank line and "b" come out as
  // three.
  std::vector<Codes> lines(1);
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto character = static_cast<char32_t>(text[i]);
    if (character == U'\r' || character == U'\n') {
      // Skipping the LF of a CR LF pair makes the two one break; without it each line from such
      // text would be followed by a blank one.
      if (character == U'\r' && i + 1 < text.size() && text[i + 1] == L'\n') ++i;
      lines.emplace_back();
      continue;
    }
    const int code = CodeForCharacter(character == U'\t' ? U' ' : character, table);
    if (code < 0) {
      ++notInSet;
      continue;
    }
    lines.back().push_back(static_cast<char>(code));
  }
  // A last line break ends the last line; it starts none.
  if (lines.size() > 1 && lines.back().empty()) lines.pop_back();
  return lines;
}

// Called only where a row is broken. The last row of a line keeps its trailing spaces, which are
// then written as cells.
void TrimSpaces(Codes& row) {
  while (!row.empty() && row.back() == kSpace) row.pop_back();
}

// The rows that `line` takes in `width` cells, its words wrapped.
std::vector<Codes> Wrapped(const Codes& line, int width) {
  // Takes runs of spaces and runs of other codes in turn. With width 5, "abc defgh" puts "abc" and
  // the space in the row, finds room 1 for a word of 5, breaks (which trims the space) and puts
  // "defgh" in the second row. `width` must be above 0: with no room at all the loop would break
  // rows forever, so PastePlainText leaves out a width of 0 before calling.
  std::vector<Codes> rows;
  Codes row;
  bool hasWord = false;
  auto breakRow = [&] {
    TrimSpaces(row);
    rows.push_back(row);
    row.clear();
    hasWord = false;
  };
  std::size_t i = 0;
  while (i < line.size()) {
    std::size_t end = i;
    const bool spaces = line[i] == kSpace;
    while (end < line.size() && (line[end] == kSpace) == spaces) ++end;
    const int length = static_cast<int>(end - i);
    const int room = width - static_cast<int>(row.size());
    if (spaces) {
      // Spaces at a break go, and so do those that start a wrapped row;
      // elsewhere they are cells of the text.
      const bool startOfWrappedRow = !rows.empty() && row.empty();
      // Spaces that would fill the row or run past it become the break themselves. Leading spaces
      // of the line's first row are kept as an indent.
      if (!startOfWrappedRow && length >= room) {
        breakRow();
      } else if (!startOfWrappedRow) {
        row.insert(row.end(), line.begin() + static_cast<std::ptrdiff_t>(i),
                   line.begin() + static_cast<std::ptrdiff_t>(end));
      }
      i = end;
      continue;
    }
    if (length <= room) {
      row.insert(row.end(), line.begin() + static_cast<std::ptrdiff_t>(i),
                 line.begin() + static_cast<std::ptrdiff_t>(end));
      hasWord = true;
      i = end;
    } else if (hasWord || room == 0) {
      // `i` stays where it is, so the same word is tried again in the fresh row, where it either
      // fits or is cut.
      breakRow();
    } else {
      // A word longer than the room that a row gives it.
      row.insert(row.end(), line.begin() + static_cast<std::ptrdiff_t>(i),
                 line.begin() + static_cast<std::ptrdiff_t>(i) + room);
      // The rest of the word is taken up as a new run. With width 5, two spaces and "abcdefgh"
      // give "  abc" and then "defgh".
      i += static_cast<std::size_t>(room);
      breakRow();
    }
  }
  // An empty line still yields one empty row, so a blank line of the text moves the paste down a
  // row.
  if (!row.empty() || rows.empty()) rows.push_back(row);
  return rows;
}

int NonSpaces(const Codes& codes) {
  return static_cast<int>(std::count_if(codes.begin(), codes.end(), [](char c) { return c != kSpace; }));
}

void WriteRow(TTXPage& page, int row, int left, const Codes& codes) {
  // A blank line leaves the cells of its row as they are and does not make a header row.
  if (codes.empty()) return;
  TTXLine* line = page.GetRow(static_cast<unsigned int>(row));
  if (line == nullptr) {  // an absent header row
    page.SetRow(0, std::string(kColumns, kSpace));
    line = page.GetRow(0);
  }
  for (std::size_t k = 0; k < codes.size(); ++k) {
    const int column = left + static_cast<int>(k);
    const char old = line->SetCharAt(column, codes[k]);
    page.AddEvent(EVENT_KEY, column, row, old, codes[k]);
  }
}

}  // namespace

PastedText PastePlainText(TTXPage& page, std::wstring_view text, CharacterTable table,
                          const PasteArea& area) {
  PastedText pasted;
  const std::vector<Codes> lines = LinesOf(text, table, pasted.notInSet);
  const int left = std::clamp(area.left, 0, kColumns);
  // The right edge is clamped to no less than the left, so the width is never negative.
  const int width = std::clamp(area.right, left, kColumns) - left;
  const int bottom = std::clamp(area.bottom, 0, kDisplayRows);
  int row = std::max(area.top, 0);
  for (const Codes& line : lines) {
    if (width == 0 || row >= bottom) {
      // The loop goes on past the bottom only to count what is lost; blank lines add nothing.
      pasted.leftOver += NonSpaces(line);
      continue;
    }
    for (const Codes& cells : Wrapped(line, width)) {
      if (row >= bottom) {
        pasted.leftOver += NonSpaces(cells);
        continue;
      }
      WriteRow(page, row++, left, cells);
    }
  }
  return pasted;
}

std::string PasteNotice(const PastedText& pasted, CharacterTable table) {
  const auto characters = [](int count) {
    return std::to_string(count) + (count == 1 ? " character" : " characters");
  };
  std::string notice;
  if (pasted.notInSet > 0) {
    const char* name = CharacterTableName(table);
    notice = "Paste: " + characters(pasted.notInSet) +
             (name != nullptr ? std::string(" not in the ") + name + " character set left out"
                              : std::string(" left out: no character set for the page's language"));
  }
  if (pasted.leftOver > 0) {
    // The second part opens the notice itself when the first is absent, and otherwise follows it
    // after a semicolon.
    notice += notice.empty() ? "Paste: " : "; ";
    notice += characters(pasted.leftOver) + " did not fit";
  }
  return notice;
}
