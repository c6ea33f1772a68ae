// SPDX-License-Identifier: GPL-3.0-or-later
#include "page/ttx_line.h"

#include <algorithm>
#include <cstring>

#include "page/diagnostics.h"
#include "page/teletext_codes.h"

namespace {
// The end of a file's line, which the row text read from it may still hold.
constexpr char kLineFeed = 0x0A;
constexpr char kCarriageReturn = 0x0D;
}  // namespace

// A new row starts as a full 40 spaces, so IsBlank holds for it at once.
TTXLine::TTXLine() {
  std::memset(m_textline, kSpace, kColumns);
  m_length = kColumns;
}

TTXLine::TTXLine(std::string_view text) { Setup(text); }

void TTXLine::Setup(std::string_view text) {
  // Only a line end the file itself left removes cells: an escaped 0x0A or
  // 0x0D (ESC J, ESC M) is an end box or double height in column 39 that
  // the writer put there, and the row keeps it.
  std::uint32_t escapedTail = Decode(text);
  if (m_length > 0 && m_textline[m_length - 1] == kLineFeed && (escapedTail & 1U) == 0) {
    // Dropping the cell shifts its flag out too, so bit 0 describes the new last cell when the
    // carriage return is tested. At most one line feed and one carriage return go, in that order.
    --m_length;
    escapedTail >>= 1;
  }
  if (m_length > 0 && m_textline[m_length - 1] == kCarriageReturn && (escapedTail & 1U) == 0) --m_length;
}

// Nothing is trimmed here: a trailing 0x0A or 0x0D in a packet is data.
void TTXLine::SetupPacket(std::string_view text) { Decode(text); }

std::uint32_t TTXLine::Decode(std::string_view text) {
  m_length = 0;
  std::uint32_t escapedTail = 0;  // bit 0: the last cell came from an escape, bit 1: the one before
  // The limit counts input characters, and each pass uses at least one, so m_length cannot exceed
  // kMaxRowCells.
  const std::size_t limit = std::min<std::size_t>(text.size(), kMaxRowCells);
  for (std::size_t i = 0; i < limit; ++i) {
    char code = static_cast<char>(text[i] & 0x7F);
    const bool escaped = code == kEscape;
    if (escaped) {
      ++i;
      // Undoes the 0x40 that AppendEscaped sets: ESC M (0x4D) gives 0x0D. An escape that ends the
      // text becomes code 0.
      code = i < text.size() ? static_cast<char>(text[i] & 0x3F) : 0;
    }
    escapedTail = (escapedTail << 1) | (escaped ? 1U : 0U);
    m_textline[m_length++] = code;
  }
  return escapedTail;
}

// Takes cells as they are, without escape decoding: 0x1B stays a cell of its own.
void TTXLine::SetCells(std::string_view cells) {
  m_length = static_cast<std::uint8_t>(std::min<std::size_t>(cells.size(), kMaxRowCells));
  for (int i = 0; i < m_length; ++i)
    m_textline[i] = static_cast<char>(cells[static_cast<std::size_t>(i)] & 0x7F);
}

// Pads a short row in the object itself, not just in the returned copy; SetCharAt relies on this.
// A row longer than 40 cells is returned whole.
std::string TTXLine::GetLine() {
  if (m_length < kColumns) {
    std::memset(m_textline + m_length, kSpace, kColumns - m_length);
    m_length = kColumns;
  }
  return std::string(m_textline, m_length);
}

std::string TTXLine::GetMappedline() const {
  std::string out;
  AppendMappedline(out);
  return out;
}

void TTXLine::AppendMappedline(std::string& out) const { AppendEscaped(out, kColumns); }

// Unlike AppendMappedline, a short packet is written at its own length, without padding.
void TTXLine::AppendMappedPacket(std::string& out) const {
  AppendEscaped(out, std::min<int>(m_length, kColumns));
}

// Cells 0 to cells - 1, a cell past the end of the row counting as a space.
void TTXLine::AppendEscaped(std::string& out, int cells) const {
  char mapped[2 * kColumns];
  int length = 0;
  for (int column = 0; column < cells; ++column) {
    const char c = column < m_length ? static_cast<char>(m_textline[column] & 0x7F) : kSpace;
    if (IsSpacingAttribute(c)) {
      mapped[length++] = kEscape;
      mapped[length++] = static_cast<char>(c | 0x40);
    } else {
      mapped[length++] = c;
    }
  }
  out.append(mapped, static_cast<std::size_t>(length));
}

char TTXLine::GetCharAt(int column) const {
  if (column < 0 || column >= m_length) {
    Diag() << "[TTXLine::SetCharAt] oops, need to extend this line\n";
    return kSpace;
  }
  return m_textline[column];
}

// Returns the code replaced, or a space with nothing written when the column is refused. Columns
// from 40 on can be changed only if the row already reaches them.
char TTXLine::SetCharAt(int column, int code) {
  if (column < 0 || column >= kMaxRowCells) return kSpace;
  if (column >= m_length) {
    if (column >= kColumns) return kSpace;
    GetLine();
  }
  const char old = m_textline[column];
  m_textline[column] = static_cast<char>(code & 0x7F);
  return old;
}

bool TTXLine::IsBlank() const {
  // A short row is not blank, even when it is empty.
  if (m_length < kColumns) return false;
  return std::all_of(m_textline, m_textline + kColumns, [](char c) { return c == kSpace; });
}

bool TTXLine::IsAlphaBefore(int column) const {
  if (column <= 0 || column >= kColumns) return true;
  bool alpha = true;
  const int end = std::min<int>(column, m_length);
  for (int i = 0; i < end; ++i) {
    const char c = m_textline[i];
    if (IsAlphaColour(c)) alpha = true;
    if (c >= kMosaicRed && c <= kMosaicWhite) alpha = false;
  }
  return alpha;
}

bool TTXLine::IsDoubleHeight(int column) const {
  if (m_length == 0) return false;
  bool doubleHeight = false;
  const int last = std::min<int>(column, m_length - 1);
  for (int i = 0; i <= last; ++i) {
    if (m_textline[i] == kDoubleHeight) doubleHeight = true;
    if (m_textline[i] == kNormalSize) doubleHeight = false;
  }
  return doubleHeight;
}
