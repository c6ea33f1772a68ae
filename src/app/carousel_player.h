// SPDX-License-Identifier: GPL-3.0-or-later
// View > Play carousel: the session's subpages shown in turn, each for the
// time its cycle time asks (SubPageShowCentiseconds), after the last the
// first again, as a receiver shows a carousel, the page drawn as the
// receiver draws it. The play moves the session's shown subpage, so that it
// stops where the author may edit it: at the first key or click on the page,
// at a menu command that changes the page, or when the carousel is replaced.
#pragma once

#include <wx/event.h>
#include <wx/string.h>
#include <wx/timer.h>

#include <functional>

class EditorSession;
class PageView;
class TTXCarousel;

class CarouselPlayer : public wxEvtHandler {
 public:
  // `shown` runs after the play has shown another subpage or stopped, for
  // the window to follow. The session and the view must outlive the player
  // while it plays.
  CarouselPlayer(EditorSession& session, PageView& view, std::function<void()> shown);
  ~CarouselPlayer() override;
  CarouselPlayer(const CarouselPlayer&) = delete;
  CarouselPlayer& operator=(const CarouselPlayer&) = delete;

  // Starts with the shown subpage, whose time begins now.
  void Start();
  void Stop();
  bool Playing() const { return m_Carousel != nullptr; }
  // The play has outlived its carousel (Open, New, Reload or a file dropped
  // on the window replaced it): it stops. True when it did.
  bool StopIfReplaced();
  // What the status bar says while the play runs.
  wxString StatusText() const;
  // Whether the menu command `id` leaves the play running: those that only
  // change how the page is drawn or write it elsewhere. Every other command
  // stops the play before it runs.
  static bool KeepsPlaying(int id);

 private:
  void OnTimer(wxTimerEvent& event);
  // Shows the shown subpage for its time, from now.
  void ShowFor();

  EditorSession& m_Session;
  PageView& m_View;
  std::function<void()> m_Shown;
  wxTimer m_Timer;
  // The carousel being played, or null.
  const TTXCarousel* m_Carousel = nullptr;
};
