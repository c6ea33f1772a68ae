// SPDX-License-Identifier: GPL-3.0-or-later
// The frames of a whole carousel played as a receiver shows it, for an
// animation file: each subpage in turn for its time (SubPageShowCentiseconds),
// and within that time the phases of its flash, as the editor's window
// flashes, starting in the on phase.
//
//   CarouselFrames frames(carousel, view, glyphs, 12, 20);
//   WriteAnimationFile(path, AnimationType::Gif, frames.Width(), frames.Height(), frames, error);
#pragma once

#include <cstddef>

#include "display/page_render_model.h"
#include "raster/animation_files.h"
#include "raster/page_image.h"

class GlyphMasks;
class TTXCarousel;

class CarouselFrames : public AnimationSource {
 public:
  // `carousel` and `glyphs` must outlive the frames. The page is drawn in
  // `view` as a receiver shows it (ReceiverView), in cells of cellWidth x cellHeight.
  CarouselFrames(const TTXCarousel& carousel, const RenderView& view, GlyphMasks& glyphs, int cellWidth,
                 int cellHeight);
  // Wide enough for the side panels of every subpage.
  int Width() const { return m_CellWidth * m_Panels.ShownColumns(); }
  int Height() const { return m_CellHeight * kDisplayRows; }

  void Rewind() override;
  bool Next(const Pixel*& pixels, int& centiseconds) override;

 private:
  const TTXCarousel& m_Carousel;
  RenderView m_View;
  PageImageComposer m_Composer;
  int m_CellWidth;
  int m_CellHeight;
  SidePanels m_Panels;  // the widest of the subpages'
  // The subpage composed last (-1 before the first), the next of its frames
  // and the time it has left on the screen.
  int m_SubPage = -1;
  std::size_t m_Frame = 0;
  int m_TimeLeft = 0;
  const PageImage* m_Image = nullptr;
};
