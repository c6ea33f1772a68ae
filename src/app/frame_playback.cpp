// SPDX-License-Identifier: GPL-3.0-or-later
// View > Play carousel: the window's side of the play, which stops before a
// menu command that changes the page.
#include "carousel_player.h"
#include "command_ids.h"
#include "page_view.h"
#include "wxmiv_frame.h"

void CarouselPlayerDeleter::operator()(CarouselPlayer* player) const { delete player; }

bool wxMIVFrame::IsPlaying() const { return m_Player != nullptr && m_Player->Playing(); }

wxString wxMIVFrame::PlayingStatusText() const {
  return m_Player != nullptr ? m_Player->StatusText() : wxString();
}

bool wxMIVFrame::TryBefore(wxEvent& event) {
  // The command then works on the subpage that the play left shown.
  if (event.GetEventType() == wxEVT_MENU && IsPlaying() && !CarouselPlayer::KeepsPlaying(event.GetId())) {
    m_Player->Stop();
  }
  return wxFrame::TryBefore(event);
}

void wxMIVFrame::OnPlayCarousel(wxCommandEvent&) {
  if (IsPlaying()) {
    m_Player->Stop();
    return;
  }
  if (m_Player == nullptr) {
    m_Player.reset(new CarouselPlayer(*m_Session, *m_View, [this] { CommandDone(); }));
  }
  m_Player->Start();
  CommandDone();
}

void wxMIVFrame::SyncPlayback() {
  if (m_Player != nullptr) m_Player->StopIfReplaced();
  if (m_PlayItem != nullptr && m_PlayItem->IsChecked() != IsPlaying()) m_PlayItem->Check(IsPlaying());
}
