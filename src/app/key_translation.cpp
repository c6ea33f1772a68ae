// SPDX-License-Identifier: GPL-3.0-or-later
#include "key_translation.h"

#include <initializer_list>
#include <utility>

#include "page/page_geometry.h"

namespace {

// The session takes the toolkit's key codes under the page model's names.
constexpr bool SameCodes(std::initializer_list<std::pair<int, int>> pairs) {
  for (const auto& [page, toolkit] : pairs) {
    if (page != toolkit) return false;
  }
  return true;
}

}  // namespace

// A pair that differs stops the build. PageKeyCode and PageModifiers rely on this: they hand on
// toolkit values as page codes with no table in between. Of the function keys only F1, F8 and F11
// are compared.
static_assert(SameCodes({{KEY_BACK, WXK_BACK},
                         {KEY_RETURN, WXK_RETURN},
                         {KEY_DELETE, WXK_DELETE},
                         {KEY_CONTROL, WXK_CONTROL},
                         {KEY_END, WXK_END},
                         {KEY_HOME, WXK_HOME},
                         {KEY_LEFT, WXK_LEFT},
                         {KEY_UP, WXK_UP},
                         {KEY_RIGHT, WXK_RIGHT},
                         {KEY_DOWN, WXK_DOWN},
                         {KEY_F1, WXK_F1},
                         {KEY_F8, WXK_F8},
                         {KEY_F11, WXK_F11},
                         {KEY_PAGEUP, WXK_PAGEUP},
                         {KEY_PAGEDOWN, WXK_PAGEDOWN},
                         {MOD_ALT, wxMOD_ALT},
                         {MOD_CONTROL, wxMOD_CONTROL},
                         {MOD_SHIFT, wxMOD_SHIFT},
                         {MOD_META, wxMOD_META}}));

namespace {

// GDK key symbols of AltGr on the keymaps that have one.
constexpr unsigned kIsoLevel3Shift = 0xFE03;
constexpr unsigned kModeSwitch = 0xFF7E;

// The keypad keys arrive under their own codes; editing knows the main ones.
int MainKeyboardCode(int code) {
  // Counts on the ten keypad digits having consecutive codes: WXK_NUMPAD7 lies 7 past WXK_NUMPAD0
  // and becomes '0' + 7, which is '7'.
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
    // Codes not listed pass through unchanged, so PageKeyCode can send every key through here.
    default: return code;
  }
}

}  // namespace

// Returns 0 when the event carries no printable character: 0x00 to 0x1F and 0x7F to 0x9F are
// control codes. So 0x08 gives 0, while 0xE9 comes back as it is.
char32_t TypedCharacter(const wxKeyEvent& event) {
  const auto character = static_cast<char32_t>(event.GetUnicodeKey());
  const bool control = character < 0x20 || (character >= 0x7F && character < 0xA0);
  return control ? 0 : character;
}

int PageKeyCode(const wxKeyEvent& event, int lastKeyDown) {
  int code = event.GetKeyCode();
  if (code == WXK_NONE) {
    // A character outside Latin-1 has no key code of its own.
    const wxChar unicode = event.GetUnicodeKey();
    // With neither a key code nor a character, the code stays WXK_NONE.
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

// Alt is decided first: it belongs to the menus unless AltGr is held, when the key stays with the
// page, even F10. Without Alt only a bare F10 goes to the menus; Shift-F10 does not.
bool IsLeftToMenus(int keyCode, int modifiers, bool altGrHeld) {
  if ((modifiers & MOD_ALT) != 0) return !altGrHeld;
  return keyCode == WXK_F10 && (modifiers & (MOD_CONTROL | MOD_SHIFT | MOD_META)) == 0;
}

bool IsAltKey(const wxKeyEvent& event) { return event.GetKeyCode() == WXK_ALT || IsAltGrKey(event); }

bool IsAltGrKey(const wxKeyEvent& event) {
  // Under GTK the raw code is the GDK key symbol, which names AltGr whatever key code the toolkit
  // reports.
  const unsigned raw = event.GetRawKeyCode();
  return raw == kIsoLevel3Shift || raw == kModeSwitch;
}
