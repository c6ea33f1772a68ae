// SPDX-License-Identifier: GPL-3.0-or-later
#include "display/side_panels.h"

#include "display/page_render_model.h"
#include "page/ttx_page.h"

SidePanels DecideSidePanels(const PageEnhancements& enhancements, PresentationLevel level) {
  SidePanels panels;
  if (!enhancements.hasSettings || level < PresentationLevel::Level25) return panels;
  if (level == PresentationLevel::Level25 && !enhancements.panelsAtLevel25) return panels;
  const int leftColumns = enhancements.leftPanelColumns & 0x0F;
  if (enhancements.leftPanel) panels.left = leftColumns == 0 ? kSidePanelColumns : leftColumns;
  // The right panel has what the left one's count leaves of 16, whether or
  // not the left one is shown.
  if (enhancements.rightPanel) {
    panels.right = kSidePanelColumns - (enhancements.leftPanel ? panels.left : leftColumns);
  }
  return panels;
}

SidePanels SidePanelsOf(const TTXPage& page, const RenderView& view) {
  if (view.level < PresentationLevel::Level25) return {};
  PageEnhancements enhancements;
  DecodePageEnhancements(page.GetPackets(), view.magazinePackets, enhancements);
  return DecideSidePanels(enhancements, view.level);
}
