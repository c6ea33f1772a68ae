// SPDX-License-Identifier: GPL-3.0-or-later
// The page view while the carousel plays: shown as a receiver shows it,
// and stopped by the first key or click on the page.
#include "key_translation.h"
#include "page_view.h"

namespace {

bool IsModifierKey(int keyCode) {
  switch (keyCode) {
    case WXK_SHIFT:
    case WXK_CONTROL:
    case WXK_ALT:
    case WXK_WINDOWS_LEFT:
    case WXK_WINDOWS_RIGHT:
    case WXK_WINDOWS_MENU:
    case WXK_CAPITAL:
    case WXK_NUMLOCK:
    case WXK_SCROLL: return true;
    default: return false;
  }
}

}  // namespace

void PageView::StartPresenting(std::function<void()> stop) {
  m_Presenting = true;
  m_StopPresenting = std::move(stop);
  Refresh(false);
}

void PageView::StopPresenting() {
  if (!m_Presenting) return;
  m_Presenting = false;
  m_StopPresenting = nullptr;
  // The cursor shows again at once where it was.
  m_BlinkPhase = true;
  Refresh(false);
}

bool PageView::EndsPresenting(const wxEvent& event) const {
  const wxEventType type = event.GetEventType();
  if (type == wxEVT_CHAR) {
    const auto& key = static_cast<const wxKeyEvent&>(event);
    const int modifiers = PageModifiers(key);
    // A key of the menus is theirs: Play carousel's own key stops the play there.
    return !IsModifierKey(key.GetKeyCode()) && !IsLeftToMenus(key.GetKeyCode(), modifiers, m_AltGrHeld) &&
           !IsMenuKey(m_LastKeyDown, modifiers);
  }
  return type == wxEVT_LEFT_DOWN || type == wxEVT_LEFT_DCLICK || type == wxEVT_RIGHT_DOWN ||
         type == wxEVT_RIGHT_DCLICK || type == wxEVT_MIDDLE_DOWN || type == wxEVT_MOUSEWHEEL;
}

bool PageView::TryBefore(wxEvent& event) {
  if (m_Picked && TakesPick(event)) return true;
  if (m_Presenting && EndsPresenting(event)) {
    // The key or click stops the play and is used up: it changes nothing
    // on a page that the author was only watching.
    const std::function<void()> stop = m_StopPresenting;
    StopPresenting();
    if (stop) stop();
    return true;
  }
  return wxWindow::TryBefore(event);
}
