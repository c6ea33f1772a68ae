// SPDX-License-Identifier: GPL-3.0-or-later
// Ids of the main window's commands, drawn once per run from the toolkit's id
// generator in menu order, so that the eight Language items and the eight
// Region items each have consecutive ids.
#pragma once

#include <wx/defs.h>

#include "editor/mosaic_operations.h"
#include "editor/mosaic_tools.h"

struct CommandIds {
  // File
  wxWindowID fileNew, fileOpen, fileSave, fileSaveAs, publish, publishSettings, exportPage, quit, newWindow;
  // Edit
  wxWindowID undo, redo, cut, copy, paste, selectAll;
  wxWindowID insertRow, deleteRow, duplicateRow, insertSpace, deleteCharacter, clearPage;
  wxWindowID insertSubpage, deleteSubpage;
  // Presentation
  wxWindowID language[8];
  wxWindowID languageMenu;
  wxWindowID region[8];
  wxWindowID regionMenu;
  wxWindowID level[4];  // Level 1, 1.5, 2.5 and 3.5
  wxWindowID levelMenu;
  wxWindowID properties, showHeader, toggleConceal;
  // Help
  wxWindowID specialKeys, about;
  wxWindowID statusBar, timer, fastFlashTimer;
  // Edit: paging through the carousel from the menu.
  wxWindowID nextSubpage, previousSubpage;
  // File > Export image, and the View menu: zoom, aspect (font cells, 4:3,
  // 16:9) and grid, drawn after the others.
  wxWindowID exportImage, zoomIn, zoomOut, zoomFit;
  wxWindowID aspect[3];
  wxWindowID aspectMenu, grid;
  // File > Reload.
  wxWindowID fileReload;
  // Edit: a subpage inserted before the shown one, or as its copy after it;
  // the Mosaics submenu, one id for each MosaicOperation in its order.
  wxWindowID insertSubpageBefore, insertSubpageCopy;
  wxWindowID mosaic[kMosaicOperationCount];
  // Edit: insert mode and the Insert attribute submenu, whose items are
  // numbered by the code they write, drawn after the others.
  wxWindowID insertMode, attributeMenu, alphaColourMenu, mosaicColourMenu;
  wxWindowID insertAttribute[32];
  // File > Import picture, and View > Tracing picture: load, clear and the
  // opacities (25, 50 and 75 percent, one after the other).
  wxWindowID importPicture, tracingMenu, tracingLoad, tracingClear;
  wxWindowID tracingOpacity[3];
  // Edit > Mosaic tools: one id for each MosaicTool in its order, then one
  // for each brush size from the smallest, drawn after the others.
  wxWindowID mosaicToolsMenu;
  wxWindowID mosaicTool[kMosaicToolCount];
  wxWindowID brushSize[kBrushSizeCount];
  // View > Play carousel and File > Export animation, drawn after the others.
  wxWindowID playCarousel, exportAnimation;
  // Presentation > Check for broadcast.
  wxWindowID checkBroadcast;
  // The enhancements: View > Enhancements panel, Presentation > Page
  // enhancements, and Edit > Enhancements with the colours by triplets and
  // the page's objects (one id for each ObjectKind in its order), drawn
  // after the others.
  wxWindowID enhancementsPanel, pageEnhancements, enhancementsMenu;
  wxWindowID foregroundColour, backgroundColour, rowColour, removeRowColour;
  wxWindowID defineObject[3];
  wxWindowID addObjectTriplet, invokeObject, deleteObject;
  // View > DRCS pages: load the page of each ServicePageKind, in its order,
  // then swap and clear the DRCS pages and the object pages.
  wxWindowID servicePagesMenu;
  wxWindowID loadServicePage[4];
  wxWindowID swapDrcsPages, clearDrcsPages, swapObjectPages, clearObjectPages;
};

// The ids of this run; the first call draws them.
const CommandIds& Ids();
