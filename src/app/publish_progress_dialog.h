// SPDX-License-Identifier: GPL-3.0-or-later
// The notice of a publish in progress: what goes where, how far it got, and
// a Cancel button. It does not block its window, which can be edited while
// a slow server takes its time.
#pragma once

#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/gauge.h>
#include <wx/stattext.h>
#include <wx/timer.h>

#include <chrono>
#include <functional>

#include "publish/transfer_control.h"

class PublishProgressDialog : public wxDialog {
 public:
  // `what` says what is sent where. The dialog asks `progress` for the
  // figures a few times a second, and calls `cancel` when the user cancels.
  // It appears only once a publish has taken a moment, so that a quick one
  // does not flash a window.
  PublishProgressDialog(wxWindow* parent, const wxString& what,
                        std::function<TransferControl::Progress()> progress, std::function<void()> cancel);

  // Forgets the publish, which is over: no more questions or cancels.
  void Detach();

  // For the window's tests.
  wxButton* CancelButton() const { return m_Cancel; }
  wxGauge* Gauge() const { return m_Gauge; }
  const wxStaticText* Figures() const { return m_Figures; }

 private:
  void OnTick(wxTimerEvent& event);
  void OnCancel(wxCommandEvent& event);
  void OnClose(wxCloseEvent& event);
  void ShowFigures(const TransferControl::Progress& progress);

  std::function<TransferControl::Progress()> m_Progress;
  std::function<void()> m_OnCancel;
  wxGauge* m_Gauge = nullptr;
  wxStaticText* m_Figures = nullptr;
  wxButton* m_Cancel = nullptr;
  wxTimer m_Timer;
  std::chrono::steady_clock::time_point m_ShowAt;
};
