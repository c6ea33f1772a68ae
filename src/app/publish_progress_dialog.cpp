// SPDX-License-Identifier: GPL-3.0-or-later
#include "publish_progress_dialog.h"

#include <wx/intl.h>
#include <wx/sizer.h>

#include <utility>

namespace {

// A publish that ends within this time shows no notice at all.
constexpr std::chrono::milliseconds kQuietTime{300};
constexpr int kTickMilliseconds = 100;
constexpr int kGaugeRange = 1000;
// The bytes handed to the network fill the bar this far; the rest is the
// server's word that it has them all, which a slow server gives long after.
constexpr int kSentPart = 950;

// Rounds up to whole kilobytes, so that any started one counts: 1 byte gives 1 KB, 1024 give 1 KB
// and 1025 give 2 KB, while 0 stays 0 KB.
wxString Kilobytes(std::uint64_t bytes) {
  return wxString::Format("%llu KB", static_cast<unsigned long long>((bytes + 1023) / 1024));
}

}  // namespace

// Builds the dialog hidden and starts the timer; it is OnTick that shows it, once m_ShowAt has
// passed.
PublishProgressDialog::PublishProgressDialog(wxWindow* parent, const wxString& what,
                                             std::function<TransferControl::Progress()> progress,
                                             std::function<void()> cancel)
    : wxDialog(parent, wxID_ANY, _("Publishing"), wxDefaultPosition, wxDefaultSize, wxCAPTION | wxCLOSE_BOX,
               "publish-progress"),
      m_Progress(std::move(progress)),
      m_OnCancel(std::move(cancel)),
      m_Timer(this),
      m_ShowAt(std::chrono::steady_clock::now() + kQuietTime) {
  auto* column = new wxBoxSizer(wxVERTICAL);
  column->Add(new wxStaticText(this, wxID_ANY, what), wxSizerFlags().Border(wxALL, 12));
  m_Gauge = new wxGauge(this, wxID_ANY, kGaugeRange, wxDefaultPosition, wxSize(320, -1));
  column->Add(m_Gauge, wxSizerFlags().Expand().Border(wxLEFT | wxRIGHT, 12));
  m_Figures = new wxStaticText(this, wxID_ANY, _("Connecting..."));
  column->Add(m_Figures, wxSizerFlags().Border(wxALL, 12));
  m_Cancel = new wxButton(this, wxID_CANCEL, _("Cancel"));
  column->Add(m_Cancel, wxSizerFlags().Right().Border(wxLEFT | wxRIGHT | wxBOTTOM, 12));
  SetSizerAndFit(column);
  CentreOnParent();

  Bind(wxEVT_TIMER, &PublishProgressDialog::OnTick, this);
  Bind(wxEVT_BUTTON, &PublishProgressDialog::OnCancel, this, wxID_CANCEL);
  Bind(wxEVT_CLOSE_WINDOW, &PublishProgressDialog::OnClose, this);
  m_Timer.Start(kTickMilliseconds);
}

// With both callbacks empty, OnTick and OnCancel return at once, so a tick or click that still
// arrives does nothing.
void PublishProgressDialog::Detach() {
  m_Timer.Stop();
  m_Progress = nullptr;
  m_OnCancel = nullptr;
}

void PublishProgressDialog::ShowFigures(const TransferControl::Progress& progress) {
  if (progress.sent == 0 && !progress.stored) return;
  if (progress.stored) {
    m_Gauge->SetValue(kGaugeRange);
    m_Figures->SetLabel(wxString::Format(_("%s sent and stored"), Kilobytes(progress.total)));
    return;
  }
  m_Gauge->SetValue(progress.total > 0 ? static_cast<int>(progress.sent * kSentPart / progress.total) : 0);
  if (progress.total > 0 && progress.sent >= progress.total) {
    m_Figures->SetLabel(
        wxString::Format(_("Waiting for the server to confirm: %s sent"), Kilobytes(progress.total)));
    return;
  }
  m_Figures->SetLabel(
      wxString::Format(_("%s of %s sent"), Kilobytes(progress.sent), Kilobytes(progress.total)));
}

void PublishProgressDialog::OnTick(wxTimerEvent&) {
  if (!m_Progress) return;
  // A disabled button means a cancel is under way; new figures would overwrite "Cancelling...".
  if (m_Cancel->IsEnabled()) ShowFigures(m_Progress());
  // Checked once a tick, so the dialog appears on the first tick at or after the quiet time.
  if (!IsShown() && std::chrono::steady_clock::now() >= m_ShowAt) Show();
}

void PublishProgressDialog::OnCancel(wxCommandEvent&) {
  if (!m_OnCancel) return;
  m_OnCancel();
  m_Cancel->Disable();
  m_Figures->SetLabel(_("Cancelling..."));
}

// The close box cancels, as the button does; the window goes when the
// publish has ended.
void PublishProgressDialog::OnClose(wxCloseEvent& event) {
  // A close that cannot be refused goes on to the toolkit's own handling.
  if (!event.CanVeto()) {
    event.Skip();
    return;
  }
  event.Veto();
  wxCommandEvent cancel(wxEVT_BUTTON, wxID_CANCEL);
  OnCancel(cancel);
}
