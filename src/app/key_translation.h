// SPDX-License-Identifier: GPL-3.0-or-later
// The key codes and modifier mask that the page's character editing expects,
// from the char events that GTK delivers.
#pragma once

#include <wx/event.h>

// The character that a char event types, or 0 for a key that types none:
// its Unicode character when that is printable, as the keyboard's layout or
// the input method made it (dead keys and Compose included). Control
// characters, Delete and the special keys are keys (PageKeyCode).
char32_t TypedCharacter(const wxKeyEvent& event);
// The code of a char event as the editing expects it. `lastKeyDown` is the
// key code of the key down that produced the event.
int PageKeyCode(const wxKeyEvent& event, int lastKeyDown);
// The modifier mask: Alt 1, Ctrl 2, Shift 4, Meta 8.
int PageModifiers(const wxKeyEvent& event);
// True for a key that the page leaves to the window's menus whatever they
// hold: Alt with any key, the mnemonics of the menu titles among them, which
// never types into the page; and F10, which opens the menu bar. GTK reports
// a character typed with AltGr as one with Ctrl and Alt: with `altGrHeld`
// it is the page's.
bool IsLeftToMenus(int keyCode, int modifiers, bool altGrHeld);
// True for a key that latches the control-code display: Alt, and the AltGr
// key that GTK reports under its own key symbol.
bool IsAltKey(const wxKeyEvent& event);
// True for the AltGr key alone.
bool IsAltGrKey(const wxKeyEvent& event);
