// SPDX-License-Identifier: GPL-3.0-or-later
// The page as the window shows it: a child window that paints the session's
// shown subpage as a teletext screen, blinks the cursor and the flashing
// cells, and turns keys and the mouse into session commands.
#pragma once

#include <wx/timer.h>
#include <wx/window.h>

#include <cstdint>
#include <ctime>
#include <functional>
#include <future>
#include <utility>
#include <vector>

#include "display/page_decisions.h"
#include "display/page_render_model.h"
#include "display/triplet_listing.h"
#include "editor/mosaic_drawing.h"
#include "raster/cell_geometry.h"
#include "raster/glyph_masks.h"
#include "raster/page_raster.h"
#include "tracing_picture.h"

class EditorSession;

class PageView : public wxWindow {
 public:
  PageView(wxWindow* parent, EditorSession& session);
  ~PageView() override;

  // The keys of the menu accelerators, as (modifier mask, key code) pairs:
  // the view passes them on, since GTK offers a key to the menus only when
  // the focused window leaves it. Alt chords and F10 it always passes on.
  void SetMenuKeys(std::vector<std::pair<int, int>> keys) { m_MenuKeys = std::move(keys); }
  // A menu opened: an Alt key held since belonged to it.
  void ForgetAltPress() { m_AltAlone = false; }

  // Cells: their shape is the aspect, their height the zoom; with the zoom
  // at fit the largest that show the page whole in the view. The page lies
  // in the middle of the view, on the screen colour.
  void SetAspect(PageAspect aspect);
  PageAspect Aspect() const { return m_Aspect; }
  // A cell height to show the page at, or kZoomToFit.
  static constexpr int kZoomToFit = 0;
  void SetZoom(int cellHeight);
  int Zoom() const { return m_Zoom; }
  // Cell outlines over the page, an aid to the eye that is never saved.
  void SetGrid(bool grid);
  bool Grid() const { return m_Grid; }
  // Sizes the cells for an area of width x height, the view's own normally.
  void FitCellsToArea(int width, int height);
  // The size in pixels that the page takes with cells `cellHeight` high in
  // the aspect shown: 40 cells and its side panels' by 25 rows.
  wxSize PageSizeAt(int cellHeight) const;
  // The side panels shown beside the 40 columns of the subpage on show.
  SidePanels ShownPanels() const;
  int CharWidth() const { return m_CharWidth; }
  int CharHeight() const { return m_CharHeight; }
  // Where the page's top left corner lies in the view (its left side
  // panel's, when it has one): in the middle, or at the top left when the
  // view is smaller than the page.
  wxPoint PageOrigin() const;
  // Where the top left corner of the cell in column 0 of row 0 lies: the
  // origin of the cells that the cursor, the selection and the mouse reach.
  wxPoint CellOrigin() const;
  // The page's origin for a page with `panels`.
  wxPoint PageOriginWith(const SidePanels& panels) const;
  // The page at the present cell size, side panels included.
  wxSize DoGetBestClientSize() const override;

  // Draws the shown subpage with cursor and selection onto `dc`, which
  // covers the view. The paint handler and the tests both use it.
  void PaintPage(wxDC& dc);
  // Composes the pixels of the first paint on a thread of their own while
  // the window is shown. The paint takes them when they are still what it
  // would draw, and composes anew otherwise.
  void PrepareFirstPaint();
  // The picture under the page, a guide for drawing (View > Tracing picture).
  TracingPicture& Tracing() { return m_Tracing; }
  // Makes the next paint compose every cell again, as after a resize.
  void ForgetPaintedPixels() {
    WaitForPreparedPaint();
    m_Raster.Invalidate();
  }
  // The same, and the cell tiles drawn from the glyphs as well, as after a change of font.
  void ForgetPaintedTiles() {
    WaitForPreparedPaint();
    m_Raster.InvalidateTiles();
  }

  // The blink: the cursor and slow flash phase, toggled by the blink timer
  // while the view has the keyboard focus, and the fast flash's timer.
  bool BlinkPhase() const { return m_BlinkPhase; }
  // The cursor in its visible phase, as after a key.
  void ShowCursorNow() { m_BlinkPhase = true; }
  bool HasKeyboardFocus() const { return m_HasFocus; }
  wxTimer& BlinkTimer() { return m_BlinkTimer; }
  wxTimer& FastFlashTimer() { return m_FastFlashTimer; }

  // While the carousel plays (page_view_presenting.cpp): the page as a
  // receiver shows it, without the cursor, the selection and the markers
  // of the spacing attributes, flashing with or without the keyboard focus.
  // The first key typed or button pressed on the page runs `stop` and does
  // nothing else; the keys of the menus still reach the menus.
  void StartPresenting(std::function<void()> stop);
  void StopPresenting();
  bool Presenting() const { return m_Presenting; }

