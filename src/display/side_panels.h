// SPDX-License-Identifier: GPL-3.0-or-later
// The side panels of a page: up to 16 columns beside its 40, on the left,
// the right or both, that Level 2.5 and 3.5 receivers show.
//
// The settings packet that gives the page its settings (the page's own
// X/28/0 format 1, else X/28/4, else the magazine's M/29/0, else M/29/4:
// the one DecodePageEnhancements takes) enables each panel, says whether
// the panels show at Level 2.5 too or at Level 3.5 alone, and gives the
// left panel's columns; the right panel has the rest of 16. An enabled left
// panel of 0 columns has all 16 (and leaves the right one none).
//
// Triplets address a row's columns 0-71 as one row: 0-39 are the page's,
// the right panel shows columns 40 onwards (40-51 for 12 columns) and the
// left panel the columns just before column 0 counted round from 71
// (68-71 for 4 columns, 56-71 for 16), so that each panel continues the
// row on its side and a panel that grows or shrinks keeps the columns next
// to the page. Columns addressed beyond the panels' are not shown.
#pragma once

#include "display/page_enhancements.h"

class TTXPage;
struct RenderView;

constexpr int kSidePanelColumns = 16;
// The widest row shown: the page and 16 columns of panels.
constexpr int kMaxShownColumns = kColumns + kSidePanelColumns;

struct SidePanels {
  int left = 0;   // columns of the left panel, 0 when it is not shown
  int right = 0;  // columns of the right panel

  bool Any() const { return left > 0 || right > 0; }
  // The columns of a shown row: the left panel's, the page's 40, the right's.
  int ShownColumns() const { return left + kColumns + right; }
  // The addressed column (0-71) that shown column `shown` (0 at the left
  // edge of the left panel) shows.
  int AddressedColumn(int shown) const {
    if (shown < left) return kAddressedColumns - left + shown;
    return shown - left;
  }
  // The shown column of addressed column `column`; -1 where it does not show.
  int ShownColumn(int column) const {
    if (column < 0 || column >= kAddressedColumns) return -1;
    if (column < kColumns + right) return left + column;
    if (column >= kAddressedColumns - left) return column - (kAddressedColumns - left);
    return -1;
  }
  bool operator==(const SidePanels& other) const { return left == other.left && right == other.right; }
  bool operator!=(const SidePanels& other) const { return !(*this == other); }
};

// The panels that `enhancements` (as DecodePageEnhancements gave them) ask
// for, shown at `level`: none below Level 2.5, none at Level 2.5 unless the
// packet asks for them there.
SidePanels DecideSidePanels(const PageEnhancements& enhancements, PresentationLevel level);
// The panels that DecidePage gives `page` shown in `view`, without deciding
// its cells: for a picture that makes room for the widest of several pages.
SidePanels SidePanelsOf(const TTXPage& page, const RenderView& view);
// The panels of a frame that holds the pages of panels `a` and of `b`.
inline SidePanels WidestPanels(SidePanels a, SidePanels b) {
  return {a.left > b.left ? a.left : b.left, a.right > b.right ? a.right : b.right};
}
