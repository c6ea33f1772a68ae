// SPDX-License-Identifier: GPL-3.0-or-later
// The window's size: the display font fitted to the client area, the size of
// the first start, and a saved geometry kept on a screen.
#include <wx/display.h>

#include <algorithm>

#include "display_font.h"
#include "page/page_geometry.h"
#include "wxmiv_frame.h"

namespace {

constexpr int kSmallestPoints = 8;
constexpr int kLargestPoints = 99;
// The sample whose extent gives the cell size: 40 cells of the widest capitals.
const wxString kSampleText = "AAAAAAAAAABBBBBBBBBBCCCCCCCCCCDDDDDDDDDD";
// Cell height that a window of the first start is sized for.
constexpr int kFirstStartCellHeight = 23;

// The client area of the display that shows most of `window`, or of the
// first display when none does.
wxRect DisplayAreaOf(const wxWindow* window) {
  const int index = wxDisplay::GetFromWindow(window);
  return wxDisplay(static_cast<unsigned>(std::max(index, 0))).GetClientArea();
}

}  // namespace

wxSize wxMIVFrame::TextExtent(int points) {
  points = std::clamp(points, kSmallestPoints, kLargestPoints);
  wxSize& extent = m_TextExtents[points - kSmallestPoints];
  if (extent == wxSize(0, 0)) {
    const wxFont font = CreateDisplayFont(points);
    GetTextExtent(kSampleText, &extent.x, &extent.y, nullptr, nullptr, &font);
  }
  return extent;
}

wxSize wxMIVFrame::PageSizeAt(int points) {
  const wxSize extent = TextExtent(points);
  return {extent.x / kColumns * kColumns, extent.y * kDisplayRows};
}

void wxMIVFrame::FitFontToWindow(int width, int height) {
  if (!m_TextExtentsReady) return;
  // The largest size, counting up from the smallest, at which the 25 rows of
  // 40 cells fit the client area whole.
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

void wxMIVFrame::OnSize(wxSizeEvent&) {
  // Not passed on: the page is drawn, not laid out. The menu bar and the
  // status bar take their share of the window; the page gets the rest.
  const wxSize client = GetClientSize();
  FitFontToWindow(client.x, client.y);
}

wxSize wxMIVFrame::FirstStartClientSize() {
  // What the window needs around its client area: menu bar, status bar and,
  // as far as the toolkit knows them yet, the window manager's frame.
  const wxSize around = GetSize() - GetClientSize();
  const wxRect screen = DisplayAreaOf(this);
  int points = kSmallestPoints;
  for (int p = kSmallestPoints + 1; p <= kLargestPoints; ++p) {
    const wxSize page = PageSizeAt(p);
    if (TextExtent(p).y > kFirstStartCellHeight || page.x + around.x > screen.width ||
        page.y + around.y > screen.height) {
      break;
    }
    points = p;
  }
  return PageSizeAt(points);
}

void wxMIVFrame::KeepGeometryOnScreen() {
  // A client area that cannot show the page at its smallest is no saved
  // size to keep: the window starts at the first start's size.
  const wxSize smallest = PageSizeAt(kSmallestPoints);
  const wxSize client = GetClientSize();
  if (client.x < smallest.x || client.y < smallest.y) SetClientSize(FirstStartClientSize());

  // No bigger than the display it opens on, and on it.
  const wxRect area = DisplayAreaOf(this);
  wxRect rect = GetRect();
  rect.width = std::min(rect.width, area.width);
  rect.height = std::min(rect.height, area.height);
  rect.x = std::clamp(rect.x, area.x, area.x + area.width - rect.width);
  rect.y = std::clamp(rect.y, area.y, area.y + area.height - rect.height);
  if (rect != GetRect()) SetSize(rect);
}
