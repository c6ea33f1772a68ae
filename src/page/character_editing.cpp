// SPDX-License-Identifier: GPL-3.0-or-later
// TTXPage::SetCharAt: what a key press does to a subpage.
#include <cstdint>

#include "page/diagnostics.h"
#include "page/row_editing.h"
#include "page/teletext_codes.h"
#include "page/ttx_page.h"

namespace {

constexpr int kLastColumn = kColumns - 1;
constexpr int kLastRow = kDisplayRows - 1;
// Columns 0 to 7 of the header row show the page number, so the cursor
// keeps out of them there.
constexpr int kFirstHeaderColumn = 8;

// Ctrl with a key: the spacing attribute it writes, or -1.
int ControlCodeFor(int keyCode) {
  switch (keyCode) {
    case 2: return kNewBackground;
    case 4: return kContiguousMosaics;
    case 7: return kEscape;  // Ctrl-Shift-G, the switch of G0 sets: Ctrl-G is the grid
    case 8: return kFlash;
    case 9: return kSteady;
    case 10: return kEndBox;
    case 11: return kStartBox;
    case 12: return kNormalSize;
    case 13: return kDoubleHeight;
    // Ctrl-Shift-N and Ctrl-Shift-O: Ctrl-N and Ctrl-O are New and Open.
    case 14: return kDoubleWidth;
    case 15: return kDoubleSize;
    case 18: return kConceal;
    case 20: return kSeparatedMosaics;
    case 21: return kBlackBackground;
    case 23: return kHoldMosaics;
    case 24: return kReleaseMosaics;
    default: break;
  }
  if (keyCode >= KEY_F1 && keyCode < KEY_F8) return kMosaicRed + (keyCode - KEY_F1);
  if (keyCode == KEY_F8) return kMosaicBlack;
  return -1;
}

// Shift with F1-F8: alphanumeric red, green, ... white, then black.
int AlphaColourFor(int keyCode) { return keyCode == KEY_F8 ? kAlphaBlack : kAlphaRed + (keyCode - KEY_F1); }

// The sextant bit that a pixel key toggles, or 0: the keys lie as the
// sextants do, two across and three down.
int PixelBitFor(int code) {
  switch (code) {
    case 'q': return kSextantBits[0];
    case 'w': return kSextantBits[1];
    case 'a': return kSextantBits[2];
    case 's': return kSextantBits[3];
    case 'z': return kSextantBits[4];
    case 'x': return kSextantBits[5];
    default: return 0;
  }
}

// The changes of one key are one step of the undo history; Redo leaves the
// cursor where the key left it.
class KeyStep {
 public:
  KeyStep(TTXPage& page, const CellPoint& cursor) : m_Page(page), m_Step(page), m_Cursor(cursor) {}
  // The destructor body runs before m_Step is destroyed, so the cursor is recorded while the step
  // object still exists.
  ~KeyStep() { m_Page.SetUndoStepCursors(std::nullopt, m_Cursor); }
  KeyStep(const KeyStep&) = delete;
  KeyStep& operator=(const KeyStep&) = delete;

 private:
  TTXPage& m_Page;
  UndoStep m_Step;
  // A reference rather than a copy, so that the destructor sees where the key left the cursor.
  const CellPoint& m_Cursor;
};

// The row that a key at the cursor edits, padded to 40 cells; an absent
// header row is made. Null where no key edits: outside the rows that may be
// edited (the header row only while it is shown) or the columns.
TTXLine* EditedRow(TTXPage& page, const CellPoint& cursor, bool showHeader) {
  const int firstRow = showHeader ? 0 : 1;
  if (cursor.y < firstRow || cursor.y > kLastRow || cursor.x < 0 || cursor.x > kLastColumn) return nullptr;
  TTXLine* line = page.GetRow(static_cast<unsigned int>(cursor.y));
  if (line == nullptr) {  // an absent header row
    page.SetRow(0, std::string(kColumns, kSpace));
    line = page.GetRow(0);
  }
  line->GetLine();
  return line;
}

// Keys type characters at `column` in alphanumeric mode, and over a spacing
// attribute or a capital, which show as characters even in mosaic mode;
// elsewhere in mosaic mode they draw.
bool TypesCharactersAt(const TTXLine& line, int column) {
  if (line.IsAlphaBefore(column)) return true;
  const int under = static_cast<unsigned char>(line.GetCharAt(column));
  return IsSpacingAttribute(under) || IsBlastThroughCapital(under);
}

// The cell edits of one key at the cursor.
class CellEdit {
 public:
  CellEdit(TTXPage& page, TTXLine& line, CellPoint& cursor, bool showHeader, bool insert)
      : m_Page(page), m_Line(line), m_Cursor(cursor), m_ShowHeader(showHeader), m_Insert(insert) {}

