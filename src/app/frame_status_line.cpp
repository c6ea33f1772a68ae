// SPDX-License-Identifier: GPL-3.0-or-later
// The status line: subpage, unsaved changes, cursor and the cell under it.
#include <wx/time.h>

#include <string>

#include "display/status_line.h"
#include "page/ttx_page.h"
#include "wxmiv_frame.h"

void wxMIVFrame::UpdateStatusLine() {
  if (m_CurrentPage == nullptr || m_StatusBar == nullptr) return;
  if (wxGetLocalTimeMillis() < m_StatusNoticeUntil && m_StatusBar->GetStatusText() == m_StatusNotice) return;
  StatusLineInput input;
  input.menuOpen = m_MenuOpen;
  input.modified = m_CurrentPage->IsModified();
  input.subPageIndex = m_SubPageIndex;
  input.subPageCount = m_SubPageCount;
  input.cursor = m_CursorPoint;
  input.subPixel = m_SubPixelPoint;
  std::string text;
  if (!ComposeStatusLine(*m_CurrentPage, input, text)) return;
  // Setting the same text again would still redraw the status bar.
  const wxString line = wxString::FromUTF8(text);
  if (m_StatusBar->GetStatusText() != line) m_StatusBar->SetStatusText(line);
}

void wxMIVFrame::SyncWithShownPage() {
  SyncMenusWithPage();
  UpdateStatusLine();
}

void wxMIVFrame::OnIdle(wxIdleEvent& event) {
  SyncWithShownPage();
  event.Skip();
}
