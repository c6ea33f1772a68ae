// SPDX-License-Identifier: GPL-3.0-or-later
// Presentation > Check for broadcast: the window of findings beside the page.
#include "broadcast_check_dialog.h"
#include "command_ids.h"
#include "page_view.h"
#include "wxmiv_frame.h"

// Keeps one findings window for the frame, rechecks it whenever the command is chosen, and passes
// a finding it hands back to the session before the view is refreshed.
void wxMIVFrame::BindCheckCommands() {
  Bind(wxEVT_MENU, &wxMIVFrame::OnCheckForBroadcast, this, Ids().checkBroadcast);
}

void wxMIVFrame::OnCheckForBroadcast(wxCommandEvent&) {
  if (m_CheckWindow == nullptr) {
    m_CheckWindow = new BroadcastCheckDialog(
        this, *m_Session, [this](const BroadcastFinding& finding) { ShowFinding(finding); });
  }
  // A window kept from an earlier use may hold findings from before later edits.
  m_CheckWindow->Recheck();
  m_CheckWindow->Show();
  m_CheckWindow->Raise();
}

void wxMIVFrame::ShowFinding(const BroadcastFinding& finding) {
  m_Session->ShowFinding(finding);
  CommandDone();
}