  void Write(int code) {
    const char old = m_Line.SetCharAt(m_Cursor.x, code);
    m_Page.AddEvent(EVENT_KEY, m_Cursor.x, m_Cursor.y, old, code);
  }
  // The cursor stops at column 39: typing there overwrites that cell again.
  void Advance() {
    if (m_Cursor.x < kLastColumn) ++m_Cursor.x;
  }
  // A code typed: written at the cursor, pushed in there in insert mode,
  // and the cursor moves on.
  void Type(int code) {
    if (m_Insert) InsertSpace(m_Page, m_Cursor, m_ShowHeader);
    Write(code);
    Advance();
  }
  // The sextant `bit` toggled in the cell under the cursor, which stays.
  void Toggle(int bit) {
    Write(static_cast<unsigned char>(m_Line.GetLine()[static_cast<std::size_t>(m_Cursor.x)]) ^ bit);
  }

 private:
  TTXPage& m_Page;
  TTXLine& m_Line;
  CellPoint& m_Cursor;
  bool m_ShowHeader;
  bool m_Insert;
};

// The bit that a pixel key or the space toggles in mosaic mode, or 0; the
// space takes the sextant under the graphics cursor.
int PixelKeyBit(int key, const CellPoint& subPixel) {
  if (key != kSpace) return PixelBitFor(key);
  Diag() << "Toggle a graphics pixel\n";
  const int sextant = subPixel.x + 2 * subPixel.y;
  return sextant >= 0 && sextant < kSextants ? kSextantBits[sextant] : 0;
}

}  // namespace

TTXPage::Typed TTXPage::TypeCharacter(char32_t character, int code, CellPoint& cursor, CellPoint& subPixel,
                                      bool showHeader, bool insert) {
  TTXLine* line = EditedRow(*this, cursor, showHeader);
  if (line == nullptr) return Typed::Ignored;
  const KeyStep step(*this, cursor);
  CellEdit edit(*this, *line, cursor, showHeader, insert);
  if (!TypesCharactersAt(*line, cursor.x)) {
    // The pixel keys are keys: whatever the set shows at their codes.
    const int key = character < 0x80 ? static_cast<int>(character) : 0;
    if (key == kSpace || PixelBitFor(key) != 0) {
      const int bit = PixelKeyBit(key, subPixel);
      if (bit == 0) return Typed::Ignored;
      edit.Toggle(bit);
      return Typed::Toggled;
    }
    if (code >= 0 && !IsBlastThroughCapital(code)) return Typed::Ignored;
  }
  if (code < kSpace || code > 0x7F) return Typed::NotInSet;
  edit.Type(code);
  return Typed::Written;
}

