// SPDX-License-Identifier: GPL-3.0-or-later
// The page view: its making, the font fitted to its size, the blink timers
// and the focus.
#include "page_view.h"

#include <algorithm>
#include <ostream>

#include "command_ids.h"
#include "display/receiver_view.h"
#include "display_font.h"
#include "editor/editor_session.h"
#include "page/diagnostics.h"
#include "page/page_geometry.h"

namespace {

constexpr int kBlinkMilliseconds = 456;
// Three steps of the fast flash in each half second.
constexpr int kFastFlashStepMilliseconds = 167;

}  // namespace

PageView::PageView(wxWindow* parent, EditorSession& session) : m_Session(session), m_Glyphs(PageFont()) {
  // The paint covers the whole view; GTK needs to know before the window exists.
  SetBackgroundStyle(wxBG_STYLE_PAINT);
  // Tab and Enter are keys of the page, not of dialog navigation.
  Create(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxWANTS_CHARS | wxBORDER_NONE);
  // The page takes the keys: on GTK a window must be able to hold the focus
  // for any key event to arrive.
  SetCanFocus(true);
  m_BlinkTimer.SetOwner(this, Ids().timer);
  m_BlinkTimer.Start(kBlinkMilliseconds, wxTIMER_CONTINUOUS);
  m_FastFlashTimer.SetOwner(this, Ids().fastFlashTimer);
  BindEvents();
}

PageView::~PageView() {
  // The thread that composes the first paint uses the raster and the glyphs.
  WaitForPreparedPaint();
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
  Bind(wxEVT_LEFT_UP, &PageView::OnButtonUp, this);
  Bind(wxEVT_RIGHT_DOWN, &PageView::OnRightDown, this);
  // A press soon after another and close to it comes as a double click: on
  // the page it is a press like any other, or quick clicks on neighbouring
  // sextants would light only every other one.
  Bind(wxEVT_LEFT_DCLICK, &PageView::OnLeftDown, this);
  Bind(wxEVT_RIGHT_DCLICK, &PageView::OnRightDown, this);
  Bind(wxEVT_RIGHT_UP, &PageView::OnButtonUp, this);
  Bind(wxEVT_MOTION, &PageView::OnMouseMotion, this);
  Bind(wxEVT_MOUSEWHEEL, &PageView::OnMouseWheel, this);
  Bind(wxEVT_SET_FOCUS, &PageView::OnSetFocus, this);
  Bind(wxEVT_KILL_FOCUS, &PageView::OnKillFocus, this);
  Bind(wxEVT_TIMER, &PageView::OnBlinkTimer, this, Ids().timer);
  Bind(wxEVT_TIMER, &PageView::OnFastFlashTimer, this, Ids().fastFlashTimer);
}

void PageView::OnEraseBackground(wxEraseEvent&) {
  // The paint covers everything; letting the toolkit erase first would flicker.
  Diag() << "Erase...\n";
}

void PageView::SetAspect(PageAspect aspect) {
  if (aspect == m_Aspect) return;
  m_Aspect = aspect;
  FitCellsToArea(GetClientSize().x, GetClientSize().y);
}

void PageView::SetZoom(int cellHeight) {
  m_Zoom =
      cellHeight <= kZoomToFit ? kZoomToFit : std::clamp(cellHeight, kSmallestCellHeight, kLargestCellHeight);
  FitCellsToArea(GetClientSize().x, GetClientSize().y);
}

void PageView::SetGrid(bool grid) {
  m_Grid = grid;
  Refresh(false);
}

void PageView::FitCellsToArea(int width, int height) {
  const CellSize cell = m_Zoom == kZoomToFit ? FitCells(m_Aspect, width, height, ShownPanels().ShownColumns())
                                             : CellSizeAt(m_Aspect, m_Zoom);
  m_CharWidth = cell.width;
  m_CharHeight = cell.height;
  Refresh(true);
}

SidePanels PageView::ShownPanels() const {
  const RenderView view = m_Presenting ? ReceiverView(m_Session.View()) : m_Session.View();
  return SidePanelsOf(m_Session.Current(), view);
}

wxSize PageView::PageSizeAt(int cellHeight) const {
  const CellSize cell = CellSizeAt(m_Aspect, cellHeight);
  return {cell.width * ShownPanels().ShownColumns(), cell.height * kDisplayRows};
}

wxPoint PageView::PageOrigin() const { return PageOriginWith(ShownPanels()); }

wxPoint PageView::PageOriginWith(const SidePanels& panels) const {
  const wxSize area = GetClientSize();
  return {std::max(0, (area.x - m_CharWidth * panels.ShownColumns()) / 2),
          std::max(0, (area.y - m_CharHeight * kDisplayRows) / 2)};
}

wxSize PageView::DoGetBestClientSize() const { return PageSizeAt(m_CharHeight); }

wxPoint PageView::CellOrigin() const {
  const wxPoint origin = PageOrigin();
  return {origin.x + ShownPanels().left * m_CharWidth, origin.y};
}

void PageView::OnSize(wxSizeEvent&) {
  // The page is drawn, not laid out: the cells follow the view's size.
  const wxSize client = GetClientSize();
  FitCellsToArea(client.x, client.y);
}

void PageView::OnSetFocus(wxFocusEvent& event) {
  m_HasFocus = true;
  event.Skip();
}

void PageView::OnKillFocus(wxFocusEvent& event) {
  m_HasFocus = false;
  m_AltAlone = false;
  m_AltGrHeld = false;
  event.Skip();
}

void PageView::OnBlinkTimer(wxTimerEvent&) {
  // Without the focus the phase stays on: the cursor is shown steadily.
  m_BlinkPhase = !(m_BlinkPhase && Blinks());
  Refresh(true);
}

void PageView::OnFastFlashTimer(wxTimerEvent&) {
  m_FastFlashStep = (m_FastFlashStep + 1) % 3;
  Refresh(false);
}

void PageView::OnIdle(wxIdleEvent& event) {
  event.Skip();
  // The fast flash timer runs while the page on show needs it.
  const bool needed = m_Decisions.Page().hasFastFlash && Blinks();
  if (needed == m_FastFlashTimer.IsRunning()) return;
  if (needed) {
    m_FastFlashTimer.Start(kFastFlashStepMilliseconds, wxTIMER_CONTINUOUS);
  } else {
    m_FastFlashTimer.Stop();
  }
}
