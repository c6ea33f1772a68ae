// SPDX-License-Identifier: GPL-3.0-or-later
// Presentation > Properties...: the carousel's transmission properties in
// the page settings dialog.
#include "page/page_properties.h"
#include "page/ttx_page.h"
#include "page_settings_dialog.h"
#include "user_prompts.h"
#include "wxmiv_frame.h"

// Made when first needed: building its controls would cost every start-up
// some milliseconds for a dialog that many sessions never open.
PageSettingsDialog* wxMIVFrame::PageSettings() {
  if (m_PageSettingsDialog == nullptr) {
    m_PageSettingsDialog = new PageSettingsDialog(this, 1000, wxDefaultPosition, wxDefaultSize);
  }
  return m_PageSettingsDialog;
}

void wxMIVFrame::OnProperties(wxCommandEvent&) {
  PageSettingsDialog& dialog = *PageSettings();
  // Most properties are the carousel's and live in its first subpage; the
  // cycle time is the shown subpage's own.
  dialog.SetProperties(ReadPageProperties(*m_RootPage, *m_CurrentPage));
  if (ShowModalDialog(dialog) != wxID_OK) return;
  WritePageProperties(dialog.GetProperties(), *m_RootPage, *m_CurrentPage);
}
