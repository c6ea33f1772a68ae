// SPDX-License-Identifier: GPL-3.0-or-later
// The fixed dimensions and special values of a teletext page.
#pragma once

constexpr int kColumns = 40;      // cells in a row
constexpr int kDisplayRows = 25;  // rows 0 to 24 are shown and edited
constexpr int kStoredRows = 28;   // rows 25 to 27 only travel through files
// Rows 25 to 28 of a page file are the page's enhancement packets (X/25 to
// X/28, several of one row number told apart by their designation code);
// row 29 is a magazine packet (M/29), kept with the file's head.
constexpr int kFirstPacketRow = 25;
constexpr int kLastPagePacketRow = 28;
constexpr int kMagazinePacketRow = 29;
constexpr int kMaxRowCells = 80;  // most cells a row decoded from file text holds
constexpr int kFastextLinkCount = 6;
constexpr int kNoLink = 0x8FF;            // a fastext link that leads nowhere
constexpr int kUnnumberedPage = 0x1FF00;  // page 1FF: no number given yet
constexpr int kFirstPageNumber = 0x10000;
constexpr int kLastPageNumber = 0x8FF99;

constexpr char kSpace = 0x20;

// A cell position (x column, y row), or a mosaic sub-cell (x 0-1, y 0-2).
struct CellPoint {
  int x = 0;
  int y = 0;
};

// Modifier mask of a key press, with the toolkit's values.
enum KeyModifier { MOD_ALT = 1, MOD_CONTROL = 2, MOD_SHIFT = 4, MOD_META = 8 };

// Key codes of the special keys, with the toolkit's values.
enum KeyCode {
  KEY_BACK = 8,
  KEY_RETURN = 13,
  KEY_DELETE = 127,
  KEY_CONTROL = 308,
  KEY_END = 312,
  KEY_HOME = 313,
  KEY_LEFT = 314,
  KEY_UP = 315,
  KEY_RIGHT = 316,
  KEY_DOWN = 317,
  KEY_F1 = 340,
  KEY_F8 = 347,
  KEY_F11 = 350,
  KEY_PAGEUP = 366,
  KEY_PAGEDOWN = 367,
};
