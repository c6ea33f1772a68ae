// SPDX-License-Identifier: GPL-3.0-or-later
// One stroke of a mosaic tool, from the press of a button to its release.
// What it covers follows the pointer and is drawn at once, over the page as
// it was when the stroke began: a freehand stroke covers the brush all along
// the pointer's way; a line or a rectangle runs from the point pressed to
// the pointer, so each move draws it anew and gives the cells that it no
// longer covers back as they were; a flood fill covers its region from the
// press on. The changes go into the caller's undo step.
#pragma once

#include "editor/mosaic_canvas.h"
#include "editor/mosaic_tools.h"

class TTXPage;

class MosaicStroke {
 public:
  // A stroke of `tool` pressed at `start` on `page`, whose sextants
  // `canvas` finds, that lights what it covers or with `clear` clears it.
  MosaicStroke(const TTXPage& page, const MosaicCanvas& canvas, MosaicTool tool, int brush, bool clear,
               DrawingPoint start);

  // The pointer has reached `point`.
  void Reach(const MosaicCanvas& canvas, DrawingPoint point);

  // Writes the cells of `page` as the stroke covers them now, recording each
  // change in the undo history; true when a cell changed.
  bool Draw(TTXPage& page);

  const SextantSet& Covered() const { return m_Covered; }

 private:
  // What the stroke covers from its start to `point`, in place of what it covered.
  void Cover(const MosaicCanvas& canvas, DrawingPoint point);

  MosaicTool m_Tool;
  int m_Brush;
  bool m_Clear;
  DrawingPoint m_Start;
  DrawingPoint m_Last;
  // The cells as the stroke found them.
  PageCodes m_Before;
  // What it covers now, and what it covered when it was last drawn.
  SextantSet m_Covered;
  SextantSet m_Drawn;
};
