// SPDX-License-Identifier: GPL-3.0-or-later
// Keys and the mouse over the page, turned into session commands. The
// handlers change the session and ask for a refresh; they never draw.
#include <algorithm>

#include "editor/editor_session.h"
#include "key_translation.h"
#include "page_view.h"

namespace {

// Pointer position to cell, with the coordinates taken as unsigned: a
// position left of or above the view lands far outside the page.
unsigned CellIndex(int pixel, int cellSize) {
  return static_cast<unsigned>(pixel) / static_cast<unsigned>(std::max(cellSize, 1));
}

// The same, signed and rounded down, for a drag: beyond the page the nearest cell counts.
int CellAlong(int pixel, int cellSize) {
  const int size = std::max(cellSize, 1);
  return pixel >= 0 ? pixel / size : -((size - 1 - pixel) / size);
}

}  // namespace

DrawingPoint PageView::DrawingPointAt(const wxPoint& pixel) const {
  const wxPoint origin = CellOrigin();
  return {CellAlong(2 * (pixel.x - origin.x), m_CharWidth),
          CellAlong(6 * (pixel.y - origin.y), m_CharHeight)};
}

// Alt alone, pressed and released with no other key between, switches the
// display of control codes; Alt in a chord (Alt+F, Alt+F4, AltGr with a
// key) does not. Only the release can tell them apart. The key repeat of a
// held Alt keeps it alone; a menu, a click or the loss of the focus ends it,
// and so a release that went elsewhere leaves nothing behind.
void PageView::OnKeyDown(wxKeyEvent& event) {
  m_LastKeyDown = event.GetKeyCode();
  m_AltAlone = IsAltKey(event);
  if (IsAltGrKey(event)) m_AltGrHeld = true;
  event.Skip();
}

void PageView::OnKeyUp(wxKeyEvent& event) {
  if (IsAltKey(event) && m_AltAlone) m_Session.ToggleControlCodes();
  m_AltAlone = false;
  if (IsAltGrKey(event)) m_AltGrHeld = false;
  event.Skip();
}

bool PageView::IsMenuKey(int keyCode, int modifiers) const {
  if (keyCode >= 'a' && keyCode <= 'z') keyCode -= 'a' - 'A';
  modifiers &= wxMOD_ALT | wxMOD_CONTROL | wxMOD_SHIFT;
  for (const auto& [menuModifiers, menuKey] : m_MenuKeys) {
    if (menuModifiers == modifiers && menuKey == keyCode) return true;
  }
  return false;
}

void PageView::OnChar(wxKeyEvent& event) {
  // On GTK the char event comes before the menu accelerators and mnemonics:
  // a key of the menus goes on to them, which also keeps a disabled item's
  // key idle, and so does every Alt chord, one that no menu takes included.
  const int modifiers = PageModifiers(event);
  if (IsLeftToMenus(event.GetKeyCode(), modifiers, m_AltGrHeld) || IsMenuKey(m_LastKeyDown, modifiers)) {
    event.Skip();
    return;
  }
  // A character goes through the page's character set; a key as its code.
  const char32_t typed = TypedCharacter(event);
  if (typed != 0) {
    m_Session.TypeCharacter(typed);
  } else {
    m_Session.TypeKey(PageKeyCode(event, m_LastKeyDown), modifiers);
  }
  // After any key the cursor shows at once, in the shape of its new cell's mode.
  m_BlinkPhase = true;
  Refresh(true);
}

// Over a cell in mosaic mode a press draws with the mosaic tool: the left
// button lights sextants and the right button clears them; with Shift a
// freehand stroke is a straight line. Elsewhere the left button places the
// cursor and selects.
void PageView::OnLeftDown(wxMouseEvent& event) {
  m_AltAlone = false;
  const wxPoint origin = CellOrigin();
  if (m_Session.DrawAt(DrawingPointAt(event.GetPosition()), false, event.ShiftDown()) ||
      m_Session.PressAt(CellIndex(event.GetX() - origin.x, m_CharWidth),
                        CellIndex(event.GetY() - origin.y, m_CharHeight))) {
    m_BlinkPhase = true;
    Refresh(true);
  }
}

void PageView::OnRightDown(wxMouseEvent& event) {
  m_AltAlone = false;
  if (m_Session.DrawAt(DrawingPointAt(event.GetPosition()), true, event.ShiftDown())) {
    m_BlinkPhase = true;
    Refresh(true);
  }
}

void PageView::OnButtonUp(wxMouseEvent& event) {
  // The stroke reaches the point of the release, whatever motion came before it.
  if (m_Session.IsDrawing()) {
    m_Session.DrawTo(DrawingPointAt(event.GetPosition()));
    Refresh(false);
  }
  m_Session.EndDrag();
}

void PageView::OnMouseMotion(wxMouseEvent& event) {
  if (!event.LeftIsDown() && !event.RightIsDown()) {
    m_Session.EndDrag();
    return;
  }
  if (m_Session.IsDrawing()) {
    m_Session.DrawTo(DrawingPointAt(event.GetPosition()));
  } else {
    const wxPoint origin = CellOrigin();
    m_Session.DragTo(CellAlong(event.GetX() - origin.x, m_CharWidth),
                     CellAlong(event.GetY() - origin.y, m_CharHeight));
  }
  Refresh(false);
}

void PageView::OnMouseWheel(wxMouseEvent& event) {
  // One subpage per event, whatever the rotation; away from the user is forward.
  if (event.GetWheelRotation() >= 0) {
    m_Session.NextSubPage();
  } else {
    m_Session.PreviousSubPage();
  }
}
