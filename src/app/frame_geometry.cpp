// SPDX-License-Identifier: GPL-3.0-or-later
// The window's size: the size of the first start, and a saved geometry kept
// on a screen. The page view fits its cells to whatever it is given.
#include <wx/display.h>

#include <algorithm>

#include "page_view.h"
#include "wxmiv_frame.h"

namespace {

// Cell height that a window of the first start is sized for: the font's
// own, where every dot of it covers whole pixels.
constexpr int kFirstStartCellHeight = 20;

// The client area of the display that shows most of `window`, or of the
// first display when none does.
wxRect DisplayAreaOf(const wxWindow* window) {
  const int index = wxDisplay::GetFromWindow(window);
  return wxDisplay(static_cast<unsigned>(std::max(index, 0))).GetClientArea();
}

}  // namespace

wxSize wxMIVFrame::FirstStartClientSize() {
  // What the window needs around its client area: menu bar, status bar and,
  // as far as the toolkit knows them yet, the window manager's frame.
  const wxSize around = GetSize() - GetClientSize();
  const wxRect screen = DisplayAreaOf(this);
  int cellHeight = m_View->Zoom() != PageView::kZoomToFit ? m_View->Zoom() : kFirstStartCellHeight;
  while (cellHeight > kSmallestCellHeight) {
    const wxSize page = m_View->PageSizeAt(cellHeight);
    if (page.x + around.x <= screen.width && page.y + around.y <= screen.height) break;
    --cellHeight;
  }
  return m_View->PageSizeAt(cellHeight);
}

void wxMIVFrame::KeepGeometryOnScreen() {
  // A client area that cannot show the page at its smallest is no saved
  // size to keep: the window starts at the first start's size.
  const wxSize smallest = m_View->PageSizeAt(kSmallestCellHeight);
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
