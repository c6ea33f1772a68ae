// SPDX-License-Identifier: GPL-3.0-or-later
#include "raster/page_image.h"

#include <algorithm>

#include "page/ttx_page.h"
#include "raster/glyph_masks.h"
#include "raster/page_raster.h"

// Turns a page into the frames of a picture. Compose decides the page once, sizes the raster, then
// calls AddFrame for each flash phase; AddFrame draws into the one shared raster and copies its
// pixels out, because the next phase draws over them. While frames are being added, m_FrameCount
// and not the vector's size tells how many belong to the current picture.
PageImageComposer::PageImageComposer(GlyphMasks& glyphs)
    : m_Glyphs(glyphs),
      m_Decided(std::make_unique<DecidedPage>()),
      m_Raster(std::make_unique<PageRaster>()) {}

PageImageComposer::~PageImageComposer() = default;

void PageImageComposer::AddFrame(FlashPhase phase, int delay) {
  m_Raster->Compose(*m_Decided, phase, m_Glyphs);
  const Pixel* pixels = m_Raster->Data();
  const std::size_t count = static_cast<std::size_t>(m_Image.width) * m_Image.height;
  // Both sides hold `count` pixels, since Compose resets m_FrameCount before it changes the
  // picture's size.
  if (m_FrameCount > 0) {
    ImageFrame& last = m_Image.frames[m_FrameCount - 1];
    if (std::equal(pixels, pixels + count, last.pixels.begin())) {
      last.delayCentiseconds += delay;
      return;
    }
  }
  if (m_Image.frames.size() <= m_FrameCount) m_Image.frames.emplace_back();
  ImageFrame& frame = m_Image.frames[m_FrameCount++];
  frame.pixels.assign(pixels, pixels + count);
  frame.delayCentiseconds = delay;
}

const PageImage& PageImageComposer::Compose(const TTXPage& page, const RenderView& view, int cellWidth,
                                            int cellHeight, bool animate, SidePanels frame) {
  m_FrameCount = 0;
  cellWidth = std::max(cellWidth, 0);
  cellHeight = std::max(cellHeight, 0);
  DecidePage(page, view, *m_Decided);
  const SidePanels& panels = m_Decided->panels;
  frame = WidestPanels(frame, panels);
  m_Image.width = cellWidth * frame.ShownColumns();
  m_Image.height = cellHeight * kDisplayRows;
  if (m_Image.width > 0 && m_Image.height > 0) {
    m_Decided->cursor.visible = false;
    m_Decided->selection = DecidedSelection();
    // A wider left panel in the frame moves the page right: 8 columns against 0, with 12-pixel
    // cells, gives an origin of 96.
    m_Raster->SetGeometry(m_Image.width, m_Image.height, cellWidth, cellHeight,
                          (frame.left - panels.left) * cellWidth);
    if (!animate || !m_Decided->hasFlash) {
      AddFrame(FlashPhase{true, -1}, 0);
    } else {
      // The fast flash takes three steps in each phase of the slow one, their
      // delays adding up to the phase's.
      const int steps = m_Decided->hasFastFlash ? 3 : 1;
      for (bool slowOn : {true, false}) {
        for (int step = 0; step < steps; ++step) {
          // Subtracting rounded-down running totals loses nothing: 46 in three steps gives 15, 15
          // and 16.
          const int delay =
              kSlowFlashCentiseconds * (step + 1) / steps - kSlowFlashCentiseconds * step / steps;
          AddFrame(FlashPhase{slowOn, m_Decided->hasFastFlash ? step : -1}, delay);
        }
      }
    }
  }
  // Drops frames left over from a longer earlier picture; a zero width or height leaves none.
  m_Image.frames.resize(m_FrameCount);
  return m_Image;
}
