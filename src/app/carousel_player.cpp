// SPDX-License-Identifier: GPL-3.0-or-later
#include "carousel_player.h"

#include <wx/intl.h>

#include "command_ids.h"
#include "display/receiver_view.h"
#include "editor/editor_session.h"
#include "page/ttx_carousel.h"
#include "page_view.h"

// Steps the session through its subpages on a one-shot timer, set anew after each step so that
// each subpage gets its own time. Start keeps the address of the carousel, which doubles as the
// playing flag; Stop, or the view's callback, clears it. A tick that finds another carousel in the
// session stops the play instead of stepping.
CarouselPlayer::CarouselPlayer(EditorSession& session, PageView& view, std::function<void()> shown)
    : m_Session(session), m_View(view), m_Shown(std::move(shown)) {
  m_Timer.SetOwner(this);
  Bind(wxEVT_TIMER, &CarouselPlayer::OnTimer, this);
}

// The view may be gone by now (the window destroys it first): only the timer stops.
CarouselPlayer::~CarouselPlayer() { m_Timer.Stop(); }

void CarouselPlayer::Start() {
  m_Carousel = &m_Session.Carousel();
  m_View.StartPresenting([this] {
    // A key or click on the page: the view has stopped presenting.
    m_Timer.Stop();
    m_Carousel = nullptr;
    m_Shown();
  });
  ShowFor();
}

void CarouselPlayer::Stop() {
  if (!Playing()) return;
  m_Timer.Stop();
  // Cleared before the view and m_Shown are called, so that Playing() is already false for them.
  m_Carousel = nullptr;
  m_View.StopPresenting();
  m_Shown();
}

bool CarouselPlayer::StopIfReplaced() {
  // Only the addresses are compared: edits within the same carousel do not count as a replacement.
  if (!Playing() || m_Carousel == &m_Session.Carousel()) return false;
  Stop();
  return true;
}

// Centiseconds times 10 are the timer's milliseconds: 800 gives 8000, or 8 seconds.
void CarouselPlayer::ShowFor() { m_Timer.StartOnce(SubPageShowCentiseconds(m_Session.Current()) * 10); }

void CarouselPlayer::OnTimer(wxTimerEvent&) {
  if (!Playing() || StopIfReplaced()) return;
  const int count = m_Session.SubPageCount();
  // With 3 subpages, index 2 goes to 3 % 3 = 0, the first again.
  m_Session.ShowSubPage((m_Session.SubPageIndex() + 1) % count);
  ShowFor();
  m_Shown();
}

wxString CarouselPlayer::StatusText() const {
  // Short enough for the status bar of a window the page's own size.
  const TTXPage& page = m_Session.Current();
  // Whole seconds only: 250 centiseconds are shown as 2.
  const int seconds = SubPageShowCentiseconds(page) / 100;
  const wxString time =
      page.GetTimedMode() == 'C'
          ? wxString::Format(wxPLURAL("%d cycle (%d s)", "%d cycles (%d s)", page.GetCycleTime()),
                             page.GetCycleTime(), seconds)
          : wxString::Format(wxPLURAL("%d second", "%d seconds", seconds), seconds);
  return wxString::Format(_("Playing subpage %d/%d for %s; a key stops it"), m_Session.SubPageIndex() + 1,
                          m_Session.SubPageCount(), time);
}

// A command added to CommandIds stops the play unless it is also named here.
bool CarouselPlayer::KeepsPlaying(int id) {
  const CommandIds& ids = Ids();
  for (int keeps :
       {ids.playCarousel,    ids.zoomIn,      ids.zoomOut,       ids.zoomFit,     ids.aspect[0],
        ids.aspect[1],       ids.aspect[2],   ids.aspectMenu,    ids.grid,        ids.level[0],
        ids.level[1],        ids.level[2],    ids.toggleConceal, ids.exportImage, ids.exportAnimation,
        ids.exportPage,      ids.copy,        ids.fileSave,      ids.fileSaveAs,  ids.publish,
        ids.publishSettings, ids.specialKeys, ids.about,         ids.newWindow}) {
    if (id == keeps) return true;
  }
  return false;
}
