// SPDX-License-Identifier: GPL-3.0-or-later
#include "key_translation.h"

#include "page/page_geometry.h"

namespace {

// GDK key symbols of AltGr on the keymaps that have one.
constexpr unsigned kIsoLevel3Shift = 0xFE03;
constexpr unsigned kModeSwitch = 0xFF7E;

// The keypad keys arrive under their own codes; editing knows the main ones.
int MainKeyboardCode(int code) {
  if (code >= WXK_NUMPAD0 && code <= WXK_NUMPAD9) return '0' + (code - WXK_NUMPAD0);
  switch (code) {
    case WXK_NUMPAD_SPACE: return ' ';
    case WXK_NUMPAD_TAB: return WXK_TAB;
    case WXK_NUMPAD_ENTER: return WXK_RETURN;
    case WXK_NUMPAD_HOME: return WXK_HOME;
    case WXK_NUMPAD_LEFT: return WXK_LEFT;
    case WXK_NUMPAD_UP: return WXK_UP;
    case WXK_NUMPAD_RIGHT: return WXK_RIGHT;
    case WXK_NUMPAD_DOWN: return WXK_DOWN;
    case WXK_NUMPAD_PAGEUP: return WXK_PAGEUP;
    case WXK_NUMPAD_PAGEDOWN: return WXK_PAGEDOWN;
    case WXK_NUMPAD_END: return WXK_END;
    case WXK_NUMPAD_DELETE: return WXK_DELETE;
    case WXK_NUMPAD_EQUAL: return '=';
    case WXK_NUMPAD_MULTIPLY: return '*';
    case WXK_NUMPAD_ADD: return '+';
    case WXK_NUMPAD_SEPARATOR: return ',';
    case WXK_NUMPAD_SUBTRACT: return '-';
    case WXK_NUMPAD_DECIMAL: return '.';
    case WXK_NUMPAD_DIVIDE: return '/';
    default: return code;
  }
}

}  // namespace

int PageKeyCode(const wxKeyEvent& event, int lastKeyDown) {
  int code = event.GetKeyCode();
  if (code == WXK_NONE) {
    // A character outside Latin-1 has no key code of its own.
    const wxChar unicode = event.GetUnicodeKey();
    if (unicode != WXK_NONE) code = static_cast<int>(unicode);
  }
  code = MainKeyboardCode(code);
  // Ctrl-Backspace arrives as Backspace with Ctrl, like Ctrl-H; editing
  // deletes the row for 127 with Ctrl.
  if (code == WXK_BACK && event.ControlDown() && lastKeyDown == WXK_BACK) code = KEY_DELETE;
  return code;
}

int PageModifiers(const wxKeyEvent& event) {
  return event.GetModifiers() & (MOD_ALT | MOD_CONTROL | MOD_SHIFT | MOD_META);
}

bool IsAltKey(const wxKeyEvent& event) {
  const unsigned raw = event.GetRawKeyCode();
  return event.GetKeyCode() == WXK_ALT || raw == kIsoLevel3Shift || raw == kModeSwitch;
}
