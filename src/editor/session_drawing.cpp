// SPDX-License-Identifier: GPL-3.0-or-later
// The session's strokes of the mouse over mosaics, with the mosaic tool and
// its brush.
#include <algorithm>
#include <memory>
#include <optional>
#include <string>

#include "editor/editor_session.h"
#include "editor/mosaic_canvas.h"
#include "editor/mosaic_stroke.h"
#include "page/ttx_carousel.h"
#include "page/ttx_page.h"

void EditorSession::SetBrushSize(int size) { m_Brush = std::clamp(size, kSmallestBrush, kLargestBrush); }

bool EditorSession::DrawAt(DrawingPoint point, bool clear, bool straight) {
  if (!m_StrokeDecided) m_StrokeDecided = std::make_unique<DecidedPage>();
  DecidePage(*m_Current, View(), *m_StrokeDecided);
  const auto canvas = std::make_unique<MosaicCanvas>(*m_Current, *m_StrokeDecided, m_ShowHeader);
  const std::optional<SextantOfCell> where = canvas->At(GridPointOf(point));
  if (!where) return false;
  m_Dragging = false;
  m_Drawing = true;
  m_StrokePage = m_Current;
  m_StrokePosition = 0;
  const MosaicTool tool = straight && m_Tool == MosaicTool::Freehand ? MosaicTool::Line : m_Tool;
  m_Stroke = std::make_unique<MosaicStroke>(*m_Current, *canvas, tool, m_Brush, clear, point);
  m_Cursor = where->cell;
  m_SubPixel = where->sextant;
  m_CursorIsAlpha = false;
  m_SelectStart = m_Cursor;
  m_SelectEnd = m_Cursor;
  DrawStroke();
  FollowShownPage();
  return true;
}

void EditorSession::DrawTo(DrawingPoint point) {
  if (!m_Drawing) return;
  // Paging during a stroke ends it, and so does a change that came between
  // (a key, an undo): the stroke would draw over it as the page was before.
  if (m_Current != m_StrokePage || m_Carousel->UndoPosition() != m_StrokeHistoryAt) {
    m_Drawing = false;
    return;
  }
  DecidePage(*m_Current, View(), *m_StrokeDecided);
  const auto canvas = std::make_unique<MosaicCanvas>(*m_Current, *m_StrokeDecided, m_ShowHeader);
  m_Stroke->Reach(*canvas, point);
  DrawStroke();
  FollowShownPage();
}

void EditorSession::DrawStroke() {
  bool changed = false;
  {
    // The stroke's changes join its step for as long as nothing came after it.
    const UndoStep step(*m_Current, m_StrokePosition);
    changed = m_Stroke->Draw(*m_Current);
    m_Current->SetUndoStepCursors(m_Cursor, m_Cursor);
  }
  if (changed) m_StrokePosition = m_Current->UndoPosition();
  m_StrokeHistoryAt = m_Carousel->UndoPosition();
}

std::string EditorSession::ToolStatus() const {
  static const char* const kToolNames[kMosaicToolCount] = {"freehand", "line", "rectangle",
                                                           "filled rectangle", "flood fill"};
  std::string text;
  if (m_Tool != MosaicTool::Freehand) text += std::string(", ") + kToolNames[static_cast<int>(m_Tool)];
  // A flood fill has no brush.
  if (m_Brush != kSmallestBrush && m_Tool != MosaicTool::FloodFill)
    text += ", brush " + std::to_string(m_Brush);
  return text;
}
