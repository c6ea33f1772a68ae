// SPDX-License-Identifier: GPL-3.0-or-later
// A main window on a page file in a temporary folder, with helpers that send
// it events and paint it into a bitmap.
#pragma once

#include <gtest/gtest.h>
#include <wx/image.h>

#include <string>
#include <utility>

#include "diag_capture.h"
#include "wxmiv_frame.h"

// Size of the window that the fixture opens: cells of 13 x 22 pixels.
constexpr int kTestWindowWidth = 530;
constexpr int kTestWindowHeight = 638;

class WindowTest : public testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Writes `tti` as `name` into the folder and opens a window on it. The
  // blink timer is stopped, so that only the test moves the blink phase.
  wxMIVFrame* Open(const std::string& tti, const std::string& name = "page.tti");
  // Opens a window on a one-page file with nothing but a header row.
  wxMIVFrame* OpenBlank() {
    return Open(
        "PN,10000\nOL,0,         wxMIV mpp DAY dd MTH \x1b"
        "C hh:nn.ss\n");
  }
  // Destroys the window and lets the toolkit finish with it.
  void Close();

  // Lets the event loop run for about `milliseconds`.
  static void Pump(int milliseconds = 30);
  // Pumps until `done` holds or about two seconds have passed.
  template <typename Condition>
  static bool PumpUntil(Condition done) {
    for (int i = 0; i < 200 && !done(); ++i) Pump(10);
    return done();
  }

  // What the event loop does once the window has handled its events: the
  // window's idle time, in which the status line and the menus follow the page.
  void Idle();

  // Synthesised input, delivered through the window's event handlers, each
  // followed by the window's idle time.
  void KeyDown(int keyCode, int modifiers = 0);
  void KeyUp(int keyCode, int modifiers = 0);
  // Key down, char and key up of one key, as GTK delivers them.
  void Key(int keyCode, int modifiers = 0, int charCode = -1);
  void Type(const std::string& text);
  // The point of the screen that is `page` pixels from the page's top left corner.
  wxPoint PageToScreen(wxPoint page) const;
  // A mouse event at (x, y) pixels from the page's top left corner.
  void Mouse(wxEventType type, int x, int y, bool leftDown);
  void Wheel(int rotation);
  void Tick();
  void Focus(bool gained);
  void Command(int id);
  // Opens the menu of the bar that Alt with `letter` opens, through the X
  // server, and closes it again; false when it did not open or close.
  bool OpenAndCloseMenu(int letter);
  // Moves the real pointer over the window: without a window manager the X
  // server gives the keys to the window under the pointer.
  void PointAtWindow();
  // The blink phase made known: a key press turns it on, a tick with the
  // focus turns it off.
  void SetBlinkPhase(bool on);

  // Replaces row `row` of the current subpage with `cells` (raw cell codes).
  void SetRow(int row, const std::string& cells);
  std::string Row(int row);

  // Paints the window through its paint code into a bitmap of its client size.
  wxImage Paint();
  // The colour at a pixel, as 0xRRGGBB.
  static unsigned Pixel(const wxImage& image, int x, int y);
  // The colour at (x, y) pixels from the page's top left corner.
  unsigned PagePixel(const wxImage& image, int x, int y) const;
  // The colour at (fx, fy) pixels inside cell (column, row).
  unsigned CellPixel(const wxImage& image, int column, int row, int fx, int fy) const;
  // Whether any pixel of the cell has `colour`.
  bool CellHas(const wxImage& image, int column, int row, unsigned colour, int rows = 1) const;
  // The pixels of a cell, row by row, for comparing two cells.
  std::string CellPixels(const wxImage& image, int column, int row) const;

  int cw() const;
  int ch() const;
  // The session's selection corners, the end exclusive.
  std::pair<CellPoint, CellPoint> Selection() const;
  // The character that `code` shows in the shown subpage's character set.
  wxString DisplayCharacter(int code) const;

  TempFolder folder;
  wxMIVFrame* frame = nullptr;
};

constexpr unsigned kBlackPixel = 0x000000;
constexpr unsigned kRedPixel = 0xFF0000;
constexpr unsigned kGreenPixel = 0x00FF00;
constexpr unsigned kYellowPixel = 0xFFFF00;
constexpr unsigned kBluePixel = 0x0000FF;
constexpr unsigned kCyanPixel = 0x00FFFF;
constexpr unsigned kWhitePixel = 0xFFFFFF;
constexpr unsigned kMarkerGreyPixel = 0xC0C0C0;
