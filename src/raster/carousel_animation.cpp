// SPDX-License-Identifier: GPL-3.0-or-later
#include "raster/carousel_animation.h"

#include <algorithm>

#include "display/receiver_view.h"
#include "page/ttx_carousel.h"

// Plays a carousel as a source that is asked for one frame at a time. The constructor visits every
// subpage to find the widest side panels, so that all frames share one size. Next composes a
// subpage only when the one before has used up its time, and Rewind drops the image so that the
// following Next starts again at the first subpage.
CarouselFrames::CarouselFrames(const TTXCarousel& carousel, const RenderView& view, GlyphMasks& glyphs,
                               int cellWidth, int cellHeight)
    : m_Carousel(carousel),
      m_View(ReceiverView(view)),
      m_Composer(glyphs),
      m_CellWidth(std::max(cellWidth, 0)),
      m_CellHeight(std::max(cellHeight, 0)) {
  for (int n = 0; n < carousel.Count(); ++n)
    m_Panels = WidestPanels(m_Panels, SidePanelsOf(carousel.SubPage(n), m_View));
}

void CarouselFrames::Rewind() {
  m_SubPage = -1;
  m_Frame = 0;
  m_TimeLeft = 0;
  m_Image = nullptr;
}

bool CarouselFrames::Next(const Pixel*& pixels, int& centiseconds) {
  // A loop rather than a single test, so that a subpage with no time or no frames is passed over.
  while (m_Image == nullptr || m_TimeLeft == 0 || m_Image->frames.empty()) {
    if (m_SubPage + 1 >= m_Carousel.Count()) return false;
    ++m_SubPage;
    const TTXPage& page = m_Carousel.SubPage(m_SubPage);
    m_Image = &m_Composer.Compose(page, m_View, m_CellWidth, m_CellHeight, true, m_Panels);
    m_Frame = 0;
    m_TimeLeft = SubPageShowCentiseconds(page);
  }
  // A steady subpage is one frame for all its time; a flashing one goes
  // round its phases, the last cut short where the subpage's time ends.
  const ImageFrame& frame = m_Image->frames[m_Frame];
  const int phase = frame.delayCentiseconds > 0 ? frame.delayCentiseconds : m_TimeLeft;
  // With phases of 50 and 120 left, three calls give 50, 50 and 20.
  centiseconds = std::min(phase, m_TimeLeft);
  m_TimeLeft -= centiseconds;
  m_Frame = (m_Frame + 1) % m_Image->frames.size();
  pixels = frame.pixels.data();
  return true;
}
