// SPDX-License-Identifier: GPL-3.0-or-later
// Keyboard, mouse, focus, menu and timer input of the main window. The
// handlers change state and ask for a refresh; they never draw.
#include <algorithm>
#include <ostream>

#include "key_translation.h"
#include "page/diagnostics.h"
#include "page/ttx_page.h"
#include "wxmiv_frame.h"

namespace {

constexpr int kCtrlY = 25;
// Three steps of the fast flash in each half second.
constexpr int kFastFlashStepMilliseconds = 167;
constexpr int kCtrlZ = 26;

// Pointer position to cell, with the coordinates taken as unsigned: a
// position left of or above the client area lands far outside the page.
unsigned CellIndex(int pixel, int cellSize) {
  return static_cast<unsigned>(pixel) / static_cast<unsigned>(std::max(cellSize, 1));
}

}  // namespace

// Alt alone, pressed and released with no other key between, switches the
// display of control codes; Alt in a chord (Alt+F, Alt+F4, AltGr with a
// key) does not. Only the release can tell them apart. The key repeat of a
// held Alt keeps it alone; a menu, a click or the loss of the focus ends it,
// and so a release that went elsewhere leaves nothing behind.
void wxMIVFrame::OnKeyDown(wxKeyEvent& event) {
  m_LastKeyDown = event.GetKeyCode();
  m_AltAlone = IsAltKey(event);
  event.Skip();
}

void wxMIVFrame::OnKeyUp(wxKeyEvent& event) {
  if (IsAltKey(event) && m_AltAlone) m_ShowControlCodes = !m_ShowControlCodes;
  m_AltAlone = false;
  event.Skip();
}

void wxMIVFrame::MoveToSubPage(int index) {
  m_SubPageIndex = index;
  m_CurrentPage = m_RootPage->GetPage(static_cast<unsigned>(m_SubPageIndex));
}

void wxMIVFrame::OnChar(wxKeyEvent& event) {
  // On GTK the char event comes before the menu accelerators: a key of the
  // menus goes on to them, which also keeps a disabled item's key idle.
  if (IsMenuKey(m_LastKeyDown, PageModifiers(event))) {
    event.Skip();
    return;
  }
  if (m_CurrentPage == nullptr) return;
  const int code = PageKeyCode(event, m_LastKeyDown);
  switch (code) {
    case WXK_CONTROL: break;
    case WXK_PAGEUP:
      if (m_CursorPoint.y <= 0) m_CursorPoint.y = 1;
      m_SubPageCount = m_RootPage->GetPageCount();
      MoveToSubPage(std::min(m_SubPageIndex + 1, m_SubPageCount - 1));
      break;
    case WXK_PAGEDOWN:
      m_SubPageCount = m_RootPage->GetPageCount();
      MoveToSubPage(std::max(m_SubPageIndex - 1, 0));
      break;
    case WXK_F11: m_Reveal = !m_Reveal; break;
    case kCtrlY:
      if (MIVEvent* last = m_CurrentPage->GetLastEvent()) last->dump();
      break;
    case kCtrlZ: UndoLastChange(); break;
    default: {
      const MIVEvent* newest = m_CurrentPage->GetLastEvent();
      m_CurrentPage->SetCharAt(code, PageModifiers(event), m_CursorPoint, m_SubPixelPoint, ShowHeader());
      // An edit is newer than any deletion: Undo takes it back first and
      // cannot reach the deleted subpages any more.
      if (m_CurrentPage->GetLastEvent() != newest) m_DeletedSubPages.clear();
      break;
    }
  }
  m_CursorIsAlpha = m_CurrentPage->IsAlphaMode(m_CursorPoint.x, m_CursorPoint.y);
  m_BlinkPhase = true;
  Refresh(true);
}

