// SPDX-License-Identifier: GPL-3.0-or-later
// The view's paint: the shown subpage as a teletext screen, composed as
// pixels from the display decisions (with the glyphs and composition that
// the pictures of wxmiv-tool render use) and copied to the window in one go.
#include <wx/dcbuffer.h>
#include <wx/graphics.h>
#include <wx/image.h>
#include <wx/toplevel.h>

#include <ctime>
#include <vector>

#ifdef WXMIV_HAVE_CAIRO
#include <cairo.h>
#endif

#include "display/receiver_view.h"
#include "editor/editor_session.h"
#include "page_view.h"

namespace {

// Copies the page's pixels onto `dc` in one operation. GTK draws through
// cairo, which takes the pixels as they are; the toolkit's own bitmaps would
// convert them twice on every paint.
void BlitPixels(wxDC& dc, const Pixel* pixels, int width, int height, std::vector<unsigned char>& rgb) {
  if (width <= 0 || height <= 0) return;
#ifdef WXMIV_HAVE_CAIRO
  wxGraphicsContext* context = dc.GetGraphicsContext();
  auto* cr = context != nullptr ? static_cast<cairo_t*>(context->GetNativeContext()) : nullptr;
  if (cr != nullptr && cairo_format_stride_for_width(CAIRO_FORMAT_RGB24, width) == width * 4) {
    // Cairo only reads the pixels; the surface lives for this paint alone.
    auto* data = reinterpret_cast<unsigned char*>(const_cast<Pixel*>(pixels));
    cairo_surface_t* surface =
        cairo_image_surface_create_for_data(data, CAIRO_FORMAT_RGB24, width, height, width * 4);
    cairo_save(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_surface(cr, surface, 0, 0);
    cairo_rectangle(cr, 0, 0, width, height);
    cairo_fill(cr);
    cairo_restore(cr);
    cairo_surface_destroy(surface);
    return;
  }
#endif
  // Without cairo: through a toolkit bitmap, which costs two conversions.
  const std::size_t count = static_cast<std::size_t>(width) * height;
  rgb.resize(count * 3);
  unsigned char* out = rgb.data();
  for (const Pixel* p = pixels; p != pixels + count; ++p) {
    *out++ = static_cast<unsigned char>(*p >> 16);
    *out++ = static_cast<unsigned char>(*p >> 8);
    *out++ = static_cast<unsigned char>(*p);
  }
  const wxImage image(width, height, rgb.data(), true);
  dc.DrawBitmap(wxBitmap(image), 0, 0);
}

}  // namespace

void PageView::OnPaint(wxPaintEvent&) {
  wxAutoBufferedPaintDC dc(this);
  const wxTopLevelWindow* window = dynamic_cast<wxTopLevelWindow*>(wxGetTopLevelParent(this));
  if (window != nullptr && window->IsIconized()) return;
  PaintPage(dc);
}

const std::tm& PageView::LocalTime() {
  const std::time_t now = std::time(nullptr);
  if (now != m_ClockSecond) {
    m_ClockSecond = now;
    localtime_r(&now, &m_Clock);
  }
  return m_Clock;
}

RenderView PageView::PaintView() {
  // What the page shows is decided from the session alone: a paint changes nothing.
  RenderView view = m_Session.View();
  view.blinkPhase = m_BlinkPhase;
  view.localTime = LocalTime();
  if (m_Presenting) view = ReceiverView(view);
  return view;
}

FlashPhase PageView::PaintPhase() const {
  // Without the focus, flashing stays in its on phase, the fast flash too,
  // unless the carousel plays.
  return FlashPhase{m_BlinkPhase, Blinks() ? m_FastFlashStep : -1};
}

bool PageView::DecideForPaint(const RenderView& view) {
  // The DRCS and object pages count by where they lie: a change forgets the decisions.
  if (m_Session.ServicePageFiles().Changes() != m_ServicePageChanges) {
    m_ServicePageChanges = m_Session.ServicePageFiles().Changes();
    m_Decisions.Forget();
  }
  return m_Decisions.Update(m_Session.Current(), view);
}

void PageView::PrepareFirstPaint() {
  if (m_PreparedPaint.valid()) return;
  DecideForPaint(PaintView());
  const DecidedPage& page = m_Decisions.Page();
  // The area of the paint: the view's client area, as the paint's DC has it.
  const wxSize area = GetClientSize();
  const wxPoint origin = PageOriginWith(page.panels);
  const FlashPhase phase = PaintPhase();
  m_ComposedPhase = phase;
  const int cellWidth = m_CharWidth;
  const int cellHeight = m_CharHeight;
  const bool grid = m_Grid;
  // The first touch of the pixels' memory and the first tiles take a good
  // part of a paint; GTK maps the window meanwhile. Composed here when no
  // thread can be had.
  m_PreparedPaint =
      std::async(std::launch::async | std::launch::deferred,
                 [this, area, origin, phase, cellWidth, cellHeight, grid, &page] {
                   m_Raster.SetGeometry(area.x, area.y, cellWidth, cellHeight, origin.x, origin.y);
                   m_Raster.SetGrid(grid);
                   m_Raster.Compose(page, phase, m_Glyphs);
                 });
}

void PageView::WaitForPreparedPaint() {
  if (m_PreparedPaint.valid()) m_PreparedPaint.get();
}

void PageView::PaintPage(wxDC& dc) {
  WaitForPreparedPaint();
  const bool decided = DecideForPaint(PaintView());
  const DecidedPage& page = m_Decisions.Page();

  const wxSize area = dc.GetSize();
  // The panels as decided, without reading the packets once more.
  const wxPoint origin = PageOriginWith(page.panels);
  m_Raster.SetGeometry(area.x, area.y, m_CharWidth, m_CharHeight, origin.x, origin.y);
  m_Raster.SetGrid(m_Grid);
  const FlashPhase phase = PaintPhase();
  const bool phaseShows =
      page.hasFlash && (phase.slowOn != m_ComposedPhase.slowOn || phase.fastStep != m_ComposedPhase.fastStep);
  // With nothing changed the pixels of the last paint are the page: only the copy remains.
  const bool compose = decided || phaseShows || !m_Raster.PixelsValid();
  if (compose) {
    m_Raster.Compose(page, phase, m_Glyphs);
    m_ComposedPhase = phase;
  }
  // The tracing picture shows where the page is black; it never reaches the raster.
  const Pixel* pixels = m_Tracing.Under(m_Raster, m_CharWidth, m_CharHeight, compose);
  BlitPixels(dc, pixels, m_Raster.Width(), m_Raster.Height(), m_Rgb);
  DrawMarker(dc);
}