  // The place where the enhancements panel's chosen triplet acts, outlined
  // over the page (page_view_marks.cpp); scope None outlines nothing.
  void SetMarker(const TripletPlace& place);
  const TripletPlace& Marker() const { return m_Marker; }
  // The next click on the page picks a cell of rows 1 to 24 for `picked`,
  // and does nothing else; Escape runs `cancelled` instead.
  void PickCell(std::function<void(CellPoint)> picked, std::function<void()> cancelled);
  bool Picking() const { return static_cast<bool>(m_Picked); }
  void CancelPick();

 protected:
  bool TryBefore(wxEvent& event) override;

 private:
  void BindEvents();
  void OnPaint(wxPaintEvent& event);
  void OnEraseBackground(wxEraseEvent& event);
  void OnSize(wxSizeEvent& event);
  void OnIdle(wxIdleEvent& event);
  void OnKeyDown(wxKeyEvent& event);
  void OnKeyUp(wxKeyEvent& event);
  void OnChar(wxKeyEvent& event);
  void OnLeftDown(wxMouseEvent& event);
  void OnRightDown(wxMouseEvent& event);
  void OnButtonUp(wxMouseEvent& event);
  // A pixel of the view as a point of the page in drawing units.
  DrawingPoint DrawingPointAt(const wxPoint& pixel) const;
  void OnMouseMotion(wxMouseEvent& event);
  void OnMouseWheel(wxMouseEvent& event);
  void OnSetFocus(wxFocusEvent& event);
  void OnKillFocus(wxFocusEvent& event);
  void OnBlinkTimer(wxTimerEvent& event);
  void OnFastFlashTimer(wxTimerEvent& event);
  bool IsMenuKey(int keyCode, int modifiers) const;
  // The blink runs with the keyboard focus, and always while presenting.
  bool Blinks() const { return m_HasFocus || m_Presenting; }
  // A key or a press of a button that ends the presenting.
  bool EndsPresenting(const wxEvent& event) const;
  // Outlines the marker's place over the page.
  void DrawMarker(wxDC& dc) const;
  // A click or Escape that ends the picking of a cell, which takes it.
  bool TakesPick(const wxEvent& event);

  EditorSession& m_Session;

  // Cell size, from the aspect and the zoom.
  PageAspect m_Aspect = PageAspect::FontCells;
  int m_Zoom = kZoomToFit;
  bool m_Grid = false;
  int m_CharWidth = 12;
  int m_CharHeight = 20;

  bool m_BlinkPhase = false;
  bool m_HasFocus = true;
  wxTimer m_BlinkTimer;
  // The fast (2 Hz) flash of Level 2.5 steps three times in each half
  // second, on a timer that runs only while the page holds such a flash.
  wxTimer m_FastFlashTimer;
  int m_FastFlashStep = 0;

  // Alt is down and no other key, menu or click has come since (see OnKeyDown).
  bool m_AltAlone = false;
  // The AltGr key is down: the characters that come with Ctrl and Alt are typed ones.
  bool m_AltGrHeld = false;
  // The key code of the last key down: GTK gives Ctrl-H and Ctrl-Backspace
  // the same char event, and only the key down tells them apart.
  int m_LastKeyDown = 0;
  std::vector<std::pair<int, int>> m_MenuKeys;

  bool m_Presenting = false;
  std::function<void()> m_StopPresenting;

  TripletPlace m_Marker;
  std::function<void(CellPoint)> m_Picked;
  std::function<void()> m_PickCancelled;

  // The clock shown in the header, read once a second.
  const std::tm& LocalTime();
  // What the page is painted with now, and the flash phase it shows.
  RenderView PaintView();
  FlashPhase PaintPhase() const;
  // Decides the page for `view`; true when the decisions changed.
  bool DecideForPaint(const RenderView& view);
  // Waits until the first paint's pixels, if they are being composed, are done.
  void WaitForPreparedPaint();

  // Paint state: the decided page, the glyphs of the teletext font at the
  // current cell size and the page's pixels from the previous paint, with
  // the flash phase they were composed in.
  PageDecisions m_Decisions;
  std::uint64_t m_ServicePageChanges = 0;  // of the session's service pages, when last decided
  GlyphMasks m_Glyphs;
  PageRaster m_Raster;
  FlashPhase m_ComposedPhase;
  std::vector<unsigned char> m_Rgb;
  TracingPicture m_Tracing;
  std::time_t m_ClockSecond = -1;
  std::tm m_Clock{};
  // The first paint's pixels while a thread composes them: it alone touches
  // the raster and the glyphs until it is waited for.
  std::future<void> m_PreparedPaint;
};