void TTXPage::SetCharAt(int keyCode, int modifiers, CellPoint& cursor, CellPoint& subPixel, bool showHeader,
                        bool insert) {
  const int firstRow = showHeader ? 0 : 1;
  TTXLine* line = EditedRow(*this, cursor, showHeader);
  if (line == nullptr) return;
  if (keyCode == KEY_RETURN && cursor.y > 22) return;
  const KeyStep step(*this, cursor);
  CellEdit edit(*this, *line, cursor, showHeader, insert);

  if ((modifiers & MOD_SHIFT) != 0 && keyCode >= KEY_F1 && keyCode <= KEY_F8) {
    edit.Type(AlphaColourFor(keyCode));
    return;
  }

  if ((modifiers & MOD_CONTROL) != 0) {
    const int control = ControlCodeFor(keyCode);
    if (control >= 0) {
      Diag() << "Control code sent: " << control << "\n";
      edit.Type(control);
      return;
    }
    if (keyCode == KEY_DELETE) {
      for (int column = 0; column < kColumns; ++column) {
        AddEvent(EVENT_KEY, column, cursor.y, line->GetCharAt(column), kSpace);
      }
      for (int column = 0; column < kColumns; ++column) line->SetCharAt(column, kSpace);
      cursor.x = 0;
      return;
    }
  }

  int code = keyCode;
  if (GetLanguage() == 0) {
    // The English keyboard's keys for the English teletext set.
    if (code == '#')
      code = 0x5F;
    else if (code == 0xA3)
      code = 0x23;
    else if (code == 0xAC)
      code = 0x7F;
  }

  const bool alpha = TypesCharactersAt(*line, cursor.x);

  if (code >= 0 && code < 0x20) {
    Diag() << "[TTXPage::SetCharAt]TRACE 1\n";
    if (code == KEY_BACK) {
      if (cursor.x > 0) --cursor.x;
      edit.Write(kSpace);
      return;
    }
    if (code == KEY_RETURN) {
      edit.Type(kDoubleHeight);
      return;
    }
    Diag() << "This key code is not implemented: " << code << "\n";
    return;
  }

  if (code >= KEY_END && code <= KEY_DOWN) {
    switch (code) {
      case KEY_END:
        if (cursor.x < kLastColumn) {
          cursor.x = kLastColumn;
        } else {
          for (int column = kLastColumn; column >= 1; --column) {
            if (static_cast<unsigned char>(line->GetCharAt(column)) > 0x20) {
              cursor.x = column;
              break;
            }
          }
        }
        break;
      case KEY_HOME:
        if (cursor.x > 0) {
          cursor.x = 0;
        } else {
          for (int column = 0; column < kColumns; ++column) {
            if (static_cast<unsigned char>(line->GetCharAt(column)) > 0x20) {
              cursor.x = column;
              break;
            }
          }
        }
        break;
      case KEY_LEFT:
        if (cursor.x > kFirstHeaderColumn || (cursor.x > 0 && cursor.y > 0)) {
          if (!alpha && subPixel.x != 0) {
            subPixel.x = 0;
          } else {
            --cursor.x;
            subPixel.x = 1;
          }
        }
        break;
      case KEY_RIGHT:
        if (!alpha && subPixel.x == 0) {
          subPixel.x = 1;
        } else if (alpha || subPixel.x == 1) {
          if (cursor.x < kLastColumn) {
            ++cursor.x;
            subPixel.x = 0;
          }
        } else {
          subPixel.x = 0;
        }
        break;
      case KEY_UP: {
        const int rowBefore = cursor.y;
        if (alpha) {
          if (cursor.y > firstRow) {
            const TTXLine* twoAbove =
                cursor.y > 2 ? GetRow(static_cast<unsigned int>(cursor.y - 2)) : nullptr;
            cursor.y -= (twoAbove != nullptr && twoAbove->IsDoubleHeight(cursor.x)) ? 2 : 1;
            subPixel.y = 2;
          }
        } else if (subPixel.y == 0) {
          if (cursor.y > firstRow) {
            --cursor.y;
            subPixel.y = 2;
          }
        } else if (subPixel.y == 1 || subPixel.y == 2) {
          --subPixel.y;
        } else {
          subPixel.y = 0;
        }
        if (cursor.y == 0 && rowBefore != 0 && cursor.x < kFirstHeaderColumn) cursor.x = kFirstHeaderColumn;
        break;
      }
      case KEY_DOWN:
        if (alpha) {
          if (cursor.y <= 23) {
            cursor.y += (line->IsDoubleHeight(cursor.x) && cursor.y <= 22) ? 2 : 1;
            subPixel.y = 0;
          }
        } else if (subPixel.y == 0 || subPixel.y == 1) {
          ++subPixel.y;
        } else if (subPixel.y == 2) {
          if (cursor.y <= 23) {
            ++cursor.y;
            subPixel.y = 0;
          }
        } else {
          subPixel.y = 0;
        }
        break;
      default: break;
    }
    return;
  }

  if (code > 0x7F || code < 0) return;

  if (alpha || IsBlastThroughCapital(code)) {
    edit.Type(code);
    return;
  }
  const int bit = PixelKeyBit(code, subPixel);
  if (bit != 0) edit.Toggle(bit);
}
