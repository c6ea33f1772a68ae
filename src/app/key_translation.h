// SPDX-License-Identifier: GPL-3.0-or-later
// The key codes and modifier mask that the page's character editing expects,
// from the char events that GTK delivers.
#pragma once

#include <wx/event.h>

// The code of a char event as the editing expects it. `lastKeyDown` is the
// key code of the key down that produced the event.
int PageKeyCode(const wxKeyEvent& event, int lastKeyDown);
// The modifier mask: Alt 1, Ctrl 2, Shift 4, Meta 8.
int PageModifiers(const wxKeyEvent& event);
// True for a key that latches the control-code display: Alt, and the AltGr
// key that GTK reports under its own key symbol.
bool IsAltKey(const wxKeyEvent& event);
