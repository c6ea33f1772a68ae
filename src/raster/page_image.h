// SPDX-License-Identifier: GPL-3.0-or-later
// A picture of a subpage as the editor shows it, for image files: the page
// alone (no cursor, no selection, no grid), one frame for a steady page and
// one for each phase of the flash for a page that flashes.
#pragma once

#include <memory>
#include <vector>

#include "display/page_render_model.h"
#include "raster/image_files.h"

class GlyphMasks;
class PageRaster;
class TTXPage;

// The cell of the teletext font's own grid: a picture at scale N has cells
// of N times this size, where every dot of the font covers whole pixels.
constexpr int kFontCellWidth = 12;
constexpr int kFontCellHeight = 20;
// The largest scale that a picture can be asked for.
constexpr int kMaxImageScale = 8;

// How long the editor's window shows each phase of the slow flash, in
// hundredths of a second.
constexpr int kSlowFlashCentiseconds = 46;

struct PageImage {
  int width = 0;
  int height = 0;
  // One frame for a still picture; for an animation of the flash the
  // frames in turn, each with its delay.
  std::vector<ImageFrame> frames;
};

// Makes the pictures of pages, one after another, keeping its buffers and
// the tiles of the cells it drew between them (a batch of pages shares
// most of its looks).
class PageImageComposer {
 public:
  // `glyphs` must outlive the composer.
  explicit PageImageComposer(GlyphMasks& glyphs);
  ~PageImageComposer();
  PageImageComposer(const PageImageComposer&) = delete;
  PageImageComposer& operator=(const PageImageComposer&) = delete;

  // Decides `page` for `view` (its cursor and selection are not drawn) and
  // composes it with cells of cellWidth x cellHeight: its shown columns (40
  // and those of its side panels) by 25 rows. A picture of `frame`'s wider
  // panels has the page's columns where that frame's are, the rest of it in
  // the screen colour.
  // With `animate` false, or for a page that does not flash, one frame with
  // every flash in its on phase; else every phase of the slow flash, and
  // with fast flashing the three steps of the fast flash within each, with
  // consecutive equal frames joined. The picture stays until the next call.
  const PageImage& Compose(const TTXPage& page, const RenderView& view, int cellWidth, int cellHeight,
                           bool animate, SidePanels frame = {});

 private:
  void AddFrame(FlashPhase phase, int delay);

  GlyphMasks& m_Glyphs;
  std::unique_ptr<DecidedPage> m_Decided;
  std::unique_ptr<PageRaster> m_Raster;
  PageImage m_Image;
  std::size_t m_FrameCount = 0;
};
