// SPDX-License-Identifier: GPL-3.0-or-later
// The window's width following the side panels of the page on show.
#include "page_view.h"
#include "wxmiv_frame.h"

void wxMIVFrame::FollowPageWidth() {
  const SidePanels panels = m_View->ShownPanels();
  // The first sync finds the window already sized for its page.
  const bool changed = m_SizedPanelsKnown && panels != m_SizedPanels;
  m_SizedPanels = panels;
  m_SizedPanelsKnown = true;
  if (!changed) return;
  if (m_View->Zoom() != PageView::kZoomToFit && !IsMaximized() && !IsFullScreen()) {
    ZoomTo(m_View->Zoom());
  } else {
    m_View->FitCellsToArea(m_View->GetClientSize().x, m_View->GetClientSize().y);
  }
}
