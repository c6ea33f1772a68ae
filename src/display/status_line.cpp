// SPDX-License-Identifier: GPL-3.0-or-later
#include "display/status_line.h"

#include "display/character_sets.h"
#include "page/teletext_codes.h"
#include "page/ttx_line.h"
#include "page/ttx_page.h"

namespace {

// Codes 0x00-0x20 by code; nullptr: described as unknown.
constexpr const char* kCodeNames[0x21] = {
    "Alpha black=Shift F8",
    "Alpha Red=Shift F1",
    "Alpha Green=Shift F2",
    "Alpha Yellow=Shift F3",
    "Alpha Blue=Shift F4",
    "Alpha Magenta=Shift F5",
    "Alpha Cyan=Shift F6",
    "Alpha White=Shift F7",
    "Flash=Ctrl-H",
    "Steady=Ctrl-I",
    "End box=Ctrl-J",
    "Start box=Ctrl-K",
    "Normal height=Ctrl-L",
    "Double height=Ctrl-M",
    nullptr,
    nullptr,
    nullptr,  // graphics black has no key of its own
    "Graphics Red=Ctrl-F1",
    "Graphics Green=Ctrl-F2",
    "Graphics Yellow=Ctrl-F3",
    "Graphics Blue=Ctrl-F4",
    "Graphics Magenta=Ctrl-F5",
    "Graphics Cyan=Ctrl-F6",
    "Graphics White=Ctrl-F7",
    "Conceal=Shift W (F11 toggle)",
    "Contiguous graphics",
    "Separated graphics=Ctrl-T",
    nullptr,  // escape
    "Black background=Ctrl-U",
    "New background=Ctrl-B",
    "Hold graphics=Ctrl-W",
    "Release graphics=Ctrl-Shift-X",
    "Space",
};

constexpr int kUnknownRowCode = 0x3F;  // "?": an absent header row under the cursor

// The status bar draws with the desktop's font, which has none of the
// teletext font's private-use glyphs: the block of 0x7F shows as the
// ordinary black square there.
constexpr char32_t kStatusBlockCharacter = 0x25A0;

// Only the low eight bits count, written as two upper-case digits with the zero kept: 0x09 gives
// "0x09".
std::string HexCode(int code) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string text = "0x";
  text += kDigits[(code >> 4) & 0x0F];
  text += kDigits[code & 0x0F];
  return text;
}

}  // namespace

// The name is tried first, then the attributes that have none, then the plain code. The mask keeps
// the code in 0-0x7F, and the test against 0x20 keeps the index inside the 0x21 entries of the
// table. Code 0x0E has no name there and gives "unknown 14", while 0x41 gives "0x41".
std::string DescribeCellCode(int code) {
  code &= 0x7F;
  if (code <= 0x20 && kCodeNames[code] != nullptr) return kCodeNames[code];
  if (IsSpacingAttribute(code)) return "unknown " + std::to_string(code);
  return HexCode(code);
}

// Codes up to 0x20 are described by name whatever `shown` and the mode are. In mosaic mode a code
// that is no mosaic pattern still falls through to the character form.
std::string DescribeCell(int code, char32_t shown, bool mosaicMode) {
  code &= 0x7F;
  if (code <= 0x20) return DescribeCellCode(code);
  if (mosaicMode && IsMosaicPattern(code)) return "Mosaic " + HexCode(code);
  std::string text;
  AppendUtf8(text, shown == kBlockCharacter ? kStatusBlockCharacter : shown);
  return text + " " + HexCode(code);
}

// Writes one to four bytes by the size of the code point, with the high bits first and six bits in
// each continuation byte. U+25A0 becomes E2 96 A0. The value is not checked, so the caller has to
// pass a valid code point.
void AppendUtf8(std::string& text, char32_t codePoint) {
  if (codePoint < 0x80) {
    text += static_cast<char>(codePoint);
  } else if (codePoint < 0x800) {
    text += static_cast<char>(0xC0 | (codePoint >> 6));
    text += static_cast<char>(0x80 | (codePoint & 0x3F));
  } else if (codePoint < 0x10000) {
    text += static_cast<char>(0xE0 | (codePoint >> 12));
    text += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
    text += static_cast<char>(0x80 | (codePoint & 0x3F));
  } else {
    text += static_cast<char>(0xF0 | (codePoint >> 18));
    text += static_cast<char>(0x80 | ((codePoint >> 12) & 0x3F));
    text += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
    text += static_cast<char>(0x80 | (codePoint & 0x3F));
  }
}

// The line is built in a local string and assigned to `text` at the very end, so the early return
// for an open menu leaves the caller's text as it was.
bool ComposeStatusLine(const TTXPage& page, const StatusLineInput& input, std::string& text) {
  if (input.menuOpen) return false;
  const CellPoint cursor = input.cursor;
  std::string line = input.modified ? "* " : "";
  line += "P" + std::to_string(input.subPageIndex + 1) + "/" + std::to_string(input.subPageCount) + ", ";

  // The mode under the cursor decides two things below: whether the code is read as a mosaic, and
  // whether the position is given with its subpixel.
  const bool alphaMode = page.IsAlphaMode(cursor.x, cursor.y);
  // An absent row counts as spaces, except an absent row 0, which has no cells.
  const TTXLine* row = cursor.y >= 0 ? page.FindRow(static_cast<unsigned int>(cursor.y)) : nullptr;
  std::string description;
  if (row != nullptr || (cursor.y > 0 && cursor.y < kStoredRows)) {
    const std::string_view cells = row != nullptr ? row->Cells() : std::string_view();
    // A column beyond the cells of the row reads as a space, which also covers the empty view of
    // an absent row. The cast to unsigned char comes before the widening to int, so that a byte
    // with its top bit set does not turn negative.
    const int code = cursor.x >= 0 && cursor.x < static_cast<int>(cells.size())
                         ? static_cast<unsigned char>(cells[static_cast<std::size_t>(cursor.x)]) & 0x7F
                         : 0x20;
    // The same code can show different characters under different national options, so the page's
    // language and region go into the lookup.
    const char32_t shown = code > 0x20 ? MapCharacter(code, page.GetLanguage(), page.GetRegion()) : U' ';
    description = DescribeCell(code, shown, !alphaMode);
  } else {
    AppendUtf8(description, static_cast<char32_t>(kUnknownRowCode));
  }

  if (alphaMode) {
    line += "(" + std::to_string(cursor.x) + "," + std::to_string(cursor.y) + ") char=" + description;
  } else {
    // Column and row each carry their subpixel after a point: cell 5,3 with subpixel 1,2 reads
    // "(5.1,3.2)".
    line += "(" + std::to_string(cursor.x) + "." + std::to_string(input.subPixel.x) + "," +
            std::to_string(cursor.y) + "." + std::to_string(input.subPixel.y) + ") " + description;
  }
  if (!input.enhancedCell.empty()) {
    line += ", shown as " + input.enhancedCell + " by an enhancement";
    // The note is added inside this branch, so a note without an enhanced cell is not shown.
    if (!input.enhancedNote.empty()) line += " (" + input.enhancedNote + ")";
  }
  if (input.insertMode) line += ", insert mode";
  text = line;
  return true;
}
