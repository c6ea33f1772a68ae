// SPDX-License-Identifier: GPL-3.0-or-later
// The page view's marks for the enhancements: the outline of where a
// triplet acts, and the click that picks an object's origin.
#include <wx/dc.h>

#include "page/page_geometry.h"
#include "page_view.h"

namespace {

// Magenta and a dashed line show on any teletext colour beneath.
const wxColour kMarkerColour(255, 0, 255);

}  // namespace

void PageView::SetMarker(const TripletPlace& place) {
  if (place.scope == m_Marker.scope && place.row == m_Marker.row && place.column == m_Marker.column) return;
  m_Marker = place;
  Refresh(false);
}

void PageView::DrawMarker(wxDC& dc) const {
  // A receiver's view has no editor's marks.
  if (m_Presenting) return;
  int column = 0;
  int row = 0;
  int columns = kColumns;
  int rows = kDisplayRows;
  switch (m_Marker.scope) {
    case TripletPlace::Scope::None: return;
    case TripletPlace::Scope::Cell:
      column = m_Marker.column;
      row = m_Marker.row;
      columns = 1;
      rows = 1;
      break;
    case TripletPlace::Scope::Row:
      row = m_Marker.row;
      rows = 1;
      break;
    case TripletPlace::Scope::Rows:
      row = m_Marker.row;
      rows = kDisplayRows - m_Marker.row;
      break;
    case TripletPlace::Scope::Screen: break;
  }
  if (row < 0 || row >= kDisplayRows || column < 0 || column >= kColumns || rows <= 0) return;
  const wxPoint origin = PageOrigin();
  const wxRect rect(origin.x + column * m_CharWidth, origin.y + row * m_CharHeight, columns * m_CharWidth,
                    rows * m_CharHeight);
  dc.SetPen(wxPen(kMarkerColour, 2, wxPENSTYLE_SHORT_DASH));
  dc.SetBrush(*wxTRANSPARENT_BRUSH);
  dc.DrawRectangle(rect);
}

void PageView::PickCell(std::function<void(CellPoint)> picked, std::function<void()> cancelled) {
  m_Picked = std::move(picked);
  m_PickCancelled = std::move(cancelled);
  SetCursor(wxCursor(wxCURSOR_CROSS));
}

void PageView::CancelPick() {
  if (!m_Picked) return;
  const std::function<void()> cancelled = m_PickCancelled;
  m_Picked = nullptr;
  m_PickCancelled = nullptr;
  SetCursor(wxNullCursor);
  if (cancelled) cancelled();
}

bool PageView::TakesPick(const wxEvent& event) {
  const wxEventType type = event.GetEventType();
  if (type == wxEVT_KEY_DOWN || type == wxEVT_CHAR) {
    if (static_cast<const wxKeyEvent&>(event).GetKeyCode() != WXK_ESCAPE) return false;
    if (type == wxEVT_KEY_DOWN) CancelPick();
    return true;
  }
  if (type != wxEVT_LEFT_DOWN) return false;
  const auto& mouse = static_cast<const wxMouseEvent&>(event);
  const wxPoint origin = PageOrigin();
  const int x = mouse.GetX() - origin.x;
  const int y = mouse.GetY() - origin.y;
  // A click beside the page, or on the header row, picks nothing and waits for another.
  if (x < 0 || y < 0) return true;
  const CellPoint cell{x / m_CharWidth, y / m_CharHeight};
  if (cell.x >= kColumns || cell.y < 1 || cell.y >= kDisplayRows) return true;
  const std::function<void(CellPoint)> picked = m_Picked;
  m_Picked = nullptr;
  m_PickCancelled = nullptr;
  SetCursor(wxNullCursor);
  picked(cell);
  return true;
}
