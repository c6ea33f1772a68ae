// SPDX-License-Identifier: GPL-3.0-or-later
// Presentation > Check for broadcast: a window beside the page that lists what a
// receiver or an inserter would find wrong with the carousel. Choosing a
// finding shows its subpage with its cells selected; the list follows the
// page whenever the window is come back to.
#pragma once

#include <wx/dialog.h>
#include <wx/listctrl.h>
#include <wx/stattext.h>

#include <functional>
#include <vector>

#include "editor/broadcast_check.h"

class EditorSession;

class BroadcastCheckDialog : public wxDialog {
 public:
  // `show` shows a chosen finding in the main window.
  BroadcastCheckDialog(wxWindow* parent, const EditorSession& session,
                       std::function<void(const BroadcastFinding&)> show);

  // Checks the carousel again and lists what the check finds.
  void Recheck();

  const std::vector<BroadcastFinding>& Findings() const { return m_Findings; }
  wxListCtrl* List() const { return m_List; }
  wxString Summary() const { return m_Summary->GetLabel(); }
  // The chosen finding's line, whole.
  wxString Detail() const { return m_Detail->GetLabel(); }

 private:
  void OnSelected(wxListEvent& event);
  void OnActivate(wxActivateEvent& event);

  const EditorSession& m_Session;
  std::function<void(const BroadcastFinding&)> m_Show;
  std::vector<BroadcastFinding> m_Findings;
  wxStaticText* m_Summary = nullptr;
  wxListCtrl* m_List = nullptr;
  wxStaticText* m_Detail = nullptr;
};
