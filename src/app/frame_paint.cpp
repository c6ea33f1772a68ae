// The paint handler: the current subpage as a teletext screen, composed as
// pixels from the display decisions and copied to the window in one go.
#include <wx/dcbuffer.h>
#include <wx/image.h>

#include <ctime>

#include "display/character_sets.h"
#include "display/header_fill.h"
#include "page/ttx_line.h"
#include "page/ttx_page.h"
#include "wxmiv_frame.h"

namespace {

// Paints the current subpage from a snapshot of the frame's state. PaintPage() copies that state
// into a RenderView, DecidePage() turns it into m_Decided, and glyphs and pixels are made from
// those decisions alone. OnIdleFastFlash() reads m_Decided afterwards to run or stop its timer.
std::tm LocalTimeNow() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return local;
}

}  // namespace

void wxMIVFrame::OnPaint(wxPaintEvent&) {
  // Made before the early return, because a paint handler must create its paint DC even when it
  // draws nothing.
  wxAutoBufferedPaintDC dc(this);
  if (IsIconized()) return;
  PaintPage(dc);
}

void wxMIVFrame::PaintPage(wxDC& dc) {
  if (m_CurrentPage == nullptr || m_RootPage == nullptr) return;
  RenderView view;
  view.showHeader = ShowHeader();
  view.cursor = m_CursorPoint;
  view.subPixel = m_SubPixelPoint;
  view.cursorIsAlpha = m_CursorIsAlpha;
  view.selectStart = m_SelectStart;
  view.selectEnd = m_SelectEnd;
  view.blinkPhase = m_BlinkPhase;
  view.reveal = m_Reveal;
  view.showControlCodes = m_ShowControlCodes;
  view.rootPageNumber = m_RootPage->GetPageNumber();
  view.localTime = LocalTimeNow();
  DecidePage(*m_CurrentPage, view, *m_Decided);

  const wxSize area = dc.GetSize();
  // Pixels kept from an earlier paint would still show the old glyphs.
  if (m_Glyphs.SetFont(GetFont(), m_CharWidth, m_CharHeight)) m_Pixels.Invalidate();
  m_Pixels.SetGeometry(area.x, area.y, m_CharWidth, m_CharHeight);
  PagePixels::CollectCharacters(*m_Decided, m_Characters);
  // Compose() draws with these glyphs, so they are prepared first.
  m_Glyphs.Prepare(m_Characters);
  m_Pixels.Compose(*m_Decided, m_BlinkPhase, m_Glyphs);
  if (m_Pixels.Width() > 0 && m_Pixels.Height() > 0) {
    // The last argument leaves the buffer with m_Pixels: the image neither copies nor frees it.
    const wxImage image(m_Pixels.Width(), m_Pixels.Height(), m_Pixels.Data(), true);
    dc.DrawBitmap(wxBitmap(image), 0, 0);
  }
  UpdateStatusLine();
}

void wxMIVFrame::FillHeaderLine(TTXLine& row) {
  ::FillHeaderLine(row, m_RootPage != nullptr ? m_RootPage->GetPageNumber() : kUnnumberedPage,
                   LocalTimeNow());
}

// Empty without a current subpage.
wxString wxMIVFrame::GetDisplayCharacter(int code) const {
  if (m_CurrentPage == nullptr) return wxString();
  const char16_t character = MapCharacter(code, m_CurrentPage->GetLanguage(), m_CurrentPage->GetRegion());
  return wxString(wxUniChar(static_cast<unsigned int>(character)));
}
