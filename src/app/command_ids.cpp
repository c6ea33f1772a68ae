// SPDX-License-Identifier: GPL-3.0-or-later
#include "command_ids.h"

#include <wx/utils.h>

namespace {

// Draws the window ids of the program's commands, menus and timers once and gives every caller the
// same set. Ids() keeps the set in a function static, so DrawIds runs at the first call only. The
// order of drawing matters: wxNewId counts upwards, so ids drawn directly after each other form a
// range that one binding can cover. A new id drawn inside such a run would fall into that range
// too.
CommandIds DrawIds() {
  CommandIds ids{};
  // The list holds addresses because the loop has to write into the fields of ids, not into copies
  // of them.
  for (wxWindowID* id :
       {&ids.fileNew, &ids.fileOpen, &ids.fileSave, &ids.fileSaveAs, &ids.publish, &ids.publishSettings,
        &ids.exportPage, &ids.quit, &ids.newWindow, &ids.undo, &ids.redo, &ids.cut, &ids.copy, &ids.paste,
        &ids.selectAll, &ids.insertSubpage, &ids.deleteSubpage}) {
    *id = wxNewId();
  }
  // One after the other: the frame binds them as one range.
  for (wxWindowID* id : {&ids.insertRow, &ids.deleteRow, &ids.duplicateRow, &ids.insertSpace,
                         &ids.deleteCharacter, &ids.clearPage}) {
    *id = wxNewId();
  }
  // Loops over an array follow its length, so a longer array gets its ids without a change here.
  for (wxWindowID& id : ids.language) id = wxNewId();
  ids.languageMenu = wxNewId();
  for (wxWindowID& id : ids.region) id = wxNewId();
  ids.regionMenu = wxNewId();
  for (wxWindowID& id : ids.level) id = wxNewId();
  ids.levelMenu = wxNewId();
  for (wxWindowID* id : {&ids.properties, &ids.showHeader, &ids.toggleConceal, &ids.specialKeys, &ids.about,
                         &ids.statusBar, &ids.timer, &ids.fastFlashTimer}) {
    *id = wxNewId();
  }
  ids.nextSubpage = wxNewId();
  ids.previousSubpage = wxNewId();
  for (wxWindowID* id : {&ids.exportImage, &ids.zoomIn, &ids.zoomOut, &ids.zoomFit}) *id = wxNewId();
  for (wxWindowID& id : ids.aspect) id = wxNewId();
  ids.aspectMenu = wxNewId();
  ids.grid = wxNewId();
  ids.fileReload = wxNewId();
  ids.insertSubpageBefore = wxNewId();
  ids.insertSubpageCopy = wxNewId();
  // One after the other: the frame binds them as one range.
  for (wxWindowID& id : ids.mosaic) id = wxNewId();
  for (wxWindowID* id : {&ids.insertMode, &ids.attributeMenu, &ids.alphaColourMenu, &ids.mosaicColourMenu}) {
    *id = wxNewId();
  }
  for (wxWindowID& id : ids.insertAttribute) id = wxNewId();
  for (wxWindowID* id : {&ids.importPicture, &ids.tracingMenu, &ids.tracingLoad, &ids.tracingClear})
    *id = wxNewId();
  for (wxWindowID& id : ids.tracingOpacity) id = wxNewId();
  // One after the other: the frame binds each group as one range.
  ids.mosaicToolsMenu = wxNewId();
  // The menu's id is drawn before both groups, so it lies in neither range.
  for (wxWindowID& id : ids.mosaicTool) id = wxNewId();
  for (wxWindowID& id : ids.brushSize) id = wxNewId();
  ids.playCarousel = wxNewId();
  ids.exportAnimation = wxNewId();
  ids.checkBroadcast = wxNewId();
  for (wxWindowID* id :
       {&ids.enhancementsPanel, &ids.pageEnhancements, &ids.enhancementsMenu, &ids.foregroundColour,
        &ids.backgroundColour, &ids.rowColour, &ids.removeRowColour}) {
    *id = wxNewId();
  }
  for (wxWindowID& id : ids.defineObject) id = wxNewId();
  for (wxWindowID* id : {&ids.addObjectTriplet, &ids.invokeObject, &ids.deleteObject}) *id = wxNewId();
  ids.servicePagesMenu = wxNewId();
  for (wxWindowID& id : ids.loadServicePage) id = wxNewId();
  for (wxWindowID* id :
       {&ids.swapDrcsPages, &ids.clearDrcsPages, &ids.swapObjectPages, &ids.clearObjectPages}) {
    *id = wxNewId();
  }
  return ids;
}

}  // namespace

const CommandIds& Ids() {
  // Initialised once, even if several threads make the first call together. Comparisons such as
  // the one in KeepsPlaying rely on separate calls giving equal ids.
  static const CommandIds ids = DrawIds();
  return ids;
}