void wxMIVFrame::OnLeftDown(wxMouseEvent& event) {
  m_AltAlone = false;
  m_Dragging = true;
  const unsigned column = CellIndex(event.GetX(), m_CharWidth);
  const unsigned row = CellIndex(event.GetY(), m_CharHeight);
  if (column < kColumns && row < kDisplayRows) {
    m_CursorPoint = {static_cast<int>(column), static_cast<int>(row)};
    m_BlinkPhase = true;
    Refresh(true);
  }
  m_SelectStart = m_CursorPoint;
  m_SelectEnd = m_CursorPoint;
  m_DragAnchor = m_CursorPoint;
  m_DragMoved = false;
}

void wxMIVFrame::OnLeftUp(wxMouseEvent&) { m_Dragging = false; }

void wxMIVFrame::OnMouseMotion(wxMouseEvent& event) {
  if (!event.LeftIsDown()) {
    m_Dragging = false;
    return;
  }
  if (!m_Dragging) return;
  // The cell under the pointer, or the nearest cell of the page.
  const CellPoint cell{std::clamp(event.GetX() / std::max(m_CharWidth, 1), 0, kColumns - 1),
                       std::clamp(event.GetY() / std::max(m_CharHeight, 1), 0, kDisplayRows - 1)};
  // A click selects nothing; a drag selects from the cell where it began to
  // the one under the pointer, both included, whichever way it goes.
  if (!m_DragMoved && cell.x == m_DragAnchor.x && cell.y == m_DragAnchor.y) return;
  m_DragMoved = true;
  m_SelectStart = {std::min(cell.x, m_DragAnchor.x), std::min(cell.y, m_DragAnchor.y)};
  m_SelectEnd = {std::max(cell.x, m_DragAnchor.x) + 1, std::max(cell.y, m_DragAnchor.y) + 1};
}

void wxMIVFrame::OnMouseWheel(wxMouseEvent& event) {
  if (m_RootPage == nullptr) return;
  m_SubPageCount = m_RootPage->GetPageCount();
  if (event.GetWheelRotation() >= 0) {
    MoveToSubPage(std::min(m_SubPageIndex + 1, m_SubPageCount - 1));
  } else {
    MoveToSubPage(std::max(m_SubPageIndex - 1, 0));
  }
}

void wxMIVFrame::OnSetFocus(wxFocusEvent& event) {
  m_HasFocus = true;
  event.Skip();
}

void wxMIVFrame::OnKillFocus(wxFocusEvent& event) {
  m_HasFocus = false;
  m_AltAlone = false;
  event.Skip();
}

void wxMIVFrame::OnMenuOpen(wxMenuEvent&) {
  Diag() << "Menu open" << std::endl;
  m_AltAlone = false;
  ++m_MenuOpenCount;
  m_MenuOpen = true;
}

void wxMIVFrame::OnMenuClose(wxMenuEvent&) {
  Diag() << "Menu close" << std::endl;
  if (m_MenuOpenCount-- == 1) m_MenuOpen = false;
}

void wxMIVFrame::OnTimer(wxTimerEvent&) {
  m_BlinkPhase = !(m_BlinkPhase && m_HasFocus);
  if (m_CurrentPage != nullptr) Refresh(true);
}

void wxMIVFrame::OnFastFlashTimer(wxTimerEvent&) {
  m_FastFlashStep = (m_FastFlashStep + 1) % 3;
  if (m_CurrentPage != nullptr) Refresh(false);
}

void wxMIVFrame::OnIdleFastFlash(wxIdleEvent& event) {
  event.Skip();
  const bool needed = m_Decided != nullptr && m_Decided->hasFastFlash && m_HasFocus;
  if (needed == m_FastFlashTimer.IsRunning()) return;
  if (needed) {
    m_FastFlashTimer.Start(kFastFlashStepMilliseconds, wxTIMER_CONTINUOUS);
  } else {
    m_FastFlashTimer.Stop();
  }
}

void wxMIVFrame::OnToggleConceal(wxCommandEvent&) { m_Reveal = !m_Reveal; }
