// SPDX-License-Identifier: GPL-3.0-or-later
// The page view: its making, the font fitted to its size, the blink timers
// and the focus.
#include "page_view.h"

#include <algorithm>
#include <ostream>

#include "command_ids.h"
#include "display_font.h"
#include "page/diagnostics.h"
#include "page/page_geometry.h"

namespace {

constexpr int kStartPoints = 10;
constexpr int kSmallestPoints = 8;
constexpr int kLargestPoints = 99;
// The sample whose extent gives the cell size: 40 cells of the widest capitals.
const wxString kSampleText = "AAAAAAAAAABBBBBBBBBBCCCCCCCCCCDDDDDDDDDD";
constexpr int kBlinkMilliseconds = 456;
// Three steps of the fast flash in each half second.
constexpr int kFastFlashStepMilliseconds = 167;

}  // namespace

PageView::PageView(wxWindow* parent, EditorSession& session)
    : m_Session(session), m_Decided(std::make_unique<DecidedPage>()) {
  // The paint covers the whole view; GTK needs to know before the window exists.
  SetBackgroundStyle(wxBG_STYLE_PAINT);
  // Tab and Enter are keys of the page, not of dialog navigation.
  Create(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxWANTS_CHARS | wxBORDER_NONE);
  // The page takes the keys: on GTK a window must be able to hold the focus
  // for any key event to arrive.
  SetCanFocus(true);
  SetFont(CreateDisplayFont(kStartPoints));
  m_BlinkTimer.SetOwner(this, Ids().timer);
  m_BlinkTimer.Start(kBlinkMilliseconds, wxTIMER_CONTINUOUS);
  m_FastFlashTimer.SetOwner(this, Ids().fastFlashTimer);
  BindEvents();
}

PageView::~PageView() {
  m_BlinkTimer.Stop();
  m_FastFlashTimer.Stop();
}

void PageView::BindEvents() {
  Bind(wxEVT_PAINT, &PageView::OnPaint, this);
  Bind(wxEVT_ERASE_BACKGROUND, &PageView::OnEraseBackground, this);
  Bind(wxEVT_SIZE, &PageView::OnSize, this);
  Bind(wxEVT_IDLE, &PageView::OnIdle, this);
  Bind(wxEVT_KEY_DOWN, &PageView::OnKeyDown, this);
  Bind(wxEVT_KEY_UP, &PageView::OnKeyUp, this);
  Bind(wxEVT_CHAR, &PageView::OnChar, this);
  Bind(wxEVT_LEFT_DOWN, &PageView::OnLeftDown, this);
  Bind(wxEVT_LEFT_UP, &PageView::OnLeftUp, this);
  Bind(wxEVT_MOTION, &PageView::OnMouseMotion, this);
  Bind(wxEVT_MOUSEWHEEL, &PageView::OnMouseWheel, this);
  Bind(wxEVT_SET_FOCUS, &PageView::OnSetFocus, this);
  Bind(wxEVT_KILL_FOCUS, &PageView::OnKillFocus, this);
  Bind(wxEVT_TIMER, &PageView::OnBlinkTimer, this, Ids().timer);
  Bind(wxEVT_TIMER, &PageView::OnFastFlashTimer, this, Ids().fastFlashTimer);
}

void PageView::OnEraseBackground(wxEraseEvent&) {
  // The paint covers everything; letting the toolkit erase first would flicker.
  Diag() << "Erase..." << std::endl;
}

wxSize PageView::TextExtent(int points) {
  points = std::clamp(points, kSmallestPoints, kLargestPoints);
  wxSize& extent = m_TextExtents[static_cast<std::size_t>(points - kSmallestPoints)];
  if (extent == wxSize(0, 0)) {
    const wxFont font = CreateDisplayFont(points);
    GetTextExtent(kSampleText, &extent.x, &extent.y, nullptr, nullptr, &font);
  }
  return extent;
}

wxSize PageView::PageSizeAt(int points) {
  const wxSize extent = TextExtent(points);
  return {extent.x / kColumns * kColumns, extent.y * kDisplayRows};
}

void PageView::FitFontToWindow(int width, int height) {
  // The largest size, counting up from the smallest, at which the 25 rows of
  // 40 cells fit the area whole.
  int points = kSmallestPoints;
  while (points < kLargestPoints) {
    const wxSize page = PageSizeAt(points + 1);
    if (page.x > width || page.y > height) break;
    ++points;
  }
  wxFont font = GetFont();
  font.SetPointSize(points);
  SetFont(font);
  int textWidth = 0;
  int textHeight = 0;
  GetTextExtent(kSampleText, &textWidth, &textHeight);
  m_CharHeight = textHeight;
  m_CharWidth = textWidth / kColumns;
  Refresh(true);
}

void PageView::OnSize(wxSizeEvent&) {
  // The page is drawn, not laid out: the font follows the view's size.
  const wxSize client = GetClientSize();
  FitFontToWindow(client.x, client.y);
}

void PageView::OnSetFocus(wxFocusEvent& event) {
  m_HasFocus = true;
  event.Skip();
}

void PageView::OnKillFocus(wxFocusEvent& event) {
  m_HasFocus = false;
  m_AltAlone = false;
  event.Skip();
}

void PageView::OnBlinkTimer(wxTimerEvent&) {
  // Without the focus the phase stays on: the cursor is shown steadily.
  m_BlinkPhase = !(m_BlinkPhase && m_HasFocus);
  Refresh(true);
}

void PageView::OnFastFlashTimer(wxTimerEvent&) {
  m_FastFlashStep = (m_FastFlashStep + 1) % 3;
  Refresh(false);
}

void PageView::OnIdle(wxIdleEvent& event) {
  event.Skip();
  // The fast flash timer runs while the page on show needs it.
  const bool needed = m_Decided->hasFastFlash && m_HasFocus;
  if (needed == m_FastFlashTimer.IsRunning()) return;
  if (needed) {
    m_FastFlashTimer.Start(kFastFlashStepMilliseconds, wxTIMER_CONTINUOUS);
  } else {
    m_FastFlashTimer.Stop();
  }
}
