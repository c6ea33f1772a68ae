// Presentation > Properties...: the carousel's transmission properties in
// the page settings dialog.
#include "page/page_properties.h"
#include "page/ttx_page.h"
#include "page_settings_dialog.h"
#include "user_prompts.h"
#include "wxmiv_frame.h"

void wxMIVFrame::OnProperties(wxCommandEvent&) {
  // Most properties are the carousel's and live in its first subpage; the
  // cycle time is the shown subpage's own.
  m_PageSettingsDialog->SetProperties(ReadPageProperties(*m_RootPage, *m_CurrentPage));
  if (ShowModalDialog(*m_PageSettingsDialog) != wxID_OK) return;
  WritePageProperties(m_PageSettingsDialog->GetProperties(), *m_RootPage, *m_CurrentPage);
}
