// SPDX-License-Identifier: GPL-3.0-or-later
// The check for broadcast of a subpage's display rows: the header's columns
// that are never sent and its placeholders, double height where receivers
// ignore it and the rows it hides, cells beyond column 39, and a subpage
// that shows nothing.
#include <algorithm>
#include <string>
#include <string_view>
#include <utility>

#include "display/header_fill.h"
#include "editor/broadcast_check_parts.h"
#include "page/teletext_codes.h"
#include "page/ttx_page.h"

namespace {

// Header columns 0-7 are not sent: the header packet carries the page's
// address there, and receivers write the page number in their place.
constexpr int kHeaderTextColumn = 8;
constexpr int kRowX26 = 26;

// A row that the page lacks reads as an empty view, which CellAt turns into spaces, so the checks
// below need no null test and treat a missing row as a blank one.
std::string_view CellsOf(const TTXPage& page, int row) {
  const TTXLine* line = page.FindRow(static_cast<unsigned int>(row));
  return line != nullptr ? line->Cells() : std::string_view();
}

// Bit 7 is masked off before the comparison, so a cell stored as 0xA0 counts as a space (0x20). A
// column past the end of a short row reads as a space too, which lets callers loop over all 40
// columns whatever the row's length.
char CellAt(std::string_view cells, int column) {
  const auto at = static_cast<std::size_t>(column);
  return at < cells.size() ? static_cast<char>(cells[at] & 0x7F) : kSpace;
}

bool IsDoubleCode(char code) { return code == kDoubleHeight || code == kDoubleSize; }

// The columns from the row's first double height (or double size) code to
// the end of the last span of it; false when the row has none.
struct DoubleSpan {
  // The two fields are set together by the time FindDoubleSpan returns: both are -1 when there is
  // no double code, and otherwise both are columns, last being inclusive.
  int first = -1;
  int last = -1;
  bool height = false;  // double height itself, not only double size
};
// Separate spans are merged into one range. Double height at 5 and normal size at 12 give 5 to 11;
// another double height at 20 with nothing after it stretches that to 5 to 39, the gap included.
// The height flag stays set once any code in the range is double height.
DoubleSpan FindDoubleSpan(std::string_view cells, int fromColumn) {
  DoubleSpan span;
  bool on = false;
  for (int column = fromColumn; column < kColumns; ++column) {
    const char code = CellAt(cells, column);
    if (IsDoubleCode(code)) {
      if (span.first < 0) span.first = column;
      span.height = span.height || code == kDoubleHeight;
      on = true;
    } else if (code == kNormalSize && on) {
      // Normal size acts from its own cell on, so the span ends one column before it. A normal
      // size code with no double code open is passed over, which keeps last at -1 until a span has
      // begun.
      span.last = column - 1;
      on = false;
    }
  }
  if (on) span.last = kColumns - 1;
  return span;
}

const char* SizeName(const DoubleSpan& span) { return span.height ? "double height" : "double size"; }

// Gives at most one finding, from the first cell that is not a space to the last one: cells at
// columns 2 and 5 are reported as 2 to 5. A single spacing attribute among them is enough to
// choose the attribute wording over the text wording.
void CheckHeaderColumns(std::string_view header, int subpage, BroadcastFindings& out) {
  // The editor's own placeholder header marks these columns for the page number.
  if (header.substr(0, kHeaderTextColumn) == kPlaceholderHeaderRow.substr(0, kHeaderTextColumn)) return;
  int first = -1;
  int last = -1;
  bool attribute = false;
  for (int column = 0; column < kHeaderTextColumn; ++column) {
    const char code = CellAt(header, column);
    if (code == kSpace) continue;
    if (first < 0) first = column;
    last = column;
    attribute = attribute || IsSpacingAttribute(code);
  }
  if (first < 0) return;
  if (attribute) {
    AddBroadcastFinding(
        out, FindingSeverity::Warning, subpage, 0, first, last, "header-attribute-not-sent",
        "header columns 0-7 are not sent (receivers write the page number there): the spacing "
        "attributes in them never act on the rest of the header");
  } else {
    AddBroadcastFinding(out, FindingSeverity::Warning, subpage, 0, first, last, "header-text-not-sent",
                        "header columns 0-7 are not sent: receivers write the page number over this text");
  }
}

// Each entry's column and length must lie within the header, as they index it directly. The last
// column of a range is inclusive, hence the -1: a placeholder of length 2 whose later copy is at
// column 20 is described as "20-21".
void CheckPlaceholders(std::string_view header, int subpage, BroadcastFindings& out) {
  for (const UnfilledPlaceholder& unfilled : UnfilledPlaceholders(header)) {
    std::string form = "\"";
    form.append(
        header.substr(static_cast<std::size_t>(unfilled.column), static_cast<std::size_t>(unfilled.length)));
    form += '"';
    std::string words = form + " here is taken for the placeholder, which is filled only from column ";
    words += std::to_string(unfilled.filledFrom) + ": the " + form + " at columns ";
    words += std::to_string(unfilled.laterColumn) + "-" +
             std::to_string(unfilled.laterColumn + unfilled.length - 1) + " stays as it is";
    AddBroadcastFinding(out, FindingSeverity::Warning, subpage, 0, unfilled.column,
                        unfilled.column + unfilled.length - 1, "placeholder-unfilled", std::move(words));
  }
}

// The header is scanned from column 8, as codes in the columns before it are not sent and
// CheckHeaderColumns deals with them.
void CheckDoubleHeight(const TTXPage& page, int subpage, BroadcastFindings& out) {
  const DoubleSpan header = FindDoubleSpan(CellsOf(page, 0), kHeaderTextColumn);
  if (header.first >= 0) {
    AddBroadcastFinding(
        out, FindingSeverity::Error, subpage, 0, header.first, header.last, "double-height-ignored",
        std::string(SizeName(header)) +
            " in the header row: receivers show the header at normal height, and row 1 below it");
  }
  // The body advances row as well: a row with double height uses up the row below it. With codes
  // on rows 5, 6 and 7, row 5 hides row 6, whose codes are skipped, and row 7 is examined next.
  for (int row = 1; row < kDisplayRows; ++row) {
    const DoubleSpan span = FindDoubleSpan(CellsOf(page, row), 0);
    if (span.first < 0) continue;
    const std::string size = SizeName(span);
    // On rows 23 and 24 the size is ignored, so no row is hidden. The continue therefore leaves
    // row alone, and row 24 is still examined after a finding on row 23.
    if (row >= kDisplayRows - 2) {
      AddBroadcastFinding(
          out, FindingSeverity::Error, subpage, row, span.first, span.last, "double-height-ignored",
          size + " on row " + std::to_string(row) +
              (row == kDisplayRows - 2
                   ? ": receivers show the row at normal height, as its lower half would take row 24"
                   : ": its lower half falls outside the page, and receivers show the row at normal "
                     "height"));
      continue;
    }
    // The row below shows the lower half; what it holds itself is not shown.
    const int below = row + 1;
    const std::string_view cells = CellsOf(page, below);
    int first = -1;
    int last = -1;
    for (int column = 0; column < kColumns; ++column) {
      // Control codes and spaces carry no text, so a hidden row that holds just colours gives no
      // finding. CellAt has already cleared bit 7, so a cell with it set is judged by its lower
      // seven bits.
      if (static_cast<unsigned char>(CellAt(cells, column)) <= kSpace) continue;
      if (first < 0) first = column;
      last = column;
    }
    if (first >= 0) {
      AddBroadcastFinding(
          out, FindingSeverity::Warning, subpage, below, first, last, "row-hidden-under-double-height",
          "row " + std::to_string(below) + " lies under the " + size + " of row " + std::to_string(row) +
              (span.height ? ": receivers do not show its text"
                           : ": receivers of Level 2.5 do not show its text"));
    }
    ++row;  // a hidden row's own double height does nothing
  }
}

// Surplus cells count only if one of them is not a space. With 45 cells, of which 40 and 41 hold
// text and the rest are spaces, the finding covers columns 40 to 41 while its words give the full
// 45.
void CheckRowLengths(const TTXPage& page, int subpage, BroadcastFindings& out) {
  for (int row = 0; row < kDisplayRows; ++row) {
    const std::string_view cells = CellsOf(page, row);
    if (cells.size() <= static_cast<std::size_t>(kColumns)) continue;
    int last = -1;
    for (int column = kColumns; column < static_cast<int>(cells.size()); ++column) {
      if (CellAt(cells, column) != kSpace) last = column;
    }
    if (last < 0) continue;
    AddBroadcastFinding(out, FindingSeverity::Warning, subpage, row, kColumns, last, "row-too-long",
                        "the row holds " + std::to_string(cells.size()) +
                            " cells: only columns 0-39 are sent, and the editor shows no more");
  }
}

// Row 0 is left out, since a header alone is not content. A control code does count as something,
// because it is not a space: a row of nothing but colour codes keeps the subpage from being
// reported as empty.
bool ShowsSomething(const TTXPage& page) {
  const auto notSpace = [](char cell) { return (cell & 0x7F) != kSpace; };
  for (int row = 1; row < kDisplayRows; ++row) {
    const std::string_view cells = CellsOf(page, row);
    if (std::any_of(cells.begin(), cells.end(), notSpace)) return true;
  }
  for (const TTXPacket& packet : page.GetPackets()) {
    // X/26 can place characters on rows that hold none of their own, so a packet with any content
    // is enough. Its triplets are not examined here.
    if (packet.row == kRowX26 && !packet.line.IsBlank()) return true;
  }
  return false;
}

}  // namespace

// Findings are added in the order of these calls: header, double height, row lengths, then the
// whole subpage. The header checks are skipped when the page has no row 0.
void CheckBroadcastRows(const TTXPage& page, int subpage, BroadcastFindings& out) {
  if (page.FindRow(0) != nullptr) {
    const std::string_view header = CellsOf(page, 0);
    CheckHeaderColumns(header, subpage, out);
    CheckPlaceholders(header, subpage, out);
  }
  CheckDoubleHeight(page, subpage, out);
  CheckRowLengths(page, subpage, out);
  // Row and columns are -1, as the finding concerns the subpage as a whole and has no cell to
  // point at.
  if (!ShowsSomething(page)) {
    AddBroadcastFinding(out, FindingSeverity::Warning, subpage, -1, -1, -1, "subpage-empty",
                        "the subpage shows nothing but its header");
  }
}
