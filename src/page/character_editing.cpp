// SPDX-License-Identifier: GPL-3.0-or-later
// TTXPage::SetCharAt: what a key press does to a subpage.
#include <cstdint>

#include "page/diagnostics.h"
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
    case 8: return kFlash;
    case 9: return kSteady;
    case 10: return kEndBox;
    case 11: return kStartBox;
    case 12: return kNormalSize;
    case 13: return kDoubleHeight;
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
  ~KeyStep() { m_Page.SetUndoStepCursors(std::nullopt, m_Cursor); }
  KeyStep(const KeyStep&) = delete;
  KeyStep& operator=(const KeyStep&) = delete;

 private:
  TTXPage& m_Page;
  UndoStep m_Step;
  const CellPoint& m_Cursor;
};

}  // namespace

void TTXPage::SetCharAt(int keyCode, int modifiers, CellPoint& cursor, CellPoint& subPixel, bool showHeader) {
  const int firstRow = showHeader ? 0 : 1;
  if (cursor.y < firstRow || cursor.y > kLastRow || cursor.x < 0 || cursor.x > kLastColumn) return;
  if (keyCode == KEY_RETURN && cursor.y > 22) return;
  TTXLine* line = GetRow(static_cast<unsigned int>(cursor.y));
  if (line == nullptr) {  // an absent header row
    SetRow(0, std::string(kColumns, kSpace));
    line = GetRow(0);
  }
  line->GetLine();
  const KeyStep step(*this, cursor);

  auto write = [&](int code) {
    const char old = line->SetCharAt(cursor.x, code);
    AddEvent(EVENT_KEY, cursor.x, cursor.y, old, code);
  };
  auto advance = [&] {
    if (cursor.x < kLastColumn) ++cursor.x;
  };

  if ((modifiers & MOD_SHIFT) != 0 && keyCode >= KEY_F1 && keyCode <= KEY_F8) {
    write(AlphaColourFor(keyCode));
    advance();
    return;
  }

  if ((modifiers & MOD_CONTROL) != 0) {
    const int control = ControlCodeFor(keyCode);
    if (control >= 0) {
      Diag() << "Control code sent: " << control << "\n";
      write(control);
      advance();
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

  bool alpha = line->IsAlphaBefore(cursor.x);
  if (!alpha) {
    const int under = static_cast<unsigned char>(line->GetCharAt(cursor.x));
    alpha = IsSpacingAttribute(under) || IsBlastThroughCapital(under);
  }

  if (code >= 0 && code < 0x20) {
    Diag() << "[TTXPage::SetCharAt]TRACE 1\n";
    if (code == KEY_BACK) {
      if (cursor.x > 0) --cursor.x;
      write(kSpace);
      return;
    }
    if (code == KEY_RETURN) {
      write(kDoubleHeight);
      advance();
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
    write(code);
    advance();
    return;
  }
  int bit = PixelBitFor(code);
  if (code == kSpace) {
    Diag() << "Toggle a graphics pixel\n";
    const int sextant = subPixel.x + 2 * subPixel.y;
    if (sextant < 0 || sextant >= kSextants) return;
    bit = kSextantBits[sextant];
  }
  if (bit == 0) return;
  const int cell = static_cast<unsigned char>(line->GetLine()[static_cast<std::size_t>(cursor.x)]);
  write(cell ^ bit);
}
