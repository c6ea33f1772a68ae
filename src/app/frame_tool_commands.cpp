// SPDX-License-Identifier: GPL-3.0-or-later
// Edit > Mosaic tools: what a stroke of the mouse over mosaics draws, and
// the size of its brush, each with a key.
#include <wx/intl.h>
#include <wx/menu.h>

#include "command_ids.h"
#include "wxmiv_frame.h"

// Ctrl with a digit and Alt with a digit type nothing into the page.
wxMenu* wxMIVFrame::BuildMosaicToolsMenu() {
  const CommandIds& ids = Ids();
  const struct {
    const char* label;
    const char* help;
  } tools[kMosaicToolCount] = {
      {"Freehand\tCTRL-1", "A drag draws where the pointer goes; with Shift a straight line"},
      {"Line\tCTRL-2", "A drag draws a straight line from where it began"},
      {"Rectangle\tCTRL-3", "A drag draws the outline of a rectangle from where it began"},
      {"Filled rectangle\tCTRL-4", "A drag draws a filled rectangle from where it began"},
      {"Flood fill\tCTRL-5",
       "A click fills the pixels joined to the one under the pointer that are as it is"},
  };
  auto* menu = new wxMenu;
  for (int i = 0; i < kMosaicToolCount; ++i) {
    m_MosaicToolItems[static_cast<std::size_t>(i)] = menu->AppendRadioItem(
        ids.mosaicTool[i], wxGetTranslation(tools[i].label), wxGetTranslation(tools[i].help));
  }
  menu->AppendSeparator();
  const char* const brushes[kBrushSizeCount] = {"Brush 1\tALT-1", "Brush 2\tALT-2", "Brush 3\tALT-3"};
  for (int size = kSmallestBrush; size <= kLargestBrush; ++size) {
    m_BrushSizeItems[static_cast<std::size_t>(size - kSmallestBrush)] = menu->AppendRadioItem(
        ids.brushSize[size - kSmallestBrush], wxGetTranslation(brushes[size - kSmallestBrush]),
        _("The width of freehand strokes, lines and rectangles, in pixels"));
  }
  return menu;
}

void wxMIVFrame::BindMosaicToolCommands() {
  const CommandIds& ids = Ids();
  // The items have consecutive ids in the order of the tools and of the sizes.
  Bind(
      wxEVT_MENU,
      [this](wxCommandEvent& event) {
        m_Session->SetTool(static_cast<MosaicTool>(event.GetId() - Ids().mosaicTool[0]));
        CommandDone();
      },
      ids.mosaicTool[0], ids.mosaicTool[kMosaicToolCount - 1]);
  Bind(
      wxEVT_MENU,
      [this](wxCommandEvent& event) {
        m_Session->SetBrushSize(kSmallestBrush + event.GetId() - Ids().brushSize[0]);
        CommandDone();
      },
      ids.brushSize[0], ids.brushSize[kBrushSizeCount - 1]);
}
